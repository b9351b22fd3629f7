// The Gradient dialog: a working copy of a gradient edited on a Settings page (type, stops,
// reverse) and picked from a Presets page, stored as a user preset through "Add Preset", and
// handed to the Fill and stroke section as one step on OK.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/files/file_path.h"
#include "document/fills/gradient.h"
#include "framework/colors/color_button.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/gradient_bar.h"
#include "ui/dialogs/rename_dialog.h"

namespace tarnix::ui {

class FillStrokeEditor;

// The presets list's scroll range: whole 32-pixel rows that fit the list (a partly shown row not
// counted) taken from the number of presets; never negative.
int gradient_presets_scroll_range(int list_height, std::size_t presets);

}  // namespace tarnix::ui

class CQB_VemoGradientSettingsPane : public CQB_Dialog {
public:
    static constexpr int kResource = 813;
    static constexpr int kType = 1807;
    static constexpr int kBar = 1965;
    static constexpr int kSlider = 1760;
    static constexpr int kPosition = 1599;
    static constexpr int kColor = 1964;
    static constexpr int kReverse = 1966;

    // `preview` is the dialog's display-only bar, redrawn with this pane's bar.
    CQB_VemoGradientSettingsPane(CQB_VemoGradient& gradient, CQB_VemoControlFillGradient& preview);

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // The picked stop takes the colour button's colour; nothing without a picked stop.
    void ApplyStopColor();
    // Mirrors the working gradient and shows it.
    void Reverse();
    void OnTypeChosen();

    CQB_VemoControlFillGradient& Bar() { return bar_; }
    CQB_ControlColorButton& ColorButton() { return color_; }

private:
    CQB_VemoGradient& gradient_;
    CQB_ControlDropList type_;
    CQB_ControlEditBox position_;
    CQB_ControlColorButton color_;
    CQB_VemoControlFillGradientSlider slider_;
    CQB_VemoControlFillGradient bar_;
};

class CQB_VemoGradientPresetsPane : public CQB_Dialog {
public:
    static constexpr int kResource = 814;
    static constexpr int kList = 1961;
    static constexpr int kScroll = 1962;
    static constexpr int kRemove = 1963;
    static constexpr int kPageRows = 5;

    // A click on a row copies the preset into `gradient` and reloads `settings` and `preview`.
    CQB_VemoGradientPresetsPane(CQB_VemoGradient& gradient, CQB_VemoControlFillGradient& preview,
                                CQB_VemoGradientSettingsPane& settings);

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // The scroll bar's range from the list's height and the default set's presets.
    void UpdateScrollRange();
    // Deletes the picked user preset's file and, when that worked, the preset.
    void Remove();

    int ScrollRange() const { return scroll_range_; }
    CQB_VemoControlGradientPresets& List() { return list_; }
    CQB_ControlButton& RemoveButton() { return remove_; }

private:
    CQB_ControlButton remove_;
    CQB_ControlScrollBar scroll_;
    CQB_ControlScrollView view_;
    CQB_VemoControlGradientPresets list_;
    int scroll_range_ = 0;
};

class CQB_VemoGradientDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 576;
    static constexpr int kDialogNumber = 2944;
    static constexpr int kTab = 1958;
    static constexpr int kPreview = 1959;
    static constexpr int kAddPreset = 1960;
    static constexpr unsigned kSettingsTab = 713;
    static constexpr unsigned kPresetsTab = 712;
    static constexpr unsigned kLinearString = 922;
    static constexpr unsigned kRadialString = 923;
    static constexpr unsigned kPresetCaption = 826;
    static constexpr unsigned kPresetPrompt = 825;
    static constexpr unsigned kNameEmptyString = 873;
    static constexpr unsigned kNameTakenString = 874;
    static constexpr unsigned kNotSavedString = 827;
    static constexpr int kPresetNameKind = 1;

    // `gradient` (may be null: an empty linear gradient) is copied; `section` takes the result
    // on OK (may be null); user presets are written into `presets_folder`.
    CQB_VemoGradientDialog(const CQB_VemoGradient* gradient, tarnix::ui::FillStrokeEditor* section,
                           const CQB_FilePath& presets_folder);
    ~CQB_VemoGradientDialog() override;

    ::win::INT_PTR Run(::win::HWND owner);

    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnClose() override;

    // OK (1) hands the working gradient to the section; every result ends the dialog.
    virtual void Close(int result);
    void AddPreset();
    // The rename dialog's check: 0, or the refusal's string id.
    unsigned ValidatePresetName(const CQB_WString& name, int kind) const;
    // Stores the working gradient as a user preset; a failed write shows an error box.
    void OnPresetNamed(const CQB_WString& name);

    CQB_VemoGradient& Working() { return working_; }
    CQB_VemoGradientSettingsPane& Settings() { return settings_; }
    CQB_VemoGradientPresetsPane& Presets() { return presets_; }
    CQB_VemoControlFillGradient& Preview() { return preview_; }

private:
    CQB_VemoGradient working_;
    CQB_ControlTab tab_;
    CQB_VemoControlFillGradient preview_;
    CQB_VemoGradientSettingsPane settings_;
    CQB_VemoGradientPresetsPane presets_;
    tarnix::ui::FillStrokeEditor* section_;
    CQB_FilePath presets_folder_;
    CQB_VemoRenameRequest preset_name_;
};
