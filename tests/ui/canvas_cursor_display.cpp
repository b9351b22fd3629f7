// The canvas's cursor under an X server: the eyedropper's own picture is what the server shows
// over the canvas, read back through XFixes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/backend_gdk/gdk_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/display_pump.h"
#include "tests/support/test_resources.h"
#include "ui/canvas/control_mat.h"

// Last: the X headers' macros would rename words of the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace tarnix::test {
namespace {

using namespace ::win;

INT_PTR plain_dialog_proc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

struct ShownCursor {
    int width = 0;
    int height = 0;
    int hot_x = 0;
    int hot_y = 0;
};

// The cursor image the server shows now; false without XFixes.
bool shown_cursor(ShownCursor* out) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        return false;
    }
    int event_base = 0;
    int error_base = 0;
    XFixesCursorImage* image = XFixesQueryExtension(d, &event_base, &error_base)
                                   ? XFixesGetCursorImage(d)
                                   : nullptr;
    if (image) {
        *out = {image->width, image->height, image->xhot, image->yhot};
        XFree(image);
    }
    XCloseDisplay(d);
    return image != nullptr;
}

TEST(CanvasCursorDisplay, TheEyedropperShowsItsOwnPicture) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no X display";
    }
    std::string error;
    auto backend = platform::create_gdk_backend(&error);
    ASSERT_TRUE(backend) << error;
    platform::set_backend(std::move(backend));
    HINSTANCE module = load_test_resources("canvas", &error);
    ASSERT_TRUE(module) << error;
    platform::set_program_module(module);
    {
        CQB_VemoControlMat canvas(nullptr);
        HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(4900), HWND(),
                                         &plain_dialog_proc, 0);
        ASSERT_TRUE(dialog);
        SetWindowPos(dialog, HWND(), 0, 0, 500, 400, SWP_NOZORDER);
        MoveWindow(GetDlgItem(dialog, 1079), 0, 0, 400, 300, TRUE);
        ASSERT_TRUE(canvas.AttachToDialogItem(1079, dialog, 4900));
        ShowWindow(dialog, SW_SHOW);
        pump_for(600);
        canvas.SetTool(13, true);
        POINT over{150, 150};
        MapWindowPoints(canvas.GetWindowHandle(), dialog, &over, 1);
        ASSERT_TRUE(platform::x_move_pointer(dialog, {over.x + 3, over.y + 3}));
        pump_for(200);
        ASSERT_TRUE(platform::x_move_pointer(dialog, over));
        pump_for(500);
        ShownCursor shown;
        ASSERT_TRUE(shown_cursor(&shown)) << "the server has no XFixes";
        // The eyedropper picture is 32 x 32 with its hot spot at (16, 27); the arrow is not.
        EXPECT_EQ(shown.width, 32);
        EXPECT_EQ(shown.height, 32);
        EXPECT_EQ(shown.hot_x, 16);
        EXPECT_EQ(shown.hot_y, 27);
        DestroyWindow(dialog);
    }
    platform::set_program_module(HINSTANCE());
    platform::free_resource_module(module);
}

}  // namespace
}  // namespace tarnix::test
