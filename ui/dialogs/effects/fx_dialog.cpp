// The vector effect dialogs' base: the step opened with the dialog, the preview, the units and
// the three ways out (OK keeps, Cancel, Escape and the close box restore).
#include "ui/dialogs/effects/fx_dialog.h"

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_action_vemo.h"
#include "operations/effects/vector_effect.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

// The quick repaint that keeps the cached design and draws the preview lists over it.
constexpr std::uint32_t kFxRedrawPreview = 2;
constexpr int kResultOk = 1;
constexpr int kResultCancel = 2;

}  // namespace

namespace tarnix::ui {

FxUnitRow fx_unit_row(int document_unit) {
    switch (document_unit) {
        case CQB_VemoDocument::kInches:
            return {true, 1.0, CQB_ControlEditBoxMeasure::kInch};
        case CQB_VemoDocument::kMillimetres:
            return {true, 25.4, CQB_ControlEditBoxMeasure::kMillimetre};
        case CQB_VemoDocument::kCentimetres:
            return {true, 2.54, CQB_ControlEditBoxMeasure::kCentimetre};
        default:
            return {false, 1.0, CQB_ControlEditBoxMeasure::kInch};
    }
}

}  // namespace tarnix::ui

CQB_VemoFxDialog::CQB_VemoFxDialog(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection)
    : selection_(selection), workspace_(workspace) {
    g_change_counter = 0;
    if (selection_) {
        opening_selection_ = selection_->objects;
    }
    if (!workspace_) {
        return;
    }
    page_ = tarnix::ui::current_page(*workspace_);
    page_link_ = tarnix::document::PageLink(page_);
    workspace_->EndToolEdit();
    action_ = tarnix::ui::start_edit_step(*workspace_, CQB_WString(L"FX"), kPageSnapshot);
}

// Whatever way the dialog went, the preview leaves the page's list before the group goes.
CQB_VemoFxDialog::~CQB_VemoFxDialog() {
    clear_preview();
}

bool CQB_VemoFxDialog::AutoPreview() {
    return GetAppSettings().fx_auto_update;
}

void CQB_VemoFxDialog::SetEffect(std::unique_ptr<CQB_VemoFx> effect) {
    effect_ = std::move(effect);
}

void CQB_VemoFxDialog::StartEffect(std::unique_ptr<CQB_VemoFx> effect) {
    effect_ = std::move(effect);
    if (effect_ && selection_) {
        effect_->SetSource(selection_, CQB_VemoFx::kSourceFlatten);
        selection_->PromoteToRootChildren(2);
    }
}

void CQB_VemoFxDialog::BindItems(std::initializer_list<std::pair<CQB_Control*, int>> items) {
    for (const auto& [control, item] : items) {
        AttachControl(*control, item);
    }
}

bool CQB_VemoFxDialog::BindControls() {
    BindItems({{&auto_preview_box_, kAutoPreview}, {&update_button_, kUpdatePreview}});
    return true;
}

void CQB_VemoFxDialog::ShowAutoPreview() {
    // A resource without the box has no window to tick.
    if (auto_preview_box_.GetHwnd()) {
        auto_preview_box_.SetCheck(AutoPreview());
    }
    if (GetHwnd()) {
        InvalidateRect(GetHwnd(), nullptr, TRUE);
    }
}

bool CQB_VemoFxDialog::InitControls() {
    ShowAutoPreview();
    return true;
}

bool CQB_VemoFxDialog::OnInitDialog() {
    BindControls();
    InitControls();
    LoadValues();
    return true;
}

void CQB_VemoFxDialog::SetUpBox(CQB_ControlEditBox& box, const tarnix::ui::FxBoxSetup& setup) {
    box.SetInputFilter(setup.filter);
    box.AttachSpin(setup.minimum, setup.maximum, setup.step);
    box.EditEvent().Subscribe([this](CQB_ControlEditBox* changed) { OnEditChanged(changed); });
}

