// The sections of the drawing, erasing, shape, stencil bridge and text tools: each loads its
// fields from the settings (or the selected text) and commits them back.
#include "ui/panels/tooloptions/footer_sections.h"

#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/length_units.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/text/arched_text.h"
#include "document/text/text_defaults.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/common_controls.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"

using namespace ::win;
using tarnix::resources::kInvalidInputCaption;
using tarnix::ui::ClampToSpin;
using tarnix::ui::SpinRange;

namespace {

using tarnix::framework::is_notification;

using Box = CQB_ControlEditBox;

bool is(const CQB_Control& control, HWND window) {
    return control.GetHwnd() && control.GetHwnd() == window;
}

// The number in the field brought into its range; none when the field holds no number.
std::optional<double> typed_number(const CQB_ControlEditBox& box, const SpinRange& range) {
    double value = 0;
    if (!box.GetNumber(&value)) {
        return std::nullopt;
    }
    return ClampToSpin(value, range);
}

// The integer part of the field brought into its range.
std::optional<int> typed_integer(const CQB_ControlEditBox& box, const SpinRange& range) {
    int value = 0;
    if (!box.GetInt(&value)) {
        return std::nullopt;
    }
    return static_cast<int>(*ClampToSpin(value, range));
}

CQB_VemoObjectGroupTextArch* first_arched_text(const CQB_VemoSelectionList& selection) {
    for (CQB_VemoObject* member : selection.objects) {
        CQB_VemoObjectGroupText* text = AsText(member);
        if (text && text->layoutKind == CQB_VemoObjectGroupText::kArch) {
            if (auto* arch = dynamic_cast<CQB_VemoObjectGroupTextArch*>(text)) {
                return arch;
            }
        }
    }
    return nullptr;
}

}  // namespace

// ---- freehand ---------------------------------------------------------------------------------

bool CQB_VemoFooterSectionUI_ToolFreehand::AttachControls() {
    AttachControl(smoothing_, kSmoothingItem);
    return true;
}

bool CQB_VemoFooterSectionUI_ToolFreehand::InitControls() {
    set_up_edit(smoothing_, Box::kFilterUnsignedInt, tarnix::ui::kFreehandSmoothingRange, false);
    return true;
}

void CQB_VemoFooterSectionUI_ToolFreehand::Refresh() {
    if (smoothing_.GetHwnd()) {
        smoothing_.SetInt(static_cast<int>(GetAppSettings().freehand_smooth), true);
    }
}

bool CQB_VemoFooterSectionUI_ToolFreehand::OnControlNotify(std::uintptr_t, HWND control) {
    if (!is(smoothing_, control)) {
        return false;
    }
    if (std::optional<int> n = typed_integer(smoothing_, tarnix::ui::kFreehandSmoothingRange)) {
        GetAppSettings().freehand_smooth = *n;
        Refresh();
    }
    return true;
}

// ---- brush ------------------------------------------------------------------------------------

namespace {

// The size rule of the brush and the eraser: a size of 0 or less is refused and the stored one
// shows again.
void commit_size(CQB_ControlEditBoxMeasure& box, double factor, double& stored) {
    double typed = 0;
    if (!box.GetNumber(&typed)) {
        return;
    }
    if (typed / factor > 0) {
        stored = *ClampToSpin(typed, tarnix::ui::kSizeRange) / factor;
    }
    box.SetDouble(stored * factor, 0, 3, true);
}

}  // namespace

bool CQB_VemoFooterSectionUI_ToolBrush::AttachControls() {
    AttachControl(size_, kSizeItem);
    return true;
}

bool CQB_VemoFooterSectionUI_ToolBrush::InitControls() {
    set_up_edit(size_, Box::kFilterSignedDecimal, tarnix::ui::kSizeRange, false);
    return true;
}

void CQB_VemoFooterSectionUI_ToolBrush::Refresh() {
    set_length_unit(size_);
    show_length(size_, GetAppSettings().brush_thick);
}

