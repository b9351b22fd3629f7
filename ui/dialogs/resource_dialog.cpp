// The base of the dialogs run modally from their own resource.
#include "ui/dialogs/resource_dialog.h"

namespace tarnix::ui {

::win::INT_PTR ResourceDialog::Run(::win::HWND owner) {
    return DoModal(nullptr, ::win::MAKEINTRESOURCEW(resource_), owner, dialog_number_);
}

bool ResourceDialog::OnInitDialog() {
    BindControls();
    FillLists();
    LoadValues();
    return true;
}

bool ResourceDialog::OnCommand(int command_id, ::win::MSG*) {
    if (command_id == ::win::IDOK) {
        if (Accept()) {
            EndDialog(::win::IDOK);
        }
        return true;
    }
    if (command_id == ::win::IDCANCEL) {
        EndDialog(::win::IDCANCEL);
        return true;
    }
    return false;
}

}  // namespace tarnix::ui
