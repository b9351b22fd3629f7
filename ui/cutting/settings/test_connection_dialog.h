// CQB_VemoTestConnectionDialog: what the connection test does, with OK and Cancel.
#pragma once

#include "framework/dialogs/dialog.h"

class CQB_VemoTestConnectionDialog : public CQB_Dialog {
public:
    static constexpr int kDialogId = 553;

    // True on OK.
    bool Run(::win::HWND owner);
    bool OnCommand(int command_id, ::win::MSG* msg) override;
};
