// The desktop exchange under an X server: the CLIPBOARD with xclip as the other program, the
// file chooser typed into through XTest, and the print dialog cancelled with Escape.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend_gdk/gdk_backend.h"
#include "platform/print/printer.h"
#include "platform/win/clipboard.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/drop.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace tarnix::test {
namespace {

using namespace ::win;

bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

class GdkExchange : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display";
        }
        std::string error;
        auto backend = platform::create_gdk_backend(&error);
        ASSERT_TRUE(backend) << error;
        platform::set_backend(std::move(backend));
    }
    void TearDown() override { platform::set_backend(nullptr); }

    // Handles our messages and GTK's events until done() or about five seconds passed.
    static bool pump_until(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            MSG msg;
            while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
};

TEST_F(GdkExchange, TextGoesBothWaysThroughTheClipboard) {
    if (!have("xclip")) {
        GTEST_SKIP() << "xclip is not installed";
    }
    ASSERT_TRUE(platform::set_clipboard_text(L"cut vinyl \u2713"));
    std::string read;
    bool finished = false;
    std::thread other([&] {
        if (FILE* p = popen("xclip -o -selection clipboard 2>/dev/null", "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, p)) {
                read += buffer;
            }
            pclose(p);
        }
        finished = true;
    });
    // Our process serves the selection while xclip asks for it.
    pump_until([&] { return finished; });
    other.join();
    EXPECT_EQ(read, "cut vinyl \xE2\x9C\x93");

    const DWORD before = GetClipboardSequenceNumber();
    ASSERT_EQ(std::system("printf 'from xclip' | xclip -selection clipboard -i >/dev/null 2>&1"), 0);
    EXPECT_TRUE(pump_until([&] { return GetClipboardSequenceNumber() != before; }));
    EXPECT_EQ(platform::clipboard_text(), L"from xclip");
}

TEST_F(GdkExchange, AnEditBoxCopiesToAndPastesFromXclip) {
    if (!have("xclip")) {
        GTEST_SKIP() << "xclip is not installed";
    }
    HWND top = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 10, 10, 300, 60, HWND(),
                               HMENU(), HINSTANCE(), nullptr);
    HWND edit = CreateWindowExW(0, L"EDIT", L"blade depth", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5,
                                280, 24, top, HMENU(std::uint64_t{7}), HINSTANCE(), nullptr);
    SendMessageW(edit, EM_SETSEL, 0, 5);
    SendMessageW(edit, WM_COPY, 0, 0);
    std::string read;
    bool finished = false;
    std::thread other([&] {
        if (FILE* p = popen("xclip -o -selection clipboard 2>/dev/null", "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, p)) {
                read += buffer;
            }
            pclose(p);
        }
        finished = true;
    });
    pump_until([&] { return finished; });
    other.join();
    EXPECT_EQ(read, "blade");

    const DWORD before = GetClipboardSequenceNumber();
    ASSERT_EQ(std::system("printf 'speed' | xclip -selection clipboard -i >/dev/null 2>&1"), 0);
    ASSERT_TRUE(pump_until([&] { return GetClipboardSequenceNumber() != before; }));
    SendMessageW(edit, EM_SETSEL, 0, 5);
    SendMessageW(edit, WM_PASTE, 0, 0);
    wchar_t text[64] = {};
    GetWindowTextW(edit, text, 64);
    EXPECT_STREQ(text, L"speed depth");
    DestroyWindow(top);
}

