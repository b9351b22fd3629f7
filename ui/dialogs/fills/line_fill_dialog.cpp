// The Line Fill dialog.
#include "ui/dialogs/fills/line_fill_dialog.h"

#include <algorithm>
#include <cmath>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/fills/line_fill.h"
#include "document/objects/object.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/page_step.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

constexpr unsigned kLineFillStepString = 926;
constexpr unsigned kLineFillTooManyLinesString = 12972;
constexpr int kLineFillDecimals = 3;
constexpr double kLineFillFullTurn = 360;

// The hatch lines of every leaf under `object`, added to `total`.
void count_line_fill_lines(const CQB_VemoObject& object, const CQB_VemoLineFillSettings& settings,
                           double& total) {
    if (object.children.empty()) {
        const tarnix::geometry::Box& box = object.GetBounds();
        total += tarnix::document::hatch_line_count(settings, box.x2 - box.x1, box.y2 - box.y1);
        return;
    }
    for (const auto& child : object.children) {
        count_line_fill_lines(*child, settings, total);
    }
}

}  // namespace

namespace tarnix::ui {

std::optional<int> line_fill_angle_in_circle(double typed) {
    if (!std::isfinite(typed) || typed < 0) {
        return std::nullopt;
    }
    return static_cast<int>(std::fmod(std::floor(typed), kLineFillFullTurn));
}

CQB_VemoLineFillSettings line_fill_from_defaults(const CQB_VemoLineFillDefaults& defaults) {
    CQB_VemoLineFillSettings settings;
    settings.angle = defaults.angle;
    settings.SetSpacing(defaults.spacing);
    settings.extra_directions = defaults.crosshatch;
    settings.bidirectional = defaults.alternate ? 1 : 0;
    settings.keep_outline = defaults.original ? 1 : 0;
    return settings;
}

}  // namespace tarnix::ui

CQB_VemoLineFillDialog::CQB_VemoLineFillDialog(CQB_VemoDialogHost* workspace,
                                               CQB_VemoSelectionList* selection)
    : workspace_(workspace),
      selection_(selection),
      page_link_(selection != nullptr ? selection->page : nullptr) {
    if (workspace_ && workspace_->LineFillDefaults()) {
        defaults_ = workspace_->LineFillDefaults();
    }
    settings_ = tarnix::ui::line_fill_from_defaults(*defaults_);
    if (!workspace_ || !selection_) {
        return;
    }
    action_ = tarnix::ui::begin_appearance_step(*workspace_, *selection_, kLineFillStepString);
}

CQB_VemoLineFillDialog::~CQB_VemoLineFillDialog() {
    // A dialog whose window never ended still gives the objects back what they had, on a page
    // still there.
    if (!ended_ && !page_link_.Gone()) {
        tarnix::ui::undo_appearance_step(action_);
    }
}

bool CQB_VemoLineFillDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoLineFillDialog::BindControls() {
    const bool bound = tarnix::ui::attach_items(*this, kDialogNumber,
                                                {{spacing_box_, kSpacing},
                                                 {angle_box_, kAngle},
                                                 {cross_hatch_box_, kCrossHatch},
                                                 {alternate_box_, kAlternate},
                                                 {keep_box_, kKeepOutline},
                                                 {auto_preview_box_, kAutoPreview}});
    for (CQB_ControlEditBox* box : {static_cast<CQB_ControlEditBox*>(&spacing_box_), &angle_box_,
                                    &cross_hatch_box_}) {
        box->EditEvent().Subscribe([this](CQB_ControlEditBox* changed) {
            if (!busy_) {
                OnControlNotify(0, changed->GetHwnd());
            }
        });
    }
    return bound;
}

bool CQB_VemoLineFillDialog::InitControls() {
    spacing_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    spacing_box_.AttachSpin(0.001, kMaxSpacing, 0.1);
    spacing_box_.SetSpinDecimals(kLineFillDecimals);
    angle_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
    angle_box_.AttachSpin(0, kLineFillFullTurn, 15);
    cross_hatch_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
    cross_hatch_box_.AttachSpin(0, kMaxCrossHatch, 1);
    return true;
}

void CQB_VemoLineFillDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    factor_ = 1.0;
    const int unit = tarnix::ui::measure_unit_of(document ? document->units : -1, factor_);
    CQB_VemoLineFillSettings shown = tarnix::ui::line_fill_from_defaults(*defaults_);
    if (selection_) {
        tarnix::document::GetLineFillSettings(*selection_, shown);
    }
    // A project file may carry anything: the boxes show what the dialog would take.
    const double spacing =
        std::isfinite(shown.spacing) && shown.spacing > 0 ? std::min(shown.spacing, kMaxSpacing)
                                                           : defaults_->spacing;
    const int angle = tarnix::ui::line_fill_angle_in_circle(shown.angle).value_or(0);
    busy_ = true;
    spacing_box_.SetUnit(unit, false);
    spacing_box_.SetDouble(spacing * factor_, 0, kLineFillDecimals);
    angle_box_.SetInt(angle);
    cross_hatch_box_.SetInt(std::clamp(shown.extra_directions, 0, kMaxCrossHatch));
    alternate_box_.SetCheck(shown.bidirectional != 0);
    keep_box_.SetCheck(shown.keep_outline != 0);
    auto_preview_box_.SetCheck(auto_preview_);
    busy_ = false;
    if (auto_preview_) {
        ApplyPreview();
    }
}

