// Rotated Duplicate: a ring of copies previewed on the canvas and put in place of the selection
// on OK.
#include "ui/dialogs/objects/rotated_duplicate_dialog.h"

#include <algorithm>
#include <cmath>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/objects/duplicate_dialog.h"
#include "ui/dialogs/page_step.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

constexpr unsigned kRotatedDuplicateName = 796;
constexpr unsigned kRotatedErrorCaption = 133;
constexpr unsigned kRotatedNoCopies = 351;
constexpr unsigned kRotatedCopiesRange = 9879;
constexpr unsigned kRotatedClockwiseText = 666;
constexpr unsigned kRotatedCounterClockwiseText = 665;
constexpr unsigned kRotatedEvenlyText = 667;
constexpr unsigned kRotatedCustomText = 414;
constexpr int kRotatedAngleDecimals = 2;
constexpr int kRotatedOffsetDecimals = 3;
constexpr int kRotatedMaxChars = 255;
constexpr double kRotatedFullTurn = 360.0;
constexpr double kRotatedInch = 96.0;
// Of the vertical offset at opening: this share of the selection's height below its middle.
constexpr double kRotatedOpeningDrop = 0.75;

}  // namespace

namespace tarnix::ui {

std::optional<double> reduce_rotation_step(double typed) {
    if (!std::isfinite(typed)) {
        return std::nullopt;
    }
    // Subtracting whole turns one at a time never ends for a large step: x - 360 == x.
    if (std::fabs(typed) > kRotatedFullTurn) {
        const double rest = std::fmod(typed, kRotatedFullTurn);
        return rest == 0 ? std::copysign(kRotatedFullTurn, typed) : rest;
    }
    return typed;
}

}  // namespace tarnix::ui

CQB_VemoRotatedDuplicateDialog::CQB_VemoRotatedDuplicateDialog(CQB_VemoDialogHost* workspace,
                                                               CQB_VemoPage* page)
    : workspace_(workspace), page_(page), page_link_(page) {
    if (workspace_ && page_) {
        action_ = tarnix::ui::begin_page_step(*workspace_, *page_, kRotatedDuplicateName, 0);
    }
}

CQB_VemoRotatedDuplicateDialog::~CQB_VemoRotatedDuplicateDialog() {
    // The program's close may have deleted the page, its preview lists with it.
    if (page_link_.Gone()) {
        page_ = nullptr;
    }
    clear_preview();
}

bool CQB_VemoRotatedDuplicateDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoRotatedDuplicateDialog::BindControls() {
    return tarnix::ui::attach_items(*this, kDialogNumber,
                                    {{copies_, kCopies},
                                     {direction_, kDirection},
                                     {rotate_, kRotate},
                                     {angle_, kAngle},
                                     {horizontal_, kHorizontalOffset},
                                     {vertical_, kVerticalOffset},
                                     {group_, kGroup}});
}

