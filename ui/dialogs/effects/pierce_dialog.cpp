// The Pierce dialog.
#include "ui/dialogs/effects/pierce_dialog.h"

#include <cmath>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/page_step.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

constexpr unsigned kPierceStepString = 927;
constexpr int kPierceDecimals = 3;

}  // namespace

CQB_VemoPierceDialog::CQB_VemoPierceDialog(CQB_VemoDialogHost* workspace,
                                           CQB_VemoSelectionList* selection)
    : workspace_(workspace), selection_(selection) {
    if (!workspace_ || !selection_) {
        return;
    }
    action_ = tarnix::ui::begin_appearance_step(*workspace_, *selection_, kPierceStepString);
}

CQB_VemoPierceDialog::~CQB_VemoPierceDialog() {
    // A dialog whose window never ended still gives the objects back what they had.
    if (!ended_) {
        tarnix::ui::undo_appearance_step(action_);
    }
}

bool CQB_VemoPierceDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoPierceDialog::BindControls() {
    const bool bound =
        tarnix::ui::attach_items(*this, kDialogNumber, {{spacing_box_, kSpacing}});
    spacing_box_.EditEvent().Subscribe([this](CQB_ControlEditBox*) {
        if (!writing_) {
            OnControlNotify(0, spacing_box_.GetHwnd());
        }
    });
    return bound;
}

bool CQB_VemoPierceDialog::InitControls() {
    spacing_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    spacing_box_.AttachSpin(0.001, kMaxSpacing, 0.1);
    spacing_box_.SetSpinDecimals(kPierceDecimals);
    return true;
}

void CQB_VemoPierceDialog::show_spacing(double inches) {
    writing_ = true;
    spacing_box_.SetDouble(inches * factor_, 0, kPierceDecimals);
    writing_ = false;
}

void CQB_VemoPierceDialog::LoadValues() {
    CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    const int unit = tarnix::ui::measure_unit_of(document ? document->units : -1, factor_);
    writing_ = true;
    spacing_box_.SetUnit(unit, false);
    writing_ = false;
    spacing_ = kDefaultSpacing;
    // Only the first selected object is asked.
    if (selection_ && !selection_->objects.empty()) {
        if (const double* size = selection_->objects.front()->GetPierceSize();
            size && std::isfinite(*size) && *size > 0) {
            spacing_ = *size;
        }
    }
    show_spacing(spacing_);
}

bool CQB_VemoPierceDialog::StoreValues() {
    double value = 0;
    if (!spacing_box_.GetDouble(&value) || !std::isfinite(value)) {
        return true;
    }
    const double inches = value / factor_;
    if (value <= 0 || inches > kMaxSpacing) {
        return false;
    }
    spacing_ = inches;
    return true;
}

bool CQB_VemoPierceDialog::Apply() {
    if (!StoreValues()) {
        return false;
    }
    if (selection_) {
        tarnix::document::ApplyPierce(*selection_, &spacing_);
    }
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
    return true;
}

void CQB_VemoPierceDialog::EndWithResult(int result) {
    if (ended_) {
        return;
    }
    ended_ = true;
    if (action_) {
        if (result == IDOK && workspace_) {
            tarnix::ui::add_edit_step(*workspace_, std::move(action_), 0);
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

bool CQB_VemoPierceDialog::OnClose() {
    EndWithResult(IDCANCEL);
    return true;
}

bool CQB_VemoPierceDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
            if (Apply()) {
                EndWithResult(IDOK);
            }
            return true;
        case IDCANCEL:
            EndWithResult(IDCANCEL);
            return true;
        case kPreview:
            Preview();
            return true;
        default:
            return false;
    }
}

bool CQB_VemoPierceDialog::OnControlNotify(std::uintptr_t, HWND control) {
    double value = 0;
    if (control != spacing_box_.GetHwnd() || writing_ || !spacing_box_.GetDouble(&value) ||
        !std::isfinite(value)) {
        return false;
    }
    writing_ = true;
    spacing_box_.SetDouble(value, 0, kPierceDecimals);
    writing_ = false;
    return true;
}
