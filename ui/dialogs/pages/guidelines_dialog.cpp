// Guidelines: the current page's guide lines listed, added, changed and removed.
#include "ui/dialogs/pages/guidelines_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/page/guide_lines.h"
#include "document/page/page.h"
#include "platform/win/common_controls.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

constexpr unsigned kHorizontalText = 1146;
constexpr unsigned kVerticalText = 1147;
constexpr int kColumnWidth = 200;
constexpr int kMaxBoxText = 255;
constexpr int kGuidelinesDialogDecimals = 3;

using Lines = std::vector<std::unique_ptr<CQB_VemoGuideline>>;

Lines& lines_of(CQB_VemoGuidelineList& guides, int orientation) {
    return orientation == 0 ? guides.horizontal : guides.vertical;
}

}  // namespace

CQB_VemoGuidelinesDialog::CQB_VemoGuidelinesDialog(CQB_VemoDialogHost& workspace,
                                                   CQB_VemoPage* page)
    : workspace_(workspace), page_(page != nullptr && page->guides != nullptr ? page : nullptr) {}

INT_PTR CQB_VemoGuidelinesDialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), owner, kDialogNumber);
}

bool CQB_VemoGuidelinesDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoGuidelinesDialog::BindControls() {
    return tarnix::ui::attach_items(*this, kDialogNumber,
                                    {
                                        {x_, kX},
                                        {y_, kY},
                                        {type_, kType},
                                        {lock_, kLock},
                                        {visible_, kVisible},
                                        {remove_, kRemove},
                                        {modify_, kModify},
                                        {color_, kColor},
                                        {horizontal_, kHorizontalList},
                                        {vertical_, kVerticalList},
                                    });
}

bool CQB_VemoGuidelinesDialog::InitControls() {
    for (CQB_ControlEditBoxMeasure* box : {&x_, &y_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        box->AttachSpin(0, 100, 1);
        box->SetSpinDecimals(kGuidelinesDialogDecimals);
        box->SetLimit(kMaxBoxText);
        box->EditEvent().Subscribe(
            [this](CQB_ControlEditBox* changed) { show_three_decimals(changed); });
    }
    type_.ResetContent();
    type_.AddStringFromResource(kHorizontalText);
    type_.AddStringFromResource(kVerticalText);
    horizontal_.InsertColumn(0, CQB_WString(kHorizontalText).c_str(), kColumnWidth);
    vertical_.InsertColumn(0, CQB_WString(kVerticalText).c_str(), kColumnWidth);
    return true;
}

void CQB_VemoGuidelinesDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_.GetCurrentDocument();
    if (document == nullptr || page_ == nullptr) {
        return;
    }
    type_.SetSelection(0);
    SetUnits(document->units);
    x_.SetDouble(0, 0, kGuidelinesDialogDecimals);
    y_.SetDouble(0, 0, kGuidelinesDialogDecimals);
    fill(0);
    fill(1);
    visible_.SetCheck(true);
    lock_.SetCheck(false);
    enable_edits();
}

void CQB_VemoGuidelinesDialog::SetUnits(int display_unit) {
    const int unit = tarnix::ui::measure_unit_of(display_unit, factor_);
    x_.SetUnit(unit, false);
    y_.SetUnit(unit, false);
}

void CQB_VemoGuidelinesDialog::show_three_decimals(CQB_ControlEditBox* box) {
    double value = 0;
    if (box->GetDouble(&value)) {
        box->SetDouble(value, 0, kGuidelinesDialogDecimals);
    }
}

void CQB_VemoGuidelinesDialog::fill(int orientation) {
    CQB_ControlListView& list = orientation == 0 ? horizontal_ : vertical_;
    list.DeleteAllItems();
    if (page_ == nullptr) {
        return;
    }
    const Lines& lines = lines_of(*page_->guides, orientation);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CQB_WString text;
        text.Format(L"%.3f, %.3f", lines[i]->x * factor_, lines[i]->y * factor_);
        CQB_ControlListView::Item item;
        item.mask = LVIF_TEXT;
        item.item = static_cast<int>(i);
        item.text = const_cast<wchar_t*>(text.c_str());
        list.InsertItem(item);
        if (lines[i].get() == picked_) {
            LVITEMW state{};
            state.state = LVIS_SELECTED;
            state.stateMask = LVIS_SELECTED;
            SendMessageW(list.GetHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&state));
        }
    }
}

