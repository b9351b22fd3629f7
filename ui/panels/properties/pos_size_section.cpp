// The Position and size section: shows the selection's bounds by the position reference and turns
// typed values and button presses into one undoable step each.
#include "ui/panels/properties/pos_size_section.h"

#include <algorithm>
#include <cmath>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/win/window.h"
#include "ui/panels/properties/fill_stroke_section.h"
#include "ui/panels/tooloptions/option_rules.h"

using namespace ::win;
using Section = CQB_VemoPropertiesSectionUI4PosSize;

namespace tarnix::ui {

namespace {

// Column (x) or row (y) of a reference: 0 start, 1 centre, 2 end.
int column_of(std::int32_t reference) {
    return reference >= 0 && reference <= 8 ? reference % 3 : 0;
}

int row_of(std::int32_t reference) {
    return reference >= 0 && reference <= 8 ? reference / 3 : 0;
}

double anchor(int place, double start, double end) {
    switch (place) {
        case 1:
            return start + (end - start) / 2;
        case 2:
            return end;
        default:
            return start;
    }
}

double start_for(int place, double value, double size) {
    switch (place) {
        case 1:
            return value - size / 2;
        case 2:
            return value - size;
        default:
            return value;
    }
}

}  // namespace

double ReferenceX(std::int32_t reference, const InchBounds& bounds) {
    return anchor(column_of(reference), bounds.left, bounds.right);
}

double ReferenceY(std::int32_t reference, const InchBounds& bounds) {
    return anchor(row_of(reference), bounds.top, bounds.bottom);
}

double LeftForReference(std::int32_t reference, double x, double width) {
    return start_for(column_of(reference), x, width);
}

double TopForReference(std::int32_t reference, double y, double height) {
    return start_for(row_of(reference), y, height);
}

double ClampedSize(double inches) {
    return inches > 0 ? inches : kSmallestSize;
}

}  // namespace tarnix::ui

namespace {

using tarnix::ui::InchBounds;

// Undo step names.
constexpr unsigned kMoveObjectString = 771;
constexpr unsigned kScaleObjectString = 773;
constexpr unsigned kRotateObjectString = 774;
// The align target list's entries.
constexpr unsigned kToPageString = 1148;
constexpr unsigned kToSelectionString = 1149;
constexpr unsigned kReferenceTooltip = 936;

constexpr double kRotateStep = 45.0;
constexpr double kPositionLimit = 99999;
constexpr double kInchUnits = 96.0;
constexpr double kSpinStep = 0.25;
constexpr double kSmallestSpinSize = 0.1;
constexpr int kDecimals = 3;

struct ButtonRow {
    int item;
    unsigned icon;
    unsigned tooltip;
};

// In binding order: nudge, align, rotate, flip.
constexpr ButtonRow kButtons[Section::kButtonCount] = {
    {Section::kNudgeLeft, 240, 255},
    {Section::kNudgeRight, 241, 256},
    {Section::kNudgeUp, 242, 257},
    {Section::kNudgeDown, 239, 258},
    {Section::kAlignLeftButton, 316, 498},
    {Section::kAlignHorizontalCenterButton, 315, 499},
    {Section::kAlignRightButton, 320, 500},
    {Section::kAlignTopButton, 317, 501},
    {Section::kAlignVerticalCenterButton, 318, 502},
    {Section::kAlignBottomButton, 314, 503},
    {Section::kRotateClockwise, 322, 298},
    {Section::kRotateCounterClockwise, 323, 299},
    {Section::kFlipHorizontalButton, 286, 264},
    {Section::kFlipVerticalButton, 287, 265},
};

// The boxes' tooltips.
constexpr unsigned kXTooltip = 251;
constexpr unsigned kYTooltip = 252;
constexpr unsigned kWidthTooltip = 253;
constexpr unsigned kHeightTooltip = 254;
constexpr unsigned kKeepTooltip = 259;

// Ends an edit of the selection as a finished drag does: derived objects follow their owners.
void apply_to_all(CQB_VemoSelectionList& selection, bool moved_only) {
    const std::uint32_t flags =
        moved_only ? std::uint32_t{tarnix::document::kRebuildKeepRhinestones} : 0u;
    for (CQB_VemoObject* member : selection.objects) {
        if (member) {
            tarnix::document::RebuildDerivedObjects(*member, flags);
        }
    }
}

}  // namespace

Section::CQB_VemoPropertiesSectionUI4PosSize(CQB_VemoPropertiesUI4* panel)
    : CQB_VemoPropertiesSectionUI4(panel, kTraits),
      reference_(&GetAppSettings().position_reference_point, [this] { OnReferenceChanged(); }) {}

