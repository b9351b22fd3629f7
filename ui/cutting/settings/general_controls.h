// CQB_VemoCutSettingsGeneralControls4: the controls at the top of the cut settings window's General
// tab (model, "Settings...", cut mode, cut options, end action, page count) on top of the
// material controls. The host dialog binds it to its items and answers its host hooks.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/controls/controls.h"
#include "ui/cutting/settings/material_controls.h"

class CQB_VemoControlCutPreviewData;
class CQB_VemoCutJobList;
class CQB_VemoDevice;

class CQB_VemoCutSettingsGeneralControls4 : public CQB_VemoCutSettingsMaterialControls4 {
public:
    enum GeneralItem : int {
        kCutterGroup = 1815,
        kModelList = 1378,
        kSettingsButton = 1742,
        kConnectionList = 1792,
        kPortList = 1811,
        kPortLabel = 1884,
        kAddressBox = 1599,
        kRescanButton = 1371,
        kTestConnectionButton = 1741,
        kTestCutButton = 1905,
        kCutModeList = 1504,
        kSoftwareSpeedBox = 1384,
        kCuttingMatBox = 2433,
        kCutSelectionBox = 1170,
        kMirrorHBox = 1169,
        kMirrorVBox = 2033,
        kEndActionLabel = 1816,
        kEndActionList = 1809,
        kAdvanceBox = 1810,
        kPagesLabel = 2224,
        kPagesBox = 2017,
    };

    // Feature word 1.
    static constexpr std::uint32_t kModelRow = 0x1;
    static constexpr std::uint32_t kPortRow = 0x2;
    static constexpr std::uint32_t kCutModeRow = 0x8;
    static constexpr std::uint32_t kCutModeToPreview = 0x100;
    static constexpr std::uint32_t kSoftwareSpeedRow = 0x1000;
    static constexpr std::uint32_t kCenterPointMode = 0x8000;
    static constexpr std::uint32_t kEndActionRow = 0x10000;
    static constexpr std::uint32_t kCutSelectionRow = 0x20000;
    static constexpr std::uint32_t kSettingsShown = 0x40000;
    static constexpr std::uint32_t kConnectionRow = 0x80000;
    static constexpr std::uint32_t kTestCutShown = 0x100000;
    static constexpr std::uint32_t kMirrorRow = 0x10000000;
    // Feature word 2.
    static constexpr std::uint32_t kPagesRow = 0x10;
    static constexpr std::uint32_t kTestConnectionHidden = 0x80;
    static constexpr std::uint32_t kCuttingMatRow = 0x1000;

    // String ids.
    static constexpr unsigned kWysiwygString = 556;
    static constexpr unsigned kOriginPointString = 557;
    static constexpr unsigned kCenterPointString = 562;
    static constexpr unsigned kDoNothingString = 565;
    static constexpr unsigned kRewindString = 563;
    static constexpr unsigned kAdvanceString = 564;
    static constexpr unsigned kAdvanceRewindString = 1285;
    static constexpr unsigned kAdvanceCutOffString = 1282;

    CQB_VemoCutSettingsGeneralControls4(CQB_Dialog* host, CQB_VemoDocument* document,
                                        CQB_VemoDevice* device);
    virtual ~CQB_VemoCutSettingsGeneralControls4();

    bool OnCommand(int command_id, int notification) override;
    bool OnStepperNotify(int item_id, void* header) override;
    bool OnSliderMoved(::win::HWND window) override;
    bool OnValueBoxChanged(::win::HWND window) override;
    void LoadValues() override;
    bool StoreValues() override;
    std::int32_t SetUnits(std::int32_t unit) override;

