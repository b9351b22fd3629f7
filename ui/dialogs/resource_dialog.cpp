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
    if (command_id != ::win::IDOK && command_id != ::win::IDCANCEL) {
        return false;
    }
    // A refused OK keeps the dialog open.
    if (command_id == ::win::IDCANCEL || Accept()) {
        EndDialog(command_id);
    }
    return true;
}

}  // namespace tarnix::ui