bool CQB_VemoFooterSectionUI_ToolBrush::OnControlNotify(std::uintptr_t, HWND control) {
    if (!is(size_, control)) {
        return false;
    }
    commit_size(size_, factor_, GetAppSettings().brush_thick);
    return true;
}

// ---- eraser -----------------------------------------------------------------------------------

bool CQB_VemoFooterSectionUI_ToolErase::AttachControls() {
    AttachControl(shape_, kShapeItem);
    AttachControl(size_, kSizeItem);
    AttachControl(keep_closed_, kKeepClosedItem);
    AttachControl(inverse_, kInverseItem);
    return true;
}

bool CQB_VemoFooterSectionUI_ToolErase::InitControls() {
    set_up_edit(size_, Box::kFilterSignedDecimal, tarnix::ui::kSizeRange, false);
    if (shape_.GetHwnd()) {
        shape_.ResetContent();
        shape_.AddStringFromResource(kCircleString);
        shape_.AddStringFromResource(kSquareString);
    }
    return true;
}

void CQB_VemoFooterSectionUI_ToolErase::Refresh() {
    const CQB_AppSettings& settings = GetAppSettings();
    set_length_unit(size_);
    if (shape_.GetHwnd()) {
        shape_.SetSelection(settings.erase_shape);
        UpdateWindow(shape_.GetHwnd());
    }
    show_length(size_, settings.erase_thick);
    for (auto [box, on] : {std::pair<CQB_ControlCheckBox*, bool>{&keep_closed_,
                                                                  settings.erase_keep_closed},
                           {&inverse_, settings.erase_tool_flag}}) {
        if (box->GetHwnd()) {
            box->SetCheck(on);
            UpdateWindow(box->GetHwnd());
        }
    }
}

bool CQB_VemoFooterSectionUI_ToolErase::OnCommand(int command_id, MSG* msg) {
    CQB_AppSettings& settings = GetAppSettings();
    if (command_id == kKeepClosedItem && is_notification(msg, BN_CLICKED)) {
        settings.erase_keep_closed = keep_closed_.GetCheck();
        return true;
    }
    if (command_id == kInverseItem && is_notification(msg, BN_CLICKED)) {
        settings.erase_tool_flag = inverse_.GetCheck();
        return true;
    }
    if (command_id == kShapeItem && is_notification(msg, CBN_SELCHANGE)) {
        const int index = shape_.GetSelection();
        if (index >= 0) {
            settings.erase_shape = index;
        }
        return true;
    }
    return false;
}

bool CQB_VemoFooterSectionUI_ToolErase::OnControlNotify(std::uintptr_t, HWND control) {
    if (!is(size_, control)) {
        return false;
    }
    commit_size(size_, factor_, GetAppSettings().erase_thick);
    return true;
}

// ---- rounded rectangle ------------------------------------------------------------------------

bool CQB_VemoFooterSectionUI_ToolShapeRoundRect::AttachControls() {
    AttachControl(radius_, kRadiusItem);
    return true;
}

bool CQB_VemoFooterSectionUI_ToolShapeRoundRect::InitControls() {
    set_up_edit(radius_, Box::kFilterUnsignedDecimal, tarnix::ui::kCornerRadiusRange, true);
    return true;
}

void CQB_VemoFooterSectionUI_ToolShapeRoundRect::Refresh() {
    set_length_unit(radius_);
    show_length(radius_, GetAppSettings().shape_rrect_radius);
}

bool CQB_VemoFooterSectionUI_ToolShapeRoundRect::OnControlNotify(std::uintptr_t, HWND control) {
    if (!is(radius_, control)) {
        return false;
    }
    if (std::optional<double> r = typed_number(radius_, tarnix::ui::kCornerRadiusRange)) {
        GetAppSettings().shape_rrect_radius = *r / factor_;
        notify_tool();
        show_length(radius_, GetAppSettings().shape_rrect_radius);
    }
    return true;
}

// ---- polygon ----------------------------------------------------------------------------------