Section::~CQB_VemoPropertiesSectionUI4PosSize() {
    x_.EditEvent().UnsubscribeObject(this);
    y_.EditEvent().UnsubscribeObject(this);
    width_.EditEvent().UnsubscribeObject(this);
    height_box_.EditEvent().UnsubscribeObject(this);
    DestroyOwnWindow();
}

CQB_VemoPosSizeWorkspace* Section::workspace() const {
    return workspace_as<CQB_VemoPosSizeWorkspace>();
}

CQB_VemoDocument* Section::document() const {
    return document_in<CQB_VemoPosSizeWorkspace>();
}

CQB_VemoSelectionList* Section::selection() const {
    return selection_in(document());
}

bool Section::selection_bounds(InchBounds* bounds) const {
    CQB_VemoSelectionList* s = selection();
    CQB_VemoSelectionList::Box box;
    if (!s || !s->GetBounds(&box, false)) {
        *bounds = {};
        return false;
    }
    *bounds = {box.x1 / kInchUnits, box.y1 / kInchUnits, box.x2 / kInchUnits,
               box.y2 / kInchUnits};
    return true;
}

CQB_ControlEditBoxMeasure& Section::Box(Item item) {
    switch (item) {
        case kYBox:
            return y_;
        case kWidthBox:
            return width_;
        case kHeightBox:
            return height_box_;
        default:
            return x_;
    }
}

