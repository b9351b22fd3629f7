// The dialogs' change listener.
#include "framework/dialogs/dialog_event.h"

#include "framework/controls/control.h"
#include "framework/dialogs/dialog.h"

void ForwardControlEvent(CQB_Dialog& dialog, const CQB_Control* control) {
    if (control != nullptr) {
        dialog.OnControlNotify(0, control->GetHwnd());
    }
}