bool CQB_VemoFooterSectionUI_ToolShapePolygon::AttachControls() {
    AttachControl(corners_, kCornersItem);
    return true;
}

bool CQB_VemoFooterSectionUI_ToolShapePolygon::InitControls() {
    set_up_edit(corners_, Box::kFilterUnsignedInt, tarnix::ui::kCornerCountRange, true);
    return true;
}

void CQB_VemoFooterSectionUI_ToolShapePolygon::Refresh() {
    if (corners_.GetHwnd()) {
        corners_.SetInt(GetAppSettings().shape_poly_corners, true);
    }
}

bool CQB_VemoFooterSectionUI_ToolShapePolygon::OnControlNotify(std::uintptr_t, HWND control) {
    if (!is(corners_, control)) {
        return false;
    }
    if (std::optional<int> n = typed_integer(corners_, tarnix::ui::kCornerCountRange)) {
        GetAppSettings().shape_poly_corners = *n;
        notify_tool();
        Refresh();
    }
    return true;
}

// ---- star -------------------------------------------------------------------------------------

CQB_VemoFooterSectionUI_ToolShapeStar::~CQB_VemoFooterSectionUI_ToolShapeStar() {
    slider_.PositionEvent().UnsubscribeObject(this);
}

bool CQB_VemoFooterSectionUI_ToolShapeStar::AttachControls() {
    AttachControl(points_, kPointsItem);
    AttachControl(slider_, kSliderItem);
    AttachControl(radius_, kRadiusItem);
    return true;
}

bool CQB_VemoFooterSectionUI_ToolShapeStar::InitControls() {
    set_up_edit(points_, Box::kFilterUnsignedInt, tarnix::ui::kCornerCountRange, false);
    set_up_edit(radius_, Box::kFilterUnsignedDecimal, tarnix::ui::kStarRadiusRange, false);
    radius_.SetUnit(CQB_ControlEditBoxMeasure::kPercent, false);
    if (slider_.GetHwnd()) {
        slider_.SetRange(0, 100);
        slider_.PositionEvent().UnsubscribeObject(this);
        slider_.PositionEvent().Subscribe(this, &CQB_VemoFooterSectionUI_ToolShapeStar::on_position);
    }
    return true;
}

void CQB_VemoFooterSectionUI_ToolShapeStar::Refresh() {
    const CQB_AppSettings& settings = GetAppSettings();
    if (points_.GetHwnd()) {
        points_.SetInt(settings.shape_star_pts, true);
    }
    if (radius_.GetHwnd()) {
        radius_.SetUnit(CQB_ControlEditBoxMeasure::kPercent, false);
        radius_.SetDouble(settings.shape_star_radius * 100.0, 0, 2, true);
    }
    if (slider_.GetHwnd()) {
        slider_.SetPos(static_cast<int>(settings.shape_star_radius * 100.0));
    }
}

bool CQB_VemoFooterSectionUI_ToolShapeStar::OnCommand(int command_id, MSG*) {
    if (command_id != kSliderItem) {
        return false;
    }
    OnSliderMoved();
    return true;
}

bool CQB_VemoFooterSectionUI_ToolShapeStar::OnNotify(int, void* header) {
    const auto* h = static_cast<const NMHDR*>(header);
    if (!h || !is(slider_, h->hwndFrom)) {
        return false;
    }
    OnSliderMoved();
    return false;
}

void CQB_VemoFooterSectionUI_ToolShapeStar::OnSliderMoved() {
    if (!slider_.GetHwnd()) {
        return;
    }
    const int p = slider_.GetPos();
    if (radius_.GetHwnd()) {
        radius_.SetDouble(p, 0, 2, true);
    }
    GetAppSettings().shape_star_radius = p / 100.0;
    notify_tool();
}

