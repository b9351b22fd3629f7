// The Knockout dialog.
#include "ui/dialogs/effects/knockout_dialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_order.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/message_box.h"
#include "operations/knockout.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/page_step.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

constexpr unsigned kKnockoutNothingString = 12971;
constexpr int kKnockoutLoadDecimals = 2;
constexpr int kKnockoutShownDecimals = 3;

// The gap box's arrows in the display unit: inches (and any other unit), millimetres,
// centimetres.
struct KnockoutGapRange {
    double minimum;
    double maximum;
    double step;
};

KnockoutGapRange knockout_gap_range(int document_unit) {
    switch (document_unit) {
        case CQB_VemoDocument::kMillimetres:
            return {-20, 200, 1};
        case CQB_VemoDocument::kCentimetres:
            return {-20, 20, 0.1};
        default:
            return {-10, 99, 0.05};
    }
}

}  // namespace

CQB_VemoKnockoutDialog::CQB_VemoKnockoutDialog(CQB_VemoDialogHost* workspace,
                                               CQB_VemoSelectionList* selection)
    : workspace_(workspace), selection_(selection) {
    page_ = workspace_ ? tarnix::ui::current_page(*workspace_) : nullptr;
    if (workspace_ && page_) {
        workspace_->EndToolEdit();
        action_ = tarnix::ui::start_edit_step(*workspace_, CQB_WString(L"FX"), 0);
        if (action_) {
            action_->WriteTempCopy();
        }
    }
}

CQB_VemoKnockoutDialog::~CQB_VemoKnockoutDialog() {
    clear_preview();
}

bool CQB_VemoKnockoutDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoKnockoutDialog::BindControls() {
    const bool bound = tarnix::ui::attach_items(*this, kDialogNumber, {{gap_box_, kGap}});
    gap_box_.EditEvent().Subscribe([this](CQB_ControlEditBox*) {
        if (!busy_) {
            OnControlNotify(0, gap_box_.GetHwnd());
        }
    });
    return bound;
}

bool CQB_VemoKnockoutDialog::InitControls() {
    gap_box_.SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    const KnockoutGapRange range = knockout_gap_range(document ? document->units : -1);
    gap_box_.AttachSpin(range.minimum, range.maximum, range.step);
    gap_box_.SetSpinDecimals(kKnockoutShownDecimals);
    return true;
}

void CQB_VemoKnockoutDialog::LoadValues() {
    if (selection_) {
        SortObjectsByOrder(selection_->objects);
    }
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    const int document_unit = document ? document->units : -1;
    factor_ = 1.0;
    const int unit = tarnix::ui::measure_unit_of(document_unit, factor_);
    const KnockoutGapRange range = knockout_gap_range(document_unit);
    min_gap_ = range.minimum / factor_;
    max_gap_ = range.maximum / factor_;
    busy_ = true;
    gap_box_.SetUnit(unit, false);
    gap_box_.SetDouble(gap_ * factor_, 0, kKnockoutLoadDecimals);
    busy_ = false;
}

bool CQB_VemoKnockoutDialog::read_gap() {
    double value = 0;
    if (!gap_box_.GetDouble(&value) || !std::isfinite(value)) {
        return false;
    }
    // A gap beyond the arrows' ends is taken at the end and shown so.
    const double inches = std::clamp(value / factor_, min_gap_, max_gap_);
    if (inches != value / factor_) {
        busy_ = true;
        gap_box_.SetDouble(inches * factor_, 0, kKnockoutShownDecimals);
        busy_ = false;
    }
    if (inches == gap_) {
        return false;
    }
    gap_ = inches;
    return true;
}

void CQB_VemoKnockoutDialog::clear_preview() {
    // The page's list must not keep the result once it is deleted or placed.
    if (page_ && result_) {
        page_->ClearPendingObjects(false);
    }
}

void CQB_VemoKnockoutDialog::run_knockout(int flag) {
    result_.reset();
    result_flag_ = flag;
    if (!selection_) {
        return;
    }
    CQB_VemoObjectUtilsKnockout knockout;
    for (CQB_VemoObject* object : selection_->objects) {
        knockout.AddObject(object, 0);
    }
    std::unique_ptr<CQB_VemoObject> group = knockout.Knockout(gap_);
    // A layer with nothing in it would replace the selection by nothing.
    if (group && !group->children.empty()) {
        result_ = std::move(group);
    }
}

void CQB_VemoKnockoutDialog::OnPreview() {
    if (busy_ || ended_) {
        return;
    }
    read_gap();
    clear_preview();
    run_knockout(kForPreview);
    if (page_ && result_) {
        page_->AddPendingObject(result_.get(), kPreviewList);
    }
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
}

bool CQB_VemoKnockoutDialog::OnOK() {
    if (busy_ || ended_ || !page_ || !selection_) {
        return false;
    }
    const bool changed = read_gap();
    clear_preview();
    if (changed || !result_) {
        run_knockout(kForPlacing);
    }
    if (!result_) {
        busy_ = true;
        ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kKnockoutNothingString);
        busy_ = false;
        return false;
    }
    const std::vector<CQB_VemoObject*> sources = selection_->objects;
    std::vector<std::unique_ptr<CQB_VemoObject>> placed;
    placed.push_back(std::move(result_));
    tarnix::ui::replace_with_copies(*page_, sources, placed, action_.get());
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
    return true;
}

void CQB_VemoKnockoutDialog::EndWithResult(int result) {
    if (ended_) {
        return;
    }
    ended_ = true;
    clear_preview();
    result_.reset();
    // Cancel drops the step: the page was not changed while the dialog was open.
    tarnix::ui::end_page_step(workspace_, page_, action_, result == IDOK, 0);
    if (workspace_) {
        workspace_->RefreshProperties();
    }
    EndDialog(result);
}

bool CQB_VemoKnockoutDialog::OnClose() {
    EndWithResult(IDCANCEL);
    return true;
}

bool CQB_VemoKnockoutDialog::OnCommand(int command_id, MSG*) {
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
        default:
            return false;
    }
}

bool CQB_VemoKnockoutDialog::OnControlNotify(std::uintptr_t, HWND control) {
    double value = 0;
    if (control != gap_box_.GetHwnd()) {
        return false;
    }
    if (!busy_ && gap_box_.GetDouble(&value) && std::isfinite(value)) {
        busy_ = true;
        gap_box_.SetDouble(value, 0, kKnockoutShownDecimals);
        busy_ = false;
    }
    return true;
}
