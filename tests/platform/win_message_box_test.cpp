// The message box: buttons by type, the default button, Esc, and captions replaced by a CBT hook.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include "platform/backend_headless/headless_backend.h"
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

std::wstring box_text_of(HWND hwnd) {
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
        yes = box_text_of(GetDlgItem(box, IDYES));
        no = box_text_of(GetDlgItem(box, IDNO));
        cancel = box_text_of(GetDlgItem(box, IDCANCEL));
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

// The icon item of a box: its static child with the icon style.
HWND icon_item(HWND box) {
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if ((GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            return c;
        }
    }
    return HWND();
}

// A window's rectangle in the client coordinates of its dialog.
RECT in_dialog(HWND box, HWND item) {
    RECT r;
    GetWindowRect(item, &r);
    POINT origin{0, 0};
    ClientToScreen(box, &origin);
    return {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

TEST(WinMessageBox, IconFlagsShowTheStockIconBesideTheTextAndSoundItsAlert) {
    struct Case {
        const char* name;
        UINT type;
        bool icon;
    };
    const Case cases[] = {
        {"error, as the error box asks", MB_OK | MB_ICONERROR, true},
        {"warning", MB_YESNO | MB_ICONWARNING, true},
        {"question", MB_YESNO | MB_ICONQUESTION, true},
        {"information", MB_OK | MB_ICONINFORMATION, true},
        {"no icon", MB_OK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness ui;
        bool has_icon = false;
        bool icon_set = false;
        bool text_beside = false;
        ui.when_active([&](HWND box) {
            HWND icon = icon_item(box);
            has_icon = static_cast<bool>(icon);
            if (icon) {
                icon_set = SendMessageW(icon, STM_GETICON, 0, 0) != 0;
                RECT i = in_dialog(box, icon);
                RECT t = in_dialog(box, GetDlgItem(box, 0xFFFF));
                text_beside = t.left >= i.right && t.top < i.bottom;
                // 32 pixels, rounded up to whole dialog units.
                EXPECT_GE(i.right - i.left, 32);
                EXPECT_LT(i.right - i.left, 40);
            }
            ui.key(VK_RETURN);
        });
        MessageBoxW(nullptr, L"Something went wrong.", L"Tarnix", c.type);
        EXPECT_EQ(has_icon, c.icon);
        EXPECT_EQ(icon_set, c.icon);
        EXPECT_EQ(text_beside, c.icon);
        EXPECT_EQ(ui.backend().beeps(), std::vector<unsigned>{c.type & MB_ICONMASK});
    }
}

TEST(WinMessageBox, TheErrorIconIsDrawn) {
    UiHarness ui;
    int red = -1, green = -1, blue = -1;
    ui.when_active([&](HWND box) {
        HWND icon = icon_item(box);
        ASSERT_TRUE(icon);
        RECT i = in_dialog(box, icon);
        cairo_surface_t* image = ui.render(box);
        ASSERT_TRUE(image);
        cairo_surface_flush(image);
        // The top of the red disc, clear of the white cross.
        const int x = i.left + 16, y = i.top + 4;
        const unsigned char* row =
            cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
        red = static_cast<int>((pixel >> 16) & 0xff);
        green = static_cast<int>((pixel >> 8) & 0xff);
        blue = static_cast<int>(pixel & 0xff);
        cairo_surface_destroy(image);
        ui.key(VK_RETURN);
    });
    MessageBoxW(nullptr, L"Something went wrong.", L"Tarnix", MB_OK | MB_ICONERROR);
    EXPECT_GT(red, 160);
    EXPECT_LT(green, 90);
    EXPECT_LT(blue, 90);
}

}  // namespace
}  // namespace tarnix::test
