// File's Login...: the library account's sign-in dialog, standing on its own.
#include "framework/dialogs/dialog.h"
#include "library/account/online_account.h"
#include "platform/win/window.h"
#include "ui/account/sign_in_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

int CQB_VemoWorkspaceUI::ShowLoginDialog() {
    CQB_VemoOnlineAccount* library = GetOnlineAccount(CQB_VemoOnlineAccount::kLibrary);
    if (library == nullptr) {
        return 0;
    }
    return RunLoginDialog(std::make_unique<CQB_VemoPublishLoginDialogVemo>(this, library));
}

int CQB_VemoWorkspaceUI::RunLoginDialog(std::unique_ptr<CQB_Dialog> dialog) {
    if (!dialog) {
        return 0;
    }
    const ::win::INT_PTR answer =
        dialog->DoModal(nullptr, ::win::MAKEINTRESOURCEW(CQB_VemoPublishLoginDialog::kResource),
                        ::win::HWND(), CQB_VemoPublishLoginDialog::kDialogNumber);
    // A dialog that could not be made ends nothing: no end code.
    return answer < 0 ? 0 : static_cast<int>(answer);
}
