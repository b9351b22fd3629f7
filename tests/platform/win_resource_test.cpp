// Accelerator tables, icons and cursors: from resource packs into the windowing layer.
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/gdi/gdi.h"
#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/backend.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

TEST(WinAccelerator, TranslatesExactModifierCombinations) {
    UiHarness ui;
    tarnix::res::ResourcePackWriter writer;
    std::vector<std::string> errors;
    const char* data = std::getenv("TARNIX_TEST_DATA");
    ASSERT_TRUE(tarnix::res::compile_resource_folder(
        std::string(data ? data : "tests/data") + "/windowing", writer, &errors));
    std::string error;
    HINSTANCE module =
        platform::load_resource_module(tarnix::res::ResourcePack::read(writer.finish(), &error));
    ASSERT_TRUE(module) << error;
    HACCEL table = LoadAcceleratorsW(module, MAKEINTRESOURCEW(128));
    ASSERT_TRUE(table);
    EXPECT_FALSE(LoadAcceleratorsW(module, MAKEINTRESOURCEW(129)));
    HWND hwnd = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    ui.pump();

    struct Case {
        const char* name;
        int key;
        std::vector<int> modifiers;
        int command;  // 0: not translated
    };
    const Case cases[] = {
        {"Ctrl+S", 'S', {VK_CONTROL}, 57603},
        {"S alone", 'S', {}, 0},
        {"Ctrl+Shift+S is another combination", 'S', {VK_CONTROL, VK_SHIFT}, 0},
        {"F1", VK_F1, {}, 57670},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorded().clear();
        for (int m : c.modifiers) {
            platform::inject_key(m, true);
        }
        platform::inject_key(c.key, true);
        platform::inject_key(c.key, false);
        for (int m : c.modifiers) {
            platform::inject_key(m, false);
        }
        MSG m;
        int translated = 0;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (TranslateAcceleratorW(hwnd, table, &m)) {
                ++translated;
                continue;
            }
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        int command = 0;
        for (const auto& r : recorded()) {
            if (r.message == WM_COMMAND) {
                command = LOWORD(r.wparam);
                EXPECT_EQ(HIWORD(r.wparam), 1) << "accelerator commands carry 1";
            }
        }
        EXPECT_EQ(command, c.command);
        EXPECT_EQ(translated, c.command ? 1 : 0);
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    platform::free_resource_module(module);
}

cairo_status_t append_png(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

TEST(WinCursor, LoadsResourceCursorsWithTheirHotSpot) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    std::vector<std::uint8_t> png;
    cairo_surface_write_to_png_stream(s, append_png, &png);
    cairo_surface_destroy(s);
    std::vector<std::uint8_t> cursor{16, 0, 27, 0};
    cursor.insert(cursor.end(), png.begin(), png.end());
    std::vector<std::uint8_t> off_picture{40, 0, 0, 0};
    off_picture.insert(off_picture.end(), png.begin(), png.end());
    tarnix::res::ResourcePackWriter writer;
    std::string error;
    ASSERT_TRUE(writer.add({RT_CURSOR, {}}, 496, cursor, &error));
    ASSERT_TRUE(writer.add({RT_CURSOR, {}}, 497, off_picture, &error));
    ASSERT_TRUE(writer.add({RT_CURSOR, {}}, 498, std::vector<std::uint8_t>{0, 0}, &error));
    HINSTANCE module =
        platform::load_resource_module(tarnix::res::ResourcePack::read(writer.finish(), &error));
    ASSERT_TRUE(module);
    HCURSOR loaded = LoadCursorW(module, MAKEINTRESOURCEW(496));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(LoadCursorW(module, MAKEINTRESOURCEW(496)), loaded) << "loaded once";
    platform::CursorPicture picture;
    ASSERT_TRUE(platform::cursor_picture(loaded, &picture));
    EXPECT_EQ(picture.hot_x, 16);
    EXPECT_EQ(picture.hot_y, 27);
    EXPECT_EQ(cairo_image_surface_get_width(picture.surface), 32);
    EXPECT_FALSE(LoadCursorW(module, MAKEINTRESOURCEW(497))) << "the hot spot is off the picture";
    EXPECT_FALSE(LoadCursorW(module, MAKEINTRESOURCEW(498))) << "too short";
    EXPECT_FALSE(LoadCursorW(module, MAKEINTRESOURCEW(499))) << "missing";
    EXPECT_FALSE(platform::cursor_picture(LoadCursorW(HINSTANCE(), IDC_ARROW), &picture));
    platform::free_resource_module(module);
}

TEST(WinIcon, LoadsPngIconsFromAPack) {
    // A 16 x 16 icon, opaque red on the left half and transparent on the right.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 8, 16);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<std::uint8_t> png;
    cairo_surface_write_to_png_stream(s, append_png, &png);
    cairo_surface_destroy(s);
    tarnix::res::ResourcePackWriter writer;
    std::string error;
    ASSERT_TRUE(writer.add({RT_ICON, {}}, 130, png, &error));
    ASSERT_TRUE(writer.add({RT_ICON, {}}, 131, std::vector<std::uint8_t>{1, 2, 3}, &error));
    HINSTANCE module =
        platform::load_resource_module(tarnix::res::ResourcePack::read(writer.finish(), &error));
    ASSERT_TRUE(module);
    HICON icon = LoadIconW(module, MAKEINTRESOURCEW(130));
    ASSERT_TRUE(icon);
    EXPECT_FALSE(LoadIconW(module, MAKEINTRESOURCEW(131))) << "not a PNG";
    EXPECT_FALSE(LoadIconW(module, MAKEINTRESOURCEW(132))) << "missing";
    // Drawn onto white, the left half is red and the right half stays white.
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info;
    info.bmiHeader.biWidth = 16;
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, target);
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(GetPixel(dc, 2, 8), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 12, 8), RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    DestroyIcon(icon);
    platform::free_resource_module(module);
}

TEST(WinCursor, ClassCursorShowsOverTheClientArea) {
    UiHarness ui;
    WNDCLASSEXW wc;
    wc.lpszClassName = L"TestIBeam";
    wc.lpfnWndProc = DefWindowProcW;
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    RegisterClassExW(&wc);
    HWND top = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    CreateWindowExW(0, L"TestIBeam", L"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, nullptr,
                    nullptr, nullptr);
    ui.move(top, {20, 20});
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));
    ui.move(top, {100, 100});
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_FALSE(LoadCursorW(nullptr, MAKEINTRESOURCEW(5)));
}

}  // namespace
}  // namespace tarnix::test
