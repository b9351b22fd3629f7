#include "ui/cutting/settings/test_connection_dialog.h"

#include "platform/win/dialog.h"

bool CQB_VemoTestConnectionDialog::Run(::win::HWND owner) {
    return DoModal(nullptr, ::win::MAKEINTRESOURCEW(kDialogId), owner, kDialogId) == ::win::IDOK;
}

bool CQB_VemoTestConnectionDialog::OnCommand(int command_id, ::win::MSG*) {
    if (command_id == ::win::IDOK || command_id == ::win::IDCANCEL) {
        EndDialog(command_id);
        return true;
    }
    return false;
}
