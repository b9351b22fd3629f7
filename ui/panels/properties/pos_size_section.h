// The Position and size section: where the selection lies and how large it is in the document's
// unit, typed positions and sizes, and the nudge, align, rotate and flip buttons.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "ui/panels/bars/panel_bars.h"
#include "ui/panels/properties/pos_size_workspace.h"
#include "ui/panels/properties/properties_panel.h"

class CQB_VemoDocument;
class CQB_VemoSelectionList;

namespace tarnix::ui {

// A box in inches.
struct InchBounds {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The x of the reference's column (left, centre, right) and the y of its row (top, middle,
// bottom); a reference outside 0..8 counts as the top-left corner.
double ReferenceX(std::int32_t reference, const InchBounds& bounds);
double ReferenceY(std::int32_t reference, const InchBounds& bounds);
// The left edge (top edge) that puts the reference's anchor at a typed x (y).
double LeftForReference(std::int32_t reference, double x, double width);
double TopForReference(std::int32_t reference, double y, double height);
// A typed width or height in inches; 0 or less becomes the smallest size.
double ClampedSize(double inches);
inline constexpr double kSmallestSize = 0.01;

}  // namespace tarnix::ui

class CQB_VemoPropertiesSectionUI4PosSize : public CQB_VemoPropertiesSectionUI4 {
public:
    static const Traits kTraits;

    enum Item : int {
        kXBox = 1063,
        kYBox = 1064,
        kWidthBox = 1065,
        kHeightBox = 1066,
        kKeepProportions = 1099,
        kAlignTarget = 1807,
        kNudgeLeft = 1095,
        kNudgeRight = 1096,
        kNudgeUp = 1097,
        kNudgeDown = 1098,
        kAlignLeftButton = 1103,
        kAlignHorizontalCenterButton = 1104,
        kAlignRightButton = 1105,
        kAlignTopButton = 1108,
        kAlignVerticalCenterButton = 1696,
        kAlignBottomButton = 1110,
        kRotateClockwise = 1698,
        kRotateCounterClockwise = 1112,
        kFlipHorizontalButton = 1140,
        kFlipVerticalButton = 1141,
    };
    static constexpr int kButtonCount = 14;

    explicit CQB_VemoPropertiesSectionUI4PosSize(CQB_VemoPropertiesUI4* panel);
    ~CQB_VemoPropertiesSectionUI4PosSize() override;

    bool AttachControls() override;
    bool InitControls() override;
    void OnUnitsChanged() override;
    bool OnControlNotify(std::uintptr_t focus, ::win::HWND control) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    void Refresh(CQB_VemoPropContainerView* group) override;

    void ShowSelectionGeometry();
    void SetUnit(int unit_code);
    void CommitLeft();
    void CommitTop();
    void CommitWidth();
    void CommitHeight();
    // Inches; false when the box holds no number.
    bool ReadLeft(double* x);
    bool ReadTop(double* y);
    bool ReadWidth(double* width);
    bool ReadHeight(double* height);
    void ShowLeft(const tarnix::ui::InchBounds& bounds);
    void ShowTop(const tarnix::ui::InchBounds& bounds);
    // The reference picker keeps its state.
    void EnableControls(bool enable);
    void OnNudgeLeft();
    void OnNudgeRight();
    void OnNudgeUp();
    void OnNudgeDown();
    void OnKeepProportions();
    void OnAlignTargetChanged();
    void OnAlignLeft();
    void OnAlignHorizontalCenter();
    void OnAlignRight();
    void OnAlignTop();
    void OnAlignVerticalCenter();
    void OnAlignBottom();
    void OnRotateClockwise();
    void OnRotateCounterClockwise();
    void OnFlipHorizontal();
    void OnFlipVertical();
    // The picker stored a new position reference.
    void OnReferenceChanged();
    // The align target list follows the setting.
    void ShowAlignTarget();

    double UnitFactor() const { return factor_; }
    CQB_ControlEditBoxMeasure& Box(Item item);
    CQB_ControlCheckBox& KeepProportionsBox() { return keep_; }
    CQB_ControlDropList& AlignTargetList() { return align_target_; }
    CQB_VemoControlPropertiesPosition& ReferencePicker() { return reference_; }
    // The button of an item, or null.
    CQB_ControlButton* Button(int item);

private:
    CQB_VemoPosSizeWorkspace* workspace() const;
    CQB_VemoDocument* document() const;
    // The current page's selection, or null.
    CQB_VemoSelectionList* selection() const;
    bool selection_bounds(tarnix::ui::InchBounds* bounds) const;
    // The box's number in inches; false when it holds none.
    bool read_inches(const CQB_ControlEditBoxMeasure& box, double lowest, double* inches) const;
    void show_length(CQB_ControlEditBoxMeasure& box, double inches);
    void show_size(const tarnix::ui::InchBounds& bounds);
    void restore_box(CQB_ControlEditBoxMeasure& box);
    // One undoable step named by a string id around `change`, which answers whether anything
    // changed; the selection's transforms from before are recorded.
    bool record(unsigned name_id, const std::function<bool()>& change);
    void commit_position(bool horizontal);
    void commit_size(bool width);
    void nudge(int direction);
    void rotate(double degrees);
    void align(void (CQB_VemoPosSizeWorkspace::*command)(), bool horizontal);

    CQB_ControlEditBoxMeasure x_;
    CQB_ControlEditBoxMeasure y_;
    CQB_ControlEditBoxMeasure width_;
    CQB_ControlEditBoxMeasure height_box_;
    CQB_ControlCheckBox keep_;
    CQB_ControlDropList align_target_;
    CQB_VemoControlPropertiesPosition reference_;
    std::array<CQB_ControlButton, kButtonCount> buttons_;
    CQB_ToolTip tooltips_;
    double factor_ = 1.0;
};
