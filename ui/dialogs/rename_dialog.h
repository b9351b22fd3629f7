// The general naming dialog: a caption, a prompt and one name box whose text a caller's check
// accepts or refuses with a message before the dialog ends.
#pragma once

#include <functional>

#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

// What the asker hands in and gets back: string ids of the caption and prompt, the name shown
// (and, after OK, the accepted one), and the check with the asker's kind value.
struct CQB_VemoRenameRequest {
    // Answers 0 to accept the name, else the string id of the refusal shown under "Error".
    using Validator = std::function<unsigned(const CQB_WString& name, int kind)>;

    unsigned caption_id = 0;
    unsigned prompt_id = 0;
    CQB_WString name;
    Validator validator;
    int kind = 0;
};

class CQB_VemoRenameDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 418;
    static constexpr int kPrompt = 1429;
    static constexpr int kName = 1428;
    // The longest name taken from the box.
    static constexpr std::size_t kMaxName = 255;

    explicit CQB_VemoRenameDialog(CQB_VemoRenameRequest& request) : request_(request) {}

    ::win::INT_PTR Run(::win::HWND owner);

    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // OK: the typed name checked; an accepted name goes into the request and ends the dialog.
    // False when it was refused (its message shown, the dialog still open).
    bool Accept();

private:
    CQB_VemoRenameRequest& request_;
    CQB_ControlEditBox name_;
    CQB_ControlStaticText prompt_;
};
