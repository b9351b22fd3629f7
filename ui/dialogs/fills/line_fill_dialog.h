// The Line Fill dialog: spacing, angle, cross hatch, line direction and outline of the hatch
// for the whole selection. Preview (and auto preview) applies them on the canvas; OK keeps them
// as one step "Line fill" and makes them the defaults of new fills and the saved settings;
// Cancel and the close box give every object its appearance back and keep the defaults.
#pragma once

#include <memory>
#include <optional>

#include "document/objects/derived_settings.h"
#include "document/page/page_link.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/host/line_fill_defaults.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoSelectionList;

namespace tarnix::ui {

// A typed angle in whole degrees brought into 0..359 (400 is 40); nullopt when it is not a
// finite value of 0 or more.
std::optional<int> line_fill_angle_in_circle(double typed);

// The settings a new line fill starts from: the defaults' five values, the rest the record's.
CQB_VemoLineFillSettings line_fill_from_defaults(const CQB_VemoLineFillDefaults& defaults);

}  // namespace tarnix::ui

class CQB_VemoLineFillDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 862;
    static constexpr int kDialogNumber = 2992;
    static constexpr int kSpacing = 1599;
    static constexpr int kAngle = 2017;
    static constexpr int kCrossHatch = 2104;
    static constexpr int kAlternate = 1169;
    static constexpr int kKeepOutline = 2040;
    static constexpr int kPreview = 2039;
    static constexpr int kAutoPreview = 2070;
    static constexpr int kMaxCrossHatch = 10;
    // The widest spacing taken, inches.
    static constexpr double kMaxSpacing = 99.0;

    // Ends the canvas's edit and opens the "Line fill" step with the selection's appearances.
    CQB_VemoLineFillDialog(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    ~CQB_VemoLineFillDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    // The boxes into the settings; false (nothing changed) for a spacing of 0 or less, and for
    // a fill that would need too many lines (an error box shown). Unreadable text keeps a value.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // The close box is Cancel.
    bool OnClose() override;

    // Applies the values read and keeps them as the defaults; false leaves the dialog open.
    bool OnOK();
    void OnPreview();
    void ApplyPreview();
    void EndWithResult(int result);

    CQB_VemoSelectionList* GetSelection() const { return selection_; }
    const CQB_VemoLineFillSettings& Settings() const { return settings_; }
    bool AutoPreview() const { return auto_preview_; }
    double UnitFactor() const { return factor_; }

private:
    // Whether the hatch of `settings` over every selected object stays under the line cap.
    bool within_line_cap(const CQB_VemoLineFillSettings& settings) const;
    void keep_as_defaults();

    CQB_VemoDialogHost* workspace_;
    CQB_VemoSelectionList* selection_;
    // The selection's page, which the program's close may delete under the dialog.
    tarnix::document::PageLink page_link_;
    // The host's defaults, or the dialog's own where the host keeps none.
    CQB_VemoLineFillDefaults own_defaults_;
    CQB_VemoLineFillDefaults* defaults_ = &own_defaults_;
    CQB_VemoLineFillSettings settings_;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    bool auto_preview_ = false;
    double factor_ = 1.0;
    bool ended_ = false;
    // Set while the dialog writes its own boxes or an error box is up.
    bool busy_ = false;
    CQB_ControlCheckBox alternate_box_;
    CQB_ControlCheckBox keep_box_;
    CQB_ControlEditBoxMeasure spacing_box_;
    CQB_ControlEditBox angle_box_;
    CQB_ControlEditBox cross_hatch_box_;
    CQB_ControlCheckBox auto_preview_box_;
};