bool CQB_VemoFooterSectionUI_ToolShapeStar::OnControlNotify(std::uintptr_t, HWND control) {
    CQB_AppSettings& settings = GetAppSettings();
    if (is(points_, control)) {
        if (std::optional<int> n = typed_integer(points_, tarnix::ui::kCornerCountRange)) {
            settings.shape_star_pts = *n;
            points_.SetInt(*n, true);
            notify_tool();
        }
        return true;
    }
    if (is(radius_, control)) {
        if (std::optional<double> v = typed_number(radius_, tarnix::ui::kStarRadiusRange)) {
            settings.shape_star_radius = *v / 100.0;
            radius_.SetDouble(*v, 0, 2, true);
            if (slider_.GetHwnd()) {
                slider_.SetPos(static_cast<int>(*v));
            }
            notify_tool();
        }
        return true;
    }
    return false;
}

// ---- spiral -----------------------------------------------------------------------------------

bool CQB_VemoFooterSectionUI_ToolShapeSpiral::AttachControls() {
    AttachControl(turns_, kTurnsItem);
    AttachControl(divergence_, kDivergenceItem);
    AttachControl(inner_radius_, kInnerRadiusItem);
    AttachControl(clockwise_, kClockwiseItem);
    return true;
}

bool CQB_VemoFooterSectionUI_ToolShapeSpiral::InitControls() {
    set_up_edit(turns_, Box::kFilterUnsignedDecimal, tarnix::ui::kSpiralTurnsRange, false);
    set_up_edit(divergence_, Box::kFilterUnsignedDecimal, tarnix::ui::kSpiralDivergenceRange,
                false);
    set_up_edit(inner_radius_, Box::kFilterUnsignedDecimal, tarnix::ui::kSpiralInnerRadiusRange,
                false);
    Refresh();
    return true;
}

void CQB_VemoFooterSectionUI_ToolShapeSpiral::SetUnit() {
    set_length_unit(inner_radius_);
}

namespace {

// Turns, divergence and inner radius (inches) of the spiral tool, and its direction.
constexpr std::size_t kTurns = 0;
constexpr std::size_t kDivergence = 1;
constexpr std::size_t kInnerRadius = 2;

}  // namespace

void CQB_VemoFooterSectionUI_ToolShapeSpiral::Refresh() {
    if (!document()) {
        return;
    }
    const CQB_AppSettings::SpiralToolValues& spiral = GetAppSettings().spiral_tool_values;
    if (turns_.GetHwnd()) {
        turns_.SetDouble(spiral.values[kTurns], 0, 2, true);
    }
    SetUnit();
    show_length(inner_radius_, spiral.values[kInnerRadius]);
    if (divergence_.GetHwnd()) {
        divergence_.SetDouble(spiral.values[kDivergence], 0, 2, true);
    }
    if (clockwise_.GetHwnd()) {
        clockwise_.SetCheck(spiral.flag);
        UpdateWindow(clockwise_.GetHwnd());
    }
}

bool CQB_VemoFooterSectionUI_ToolShapeSpiral::OnCommand(int command_id, MSG* msg) {
    if (command_id != kClockwiseItem || !is_notification(msg, BN_CLICKED)) {
        return false;
    }
    GetAppSettings().spiral_tool_values.flag = clockwise_.GetCheck();
    notify_tool();
    return true;
}

bool CQB_VemoFooterSectionUI_ToolShapeSpiral::OnControlNotify(std::uintptr_t, HWND control) {
    std::array<double, 3>& values = GetAppSettings().spiral_tool_values.values;
    double typed = 0;
    if (is(turns_, control)) {
        if (turns_.GetNumber(&typed)) {
            if (typed > 0) {
                values[kTurns] = *ClampToSpin(typed, tarnix::ui::kSpiralTurnsRange);
                notify_tool();
            }
            turns_.SetDouble(values[kTurns], 0, 2, true);
        }
        return true;
    }
    if (is(divergence_, control)) {
        if (divergence_.GetNumber(&typed)) {
            if (typed > 0) {
                values[kDivergence] = *ClampToSpin(typed, tarnix::ui::kSpiralDivergenceRange);
                notify_tool();
            }
            divergence_.SetDouble(values[kDivergence], 0, 3, true);
        }
        return true;
    }
    if (is(inner_radius_, control)) {
        if (inner_radius_.GetNumber(&typed)) {
            if (typed >= 0) {
                values[kInnerRadius] =
                    *ClampToSpin(typed, tarnix::ui::kSpiralInnerRadiusRange) / factor_;
                notify_tool();
            }
            show_length(inner_radius_, values[kInnerRadius]);
        }
        return true;
    }
    return false;
}

