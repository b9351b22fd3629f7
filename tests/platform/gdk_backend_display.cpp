// The GTK backend under an X server: a dialog from a resource pack shows and takes X input.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <string>

#include "platform/backend_gdk/gdk_backend.h"
#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/display_pump.h"

// GTK, GLib and D-Bus keep process-wide allocations for good when GTK starts.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\n";
}

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kPackDialog = 300;
constexpr int kEdit = 10;
// Ticks of the driving timer before a test gives up on the dialog.
constexpr int kTickMs = 40;
constexpr int kGiveUpTicks = 250;

class GdkDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display";
        }
        std::string error;
        auto backend = platform::create_gdk_backend(&error);
        ASSERT_TRUE(backend) << error;
        platform::set_backend(std::move(backend));
        tarnix::res::ResourcePackWriter writer;
        std::vector<std::string> errors;
        const char* data = std::getenv("TARNIX_TEST_DATA");
        std::string folder = std::string(data ? data : "tests/data") + "/windowing";
        ASSERT_TRUE(tarnix::res::compile_resource_folder(folder, writer, &errors))
            << (errors.empty() ? folder : errors.front());
        auto pack = tarnix::res::ResourcePack::read(writer.finish(), &error);
        ASSERT_TRUE(pack) << error;
        module_ = platform::load_resource_module(std::move(pack));
    }

    void TearDown() override {
        if (module_) {
            platform::free_resource_module(module_);
        }
        platform::set_backend(nullptr);
    }

    HINSTANCE module_;
};

// The dialog is driven from a timer inside its own modal loop; each tick runs the next step
// once the dialog is on screen.
struct Script {
    std::vector<std::function<void(HWND)>> steps;
    std::size_t next = 0;
    int ticks = 0;
    HWND dialog;
    std::wstring text;
    RECT client{};
};
Script* g_script = nullptr;

void tick(HWND, UINT, UINT_PTR, DWORD) {
    Script& s = *g_script;
    if (!s.dialog) {
        return;
    }
    if (++s.ticks > kGiveUpTicks) {
        EndDialog(s.dialog, -2);
        return;
    }
    // A few ticks between steps let the X server deliver the input.
    if (s.ticks % 3 == 0 && s.next < s.steps.size()) {
        s.steps[s.next++](s.dialog);
    }
}

INT_PTR pack_dialog_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) {
        g_script->dialog = hwnd;
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED &&
        (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        wchar_t text[64];
        GetDlgItemTextW(hwnd, kEdit, text, 64);
        g_script->text = text;
        EndDialog(hwnd, LOWORD(wparam));
        return TRUE;
    }
    return FALSE;
}

POINT centre_of(HWND dialog, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(dialog, &p);
    return p;
}

INT_PTR run(Script& script) {
    g_script = &script;
    UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, tick);
    INT_PTR result =
        DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kPackDialog), nullptr, pack_dialog_proc, 0);
    KillTimer(nullptr, timer);
    g_script = nullptr;
    return result;
}

TEST_F(GdkDisplay, DialogFromAPackTakesTypingAndEnter) {
    platform::set_program_module(module_);
    Script script;
    script.steps = {
        [&script](HWND d) {
            GetClientRect(d, &script.client);
            platform::x_click(d, centre_of(d, kEdit), 1);
        },
        [](HWND) { platform::x_key(XK_h); },
        [](HWND) { platform::x_key(XK_i, true); },
        [](HWND) { platform::x_key(XK_Return); },
    };
    EXPECT_EQ(run(script), IDOK);
    EXPECT_EQ(script.text, L"hI");
    EXPECT_GT(script.client.right, 100) << "the window keeps its size once the server maps it";
    EXPECT_TRUE(IsWindowVisible(script.dialog) == FALSE);
}

TEST_F(GdkDisplay, ClickOnCancel) {
    platform::set_program_module(module_);
    Script script;
    script.steps = {
        [](HWND d) { platform::x_click(d, centre_of(d, IDCANCEL), 1); },
    };
    EXPECT_EQ(run(script), IDCANCEL);
}

// A key held before a window appears has sent no event; the window's creation reads it from
// the server's keymap.
TEST_F(GdkDisplay, AKeyHeldBeforeTheWindowReadsDown) {
    platform::reset_input_state();
    ASSERT_TRUE(platform::x_key_state(XK_l, true));
    HWND window = CreateWindowExW(0, L"STATIC", L"keys", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80,
                                  HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(window);
    const short held = GetAsyncKeyState('L');
    const short other = GetAsyncKeyState('D');
    platform::x_key_state(XK_l, false);
    DestroyWindow(window);
    platform::reset_input_state();
    EXPECT_TRUE(held & 0x8000);
    EXPECT_FALSE(other & 0x8000);
}

TEST_F(GdkDisplay, MonitorsComeFromTheServer) {
    MONITORINFO info;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(nullptr, 0), &info));
    EXPECT_GT(info.rcMonitor.right - info.rcMonitor.left, 0);
    EXPECT_TRUE(info.dwFlags & MONITORINFOF_PRIMARY);
}

// The server's configure events after the layer's own maximize and restore leave the layer's
// state and rectangles as set (no window manager runs here to answer the maximize request).
TEST_F(GdkDisplay, MaximizeAndRestoreSurviveTheServersAnswers) {
    HWND window = CreateWindowExW(0, L"STATIC", L"max", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40,
                                  220, 160, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(window);
    pump_for(200);
    RECT normal;
    GetWindowRect(window, &normal);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, 0), &info));

    ShowWindow(window, SW_SHOWMAXIMIZED);
    pump_for(300);
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_TRUE(r == info.rcWork);

    ShowWindow(window, SW_RESTORE);
    pump_for(300);
    GetWindowRect(window, &r);
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_EQ(r.right - r.left, normal.right - normal.left);
    EXPECT_EQ(r.bottom - r.top, normal.bottom - normal.top);
    DestroyWindow(window);
}

}  // namespace
}  // namespace tarnix::test