void CQB_VemoGuidelinesDialog::Pick(int list_id) {
    picked_ = nullptr;
    const int orientation = list_id == kHorizontalList ? 0 : 1;
    const CQB_ControlListView& list = orientation == 0 ? horizontal_ : vertical_;
    const int row = list.GetSelectedIndex();
    if (page_ != nullptr && row >= 0) {
        const Lines& lines = lines_of(*page_->guides, orientation);
        if (static_cast<std::size_t>(row) < lines.size()) {
            picked_ = lines[static_cast<std::size_t>(row)].get();
        }
    }
    if (picked_ != nullptr) {
        type_.SetSelection(picked_->orientation == 0 ? 0 : 1);
        x_.SetDouble(picked_->x * factor_, 0, kGuidelinesDialogDecimals);
        y_.SetDouble(picked_->y * factor_, 0, kGuidelinesDialogDecimals);
        color_.SetColor(picked_->color, true);
        lock_.SetCheck(picked_->locked != 0);
        visible_.SetCheck(picked_->visible != 0);
    }
    enable_edits();
}

void CQB_VemoGuidelinesDialog::enable_edits() {
    remove_.Enable(picked_ != nullptr);
    modify_.Enable(picked_ != nullptr);
}

void CQB_VemoGuidelinesDialog::redraw() {
    page_->RefreshGuideSnap();
    // Not undoable, but Close must still ask to save.
    MarkDocumentChanged(workspace_.GetCurrentDocument());
    workspace_.RedrawCanvas(0);
}

void CQB_VemoGuidelinesDialog::add() {
    if (page_ == nullptr) {
        return;
    }
    auto line = std::make_unique<CQB_VemoGuideline>();
    line->orientation = type_.GetSelection() > 0 ? type_.GetSelection() : 0;
    line->x = x_.GetDoubleOrZero() / factor_;
    line->y = y_.GetDoubleOrZero() / factor_;
    line->color = color_.GetColor();
    line->locked = lock_.GetCheck() ? 1 : 0;
    line->visible = visible_.GetCheck() ? 1 : 0;
    CQB_VemoGuideline* added = line.get();
    const int orientation = line->orientation == 0 ? 0 : 1;
    if (page_->guides->Add(line)) {
        picked_ = added;
    }
    fill(orientation);
    enable_edits();
    redraw();
}

void CQB_VemoGuidelinesDialog::modify() {
    if (page_ == nullptr || picked_ == nullptr) {
        return;
    }
    const int type = type_.GetSelection() > 0 ? type_.GetSelection() : 0;
    if (type != picked_->orientation) {
        remove();
        add();
        return;
    }
    double value = 0;
    if (x_.GetDouble(&value)) {
        picked_->x = value / factor_;
    }
    if (y_.GetDouble(&value)) {
        picked_->y = value / factor_;
    }
    picked_->color = color_.GetColor();
    picked_->locked = lock_.GetCheck() ? 1 : 0;
    picked_->visible = visible_.GetCheck() ? 1 : 0;
    fill(picked_->orientation == 0 ? 0 : 1);
    redraw();
}

void CQB_VemoGuidelinesDialog::remove() {
    if (page_ != nullptr && picked_ != nullptr) {
        const int orientation = picked_->orientation == 0 ? 0 : 1;
        if (page_->dragged_guide == picked_) {
            page_->dragged_guide = nullptr;
        }
        page_->guides->Remove(picked_);
        picked_ = nullptr;
        fill(orientation);
        redraw();
    }
    enable_edits();
}

void CQB_VemoGuidelinesDialog::remove_all(int orientation) {
    if (page_ == nullptr) {
        return;
    }
    picked_ = nullptr;
    page_->dragged_guide = nullptr;
    if (orientation == 0) {
        page_->guides->ClearHorizontal();
    } else {
        page_->guides->ClearVertical();
    }
    fill(orientation);
    enable_edits();
    redraw();
}

bool CQB_VemoGuidelinesDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
        case IDCANCEL:
            workspace_.RedrawCanvas(0);
            EndDialog(command_id);
            return true;
        case kAdd:
            add();
            return true;
        case kModify:
            modify();
            return true;
        case kRemove:
            remove();
            return true;
        case kRemoveAllHorizontal:
            remove_all(0);
            return true;
        case kRemoveAllVertical:
            remove_all(1);
            return true;
        case kLock:
        case kVisible:
            return true;
        default:
            return false;
    }
}

bool CQB_VemoGuidelinesDialog::OnNotify(int control_id, void* header) {
    const auto* notify = static_cast<const NMHDR*>(header);
    if (notify == nullptr || notify->code != NM_CLICK ||
        (control_id != kHorizontalList && control_id != kVerticalList)) {
        return false;
    }
    Pick(control_id);
    return true;
}