bool CQB_VemoLineFillDialog::within_line_cap(const CQB_VemoLineFillSettings& settings) const {
    if (!selection_) {
        return true;
    }
    double total = 0;
    for (const CQB_VemoObject* member : selection_->objects) {
        count_line_fill_lines(*member, settings, total);
    }
    return total <= tarnix::document::kMaxFillLines;
}

bool CQB_VemoLineFillDialog::StoreValues() {
    CQB_VemoLineFillSettings read = settings_;
    double value = 0;
    if (spacing_box_.GetDouble(&value) && std::isfinite(value)) {
        if (value <= 0) {
            return false;
        }
        read.spacing = std::min(value / factor_, kMaxSpacing);
    }
    if (angle_box_.GetDouble(&value)) {
        if (const std::optional<int> angle = tarnix::ui::line_fill_angle_in_circle(value)) {
            read.angle = *angle;
        }
    }
    if (cross_hatch_box_.GetDouble(&value) && std::isfinite(value) && value >= 0) {
        read.extra_directions = static_cast<int>(std::min<double>(value, kMaxCrossHatch));
    }
    read.bidirectional = alternate_box_.GetCheck() ? 1 : 0;
    read.keep_outline = keep_box_.GetCheck() ? 1 : 0;
    if (!within_line_cap(read)) {
        busy_ = true;
        ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kLineFillTooManyLinesString);
        busy_ = false;
        return false;
    }
    settings_ = read;
    return true;
}

void CQB_VemoLineFillDialog::keep_as_defaults() {
    defaults_->angle = settings_.angle;
    if (settings_.spacing > 0) {
        defaults_->spacing = settings_.spacing;
    }
    if (settings_.extra_directions >= 0) {
        defaults_->crosshatch = settings_.extra_directions;
    }
    defaults_->original = settings_.keep_outline != 0;
    defaults_->alternate = settings_.bidirectional != 0;
    CQB_AppSettings& saved = GetAppSettings();
    saved.linefill_spacing = settings_.spacing;
    saved.linefill_angle = settings_.angle;
    saved.linefill_crosshatch = settings_.extra_directions;
    saved.linefill_alternate = settings_.bidirectional != 0;
    saved.linefill_original = settings_.keep_outline != 0;
}

void CQB_VemoLineFillDialog::ApplyPreview() {
    if (selection_) {
        tarnix::document::ApplyLineFill(*selection_, &settings_);
    }
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
}

void CQB_VemoLineFillDialog::OnPreview() {
    if (!busy_ && !ended_ && StoreValues()) {
        ApplyPreview();
    }
}

bool CQB_VemoLineFillDialog::OnOK() {
    if (busy_ || ended_ || !StoreValues()) {
        return false;
    }
    ApplyPreview();
    // Only values confirmed here reach the next fill.
    keep_as_defaults();
    return true;
}

void CQB_VemoLineFillDialog::EndWithResult(int result) {
    if (ended_) {
        return;
    }
    ended_ = true;
    if (action_ && workspace_) {
        if (result == IDOK && selection_ && !selection_->objects.empty()) {
            tarnix::ui::add_edit_step(*workspace_, std::move(action_), 0);
        } else if (result == IDOK) {
            // Nothing was filled: no step for it.
            tarnix::ui::close_edit_step(*workspace_, std::move(action_), 0);
        } else {
            tarnix::ui::undo_appearance_step(action_);
        }
    }
    if (workspace_) {
        workspace_->RedrawCanvas(0);
        workspace_->RefreshProperties();
    }
    EndDialog(result);
}

bool CQB_VemoLineFillDialog::OnClose() {
    EndWithResult(IDCANCEL);
    return true;
}

bool CQB_VemoLineFillDialog::OnCommand(int command_id, MSG* msg) {
    const int code = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case IDOK:
            if (OnOK()) {
                EndWithResult(IDOK);
            }
            return true;
        case IDCANCEL:
            EndWithResult(IDCANCEL);
            return true;
        case kPreview:
            OnPreview();
            return true;
        case kKeepOutline:
            if (code == BN_CLICKED && auto_preview_) {
                OnPreview();
            }
            return true;
        case kAutoPreview:
            if (code == BN_CLICKED) {
                auto_preview_ = auto_preview_box_.GetCheck();
                if (auto_preview_) {
                    OnPreview();
                }
            }
            return true;
        default:
            // "Alternate line direction" is taken at the next preview or OK.
            return false;
    }
}

bool CQB_VemoLineFillDialog::OnControlNotify(std::uintptr_t, HWND control) {
    double value = 0;
    if (control == spacing_box_.GetHwnd()) {
        if (!busy_ && spacing_box_.GetDouble(&value) && std::isfinite(value)) {
            busy_ = true;
            spacing_box_.SetDouble(value, 0, kLineFillDecimals);
            busy_ = false;
            if (auto_preview_) {
                OnPreview();
            }
        }
        return true;
    }
    if (control == angle_box_.GetHwnd() || control == cross_hatch_box_.GetHwnd()) {
        const CQB_ControlEditBox& box = control == angle_box_.GetHwnd() ? angle_box_ : cross_hatch_box_;
        if (!busy_ && auto_preview_ && box.GetDouble(&value) && std::isfinite(value)) {
            OnPreview();
        }
        return control == angle_box_.GetHwnd();
    }
    return false;
}