bool CQB_VemoRotatedDuplicateDialog::InitControls() {
    rotate_.AddStringFromResource(kRotatedEvenlyText);
    rotate_.AddStringFromResource(kRotatedCustomText);
    direction_.AddStringFromResource(kRotatedClockwiseText);
    direction_.AddStringFromResource(kRotatedCounterClockwiseText);
    copies_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
    copies_.AttachSpin(1, tarnix::ui::kRotatedCopiesMax, 1);
    angle_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    angle_.AttachSpin(1, kRotatedFullTurn, 1);
    angle_.SetSpinDecimals(kRotatedAngleDecimals);
    for (CQB_ControlEditBoxMeasure* box : {&horizontal_, &vertical_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
        box->AttachSpin(-100, 100, 0.2);
        box->SetSpinDecimals(kRotatedOffsetDecimals);
    }
    for (CQB_ControlEditBox* box : {static_cast<CQB_ControlEditBox*>(&copies_), &angle_,
                                    static_cast<CQB_ControlEditBox*>(&horizontal_),
                                    static_cast<CQB_ControlEditBox*>(&vertical_)}) {
        box->SetLimit(kRotatedMaxChars);
        box->EditEvent().Subscribe([this](CQB_ControlEditBox*) { Preview(); });
    }
    return true;
}

void CQB_VemoRotatedDuplicateDialog::SetUnit(int document_unit) {
    int unit = CQB_ControlEditBoxMeasure::kInch;
    // The same units and arrows as the grid duplicate's spacings.
    if (const std::optional<tarnix::ui::DuplicateUnitRow> row =
            tarnix::ui::duplicate_unit_row(document_unit)) {
        factor_ = row->factor;
        unit = row->unit_code;
        horizontal_.AttachSpin(-row->limit, row->limit, row->step);
        vertical_.AttachSpin(-row->limit, row->limit, row->step);
    }
    horizontal_.SetUnit(unit, false);
    vertical_.SetUnit(unit, false);
}

void CQB_VemoRotatedDuplicateDialog::show_offsets() {
    horizontal_.SetDouble(settings_.pivot_offset_x * factor_, 0, kRotatedOffsetDecimals);
    vertical_.SetDouble(settings_.pivot_offset_y * factor_, 0, kRotatedOffsetDecimals);
}

void CQB_VemoRotatedDuplicateDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    SetUnit(document ? document->units : CQB_VemoDocument::kInches);
    const std::vector<CQB_VemoObject*>* selected = page_ ? &page_->selection.objects : nullptr;
    tarnix::geometry::Box bounds;
    if (selected && GetObjectListBounds(*selected, &bounds)) {
        settings_.pivot_offset_y = kRotatedOpeningDrop * (bounds.y2 - bounds.y1) / kRotatedInch;
    }
    busy_ = true;
    copies_.SetInt(settings_.copies);
    direction_.SetSelection(static_cast<int>(settings_.direction));
    rotate_.SetSelection(static_cast<int>(settings_.angle_given));
    // "Evenly" shows the step it turns by.
    const bool custom = settings_.angle_given != 0;
    angle_.SetDouble(custom ? settings_.angle : kRotatedFullTurn / settings_.copies, 0, kRotatedAngleDecimals);
    angle_.Enable(custom);
    show_offsets();
    group_.SetCheck(settings_.group);
    busy_ = false;
    // Nothing selected, nothing to turn.
    const bool any = selected && !selected->empty();
    if (const HWND ok = GetDlgItem(GetHwnd(), IDOK)) {
        EnableWindow(ok, any ? TRUE : FALSE);
    }
}

bool CQB_VemoRotatedDuplicateDialog::ReadValues(bool rewrite_offsets) {
    double typed = 0;
    if (copies_.GetDouble(&typed) &&
        (!std::isfinite(typed) || typed > tarnix::ui::kRotatedCopiesMax)) {
        busy_ = true;
        ShowErrorBoxRes(GetHwnd(), kRotatedErrorCaption, kRotatedCopiesRange, 1,
                        tarnix::ui::kRotatedCopiesMax);
        copies_.SetInt(tarnix::ui::kRotatedCopiesMax);
        busy_ = false;
        return false;
    }
    const int copies = copies_.GetIntOrZero();
    if (copies < 1) {
        busy_ = true;
        ShowErrorBoxRes(GetHwnd(), kRotatedErrorCaption, kRotatedNoCopies);
        busy_ = false;
        return false;
    }
    settings_.copies = copies;
    settings_.angle_given = rotate_.GetSelection() == 1 ? 1 : 0;
    settings_.direction = direction_.GetSelection() == 1 ? 1 : 0;
    busy_ = true;
    if (settings_.angle_given == 0) {
        // The field shows two decimals; the copies turn by the exact share of a turn.
        settings_.angle = kRotatedFullTurn / copies;
        angle_.Enable(false);
        angle_.SetDouble(settings_.angle, 0, kRotatedAngleDecimals);
    } else {
        angle_.Enable(true);
        double angle = 0;
        if (!angle_.GetDouble(&angle)) {
            angle = 0;
        }
        const std::optional<double> step = tarnix::ui::reduce_rotation_step(angle);
        if (!step || *step != angle) {
            // A refused or reduced step shows what is used.
            if (step) {
                settings_.angle = *step;
            }
            angle_.SetDouble(settings_.angle, 0, kRotatedAngleDecimals);
        } else {
            settings_.angle = *step;
        }
    }
    busy_ = false;
    for (auto [box, offset] : {std::pair{&horizontal_, &settings_.pivot_offset_x},
                               std::pair{&vertical_, &settings_.pivot_offset_y}}) {
        double value = 1;
        if (!box->GetDouble(&value) || !std::isfinite(value)) {
            value = 1;
        }
        *offset = std::clamp(value / factor_, -tarnix::ui::kRotatedOffsetMax,
                             tarnix::ui::kRotatedOffsetMax);
    }
    settings_.group = group_.GetCheck();
    if (rewrite_offsets) {
        busy_ = true;
        show_offsets();
        busy_ = false;
    }
    return true;
}

