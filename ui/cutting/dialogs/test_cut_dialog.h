// CQB_VemoCutterTestCutDialog: the material values of the current model tried on the cutter with a
// test shape, then kept ("Save") or thrown away with every other change of the model settings
// made while the dialog was open ("Cancel").
#pragma once

#include <memory>

#include "framework/controls/controls.h"
#include "ui/cutting/settings/material_controls_window.h"

class CQB_VemoCutUI;
class CQB_VemoCutterSettings;
class CQB_VemoDevice;
class CQB_VemoCutHost;

class CQB_VemoCutterTestCutDialog : public CQB_VemoMaterialControlsWindow {
public:
    static constexpr int kResource = 850;
    static constexpr int kHelp = 2971;
    static constexpr int kTestCut = 1907;
    static constexpr int kSetDefaults = 1908;
    static constexpr int kSaved = 1;
    static constexpr int kCancelled = 2;

    // Takes the snapshot of the cutter's current model settings that "Cancel" returns to.
    CQB_VemoCutterTestCutDialog(CQB_VemoCutHost* workspace, CQB_VemoCutter* cutter,
                                std::shared_ptr<CQB_VemoDevice> device);
    // A snapshot still pending is dropped: the changes stay.
    ~CQB_VemoCutterTestCutDialog() override;

    using CQB_VemoCutSettingsMaterialControls4::OnCommand;

    bool BindControls() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // Stores the values into tool 0 and has the device cut its test shape with the document.
    bool RunTestCut();
    void EndWithResult(int code);
    void* ReservedHookC() { return nullptr; }

    CQB_VemoCutUI* driver = nullptr;

private:
    CQB_VemoCutHost* workspace_;
    CQB_VemoCutterSettings* settings_;
    std::shared_ptr<CQB_VemoDevice> device_;
    CQB_ControlButton set_defaults_;
};
