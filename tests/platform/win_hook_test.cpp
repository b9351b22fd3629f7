// Hooks of the current thread: get-message, CBT and message filter, chained newest first.
#include <gtest/gtest.h>

#include <string>

#include "platform/res/dialog_template.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// What the hook procedures saw, in order; each names itself.
std::vector<std::string> g_calls;
HHOOK g_first;
HHOOK g_second;
int g_veto_code = -100;
HWND g_cbt_window;

LRESULT CALLBACK_first(int code, WPARAM wparam, LPARAM lparam) {
    g_calls.push_back("first");
    return CallNextHookEx(g_first, code, wparam, lparam);
}

LRESULT CALLBACK_second(int code, WPARAM wparam, LPARAM lparam) {
    g_calls.push_back("second");
    return CallNextHookEx(g_second, code, wparam, lparam);
}

LRESULT rewrite_hook(int code, WPARAM wparam, LPARAM lparam) {
    auto* msg = reinterpret_cast<MSG*>(lparam);
    if (code == HC_ACTION && wparam == PM_REMOVE) {
        if (msg->message == WM_USER + 1) {
            msg->message = WM_USER + 2;
        } else if (msg->message == WM_USER + 3) {
            *msg = MSG{};  // blanked: it becomes WM_NULL
        }
    }
    return CallNextHookEx(g_first, code, wparam, lparam);
}

LRESULT cbt_hook(int code, WPARAM wparam, LPARAM lparam) {
    static const char* names[] = {"", "", "", "create", "destroy", "activate", "", "", "", "focus"};
    if (code >= 0 && code <= 9 && names[code][0]) {
        g_calls.push_back(names[code]);
        if (code == HCBT_CREATEWND || code == HCBT_ACTIVATE) {
            g_cbt_window = handle_cast<HWND>(static_cast<LPARAM>(wparam));
        }
    }
    if (code == g_veto_code) {
        return 1;
    }
    return CallNextHookEx(g_first, code, wparam, lparam);
}

TEST(WinHook, GetMessageHooksChainNewestFirst) {
    UiHarness ui;
    g_calls.clear();
    g_first = SetWindowsHookExW(WH_GETMESSAGE, CALLBACK_first, nullptr, GetCurrentThreadId());
    g_second = SetWindowsHookExW(WH_GETMESSAGE, CALLBACK_second, nullptr, 0);
    ASSERT_TRUE(g_first && g_second);
    HWND hwnd = make_recorder(WS_POPUP, nullptr, {0, 0, 10, 10});
    PostMessageW(hwnd, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(UnhookWindowsHookEx(g_second));
    EXPECT_FALSE(UnhookWindowsHookEx(g_second)) << "a stale hook handle is refused";
    g_calls.clear();
    PostMessageW(hwnd, WM_USER, 0, 0);
    PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(UnhookWindowsHookEx(g_first));
    EXPECT_FALSE(SetWindowsHookExW(WH_GETMESSAGE, CALLBACK_first, nullptr, 12345))
        << "hooks are for the current thread only";
}

TEST(WinHook, GetMessageHookRewritesAndBlanks) {
    UiHarness ui;
    g_first = SetWindowsHookExW(WH_GETMESSAGE, rewrite_hook, nullptr, 0);
    HWND hwnd = make_recorder(WS_POPUP, nullptr, {0, 0, 10, 10});
    recorded().clear();
    PostMessageW(hwnd, WM_USER + 1, 0, 0);
    PostMessageW(hwnd, WM_USER + 3, 0, 0);
    PostMessageW(hwnd, WM_USER + 4, 0, 0);
    ui.pump();
    EXPECT_EQ(recorded_numbers({WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4}),
              (std::vector<UINT>{WM_USER + 2, WM_USER + 4}));
    UnhookWindowsHookEx(g_first);
}

TEST(WinHook, CbtHookSeesCreateActivateFocusAndDestroy) {
    struct Case {
        const char* name;
        int veto;
        bool created;
        bool active;
    };
    const Case cases[] = {
        {"no veto", -100, true, true},
        {"create vetoed", HCBT_CREATEWND, false, false},
        {"activation vetoed", HCBT_ACTIVATE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness ui;
        g_calls.clear();
        g_veto_code = c.veto;
        g_first = SetWindowsHookExW(WH_CBT, cbt_hook, nullptr, 0);
        HWND hwnd = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 10, 10});
        EXPECT_EQ(static_cast<bool>(hwnd), c.created);
        ASSERT_FALSE(g_calls.empty());
        EXPECT_EQ(g_calls.front(), "create");
        if (hwnd) {
            EXPECT_EQ(g_cbt_window, hwnd) << "the hook is told the window being activated";
            EXPECT_EQ(GetActiveWindow() == hwnd, c.active);
            g_calls.clear();
            DestroyWindow(hwnd);
            ASSERT_FALSE(g_calls.empty());
            EXPECT_EQ(g_calls.front(), "destroy");
        }
        g_veto_code = -100;
        UnhookWindowsHookEx(g_first);
    }
}

int g_filter_calls = 0;
LRESULT filter_hook(int code, WPARAM wparam, LPARAM lparam) {
    auto* msg = reinterpret_cast<MSG*>(lparam);
    if (code == MSGF_DIALOGBOX) {
        ++g_filter_calls;
        // Swallows the Escape key before the dialog sees it.
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
            return 1;
        }
    }
    return CallNextHookEx(g_first, code, wparam, lparam);
}

INT_PTR end_on_command(HWND hwnd, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_COMMAND) {
        EndDialog(hwnd, LOWORD(wparam));
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

TEST(WinHook, MessageFilterHookRunsInsideModalLoops) {
    UiHarness ui;
    g_filter_calls = 0;
    g_first = SetWindowsHookExW(WH_MSGFILTER, filter_hook, nullptr, 0);
    tarnix::res::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION;
    t.cx = 100;
    t.cy = 40;
    t.items.push_back({L"BUTTON", L"OK", IDOK,
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 10, 10, 50, 14});
    ui.when_active([&](HWND dialog) {
        ui.key(VK_ESCAPE);
        ui.when_idle([&ui, dialog] {
            EXPECT_TRUE(IsWindowVisible(dialog)) << "the filter kept Escape from the dialog";
            ui.key(VK_RETURN);
        });
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, nullptr, end_on_command, 0), IDOK);
    EXPECT_GT(g_filter_calls, 0);
    UnhookWindowsHookEx(g_first);
}

}  // namespace
}  // namespace tarnix::test
