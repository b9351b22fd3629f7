// The cutter-not-found dialog: its first line by the maker; the tips are the template's own.
#include "ui/cutting/dialogs/cutter_not_found_dialog.h"

#include <string>

#include "core/text/wstring.h"
#include "platform/win/window.h"

bool CQB_VemoCutterNotFoundDialog::OnInitDialog() {
    BindControls();
    InitControls();
    return true;
}

bool CQB_VemoCutterNotFoundDialog::BindControls() {
    return first_line_.AttachToDialogItem(kFirstLine, GetHwnd(), 0);
}

bool CQB_VemoCutterNotFoundDialog::InitControls() {
    const unsigned text = maker_ == kNoAnswerMaker ? kNoAnswerText : kNotFoundText;
    if (reason_.empty()) {
        return first_line_.SetTextFromResource(text);
    }
    const std::wstring line = CQB_WString(text).ToStdWString() + L" " + reason_ + L".";
    return first_line_.SetText(line.c_str());
}

bool CQB_VemoCutterNotFoundDialog::OnCommand(int command_id, ::win::MSG*) {
    if (command_id == ::win::IDOK || command_id == ::win::IDCANCEL) {
        EndDialog(command_id);
        return true;
    }
    return false;
}
