// CQB_VemoCutSettings2Pane_General4: the General tab of the cut settings window. It carries the
// general and material controls, routes its messages to them and answers their host hooks with
// the window, the model settings and the device.
#pragma once

#include "framework/dialogs/dialog.h"
#include "ui/cutting/settings/general_controls.h"

class CQB_VemoCutSettings2Dialog;

class CQB_VemoCutSettings2Pane_General4 : public CQB_Dialog,
                                          public CQB_VemoCutSettingsGeneralControls4 {
public:
    CQB_VemoCutSettings2Pane_General4(CQB_VemoCutSettings2Dialog* window,
                                      CQB_VemoDocument* document, CQB_VemoDevice* device);
    // The window goes before the controls do.
    ~CQB_VemoCutSettings2Pane_General4() override;

    bool OnMessage(::win::MSG* msg) override;
    bool BindControls() override { return CQB_VemoCutSettingsGeneralControls4::InitControls(); }
    bool PrepareControls() override { return true; }
    void LoadValues() override;
    bool StoreValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    using CQB_VemoCutSettingsGeneralControls4::OnCommand;
    bool OnHScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnStepperStep(int item_id, int delta) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    virtual void Reserved() {}
    virtual void ReloadValues() { LoadValues(); }
    virtual bool RebindControls() { return BindControls(); }

    // Host hooks.
    void OnValuesShown() override;
    void OnModelSwitched() override;
    CQB_VemoControlCutPreviewData* GetPreviewData() override;
    CQB_VemoCutJobList* GetJobList() override;
    void OnCutterSettings() override;
    void OnTestCut() override;
    bool TestConnection() override;
    void SelectModel(std::int32_t index) override;
    void FillModelList() override;
    void OnCutSelectionToggled() override;
    void OnMirrorHToggled() override;
    void OnMirrorVToggled() override;

    CQB_VemoCutSettings2Dialog* GetWindow() const { return window_; }

private:
    CQB_VemoCutSettings2Dialog* window_;
};
