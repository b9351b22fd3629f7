// Duplicate: a grid of copies previewed on the canvas and put in place of the selection on OK.
#include "ui/dialogs/objects/duplicate_dialog.h"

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
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/page_step.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

constexpr unsigned kDuplicateName = 796;
constexpr unsigned kErrorCaption = 133;
constexpr unsigned kColumnsNotAboveZero = 351;
constexpr unsigned kRowsNotAboveZero = 352;
constexpr unsigned kManyCopiesQuestion = 9878;
constexpr int kSpacingDecimals = 3;
constexpr int kMaxChars = 255;
// The copies draw with the design, in the first preview list.
constexpr int kDuplicateDialogPreviewList = 0;

}  // namespace

namespace tarnix::ui {

std::optional<DuplicateUnitRow> duplicate_unit_row(int document_unit) {
    switch (document_unit) {
        case CQB_VemoDocument::kInches:
            return DuplicateUnitRow{1.0, CQB_ControlEditBoxMeasure::kInch, 100, 0.2};
        case CQB_VemoDocument::kMillimetres:
            return DuplicateUnitRow{25.4, CQB_ControlEditBoxMeasure::kMillimetre, 400, 5};
        case CQB_VemoDocument::kCentimetres:
            return DuplicateUnitRow{2.54, CQB_ControlEditBoxMeasure::kCentimetre, 200, 1};
        default:
            return std::nullopt;
    }
}

}  // namespace tarnix::ui

CQB_VemoDuplicateDialog::CQB_VemoDuplicateDialog(CQB_VemoDialogHost* workspace,
                                                 CQB_VemoPage* page)
    : workspace_(workspace), page_(page), page_link_(page) {
    if (workspace_ && page_) {
        action_ = tarnix::ui::begin_page_step(*workspace_, *page_, kDuplicateName, 0);
    }
}

CQB_VemoDuplicateDialog::~CQB_VemoDuplicateDialog() {
    // The program's close may have deleted the page, its preview lists with it.
    if (page_link_.Gone()) {
        page_ = nullptr;
    }
    clear_preview();
}

bool CQB_VemoDuplicateDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoDuplicateDialog::BindControls() {
    return tarnix::ui::attach_items(*this, kDialogNumber,
                                    {{columns_, kColumns},
                                     {rows_, kRows},
                                     {horizontal_, kHorizontal},
                                     {vertical_, kVertical},
                                     {group_, kGroup}});
}

