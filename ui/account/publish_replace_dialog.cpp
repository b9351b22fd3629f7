// The Replace Designs dialog and its rows.
#include "ui/account/publish_replace_dialog.h"

#include <string>

#include "core/text/wstring.h"
#include "formats/publish/publish_item.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"

using namespace ::win;

namespace tarnix::ui {

std::vector<CQB_VemoPublishItem*> ReplaceDialogRows(const std::vector<std::int32_t>& ids,
                                                    const std::vector<CQB_VemoPublishItem*>& items) {
    std::vector<CQB_VemoPublishItem*> rows;
    for (const std::int32_t index : ids) {
        if (index >= 0 && static_cast<std::size_t>(index) < items.size() &&
            items[index] != nullptr) {
            rows.push_back(items[index]);
        }
    }
    return rows;
}

}  // namespace tarnix::ui

CQB_VemoPublishReplaceDialog::CQB_VemoPublishReplaceDialog(
    const std::vector<CQB_VemoPublishItem*>& items, CQB_VemoOnlineAccount* account,
    const std::vector<CQB_VemoPublishItem*>* second_items)
    : items_(items), account_(account), second_items_(second_items) {}

INT_PTR CQB_VemoPublishReplaceDialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), owner, kDialogNumber);
}

bool CQB_VemoPublishReplaceDialog::BindControls() {
    if (!list_.AttachToDialogItem(kList, GetHwnd(), kDialogNumber)) {
        return false;
    }
    AddControl(&list_);
    return true;
}

bool CQB_VemoPublishReplaceDialog::InitControls() {
    SendMessageW(list_.GetHwnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES,
                 LVS_EX_CHECKBOXES);
    CQB_WString title;
    title.LoadResource(kTitleHeader);
    list_.InsertColumn(0, L"", kTickWidth);
    list_.InsertColumn(1, title.c_str(), kTitleWidth);
    return true;
}

bool CQB_VemoPublishReplaceDialog::OnInitDialog() {
    BindControls();
    InitControls();
    static const std::vector<std::int32_t> kNoIds;
    const std::vector<std::int32_t>& ids =
        account_ != nullptr ? account_->GetSession().GetIdList() : kNoIds;
    rows_ = tarnix::ui::ReplaceDialogRows(ids, second_items_ != nullptr ? *second_items_ : items_);
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        std::wstring empty;
        CQB_ControlListView::Item item;
        item.mask = LVIF_TEXT | LVIF_PARAM | CQB_ControlListView::kMaskCheck;
        item.item = static_cast<int>(row);
        item.text = empty.data();
        item.data = reinterpret_cast<std::intptr_t>(rows_[row]);
        item.checked = true;
        const int index = list_.InsertItem(item);
        if (index < 0) {
            continue;
        }
        std::wstring text = rows_[row]->title.c_str();
        if (text.size() > kMaxTitleChars) {
            text.resize(kMaxTitleChars);
        }
        CQB_ControlListView::Item cell;
        cell.mask = LVIF_TEXT;
        cell.item = index;
        cell.sub_item = 1;
        cell.text = text.data();
        list_.SetItem(cell);
    }
    return true;
}

bool CQB_VemoPublishReplaceDialog::StoreValues() {
    const int count = list_.GetItemCount();
    for (int row = 0; row < count; ++row) {
        CQB_ControlListView::Item item;
        item.mask = LVIF_PARAM | CQB_ControlListView::kMaskCheck;
        item.item = row;
        if (!list_.GetItem(&item) || item.data == 0) {
            continue;
        }
        reinterpret_cast<CQB_VemoPublishItem*>(item.data)->replace = item.checked ? 1 : 0;
    }
    return true;
}

bool CQB_VemoPublishReplaceDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDCANCEL:
            EndDialog(IDCANCEL);
            return true;
        case kReplaceFiles:
            if (StoreValues()) {
                EndDialog(IDOK);
            }
            return true;
        default:
            return false;
    }
}
