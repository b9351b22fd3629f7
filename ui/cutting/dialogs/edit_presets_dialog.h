// CQB_VemoEditMaterialPresetDialog ("Edit Presets"): the material controls over a private copy
// of one tool record, for the page's selection or one material-preset group; OK applies the
// copy's preset to them. The model's own tool records stay as they are.
#pragma once

#include "ui/cutting/settings/material_controls_window.h"

class CQB_VemoCutMaterialPreset;
class CQB_VemoSelectionList;
class CQB_VemoCutHost;

// What the dialog edits the preset of: one of the two is set, or neither.
struct CQB_VemoEditPresetTarget {
    CQB_VemoSelectionList* selection = nullptr;
    CQB_VemoCutMaterialPreset* entry = nullptr;
};

class CQB_VemoEditMaterialPresetDialog : public CQB_VemoMaterialControlsWindow {
public:
    static constexpr int kResource = 976;
    // The depth machines' resource, without slider rows.
    static constexpr int kResourceMaker61 = 984;
    static constexpr int kMaker61 = 61;
    static constexpr int kHelp = 2240;

    // The cutter's material presets are all listed while it is open.
    CQB_VemoEditMaterialPresetDialog(CQB_VemoCutHost* owner, CQB_VemoDocument* document,
                                     CQB_VemoCutter* cutter, const CQB_VemoEditPresetTarget* target);

    // The resource for the cutter's maker.
    static int ResourceFor(const CQB_VemoCutter* cutter);
    ::win::INT_PTR Run(::win::HWND owner);

    using CQB_VemoCutSettingsMaterialControls4::OnCommand;

    bool OnInitDialog() override;
    // A copy of the target's tool record with its preset, shown by the controls.
    void LoadValues() override;
    // The controls' values into the copy, then the copy's preset onto the target.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnHScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) override;

private:
    CQB_VemoCutHost* owner_;
};