// ---- stencil bridge ---------------------------------------------------------------------------

bool CQB_VemoFooterSectionUI_ToolStencilBridge::AttachControls() {
    AttachControl(size_, kSizeItem);
    if (AttachControl(negative_, kNegativeItem)) {
        negative_.Show(false);
    }
    return true;
}

bool CQB_VemoFooterSectionUI_ToolStencilBridge::InitControls() {
    set_up_edit(size_, Box::kFilterSignedDecimal, tarnix::ui::kSizeRange, false);
    return true;
}

void CQB_VemoFooterSectionUI_ToolStencilBridge::Refresh() {
    const CQB_AppSettings& settings = GetAppSettings();
    set_length_unit(size_);
    show_length(size_, settings.stencil_width);
    if (negative_.GetHwnd()) {
        negative_.SetCheck(settings.stencil_neg);
    }
}

bool CQB_VemoFooterSectionUI_ToolStencilBridge::OnCommand(int command_id, MSG* msg) {
    if (command_id != kNegativeItem || !is_notification(msg, BN_CLICKED)) {
        return false;
    }
    GetAppSettings().stencil_neg = negative_.GetCheck();
    return true;
}

bool CQB_VemoFooterSectionUI_ToolStencilBridge::OnControlNotify(std::uintptr_t, HWND control) {
    if (!is(size_, control)) {
        return false;
    }
    // A bridge of no width or less is refused like the brush's size.
    commit_size(size_, factor_, GetAppSettings().stencil_width);
    return true;
}

// ---- text on an arch --------------------------------------------------------------------------

bool CQB_VemoFooterSectionUI_ToolTextArch::AttachControls() {
    AttachControl(radius_, kRadiusItem);
    AttachControl(angle_, kAngleItem);
    AttachControl(side_, kSideItem);
    return true;
}

bool CQB_VemoFooterSectionUI_ToolTextArch::InitControls() {
    set_up_edit(radius_, Box::kFilterSignedDecimal, tarnix::ui::kSizeRange, false);
    set_up_edit(angle_, Box::kFilterUnsignedDecimal, tarnix::ui::kArchAngleRange, false);
    if (side_.GetHwnd()) {
        side_.ResetContent();
        side_.AddStringFromResource(kOutsideString);
        side_.AddStringFromResource(kInsideString);
    }
    return true;
}

void CQB_VemoFooterSectionUI_ToolTextArch::Refresh() {
    set_length_unit(radius_);
    SelectionChanged(CurrentSelectionOf(document()));
}

void CQB_VemoFooterSectionUI_ToolTextArch::SelectionChanged(CQB_VemoSelectionList* selection) {
    const CQB_VemoObjectGroupTextArch* arch =
        selection ? first_arched_text(*selection) : nullptr;
    show_length(radius_, arch ? arch->archRadius : g_arch_default_radius);
    if (angle_.GetHwnd()) {
        if (arch) {
            angle_.SetDouble(arch->archAngle, 0, 2, true);
        } else {
            angle_.SetInt(0, true);
        }
    }
    if (side_.GetHwnd()) {
        side_.SetSelection(arch ? arch->archKind : 0);
    }
}

bool CQB_VemoFooterSectionUI_ToolTextArch::OnCommand(int command_id, MSG* msg) {
    if (command_id != kSideItem || !is_notification(msg, CBN_SELCHANGE)) {
        return false;
    }
    SetArchSide();
    return true;
}

