#include "framework/dialogs/dialog_buttons.h"

#include "framework/dialogs/dialog.h"
#include "platform/win/dialog.h"

bool EndOnOkOrCancel(CQB_Dialog& dialog, int command_id) {
    if (command_id == ::win::IDOK) {
        if (dialog.StoreValues()) {
            dialog.EndDialog(::win::IDOK);
        }
        return true;
    }
    if (command_id == ::win::IDCANCEL) {
        dialog.EndDialog(::win::IDCANCEL);
        return true;
    }
    return false;
}