bool CQB_VemoRotatedDuplicateDialog::same_as(
    const std::optional<CQB_VemoRotatedDuplicateSettings>& other) const {
    return other && other->copies == settings_.copies && other->angle == settings_.angle &&
           other->angle_given == settings_.angle_given && other->direction == settings_.direction &&
           other->pivot_offset_x == settings_.pivot_offset_x &&
           other->pivot_offset_y == settings_.pivot_offset_y && other->group == settings_.group;
}

void CQB_VemoRotatedDuplicateDialog::clear_preview() {
    if (page_ && !preview_.empty()) {
        page_->ClearPendingObjects(false);
    }
    preview_.clear();
    previewed_.reset();
}

void CQB_VemoRotatedDuplicateDialog::Preview() {
    // An error box takes the focus from the field, which commits it again.
    if (!page_ || busy_ || closed_) {
        return;
    }
    if (!ReadValues(true) || same_as(previewed_)) {
        return;
    }
    clear_preview();
    DuplicateResult copies;
    if (!DuplicateObjectsRotated(page_->selection.objects, copies, settings_)) {
        return;
    }
    preview_ = std::move(copies);
    for (const auto& copy : preview_) {
        page_->AddPendingObject(copy.get(), kPreviewList);
    }
    previewed_ = settings_;
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
}

bool CQB_VemoRotatedDuplicateDialog::TestDuplicate() const {
    if (!page_) {
        return false;
    }
    DuplicateResult copies;
    return DuplicateObjectsRotated(page_->selection.objects, copies, settings_);
}

void CQB_VemoRotatedDuplicateDialog::OnOK() {
    clear_preview();
    if (busy_ || !ReadValues(false)) {
        return;
    }
    if (page_) {
        const std::vector<CQB_VemoObject*> sources = page_->selection.objects;
        DuplicateResult copies;
        if (DuplicateObjectsRotated(sources, copies, settings_)) {
            tarnix::ui::replace_with_copies(*page_, sources, copies, action_.get());
            if (workspace_) {
                workspace_->RedrawCanvas(0);
            }
        }
    }
    EndWithResult(IDOK);
}

void CQB_VemoRotatedDuplicateDialog::EndWithResult(int result) {
    if (closed_) {
        return;
    }
    closed_ = true;
    clear_preview();
    tarnix::ui::end_page_step(workspace_, page_, action_, result == IDOK, 0);
    EndDialog(result);
}

bool CQB_VemoRotatedDuplicateDialog::OnCommand(int command_id, MSG* msg) {
    const int code = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case IDOK:
            OnOK();
            return true;
        case IDCANCEL:
            EndWithResult(IDCANCEL);
            return true;
        case kDirection:
        case kRotate:
            if (code == CBN_SELCHANGE) {
                Preview();
            }
            return true;
        case kCopies:
        case kAngle:
        case kHorizontalOffset:
        case kVerticalOffset:
            // A field is committed when it loses the focus, not on each key.
            if (code == EN_KILLFOCUS) {
                Preview();
            }
            return true;
        case kGroup:
            if (code == BN_CLICKED) {
                Preview();
            }
            return true;
        default:
            return false;
    }
}

bool CQB_VemoRotatedDuplicateDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control == copies_.GetHwnd() || control == angle_.GetHwnd() ||
        control == horizontal_.GetHwnd() || control == vertical_.GetHwnd()) {
        Preview();
        return true;
    }
    return false;
}

bool CQB_VemoRotatedDuplicateDialog::OnClose() {
    EndWithResult(IDCANCEL);
    return true;
}