void CQB_VemoFooterSectionUI_ToolTextArch::SetArchSide() {
    const int index = side_.GetSelection();
    CQB_VemoSelectionList* selection = CurrentSelectionOf(document());
    if (index < 0 || !host()) {
        return;
    }
    g_arch_default_kind = index;
    if (selection) {
        host()->RecordUndoStep(CQB_WString(kSideStepString), [&](CQB_UndoAction_Vemo& action) {
            return tarnix::document::SetArchKind(*selection, index, &action);
        });
    }
}

bool CQB_VemoFooterSectionUI_ToolTextArch::OnControlNotify(std::uintptr_t, HWND control) {
    const bool radius = is(radius_, control);
    if (!radius && !is(angle_, control)) {
        return false;
    }
    CQB_VemoSelectionList* selection = CurrentSelectionOf(document());
    double typed = 0;
    if (!selection || !host() || !(radius ? radius_ : angle_).GetNumber(&typed)) {
        return true;
    }
    // A radius of 0 or less still goes to the selection, which refuses it.
    if (radius) {
        const double value = std::fmin(typed, tarnix::ui::kSizeRange.maximum) / factor_;
        bool accepted = false;
        host()->RecordUndoStep(CQB_WString(kRadiusStepString), [&](CQB_UndoAction_Vemo& action) {
            accepted = tarnix::document::SetArchRadius(*selection, value, &action);
            return accepted;
        });
        if (accepted) {
            g_arch_default_radius = value;
        }
        return true;
    }
    const double angle = *ClampToSpin(typed, tarnix::ui::kArchAngleRange);
    host()->RecordUndoStep(CQB_WString(kAngleStepString), [&](CQB_UndoAction_Vemo& action) {
        return tarnix::document::SetArchAngle(*selection, angle, &action);
    });
    return true;
}

// ---- text on a path ---------------------------------------------------------------------------

bool CQB_VemoFooterSectionUI_ToolTextPath::AttachControls() {
    AttachControl(offset_, kOffsetItem);
    return true;
}

bool CQB_VemoFooterSectionUI_ToolTextPath::InitControls() {
    set_up_edit(offset_, Box::kFilterSignedDecimal, tarnix::ui::kStartOffsetRange, false);
    return true;
}

void CQB_VemoFooterSectionUI_ToolTextPath::Refresh() {
    set_length_unit(offset_);
    SelectionChanged(CurrentSelectionOf(document()));
}

void CQB_VemoFooterSectionUI_ToolTextPath::SelectionChanged(CQB_VemoSelectionList* selection) {
    const double units = selection ? tarnix::document::GetTextPathStartLength(*selection) : 0.0;
    show_length(offset_, units / kInternalUnitsPerInch);
}

bool CQB_VemoFooterSectionUI_ToolTextPath::OnControlNotify(std::uintptr_t, HWND control) {
    if (!is(offset_, control)) {
        return false;
    }
    if (refusing_) {
        return true;
    }
    CQB_VemoSelectionList* selection = CurrentSelectionOf(document());
    double typed = 0;
    if (!selection || !host() || !offset_.GetNumber(&typed)) {
        return true;
    }
    // A negative offset still goes to the text, which refuses it.
    const double units =
        std::fmin(typed, tarnix::ui::kStartOffsetRange.maximum) / factor_ * kInternalUnitsPerInch;
    // Recording the text for undo counts as a change, so an unchanged offset stops here.
    for (CQB_VemoObject* member : selection->objects) {
        if (const CQB_VemoObjectGroupText* text = tarnix::document::TextOfPathGroup(member)) {
            if (text->GetStartLength() == units) {
                return true;
            }
            break;
        }
    }
    bool accepted = true;
    host()->RecordUndoStep(CQB_WString(kOffsetStepString), [&](CQB_UndoAction_Vemo& action) {
        accepted = tarnix::document::SetTextPathStartLength(*selection, units, &action);
        return accepted;
    });
    if (!accepted) {
        // The box takes the focus from the field; that focus loss must not ask again.
        refusing_ = true;
        ShowErrorBoxRes(HWND(), kInvalidInputCaption, kPositiveOffsetString);
        refusing_ = false;
    }
    return true;
}