CQB_ControlButton* Section::Button(int item) {
    for (int i = 0; i < kButtonCount; ++i) {
        if (kButtons[i].item == item) {
            return &buttons_[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

// ---- the contract

bool Section::AttachControls() {
    AttachControl(x_, kXBox);
    AttachControl(y_, kYBox);
    for (int i = 0; i < kButtonCount; ++i) {
        AttachControl(buttons_[static_cast<std::size_t>(i)], kButtons[i].item);
    }
    AttachControl(width_, kWidthBox);
    AttachControl(height_box_, kHeightBox);
    AttachControl(keep_, kKeepProportions);
    AttachControl(align_target_, kAlignTarget);
    AttachControl(reference_, CQB_VemoControlPropertiesPosition::kItemId);

    if (tooltips_.CreateOnce(GetHwnd())) {
        const std::pair<CQB_Control*, unsigned> tips[] = {
            {&x_, kXTooltip},         {&y_, kYTooltip},
            {&width_, kWidthTooltip}, {&height_box_, kHeightTooltip},
            {&keep_, kKeepTooltip},   {&reference_, kReferenceTooltip}};
        tooltips_.AddToolsFromResource(tips);
        for (int i = 0; i < kButtonCount; ++i) {
            if (HWND button = buttons_[static_cast<std::size_t>(i)].GetHwnd()) {
                tooltips_.AddToolFromResource(button, kButtons[i].tooltip);
            }
        }
    }
    return true;
}

bool Section::InitControls() {
    struct Range {
        CQB_ControlEditBoxMeasure* box;
        double minimum;
    };
    const Range ranges[] = {{&x_, -kPositionLimit},
                            {&y_, -kPositionLimit},
                            {&width_, kSmallestSpinSize},
                            {&height_box_, kSmallestSpinSize}};
    for (const Range& range : ranges) {
        set_up_number_box(*range.box, CQB_ControlEditBox::kFilterSignedDecimal, range.minimum,
                          kPositionLimit, kSpinStep, kDecimals);
    }
    if (align_target_.GetHwnd()) {
        align_target_.ResetContent();
        align_target_.AddStringFromResource(kToPageString);
        align_target_.AddStringFromResource(kToSelectionString);
        ShowAlignTarget();
    }
    for (int i = 0; i < kButtonCount; ++i) {
        CQB_ControlButton& button = buttons_[static_cast<std::size_t>(i)];
        if (button.GetHwnd()) {
            // Without its icon the button keeps its caption.
            button.SetIcon(kButtons[i].icon);
        }
    }
    return true;
}

void Section::OnUnitsChanged() {
    if (CQB_VemoDocument* d = document()) {
        SetUnit(d->units);
    }
}

bool Section::OnControlNotify(std::uintptr_t, HWND control) {
    return commit_box(*this, control,
                      {{&x_, &Section::CommitLeft},
                       {&y_, &Section::CommitTop},
                       {&width_, &Section::CommitWidth},
                       {&height_box_, &Section::CommitHeight}});
}

bool Section::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kNudgeLeft:
            OnNudgeLeft();
            break;
        case kNudgeRight:
            OnNudgeRight();
            break;
        case kNudgeUp:
            OnNudgeUp();
            break;
        case kNudgeDown:
            OnNudgeDown();
            break;
        case kKeepProportions:
            OnKeepProportions();
            break;
        case kAlignLeftButton:
            OnAlignLeft();
            break;
        case kAlignHorizontalCenterButton:
            OnAlignHorizontalCenter();
            break;
        case kAlignRightButton:
            OnAlignRight();
            break;
        case kAlignTopButton:
            OnAlignTop();
            break;
        case kAlignVerticalCenterButton:
            OnAlignVerticalCenter();
            break;
        case kAlignBottomButton:
            OnAlignBottom();
            break;
        case kRotateClockwise:
            OnRotateClockwise();
            break;
        case kRotateCounterClockwise:
            OnRotateCounterClockwise();
            break;
        case kFlipHorizontalButton:
            OnFlipHorizontal();
            break;
        case kFlipVerticalButton:
            OnFlipVertical();
            break;
        case kAlignTarget:
            OnAlignTargetChanged();
            break;
        default:
            return false;
    }
    return true;
}

void Section::Refresh(CQB_VemoPropContainerView*) {
    ShowAlignTarget();
    CQB_VemoDocument* d = document();
    if (!d) {
        return;
    }
    SetUnit(d->units);
    CQB_VemoSelectionList* s = selection();
    if (s && tarnix::ui::CountSelectedObjects(*s) > 0) {
        InchBounds bounds;
        selection_bounds(&bounds);
        ShowLeft(bounds);
        ShowTop(bounds);
        show_size(bounds);
        if (keep_.GetHwnd()) {
            keep_.SetCheck(tarnix::document::GetKeepAspectRatio(*s) != 0);
        }
        EnableControls(true);
        return;
    }
    for (CQB_ControlEditBoxMeasure* box : {&x_, &y_, &width_, &height_box_}) {
        if (box->GetHwnd()) {
            box->ClearText();
        }
    }
    EnableControls(false);
}

// ---- showing

void Section::ShowSelectionGeometry() {
    CQB_VemoDocument* d = document();
    factor_ = tarnix::ui::LengthUnitOf(d ? d->units : 0).factor;
    CQB_VemoSelectionList* s = selection();
    if (!s || tarnix::ui::CountSelectedObjects(*s) == 0) {
        return;
    }
    InchBounds bounds;
    selection_bounds(&bounds);
    ShowLeft(bounds);
    ShowTop(bounds);
    show_size(bounds);
}

// Any code but the three known ones shows inches: a factor kept from another unit would show
// wrong numbers under the "in" suffix.
void Section::SetUnit(int unit_code) {
    const tarnix::ui::LengthUnit unit = tarnix::ui::LengthUnitOf(unit_code);
    factor_ = unit.factor;
    for (CQB_ControlEditBoxMeasure* box : {&x_, &y_, &width_, &height_box_}) {
        box->SetUnit(unit.box_unit, true);
    }
}

void Section::show_length(CQB_ControlEditBoxMeasure& box, double inches) {
    if (box.GetHwnd()) {
        box.SetDouble(inches * factor_, 0, kDecimals, true);
    }
}

void Section::show_size(const InchBounds& bounds) {
    show_length(width_, bounds.right - bounds.left);
    show_length(height_box_, bounds.bottom - bounds.top);
}

void Section::ShowLeft(const InchBounds& bounds) {
    show_length(x_, tarnix::ui::ReferenceX(GetAppSettings().position_reference_point, bounds));
}

void Section::ShowTop(const InchBounds& bounds) {
    show_length(y_, tarnix::ui::ReferenceY(GetAppSettings().position_reference_point, bounds));
}

void Section::restore_box(CQB_ControlEditBoxMeasure& box) {
    if (box.GetHwnd()) {
        box.SetDouble(box.LastShown(), 0, kDecimals, true);
    }
}

void Section::EnableControls(bool enable) {
    for (CQB_Control* control : {static_cast<CQB_Control*>(&x_), static_cast<CQB_Control*>(&y_)}) {
        if (control->GetHwnd()) {
            control->Enable(enable);
        }
    }
    for (CQB_ControlButton& button : buttons_) {
        if (button.GetHwnd()) {
            button.Enable(enable);
        }
    }
    for (CQB_Control* control :
         {static_cast<CQB_Control*>(&align_target_), static_cast<CQB_Control*>(&width_),
          static_cast<CQB_Control*>(&height_box_), static_cast<CQB_Control*>(&keep_)}) {
        if (control->GetHwnd()) {
            control->Enable(enable);
        }
    }
}

void Section::ShowAlignTarget() {
    if (align_target_.GetHwnd()) {
        align_target_.SetSelection(GetAppSettings().align_obj_page ? 0 : 1);
    }
}

// ---- reading

bool Section::read_inches(const CQB_ControlEditBoxMeasure& box, double lowest,
                          double* inches) const {
    double value = 0;
    // A value too large for the document's units is no number; the rest keeps to the arrows'
    // range, so the geometry stays finite.
    if (!box.GetDouble(&value) || !std::isfinite(value * kInchUnits / factor_)) {
        return false;
    }
    *inches = std::clamp(value, lowest, kPositionLimit) / factor_;
    return true;
}

bool Section::ReadLeft(double* x) {
    double typed = 0;
    if (!read_inches(x_, -kPositionLimit, &typed)) {
        return false;
    }
    InchBounds bounds;
    selection_bounds(&bounds);
    *x = tarnix::ui::LeftForReference(GetAppSettings().position_reference_point, typed,
                                      bounds.right - bounds.left);
    return true;
}

bool Section::ReadTop(double* y) {
    double typed = 0;
    if (!read_inches(y_, -kPositionLimit, &typed)) {
        return false;
    }
    InchBounds bounds;
    selection_bounds(&bounds);
    *y = tarnix::ui::TopForReference(GetAppSettings().position_reference_point, typed,
                                     bounds.bottom - bounds.top);
    return true;
}

bool Section::ReadWidth(double* width) {
    double typed = 0;
    if (!read_inches(width_, -kPositionLimit, &typed)) {
        return false;
    }
    *width = std::max(tarnix::ui::ClampedSize(typed), tarnix::ui::kSmallestSize);
    return true;
}

bool Section::ReadHeight(double* height) {
    double typed = 0;
    if (!read_inches(height_box_, -kPositionLimit, &typed)) {
        return false;
    }
    *height = std::max(tarnix::ui::ClampedSize(typed), tarnix::ui::kSmallestSize);
    return true;
}

// ---- changing

bool Section::record(unsigned name_id, const std::function<bool()>& change) {
    CQB_VemoPosSizeWorkspace* w = workspace();
    CQB_VemoSelectionList* s = selection();
    if (!w || !s) {
        return false;
    }
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::begin_edit_step(*w, CQB_WString(name_id));
    tarnix::ui::open_edit_step(action.get());
    const bool changed = change();
    g_change_counter = 0;
    if (changed && action) {
        tarnix::document::RecordTransforms(*s, action.get());
        tarnix::ui::add_edit_step(*w, std::move(action));
    }
    return changed;
}

void Section::CommitLeft() {
    commit_position(true);
}

void Section::CommitTop() {
    commit_position(false);
}

void Section::CommitWidth() {
    commit_size(true);
}

void Section::CommitHeight() {
    commit_size(false);
}

void Section::commit_position(bool horizontal) {
    if (!document()) {
        return;
    }
    double value = 0;
    if (!(horizontal ? ReadLeft(&value) : ReadTop(&value))) {
        restore_box(horizontal ? x_ : y_);
        return;
    }
    const bool changed = record(kMoveObjectString, [&] {
        CQB_VemoSelectionList& s = *selection();
        tarnix::document::BeginEdit(s);
        if (horizontal) {
            tarnix::document::SetLeft(s, value);
        } else {
            tarnix::document::SetTop(s, value);
        }
        s.SetDragging(1);
        if (g_change_counter != 0) {
            apply_to_all(s, true);
        }
        const bool moved = g_change_counter != 0;
        s.SetDragging(0);
        return moved;
    });
    if (changed) {
        workspace()->RedrawCanvas(0);
        Refresh(nullptr);
    }
}

void Section::commit_size(bool width) {
    if (!document()) {
        return;
    }
    double value = 0;
    if (!(width ? ReadWidth(&value) : ReadHeight(&value))) {
        restore_box(width ? width_ : height_box_);
        return;
    }
    InchBounds before;
    selection_bounds(&before);
    const bool keep = keep_.GetHwnd() && keep_.GetCheck();
    const bool scale_stroke = GetAppSettings().scale_stroke;
    const bool changed = record(kScaleObjectString, [&] {
        CQB_VemoSelectionList& s = *selection();
        tarnix::document::BeginEdit(s);
        if (width) {
            tarnix::document::ScaleToWidth(s, value, keep, scale_stroke);
        } else {
            tarnix::document::ScaleToHeight(s, value, keep, scale_stroke);
        }
        // The top-left corner stays whatever the reference.
        tarnix::document::MoveTo(s, before.left, before.top);
        s.SetDragging(2);
        if (g_change_counter != 0) {
            apply_to_all(s, false);
        }
        const bool scaled = g_change_counter != 0;
        s.SetDragging(0);
        return scaled;
    });
    if (changed) {
        workspace()->RedrawCanvas(0);
        workspace()->RefreshLayersPanel(false);
        Refresh(nullptr);
    }
}

void Section::nudge(int direction) {
    if (!document() || !selection()) {
        return;
    }
    const double step = GetAppSettings().nudge_increment;
    record(kMoveObjectString, [&] {
        CQB_VemoSelectionList& s = *selection();
        tarnix::document::BeginEdit(s);
        switch (direction) {
            case 0:
                tarnix::document::NudgeLeft(s, step);
                break;
            case 1:
                tarnix::document::NudgeRight(s, step);
                break;
            case 2:
                tarnix::document::NudgeUp(s, step);
                break;
            default:
                tarnix::document::NudgeDown(s, step);
                break;
        }
        return g_change_counter != 0;
    });
    InchBounds bounds;
    selection_bounds(&bounds);
    if (direction < 2) {
        ShowLeft(bounds);
    } else {
        ShowTop(bounds);
    }
    workspace()->RedrawCanvas(0);
}

void Section::OnNudgeLeft() {
    nudge(0);
}

void Section::OnNudgeRight() {
    nudge(1);
}

void Section::OnNudgeUp() {
    nudge(2);
}

void Section::OnNudgeDown() {
    nudge(3);
}

void Section::rotate(double degrees) {
    if (!document() || !selection()) {
        return;
    }
    record(kRotateObjectString, [&] {
        CQB_VemoSelectionList& s = *selection();
        tarnix::document::BeginEdit(s);
        double cx = 0;
        double cy = 0;
        s.GetCenter(&cx, &cy);
        tarnix::document::SetPivot(s, cx, cy);
        tarnix::document::Rotate(s, degrees);
        return g_change_counter != 0;
    });
    InchBounds bounds;
    selection_bounds(&bounds);
    ShowLeft(bounds);
    ShowTop(bounds);
    show_size(bounds);
    workspace()->RedrawCanvas(0);
}

void Section::OnRotateClockwise() {
    rotate(-kRotateStep);
}

void Section::OnRotateCounterClockwise() {
    rotate(kRotateStep);
}

void Section::OnKeepProportions() {
    if (CQB_VemoSelectionList* s = document() ? selection() : nullptr) {
        tarnix::document::SetKeepAspectRatio(*s, keep_.GetHwnd() && keep_.GetCheck());
    }
}

void Section::OnAlignTargetChanged() {
    GetAppSettings().align_obj_page = align_target_.GetSelection() == 0;
    if (CQB_VemoPosSizeWorkspace* w = workspace()) {
        w->CheckAlignModeItems();
    }
}

void Section::align(void (CQB_VemoPosSizeWorkspace::*command)(), bool horizontal) {
    CQB_VemoPosSizeWorkspace* w = workspace();
    if (!w || !w->GetCurrentDocument()) {
        return;
    }
    (w->*command)();
    InchBounds bounds;
    selection_bounds(&bounds);
    if (horizontal) {
        ShowLeft(bounds);
    } else {
        ShowTop(bounds);
    }
}

void Section::OnAlignLeft() {
    align(&CQB_VemoPosSizeWorkspace::OnAlignLeft, true);
}

void Section::OnAlignHorizontalCenter() {
    align(&CQB_VemoPosSizeWorkspace::OnAlignHorizontalCenter, true);
}

void Section::OnAlignRight() {
    align(&CQB_VemoPosSizeWorkspace::OnAlignRight, true);
}

void Section::OnAlignTop() {
    align(&CQB_VemoPosSizeWorkspace::OnAlignTop, false);
}

void Section::OnAlignVerticalCenter() {
    align(&CQB_VemoPosSizeWorkspace::OnAlignVerticalCenter, false);
}

void Section::OnAlignBottom() {
    align(&CQB_VemoPosSizeWorkspace::OnAlignBottom, false);
}

void Section::OnFlipHorizontal() {
    if (CQB_VemoPosSizeWorkspace* w = workspace()) {
        w->OnFlipHorizontal();
    }
}

void Section::OnFlipVertical() {
    if (CQB_VemoPosSizeWorkspace* w = workspace()) {
        w->OnFlipVertical();
    }
}

void Section::OnReferenceChanged() {
    InchBounds bounds;
    if (!selection_bounds(&bounds)) {
        return;
    }
    ShowLeft(bounds);
    ShowTop(bounds);
}