    virtual bool InitControls();
    // The port half: the next step fills these.
    virtual bool OnSocketMessage(::win::MSG* msg) { return false; }
    virtual void LoadCutMode();
    // Host hooks.
    virtual void OnModelSwitched() {}
    virtual CQB_VemoControlCutPreviewData* GetPreviewData() { return nullptr; }
    virtual CQB_VemoCutJobList* GetJobList() { return nullptr; }
    virtual void OnScanStarted() {}
    virtual bool InitModelControls();
    virtual void OnModelChanged();
    virtual void OnCutterSettings() {}
    virtual bool InitTestCutButton();
    virtual void OnTestCut() {}
    // Entry of a serial rate in a baud-rate list: 4800 at 0, 9600 at 1 (also for unknown rates),
    // then 14400 to 57600.
    virtual int SelectBaudRate(CQB_ControlDropList& list, std::int32_t rate);
    virtual bool InitCutModeControls();
    virtual bool OnCutModeChanged();
    virtual bool SetCutMode(std::int32_t mode);
    virtual bool ApplyCutMode(std::int32_t mode);
    virtual bool SelectCutMode(int index);
    double ToMillimetres(double value) const { return value / unit_factor * 25.4; }
    double FromMillimetres(double value) const { return value / 25.4 * unit_factor; }
    virtual void OnPortChanged() { StorePortChoice(); }
    virtual void StorePortChoice() {}
    virtual bool InitPortControls() { return false; }
    virtual bool TestConnection() { return false; }
    virtual void RescanPorts() {}
    virtual bool InitConnectionControls() { return false; }
    virtual void OnConnectionChanged() {}
    virtual int FindConnectionIndex(std::int32_t) const { return -1; }
    virtual void FillConnectionList() {}
    virtual bool InitPagesControls();
    virtual void SelectModel(std::int32_t index) {}
    virtual void FillModelList() {}
    virtual void StoreModelChoice();
    virtual void UpdateSpeedText();
    virtual void ApplyModelRanges(std::int32_t model_index);
    virtual void OnSoftwareSpeedForceToggled();
    virtual bool InitEndActionControls();
    virtual void OnEndActionChanged();
    virtual bool InitCutSelectionControl();
    virtual void OnCutSelectionToggled() {}
    virtual bool InitMirrorControls();
    virtual void OnMirrorHToggled() {}
    virtual void OnMirrorVToggled() {}
    virtual void OnUseCuttingMatToggled();
    virtual int FindEndActionIndex(std::int32_t action) const;
    virtual void FillEndActionList();

    CQB_VemoDevice* GetDevice() const { return device_; }
    std::int32_t GetCurrentModelIndex() const { return current_model_index_; }
    std::int32_t GetSpeedValue() const { return speed_value_; }
    const std::vector<std::int32_t>& GetEndActions() const { return end_actions_; }

    CQB_ControlDropList& ModelList() { return model_list_; }
    CQB_ControlButton& SettingsButton() { return settings_button_; }
    CQB_ControlButton& TestCutButton() { return test_cut_button_; }
    CQB_ControlDropList& CutModeList() { return cut_mode_list_; }
    CQB_ControlCheckBox& SoftwareSpeedBox() { return software_speed_box_; }
    CQB_ControlCheckBox& CuttingMatBox() { return cutting_mat_box_; }
    CQB_ControlCheckBox& CutSelectionBox() { return cut_selection_box_; }
    CQB_ControlCheckBox& MirrorHBox() { return mirror_h_box_; }
    CQB_ControlCheckBox& MirrorVBox() { return mirror_v_box_; }
    CQB_ControlDropList& EndActionList() { return end_action_list_; }
    CQB_ControlEditBox& AdvanceBox() { return advance_box_; }
    CQB_ControlEditBox& PagesBox() { return pages_box_; }

protected:
    // The current model's settings, fetched from the cutter each time.
    CQB_VemoCutterSettings* model_settings() const;
    void read_feature_words();
    void on_box_edited(CQB_ControlEditBox* box);

    CQB_VemoDevice* device_;
    std::int32_t current_model_index_ = 0;
    std::int32_t speed_value_ = 0;
    std::vector<std::int32_t> end_actions_;

    CQB_ControlStaticText cutter_group_;
    CQB_ControlDropList model_list_;
    CQB_ControlButton settings_button_;
    CQB_ControlButton test_cut_button_;
    CQB_ControlDropList cut_mode_list_;
    CQB_ControlCheckBox software_speed_box_;
    CQB_ControlCheckBox cutting_mat_box_;
    CQB_ControlCheckBox cut_selection_box_;
    CQB_ControlCheckBox mirror_h_box_;
    CQB_ControlCheckBox mirror_v_box_;
    CQB_ControlStaticText end_action_label_;
    CQB_ControlDropList end_action_list_;
    CQB_ControlEditBox advance_box_;
    CQB_ControlStaticText pages_label_;
    CQB_ControlEditBox pages_box_;
};
