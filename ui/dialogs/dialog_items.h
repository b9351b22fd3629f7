// Binding a resource dialog's controls to their items, as the tool dialogs do it.
#pragma once

#include <initializer_list>

#include "framework/controls/control.h"
#include "framework/dialogs/dialog.h"

namespace tarnix::ui {

struct DialogItem {
    CQB_Control& control;
    int item;
};

// Attaches each control to its item of the dialog's window; every one is tried, so a missing
// item leaves the others bound. Answers whether all attached.
inline bool attach_items(CQB_Dialog& dialog, int dialog_number,
                         std::initializer_list<DialogItem> items) {
    bool bound = true;
    for (const DialogItem& entry : items) {
        bound =
            entry.control.AttachToDialogItem(entry.item, dialog.GetHwnd(), dialog_number) && bound;
    }
    return bound;
}

// The opening the tool dialogs share: bind, set up, then load the controls.
inline bool init_dialog_controls(CQB_Dialog& dialog) {
    dialog.BindControls();
    dialog.InitControls();
    dialog.LoadValues();
    return true;
}

}  // namespace tarnix::ui
