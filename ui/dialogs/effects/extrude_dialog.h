// 3D Extrude: the selected objects' side faces pushed back by an offset, shown live on the canvas
// and put behind the objects as one new object on OK, in one undo step. Cancel changes nothing.
#pragma once

#include <memory>
#include <optional>

#include "document/page/page_link.h"
#include "framework/colors/color_button.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "operations/effects/extrude.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoPage;

namespace tarnix::ui {

// What a document unit gives the dialog's three length boxes: the factor from inches, the
// measure box's unit code and the arrows' ranges.
struct ExtrudeUnitRow {
    double factor;
    int unit_code;
    double offset_min, offset_max, offset_step;
    double depth_min, depth_max, depth_step;
};

// Inches, millimetres and centimetres; none for any other unit (the dialog keeps what it has).
std::optional<ExtrudeUnitRow> extrude_unit_row(int document_unit);

}  // namespace tarnix::ui

class CQB_VemoFxExtrudeDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 497;
    static constexpr int kDialogNumber = 2920;
    static constexpr int kXOffset = 1510;
    static constexpr int kYOffset = 1509;
    static constexpr int kDepth = 1511;
    static constexpr int kPerspectiveValue = 1512;
    static constexpr int kUsePerspective = 1169;
    static constexpr int kUpdatePreview = 1515;
    static constexpr int kAutoPreview = 1516;
    static constexpr int kRemoveForeground = 2076;
    static constexpr int kColor = 2404;
    static constexpr int kOutlineOnly = 2313;

    // Ends the canvas's edit, opens the step (recorded as items) and numbers the page's objects.
    CQB_VemoFxExtrudeDialog(CQB_VemoDialogHost* workspace, CQB_VemoPage* page);
    ~CQB_VemoFxExtrudeDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    bool OnClose() override;

    // 0 inch, 1 mm, 2 cm; any other unit keeps the factor and arrows and shows inches.
    virtual void SetUnits(int document_unit);
    // Builds the extrusion of the selection into the canvas's preview; nothing when a box does
    // not read or nothing extrudes.
    void BuildPreview();
    void OnOK();
    void OnCancel();

    const CQB_VemoExtrudeSettings& Settings() const { return settings_; }
    bool AutoPreview() const { return auto_preview_; }
    double UnitFactor() const { return factor_; }
    const CQB_VemoObject* Preview() const { return preview_.get(); }

private:
    // The four boxes into the settings; false (nothing stored) when one is empty or no number.
    bool read_controls(bool reshow);
    void show_lengths();
    void clear_preview();
    void end_dialog(int result);

    CQB_VemoDialogHost* workspace_;
    CQB_VemoPage* page_;
    tarnix::document::PageLink page_link_;
    CQB_ControlEditBoxMeasure x_offset_;
    CQB_ControlEditBoxMeasure y_offset_;
    CQB_ControlEditBoxMeasure depth_;
    CQB_ControlEditBox perspective_value_;
    CQB_ControlCheckBox use_perspective_;
    CQB_ControlCheckBox auto_preview_box_;
    CQB_ControlCheckBox remove_foreground_;
    CQB_ControlColorButton color_{this};
    CQB_ControlCheckBox outline_only_;
    CQB_VemoExtrudeSettings settings_;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    // The preview on the canvas, the dialog's until the canvas lets it go.
    std::unique_ptr<CQB_VemoObject> preview_;
    bool auto_preview_ = true;
    double factor_ = 1.0;
    // Set while the dialog writes a box itself.
    bool writing_ = false;
};
