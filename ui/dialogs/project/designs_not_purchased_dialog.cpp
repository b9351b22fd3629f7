// Not Purchased: the list of designs a project uses without owning them.
#include "ui/dialogs/project/designs_not_purchased_dialog.h"

#include <algorithm>
#include <utility>

#include "platform/win/list_controls.h"
#include "platform/win/window.h"

using namespace ::win;

CQB_VemoDesignsNotPurchasedDialog::CQB_VemoDesignsNotPurchasedDialog(
    std::vector<std::wstring> titles)
    : titles_(std::move(titles)) {}

bool CQB_VemoDesignsNotPurchasedDialog::OnInitDialog() {
    list_.AttachToDialogItem(kTitleList, GetHwnd(), kDialogNumber);
    // The one column spans the list.
    RECT client{};
    GetClientRect(list_.GetHwnd(), &client);
    list_.InsertColumn(0, L"Title", std::max(kColumnWidth, static_cast<int>(client.right)));
    int row_index = 0;
    for (const std::wstring& title : titles_) {
        std::wstring text = title;
        CQB_ControlListView::Item row;
        row.mask = LVIF_TEXT;
        row.item = row_index++;
        row.text = text.data();
        list_.InsertItem(row);
    }
    return true;
}

bool CQB_VemoDesignsNotPurchasedDialog::OnCommand(int command_id, MSG*) {
    if (command_id != IDOK && command_id != IDCANCEL) {
        return false;
    }
    // Nothing to keep or drop: the close box ends it as OK does.
    EndDialog(IDOK);
    return true;
}
