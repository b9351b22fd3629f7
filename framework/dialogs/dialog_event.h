// The one listener a dialog adds to its controls' change events: a committed change reaches the
// dialog's OnControlNotify as code 0 with the control's window.
#pragma once

class CQB_Control;
class CQB_Dialog;

// Tells `dialog` that `control` committed a change; nothing for a null control.
void ForwardControlEvent(CQB_Dialog& dialog, const CQB_Control* control);

// Subscribed to an edit box's (or a preview's) change event; it holds no count on the dialog, so
// it lives no longer than the control it listens to, which the dialog owns.
class CQB_DialogEventHandler {
public:
    explicit CQB_DialogEventHandler(CQB_Dialog& dialog) : dialog_(&dialog) {}
    void operator()(const CQB_Control* control) const { ForwardControlEvent(*dialog_, control); }

private:
    CQB_Dialog* dialog_;
};

inline CQB_DialogEventHandler CreateDialogEventHandler(CQB_Dialog& dialog) {
    return CQB_DialogEventHandler(dialog);
}
