// The Justification dialog over the selected texts: one step for OK, every text given back for
// Cancel and the close box.
#include "ui/dialogs/text_justification_dialog.h"

#include <cmath>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/undo/text_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

constexpr int kJustifyWidthDecimals = 3;
constexpr const wchar_t* kJustifyAdjustEntries[] = {L"Char and word", L"word", L"char width",
                                                    L"char size"};
constexpr const wchar_t* kJustifyWidthEntries[] = {L"Custom", L"Longest line"};
constexpr const wchar_t* kJustifyLastLineEntries[] = {L"Full", L"left", L"center", L"right"};

bool same_justify_record(const CQB_VemoTextJustifyOptions& a, const CQB_VemoTextJustifyOptions& b) {
    return a.adjustMode == b.adjustMode && a.widthMode == b.widthMode &&
           a.lastLineMode == b.lastLineMode && a.customWidth == b.customWidth;
}

// A list's entry as a mode, or the mode kept when nothing valid is chosen.
std::int32_t justify_list_mode(const CQB_ControlDropList& list, int count, std::int32_t kept) {
    const int index = list.GetSelection();
    return index >= 0 && index < count ? index : kept;
}

}  // namespace

namespace tarnix::ui {

JustifyWidthUnit justify_width_unit(int document_unit) {
    switch (document_unit) {
        case CQB_VemoDocument::kMillimetres:
            return {25.4, CQB_ControlEditBoxMeasure::kMillimetre, 200, 5};
        case CQB_VemoDocument::kCentimetres:
            return {2.54, CQB_ControlEditBoxMeasure::kCentimetre, 20, 0.2};
        default:
            return {1.0, CQB_ControlEditBoxMeasure::kInch, 10, 0.1};
    }
}

}  // namespace tarnix::ui

CQB_VemoTextJustificationDialog::CQB_VemoTextJustificationDialog(CQB_VemoDialogHost* workspace,
                                                                 CQB_VemoSelectionList* selection)
    : workspace_(workspace), selection_(selection) {
    if (!workspace_ || !selection_) {
        return;
    }
    workspace_->EndToolEdit();
    action_ = tarnix::ui::start_edit_step(*workspace_, CQB_WString(kStepString), 0);
    if (action_) {
        // Previews change the texts in place; these records give them back.
        for (CQB_VemoObjectGroupText* text : texts()) {
            action_->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_EditText>(text));
        }
        action_->WriteTempCopy();
    }
}

CQB_VemoTextJustificationDialog::~CQB_VemoTextJustificationDialog() {
    // A dialog whose window never ended still gives the texts back.
    if (!ended_) {
        restore_texts();
    }
}

std::vector<CQB_VemoObjectGroupText*> CQB_VemoTextJustificationDialog::texts() const {
    std::vector<CQB_VemoObjectGroupText*> out;
    if (selection_) {
        tarnix::document::CollectTexts(*selection_, out, tarnix::document::kCollectStraight);
    }
    return out;
}

bool CQB_VemoTextJustificationDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoTextJustificationDialog::BindControls() {
    return tarnix::ui::attach_items(*this, kDialogNumber,
                                    {{adjust_, kAdjust},
                                     {width_mode_, kWidthMode},
                                     {width_, kWidth},
                                     {last_line_, kLastLine},
                                     {auto_preview_, kAutoPreview}});
}

bool CQB_VemoTextJustificationDialog::InitControls() {
    width_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    width_.SetSpinDecimals(kJustifyWidthDecimals);
    const auto fill = [](CQB_ControlDropList& list, auto& entries) {
        list.ResetContent();
        for (const wchar_t* entry : entries) {
            list.AddString(entry);
        }
    };
    fill(adjust_, kJustifyAdjustEntries);
    fill(width_mode_, kJustifyWidthEntries);
    fill(last_line_, kJustifyLastLineEntries);
    return true;
}

void CQB_VemoTextJustificationDialog::SetDisplayUnit(int document_unit) {
    const tarnix::ui::JustifyWidthUnit unit = tarnix::ui::justify_width_unit(document_unit);
    factor_ = unit.factor;
    width_.AttachSpin(kMinimumWidth, unit.maximum, unit.step);
    width_.SetUnit(unit.unit_code, false);
}

