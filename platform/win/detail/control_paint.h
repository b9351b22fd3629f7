// Helpers shared by the built-in controls: their style, text, notifications and painting.
#pragma once

#include <functional>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/win/detail/state.h"
#include "platform/win/common_controls.h"
#include "platform/win/list_controls.h"
#include "platform/win/paint.h"

namespace tarnix::platform::win_detail {

DWORD style_of(HWND hwnd);
std::wstring text_of(HWND hwnd);
// WM_COMMAND with the control's id and the code, sent to its parent.
void notify_parent(HWND hwnd, WORD code);

// The control's extra state, made on first use; null once the window is gone.
template <class T>
std::shared_ptr<T> control_data(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    Window* w = find(hwnd);
    if (!w) {
        return nullptr;
    }
    if (!w->control) {
        w->control = std::make_shared<T>();
    }
    return std::dynamic_pointer_cast<T>(w->control);
}

// Paints with the window's font selected and the parent's brush asked for (WM_CTLCOLOR*).
struct Painter {
    Painter(HWND h, UINT ctlcolor);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    HWND hwnd;
    PAINTSTRUCT ps;
    HDC dc;
    HGDIOBJ old_font;
    RECT client;
    HBRUSH background;
};

// Runs `measure` on the window's device context with the window's font selected in it.
void with_window_font(HWND hwnd, const std::function<void(HDC)>& measure);

// The classic sunken frame of edit boxes and lists, one pixel wide.
void draw_sunken_frame(HDC dc, const RECT& r);
// A flat button face with a small triangle pointing up, down, left or right (0 to 3).
void draw_arrow_button(HDC dc, const RECT& r, int direction, bool pressed, bool enabled);
// The parent's notification record; answers what the parent answered.
LRESULT send_notify(HWND hwnd, UINT code, NMHDR* header);

// The last arms of a self-painted control that shows focus and enabling (the button, the slider
// and the edit box): those changes repaint it, its background is left to `paint`, and any other message
// goes to the default procedure.
LRESULT painted_control_default(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                void (*paint)(HWND));

// The last arms of the scrolled lists (the list view and the tree view): as
// painted_control_default, but they take arrows and characters and enabling does not repaint.
LRESULT list_control_default(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                             void (*paint)(HWND));
// The height of a list's rows that show `images`' icons: at least 18 pixels.
int image_row_height(HIMAGELIST images);
// The whole rows of `row_height` in view below `top` pixels of the client area; at least 1.
int rows_in_view(HWND hwnd, int top, int row_height);

// The top row a list of rows scrolls to for a WM_VSCROLL request, `page` rows in view; false for
// a request it does not take. A list that takes SB_TOP and SB_BOTTOM gives its row count as
// `rows`, any other -1.
bool scrolled_top(WPARAM wparam, int top, int page, int rows, int* out);
// The top row after a WM_MOUSEWHEEL turn: three rows a notch.
int wheeled_top(WPARAM wparam, int top);

}  // namespace tarnix::platform::win_detail