void CQB_VemoFxDialog::OnEditChanged(CQB_ControlEditBox* box) {
    if (box && !writing_) {
        OnControlNotify(0, box->GetHwnd());
    }
}

int CQB_VemoFxDialog::DocumentUnit() const {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    return document ? document->units : -1;
}

void CQB_VemoFxDialog::SetUnits(int unit_index) {
    const tarnix::ui::FxUnitRow row = tarnix::ui::fx_unit_row(unit_index);
    if (row.known) {
        unit_factor_ = row.factor;
    }
    OnUnitsChanged(row.unit_code);
}

void CQB_VemoFxDialog::OnAutoPreviewClicked() {
    GetAppSettings().fx_auto_update = auto_preview_box_.GetCheck();
}

void CQB_VemoFxDialog::RefreshIfAuto() {
    if (AutoPreview()) {
        RefreshPreview();
    }
}

void CQB_VemoFxDialog::OnUpdatePreview() {
    if (StoreValues()) {
        RefreshPreview();
    }
}

void CQB_VemoFxDialog::restore_selection() {
    if (!selection_ || selection_->objects == opening_selection_) {
        return;
    }
    selection_->Clear();
    for (CQB_VemoObject* object : opening_selection_) {
        selection_->Add(object, false, true);
    }
}

void CQB_VemoFxDialog::clear_preview() {
    if (GetPage() && preview_) {
        page_->ClearPendingObjects(false);
    }
    preview_.reset();
}

void CQB_VemoFxDialog::RefreshPreview() {
    if (!effect_ || !page_) {
        return;
    }
    effect_->Compute();
    std::unique_ptr<CQB_VemoObject> group = effect_->BuildPreviewGroup(0);
    clear_preview();
    preview_ = std::move(group);
    ++preview_count_;
    page_->AddPendingObject(preview_.get(), kPreviewList);
    if (workspace_) {
        workspace_->RedrawCanvas(kFxRedrawPreview);
    }
}

// The effect maps and fits its paths itself, so OK applies the values read now whether or not
// a preview showed them.
bool CQB_VemoFxDialog::OnOK() {
    if (!StoreValues()) {
        return false;
    }
    if (selection_) {
        selection_->Clear();
    }
    if (effect_) {
        effect_->Compute();
        effect_->SmoothResults();
        effect_->Apply(action_.get());
    }
    clear_preview();
    if (workspace_) {
        workspace_->RedrawCanvas(0);
        workspace_->RefreshLayersPanel(false);
        if (selection_) {
            workspace_->OnSelectionChanged(selection_, 0);
        }
    }
    return true;
}

bool CQB_VemoFxDialog::OnCancel() {
    clear_preview();
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
    return true;
}

void CQB_VemoFxDialog::EndWithResult(int result) {
    if (result == kResultOk) {
        // The page taken after is written as the step goes to the history, which owns it.
        if (workspace_ && action_) {
            tarnix::ui::add_edit_step(*workspace_, std::move(action_), after_snapshot_);
        }
        action_.reset();
    } else {
        // Reloading the page from the snapshot taken before would replace every object with an
        // equal one and leave whatever points at the page's objects (the cut preview's lists)
        // on freed ones; the page is as it was, so only the selection is put back.
        action_.reset();
        restore_selection();
        if (workspace_) {
            workspace_->RedrawCanvas(0);
            if (selection_) {
                workspace_->OnSelectionChanged(selection_, 0);
            }
        }
    }
    EndDialog(result);
}

bool CQB_VemoFxDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
            if (OnOK()) {
                EndWithResult(kResultOk);
            }
            return true;
        case IDCANCEL:
            if (OnCancel()) {
                EndWithResult(kResultCancel);
            }
            return true;
        case kAutoPreview:
            OnAutoPreviewClicked();
            return true;
        case kUpdatePreview:
            OnUpdatePreview();
            return true;
        default:
            return false;
    }
}

bool CQB_VemoFxDialog::OnClose() {
    if (OnCancel()) {
        EndWithResult(kResultCancel);
    }
    return true;
}