void CQB_VemoTextJustificationDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    SetDisplayUnit(document ? document->units : CQB_VemoDocument::kInches);
    if (selection_) {
        CQB_VemoTextJustifyOptions first;
        if (tarnix::document::GetCommonJustifyOptions(*selection_, first) != 1) {
            options_ = first;
        }
    }
    adjust_.SetSelection(options_.adjustMode);
    width_mode_.SetSelection(options_.widthMode);
    last_line_.SetSelection(options_.lastLineMode);
    width_.SetDouble(options_.customWidth * factor_, 0, kJustifyWidthDecimals);
    enable_width_box();
}

bool CQB_VemoTextJustificationDialog::StoreValues() {
    options_.adjustMode = justify_list_mode(adjust_, 4, options_.adjustMode);
    options_.widthMode = justify_list_mode(width_mode_, 2, options_.widthMode);
    if (options_.widthMode == 0) {
        double value = 0;
        if (!width_.GetDouble(&value) || !std::isfinite(value) || value / factor_ <= 0) {
            return false;
        }
        options_.customWidth = value / factor_;
    }
    options_.lastLineMode = justify_list_mode(last_line_, 4, options_.lastLineMode);
    return true;
}

void CQB_VemoTextJustificationDialog::enable_width_box() {
    width_.Enable(options_.widthMode == 0);
}

void CQB_VemoTextJustificationDialog::apply_to_selection() {
    for (CQB_VemoObjectGroupText* text : texts()) {
        if (!same_justify_record(text->GetJustifyOptions(), options_)) {
            applied_ = true;
        }
        text->SetJustifyOptions(options_);
    }
}

void CQB_VemoTextJustificationDialog::redraw() {
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
}

bool CQB_VemoTextJustificationDialog::Preview() {
    if (!StoreValues()) {
        return false;
    }
    apply_to_selection();
    redraw();
    return true;
}

void CQB_VemoTextJustificationDialog::restore_texts() {
    if (!action_) {
        return;
    }
    if (applied_) {
        action_->Finish();
        action_->SnapshotPageAfter(0);
        action_->Undo();
    }
    action_.reset();
}

void CQB_VemoTextJustificationDialog::ApplyAndClose() {
    if (ended_ || !StoreValues()) {
        return;
    }
    apply_to_selection();
    ended_ = true;
    if (action_ && workspace_ && applied_) {
        tarnix::ui::add_edit_step(*workspace_, std::move(action_), 0);
    }
    action_.reset();
    if (workspace_) {
        workspace_->RedrawCanvas(0);
        workspace_->RefreshLayersPanel(false);
    }
    EndDialog(IDOK);
}

void CQB_VemoTextJustificationDialog::CancelAndClose() {
    if (ended_) {
        return;
    }
    ended_ = true;
    restore_texts();
    if (workspace_) {
        workspace_->RedrawCanvas(0);
        workspace_->RefreshLayersPanel(false);
    }
    EndDialog(IDCANCEL);
}

bool CQB_VemoTextJustificationDialog::OnClose() {
    CancelAndClose();
    return true;
}

bool CQB_VemoTextJustificationDialog::OnCommand(int command_id, MSG* msg) {
    const int notification = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case IDOK:
            ApplyAndClose();
            return true;
        case IDCANCEL:
            CancelAndClose();
            return true;
        case kAdjust:
        case kLastLine:
            if (notification == CBN_SELCHANGE && auto_preview_.GetCheck()) {
                Preview();
            }
            return true;
        case kAutoPreview:
            if (auto_preview_.GetCheck()) {
                Preview();
            }
            return true;
        case kWidthMode:
            if (notification == CBN_SELCHANGE) {
                options_.widthMode = justify_list_mode(width_mode_, 2, options_.widthMode);
                enable_width_box();
                if (auto_preview_.GetCheck()) {
                    Preview();
                }
            }
            return true;
        case kPreviewButton:
            Preview();
            return true;
        default:
            return false;
    }
}

// The width box's commit (focus leaving it) arrives here.
bool CQB_VemoTextJustificationDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control == width_.GetHwnd() && auto_preview_.GetCheck()) {
        Preview();
    }
    return false;
}
