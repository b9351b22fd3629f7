// The general naming dialog.
#include "ui/dialogs/rename_dialog.h"

#include <string>

#include "framework/dialogs/message_box.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"

using namespace ::win;

INT_PTR CQB_VemoRenameDialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), owner, 0);
}

bool CQB_VemoRenameDialog::OnInitDialog() {
    name_.AttachToDialogItem(kName, GetHwnd(), 0);
    prompt_.AttachToDialogItem(kPrompt, GetHwnd(), 0);
    if (request_.caption_id != 0) {
        SetWindowTextW(GetHwnd(), CQB_WString(request_.caption_id).c_str());
    }
    if (request_.prompt_id != 0) {
        SetWindowTextW(prompt_.GetHwnd(), CQB_WString(request_.prompt_id).c_str());
    }
    name_.SetText(request_.name.c_str());
    SendMessageW(name_.GetHwnd(), EM_SETSEL, 0, static_cast<LPARAM>(-1));
    SetFocus(name_.GetHwnd());
    return false;
}

bool CQB_VemoRenameDialog::Accept() {
    std::wstring typed = name_.GetText();
    if (typed.size() > kMaxName) {
        typed.resize(kMaxName);
    }
    const CQB_WString name(typed.c_str());
    const unsigned refusal = request_.validator ? request_.validator(name, request_.kind) : 0;
    if (refusal != 0) {
        CQB_MessageBox::ShowRes(new CQB_MessageBox(GetHwnd(), MB_OK | MB_ICONWARNING),
                                tarnix::resources::kErrorCaption, refusal);
        return false;
    }
    request_.name = name;
    EndDialog(IDOK);
    return true;
}

bool CQB_VemoRenameDialog::OnCommand(int command_id, MSG*) {
    if (command_id == IDCANCEL) {
        EndDialog(IDCANCEL);
        return true;
    }
    if (command_id == IDOK) {
        Accept();
        return true;
    }
    return false;
}
