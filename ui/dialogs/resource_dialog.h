// The base of the dialogs run modally from their own resource that bind, fill and load their
// controls as they open.
#pragma once

#include "framework/dialogs/dialog.h"
#include "platform/win/win_defs.h"

namespace tarnix::ui {

class ResourceDialog : public CQB_Dialog {
public:
    // Runs the dialog modally over `owner`: the value given to EndDialog, or -1 without its
    // resource.
    ::win::INT_PTR Run(::win::HWND owner);
    // Binds the controls, fills the lists, then loads the values.
    bool OnInitDialog() override;
    virtual void FillLists() {}
    // OK ends the dialog with IDOK once Accept agrees; Cancel ends it with IDCANCEL.
    bool OnCommand(int command_id, ::win::MSG* msg) override;

protected:
    ResourceDialog(int resource, int dialog_number)
        : resource_(resource), dialog_number_(dialog_number) {}

    // What OK does before the dialog ends; false keeps it open.
    virtual bool Accept() { return true; }

private:
    int resource_;
    int dialog_number_;
};

}  // namespace tarnix::ui
