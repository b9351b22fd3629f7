// The message box: buttons by type, the default button, Esc, and captions replaced by a CBT hook.
#include <gtest/gtest.h>

#include <string>

#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

HHOOK g_hook;

// Replaces the No button's caption when the box is activated, as the framework's request does.
LRESULT replace_no_caption(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE) {
        HWND box = handle_cast<HWND>(static_cast<LPARAM>(wparam));
        if (HWND no = GetDlgItem(box, IDNO)) {
            SetWindowTextW(no, L"Don't save");
        }
    }
    return CallNextHookEx(g_hook, code, wparam, lparam);
}

std::wstring text_of(HWND hwnd) {
    wchar_t buffer[64];
    GetWindowTextW(hwnd, buffer, 64);
    return buffer;
}

TEST(WinMessageBox, ReplacedNoCaptionAndEnterAnswersTheDefault) {
    UiHarness ui;
    HWND owner = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 400, 300});
    g_hook = SetWindowsHookExW(WH_CBT, replace_no_caption, nullptr, GetCurrentThreadId());
    std::wstring yes;
    std::wstring no;
    std::wstring cancel;
    bool owner_enabled = true;
    ui.when_active([&](HWND box) {
        yes = text_of(GetDlgItem(box, IDYES));
        no = text_of(GetDlgItem(box, IDNO));
        cancel = text_of(GetDlgItem(box, IDCANCEL));
        owner_enabled = IsWindowEnabled(owner);
        ui.key(VK_RETURN);
    });
    int answer = MessageBoxW(owner, L"Save the changes?", L"Tarnix",
                             MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TASKMODAL);
    UnhookWindowsHookEx(g_hook);
    EXPECT_EQ(answer, IDNO) << "the second button is the default";
    EXPECT_EQ(yes, L"&Yes");
    EXPECT_EQ(no, L"Don't save");
    EXPECT_EQ(cancel, L"Cancel");
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST(WinMessageBox, ButtonsAndKeys) {
    struct Case {
        const char* name;
        UINT type;
        std::vector<int> keys;
        std::vector<int> buttons;
        int answer;
    };
    const Case cases[] = {
        {"OK box, Enter", MB_OK, {VK_RETURN}, {IDOK}, IDOK},
        {"OK box, Escape closes it", MB_OK | MB_ICONERROR, {VK_ESCAPE}, {IDOK}, IDOK},
        {"Yes/No, Enter on the first", MB_YESNO, {VK_RETURN}, {IDYES, IDNO}, IDYES},
        {"Yes/No cannot be escaped",
         MB_YESNO | MB_DEFBUTTON2,
         {VK_ESCAPE, VK_RETURN},
         {IDYES, IDNO},
         IDNO},
        {"OK/Cancel, Escape cancels", MB_OKCANCEL, {VK_ESCAPE}, {IDOK, IDCANCEL}, IDCANCEL},
        {"Retry/Cancel, Tab then Enter",
         MB_RETRYCANCEL,
         {VK_TAB, VK_RETURN},
         {IDRETRY, IDCANCEL},
         IDCANCEL},
        {"Abort/Retry/Ignore, mnemonic",
         MB_ABORTRETRYIGNORE,
         {'I'},
         {IDABORT, IDRETRY, IDIGNORE},
         IDIGNORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness ui;
        std::vector<int> buttons;
        ui.when_active([&](HWND box) {
            for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
                if (GetDlgItem(box, id)) {
                    buttons.push_back(id);
                }
            }
            std::sort(buttons.begin(), buttons.end());
            for (int k : c.keys) {
                ui.key(k);
            }
        });
        EXPECT_EQ(MessageBoxW(nullptr, L"Text", L"Caption", c.type), c.answer);
        std::vector<int> expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected);
    }
}

}  // namespace
}  // namespace tarnix::test