bool CQB_VemoDuplicateDialog::InitControls() {
    for (CQB_ControlEditBox* box : {&columns_, &rows_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
        box->AttachSpin(1, 1000, 1);
        box->SetLimit(kMaxChars);
        box->EditEvent().Subscribe([this](CQB_ControlEditBox*) { UpdatePreview(); });
    }
    for (CQB_ControlEditBoxMeasure* box : {&horizontal_, &vertical_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
        box->AttachSpin(-100, 100, 0.2);
        box->SetSpinDecimals(kSpacingDecimals);
        box->SetLimit(kMaxChars);
        box->EditEvent().Subscribe([this](CQB_ControlEditBox*) { UpdatePreview(); });
    }
    return true;
}

void CQB_VemoDuplicateDialog::SetUnits(int document_unit) {
    int unit = CQB_ControlEditBoxMeasure::kInch;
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

void CQB_VemoDuplicateDialog::LoadValues() {
    if (page_) {
        // Copies are made in page order.
        page_->RenumberObjects();
        std::vector<CQB_VemoObject*>& selected = page_->selection.objects;
        std::stable_sort(selected.begin(), selected.end(),
                         [](const CQB_VemoObject* a, const CQB_VemoObject* b) {
                             return a->GetId() < b->GetId();
                         });
    }
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    SetUnits(document ? document->units : CQB_VemoDocument::kInches);
    columns_.SetInt(settings_.columns);
    rows_.SetInt(settings_.rows);
    horizontal_.SetDouble(settings_.horizontal_spacing * factor_, 0, kSpacingDecimals);
    vertical_.SetDouble(settings_.vertical_spacing * factor_, 0, kSpacingDecimals);
    group_.SetCheck(settings_.group);
}

bool CQB_VemoDuplicateDialog::StoreValues(bool normalise) {
    const int columns = columns_.GetIntOrZero();
    if (columns <= 0) {
        ShowErrorBoxRes(GetHwnd(), kErrorCaption, kColumnsNotAboveZero);
        return false;
    }
    const int rows = rows_.GetIntOrZero();
    if (rows <= 0) {
        ShowErrorBoxRes(GetHwnd(), kErrorCaption, kRowsNotAboveZero);
        return false;
    }
    double horizontal = 1;
    double vertical = 1;
    if (!horizontal_.GetDouble(&horizontal) || !std::isfinite(horizontal)) {
        horizontal = 1;
    }
    if (!vertical_.GetDouble(&vertical) || !std::isfinite(vertical)) {
        vertical = 1;
    }
    settings_.columns = columns;
    settings_.rows = rows;
    settings_.horizontal_spacing = horizontal / factor_;
    settings_.vertical_spacing = vertical / factor_;
    settings_.group = group_.GetCheck();
    if (normalise) {
        horizontal_.SetDouble(settings_.horizontal_spacing * factor_, 0, kSpacingDecimals);
        vertical_.SetDouble(settings_.vertical_spacing * factor_, 0, kSpacingDecimals);
    }
    return true;
}

long long CQB_VemoDuplicateDialog::copy_count() const {
    const long long selected = page_ ? static_cast<long long>(page_->selection.objects.size()) : 0;
    return static_cast<long long>(settings_.columns) * settings_.rows * selected;
}

bool CQB_VemoDuplicateDialog::same_as(const std::optional<CQB_VemoDuplicateSettings>& other) const {
    return other && other->columns == settings_.columns && other->rows == settings_.rows &&
           other->horizontal_spacing == settings_.horizontal_spacing &&
           other->vertical_spacing == settings_.vertical_spacing && other->group == settings_.group;
}

bool CQB_VemoDuplicateDialog::may_build() {
    const long long count = copy_count();
    if (count <= tarnix::ui::kDuplicateAskAbove) {
        return true;
    }
    // One answer stands for the values it was given.
    if (same_as(answered_)) {
        return answer_;
    }
    answered_ = settings_;
    asking_ = true;
    answer_ = AskRes(GetHwnd(), MB_YESNO | MB_ICONQUESTION, IDNO, kDuplicateName,
                     kManyCopiesQuestion, static_cast<int>(std::min<long long>(count, 1 << 30))) ==
              IDYES;
    asking_ = false;
    return answer_;
}

void CQB_VemoDuplicateDialog::clear_preview() {
    if (page_ && !preview_.empty()) {
        page_->ClearPendingObjects(false);
    }
    preview_.clear();
    previewed_.reset();
}

void CQB_VemoDuplicateDialog::UpdatePreview() {
    // An error box or question takes the focus from the box, which commits it again.
    if (!page_ || asking_) {
        return;
    }
    asking_ = true;
    const bool stored = StoreValues(true);
    asking_ = false;
    if (!stored) {
        return;
    }
    if (same_as(previewed_)) {
        return;
    }
    clear_preview();
    if (!may_build()) {
        return;
    }
    DuplicateResult copies;
    if (!DuplicateObjects(page_->selection.objects, copies, settings_)) {
        return;
    }
    preview_ = std::move(copies);
    for (const auto& copy : preview_) {
        page_->AddPendingObject(copy.get(), kDuplicateDialogPreviewList);
    }
    previewed_ = settings_;
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
}

void CQB_VemoDuplicateDialog::Apply() {
    clear_preview();
    asking_ = true;
    const bool stored = StoreValues(false);
    asking_ = false;
    if (!stored) {
        return;
    }
    if (!may_build()) {
        return;
    }
    if (page_) {
        const std::vector<CQB_VemoObject*> sources = page_->selection.objects;
        DuplicateResult copies;
        if (DuplicateObjects(sources, copies, settings_)) {
            tarnix::ui::replace_with_copies(*page_, sources, copies, action_.get());
            if (workspace_) {
                workspace_->RedrawCanvas(0);
            }
        }
    }
    Close(IDOK);
}

void CQB_VemoDuplicateDialog::Close(int result) {
    if (closed_) {
        return;
    }
    closed_ = true;
    clear_preview();
    // OK enters its step even when nothing was copied: the user asked for it.
    tarnix::ui::end_page_step(workspace_, page_, action_, result == IDOK, 0);
    if (workspace_) {
        workspace_->RefreshProperties();
    }
    EndDialog(result);
}

bool CQB_VemoDuplicateDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case IDOK:
            Apply();
            return true;
        case IDCANCEL:
            Close(IDCANCEL);
            return true;
        case kColumns:
        case kRows:
        case kHorizontal:
        case kVertical:
            // A box is committed when it loses the focus, not on each key.
            if (tarnix::framework::command_notification(msg) == EN_KILLFOCUS) {
                UpdatePreview();
            }
            return true;
        default:
            return false;
    }
}

bool CQB_VemoDuplicateDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control == columns_.GetHwnd() || control == rows_.GetHwnd() ||
        control == horizontal_.GetHwnd() || control == vertical_.GetHwnd()) {
        UpdatePreview();
        return true;
    }
    return false;
}

bool CQB_VemoDuplicateDialog::OnClose() {
    Close(IDCANCEL);
    return true;
}
