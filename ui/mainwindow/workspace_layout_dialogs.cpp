// The dialogs of the named window layouts.
#include "ui/mainwindow/workspace_layout_dialogs.h"

#include <algorithm>
#include <string>

#include "core/settings/workspace_layout.h"
#include "core/text/wstring.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/mainwindow/workspace_menu.h"

using namespace ::win;

namespace {

constexpr int kList = 1161;
constexpr int kDeleteButton = 1160;
constexpr int kRenameButton = 1163;
using tarnix::resources::kErrorCaption;
constexpr unsigned kNameMissing = 295;
constexpr unsigned kNameTaken = 296;
constexpr unsigned kNameColumn = 659;
constexpr unsigned kDeleteCaption = 721;
constexpr unsigned kDeleteQuestion = 799;
constexpr int kNameColumnWidth = 320;
constexpr std::size_t kMaxTypedName = 512;
constexpr std::size_t kMaxListedName = 255;
// Yes, No and Cancel with the exclamation icon, brought to the foreground.
constexpr unsigned kDeleteQuestionType = 0x10033;

void show_error(HWND owner, unsigned text_id) {
    CQB_MessageBox::ShowRes(new CQB_MessageBox(owner, MB_OK | MB_ICONWARNING), kErrorCaption,
                            text_id);
}

}  // namespace

// ---- Save and Rename Workspace ------------------------------------------------------------------

INT_PTR CQB_VemoWorkspaceNameDialog::run(HWND owner, int resource, int dialog_number) {
    return DoModal(nullptr, MAKEINTRESOURCEW(resource), owner, dialog_number);
}

bool CQB_VemoWorkspaceNameDialog::OnInitDialog() {
    name_.AttachToDialogItem(name_item_, GetHwnd(), 0);
    name_.SetText(layout_.name.c_str());
    SendMessageW(name_.GetHwnd(), EM_SETSEL, 0, static_cast<LPARAM>(-1));
    SetFocus(name_.GetHwnd());
    return false;
}

bool CQB_VemoWorkspaceNameDialog::OnCommand(int command_id, MSG*) {
    if (command_id == IDCANCEL) {
        EndDialog(IDCANCEL);
        return true;
    }
    if (command_id != IDOK) {
        return false;
    }
    std::wstring name = name_.GetText();
    if (name.size() > kMaxTypedName) {
        name.resize(kMaxTypedName);
    }
    if (Accepts(name)) {
        layout_.name = CQB_WString(name.c_str());
        layout_.modified = true;
        EndDialog(IDOK);
    }
    return true;
}

bool CQB_VemoSaveWorkspaceDialog::Accepts(const std::wstring& name) {
    if (name.empty()) {
        show_error(GetHwnd(), kNameMissing);
        return false;
    }
    if (tarnix::ui::FindLayoutByName(layouts_, name.c_str()) < 0) {
        return true;
    }
    return AskRes(GetHwnd(), MB_YESNO | MB_ICONWARNING, IDNO, kErrorCaption, kNameTaken) == IDYES;
}

bool CQB_VemoRenameWorkspaceDialog::Accepts(const std::wstring& name) {
    if (tarnix::ui::RenameAllowed(layouts_, name.c_str())) {
        return true;
    }
    show_error(GetHwnd(), name.empty() ? kNameMissing : kNameTaken);
    return false;
}

// ---- Manage Workspaces --------------------------------------------------------------------------

INT_PTR CQB_VemoManageWorkspaceDialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), owner, kDialogNumber);
}

bool CQB_VemoManageWorkspaceDialog::OnInitDialog() {
    list_.AttachToDialogItem(kList, GetHwnd(), kDialogNumber);
    rename_.AttachToDialogItem(kRenameButton, GetHwnd(), kDialogNumber);
    delete_.AttachToDialogItem(kDeleteButton, GetHwnd(), kDialogNumber);
    rename_.Enable(false);
    delete_.Enable(false);
    list_.InsertColumn(0, CQB_WString(kNameColumn).c_str(), kNameColumnWidth);
    LoadValues();
    return true;
}

void CQB_VemoManageWorkspaceDialog::FillList() {
    list_.DeleteAllItems();
    for (std::size_t i = 0; i < layouts_.size(); ++i) {
        CQB_VemoWorkspaceLayout* layout = layouts_[i].get();
        std::wstring text = layout != nullptr ? layout->name.c_str() : L"";
        if (text.size() > kMaxListedName) {
            text.resize(kMaxListedName);
        }
        CQB_ControlListView::Item item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.item = static_cast<int>(i);
        item.text = text.data();
        item.data = reinterpret_cast<std::intptr_t>(layout);
        list_.InsertItem(item);
    }
}

CQB_VemoWorkspaceLayout* CQB_VemoManageWorkspaceDialog::selected_layout() const {
    const int row = list_.GetSelectedIndex();
    if (row < 0 || static_cast<std::size_t>(row) >= layouts_.size()) {
        return nullptr;
    }
    return layouts_[static_cast<std::size_t>(row)].get();
}

void CQB_VemoManageWorkspaceDialog::UpdateButtons() {
    const bool chosen = selected_layout() != nullptr;
    rename_.Enable(chosen);
    delete_.Enable(chosen);
}

void CQB_VemoManageWorkspaceDialog::DeleteSelected() {
    const CQB_VemoWorkspaceLayout* layout = selected_layout();
    if (layout == nullptr) {
        return;
    }
    const int answer = AskRes(GetHwnd(), kDeleteQuestionType, IDCANCEL, kDeleteCaption,
                              kDeleteQuestion, layout->name.c_str());
    OnDeleteAnswer(answer);
}

void CQB_VemoManageWorkspaceDialog::OnDeleteAnswer(int answer) {
    if (answer != IDYES) {
        return;
    }
    const CQB_VemoWorkspaceLayout* layout = selected_layout();
    const auto found = std::find_if(layouts_.begin(), layouts_.end(),
                                    [layout](const auto& entry) { return entry.get() == layout; });
    if (layout == nullptr || found == layouts_.end()) {
        return;
    }
    layouts_.erase(found);
    FillList();
    rename_.Enable(false);
    delete_.Enable(false);
}

void CQB_VemoManageWorkspaceDialog::RenameSelected() {
    CQB_VemoWorkspaceLayout* layout = selected_layout();
    if (layout == nullptr) {
        return;
    }
    const int row = list_.GetSelectedIndex();
    CQB_VemoRenameWorkspaceDialog rename(*layout, layouts_);
    if (rename.Run(GetHwnd()) != IDOK) {
        return;
    }
    FillList();
    LVITEMW state;
    state.state = LVIS_SELECTED;
    state.stateMask = LVIS_SELECTED;
    SendMessageW(list_.GetHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
    UpdateButtons();
}

bool CQB_VemoManageWorkspaceDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
    case IDOK:
        StoreValues();
        EndDialog(IDOK);
        return true;
    case IDCANCEL:
        EndDialog(IDCANCEL);
        return true;
    case kDeleteButton:
        DeleteSelected();
        return true;
    case kList:
        UpdateButtons();
        return true;
    case kRenameButton:
        RenameSelected();
        return true;
    default:
        return false;
    }
}

bool CQB_VemoManageWorkspaceDialog::OnNotify(int control_id, void* header) {
    const auto* notify = static_cast<const NMHDR*>(header);
    // Selection changes by key count as much as clicks do.
    if (control_id == kList && notify != nullptr &&
        (notify->code == NM_CLICK || notify->code == LVN_ITEMCHANGED)) {
        UpdateButtons();
    }
    return false;
}