TEST_F(GdkExchange, APngOfferedByAnotherProgramPastesAsADib) {
    if (!have("xclip")) {
        GTEST_SKIP() << "xclip is not installed";
    }
    // 4 x 2: blue on the left, red on the right (B, G, R bottom-up rows).
    std::vector<std::uint8_t> dib(40 + 4 * 4 * 2, 0);
    const std::uint32_t head[] = {40, 4, 2};
    std::memcpy(dib.data(), head, 12);
    dib[12] = 1;
    dib[14] = 32;
    for (int i = 0; i < 8; ++i) {
        dib[40 + 4 * i + ((i % 4) < 2 ? 0 : 2)] = 0xFF;
    }
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(platform::dib_to_png(dib.data(), dib.size(), png));
    const std::string path = (std::filesystem::temp_directory_path() / "tarnix_clip.png").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    const DWORD before = GetClipboardSequenceNumber();
    ASSERT_EQ(std::system(
                  ("xclip -selection clipboard -t image/png -i " + path + " >/dev/null 2>&1").c_str()), 0);
    ASSERT_TRUE(pump_until([&] {
        return GetClipboardSequenceNumber() != before && IsClipboardFormatAvailable(CF_DIB);
    }));
    ASSERT_TRUE(OpenClipboard(HWND()));
    HANDLE block = GetClipboardData(CF_DIB);
    ASSERT_TRUE(block);
    platform::DibPixels px;
    auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
    ASSERT_TRUE(platform::read_dib(bytes, GlobalSize(block), px));
    GlobalUnlock(block);
    CloseClipboard();
    EXPECT_EQ(px.width, 4);
    EXPECT_EQ(px.bgra[0], 0xFF) << "blue at the left";
    EXPECT_EQ(px.bgra[3 * 4 + 2], 0xFF) << "red at the right";
    std::filesystem::remove(path);
}

// Keys given to whatever has the keyboard, one per tick of a timer in the dialog's loop.
std::vector<std::function<void()>>* g_keys = nullptr;
std::size_t g_next_key = 0;
int g_ticks = 0;

void key_tick(HWND, UINT, UINT_PTR, DWORD) {
    ++g_ticks;
    // The dialog needs a moment to map before it takes keys.
    if (g_ticks > 25 && g_ticks % 2 == 0 && g_keys && g_next_key < g_keys->size()) {
        (*g_keys)[g_next_key++]();
    }
}

void type_text(std::vector<std::function<void()>>& keys, const std::string& text) {
    for (char c : text) {
        keys.push_back([c] { platform::x_key(static_cast<unsigned char>(c)); });
    }
}

TEST_F(GdkExchange, TheOpenDialogTakesATypedPath) {
    const std::filesystem::path folder = "/tmp/tarnixpick";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "pick.svg") << "<svg/>";
    std::vector<std::function<void()>> keys;
    type_text(keys, "/tmp/tarnixpick/pick.svg");
    keys.push_back([] { platform::x_key(XK_Return); });
    g_keys = &keys;
    g_next_key = 0;
    g_ticks = 0;
    UINT_PTR timer = SetTimer(HWND(), 0, 40, key_tick);
    std::vector<wchar_t> buffer(2600, L'\0');
    OPENFILENAMEW ofn;
    ofn.lpstrFilter = L"SVG (*.svg)\0*.svg\0All Files (*.*)\0*.*\0";
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    const BOOL chosen = GetOpenFileNameW(&ofn);
    KillTimer(HWND(), timer);
    g_keys = nullptr;
    ASSERT_TRUE(chosen);
    EXPECT_STREQ(buffer.data(), L"/tmp/tarnixpick/pick.svg");
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    std::filesystem::remove_all(folder);
}

TEST_F(GdkExchange, ThePrintDialogCancelledWithEscapeChangesNothing) {
    std::vector<std::function<void()>> keys = {[] { platform::x_key(XK_Escape); }};
    g_keys = &keys;
    g_next_key = 0;
    g_ticks = 0;
    UINT_PTR timer = SetTimer(HWND(), 0, 40, key_tick);
    PRINTDLGW request;
    request.Flags = PD_RETURNDC | PD_PRINTSETUP;
    const BOOL confirmed = PrintDlgW(&request);
    KillTimer(HWND(), timer);
    g_keys = nullptr;
    EXPECT_FALSE(confirmed);
    EXPECT_FALSE(request.hDevMode);
    EXPECT_FALSE(request.hDC);
    EXPECT_EQ(PrintDlgExtendedError(), 0u);
}

// The print hook's tab: a red child fills it; what the tab's surface holds is read while the
// dialog shows it.
HWND g_print_tab;
unsigned g_tab_pixel = 0;

UINT_PTR options_tab_hook(HWND tab, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        g_print_tab = tab;
        WNDCLASSEXW red;
        red.lpfnWndProc = DefWindowProcW;
        red.lpszClassName = L"PrintTabFill";
        red.hbrBackground = CreateSolidBrush(0x0000ff);
        RegisterClassExW(&red);
        CreateWindowExW(0, L"PrintTabFill", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, tab,
                        HMENU(), HINSTANCE(), nullptr);
    }
    return 0;
}

TEST_F(GdkExchange, ThePrintDialogsOptionsTabIsPainted) {
    std::vector<std::function<void()>> keys = {
        [] {
            if (cairo_surface_t* surface = platform::backing_surface(g_print_tab)) {
                cairo_surface_flush(surface);
                g_tab_pixel = *reinterpret_cast<const std::uint32_t*>(
                                  cairo_image_surface_get_data(surface) +
                                  20 * cairo_image_surface_get_stride(surface) + 20 * 4) &
                              0xffffff;
            }
        },
        [] { platform::x_key(XK_Escape); }};
    g_keys = &keys;
    g_next_key = 0;
    g_ticks = 0;
    g_tab_pixel = 0;
    UINT_PTR timer = SetTimer(HWND(), 0, 40, key_tick);
    PRINTDLGW request;
    request.Flags = PD_RETURNDC | PD_ENABLEPRINTHOOK;
    request.lpfnPrintHook = options_tab_hook;
    PrintDlgW(&request);
    KillTimer(HWND(), timer);
    g_keys = nullptr;
    EXPECT_EQ(g_tab_pixel, 0xff0000u) << std::hex << g_tab_pixel;
}

std::vector<std::wstring> g_dropped;
POINT g_drop_point{};

LRESULT drop_target_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DROPFILES) {
        const HDROP drop(static_cast<std::uint64_t>(wparam));
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            wchar_t path[512];
            DragQueryFileW(drop, i, path, 512);
            g_dropped.push_back(path);
        }
        DragQueryPoint(drop, &g_drop_point);
        DragFinish(drop);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

TEST_F(GdkExchange, AFileDraggedFromAnotherClientArrivesAsWmDropFiles) {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = drop_target_proc;
    wc.lpszClassName = L"TarnixDropTarget";
    RegisterClassExW(&wc);
    HWND top = CreateWindowExW(WS_EX_ACCEPTFILES, L"TarnixDropTarget", L"drop here",
                               WS_POPUP | WS_VISIBLE, 300, 200, 200, 150, HWND(), HMENU(),
                               HINSTANCE(), nullptr);
    ASSERT_TRUE(top);
    g_dropped.clear();
    // GTK keeps its process-wide allocations; the helper's own leak report is not ours.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(TARNIX_DRAG_SOURCE) +
                                " 'file:///tmp/dropped%20one.svg\r\nhttp://example.org/x.svg\r\n' >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Let both windows map.
    pump_until([] { return false; }, 1500);
    POINT source{60, 60};
    ScreenToClient(top, &source);
    platform::x_move_pointer(top, source);
    pump_until([] { return false; }, 200);
    platform::x_button(top, source, 1, true);
    // The drag starts after a few pixels of motion; then across to our window.
    for (int step = 1; step <= 20; ++step) {
        const POINT p{source.x + (100 - source.x) * step / 20, source.y + (75 - source.y) * step / 20};
        platform::x_move_pointer(top, p);
        pump_until([] { return false; }, 50);
    }
    platform::x_button(top, {100, 75}, 1, false);
    EXPECT_TRUE(pump_until([] { return !g_dropped.empty(); }));
    ASSERT_EQ(g_dropped.size(), 1u) << "the http: URI gives no path";
    EXPECT_EQ(g_dropped[0], L"/tmp/dropped one.svg");
    EXPECT_NEAR(g_drop_point.x, 100, 3);
    EXPECT_NEAR(g_drop_point.y, 75, 3);
    DestroyWindow(top);
}

}  // namespace
}  // namespace tarnix::test
