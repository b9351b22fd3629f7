// Window classes of self-drawn controls: one registration per class, the shared background
// brushes, and the control a window's user data points to.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "framework/controls/control.h"
#include "platform/win/paint.h"

class CQB_DrawContext;

namespace tarnix::framework {

// The module self-drawn classes register under: the loaded language module, else the
// program's own.
::win::HINSTANCE control_class_module();
// The light green background RGB(179, 213, 151), made on first use and kept for the process.
::win::HBRUSH solid_control_brush();
// The stock black brush.
::win::HBRUSH black_control_brush();

struct ControlClass {
    const wchar_t* name = nullptr;
    ::win::WNDPROC proc = nullptr;
    ::win::HBRUSH background;
    ::win::UINT style = 0;
    ::win::HINSTANCE module = control_class_module();
};

// Registers the class unless *registered says it is and the class still exists (the windowing
// state can be reset under a process-wide flag). *registered is set only on success; a failure
// is not reported and the next call tries again.
void register_control_class(const ControlClass& cls, bool* registered);
// How many classes this helper has registered in the process.
int control_class_registrations();

// The client width and height of a window (zero for a window that is gone).
void client_size(::win::HWND hwnd, int* width, int* height);
// A window's rectangle in its parent's client coordinates; false, with `out` untouched, for a
// window that is gone.
bool rect_in_parent(::win::HWND hwnd, ::win::RECT* out);
// The program's own icon resource `id`; null when it has none.
::win::HICON program_icon(int id);
// Destroys the icon, if any, and clears the handle so that a second call does nothing.
void destroy_icon(::win::HICON* icon);
// A window's text, cut to at most `limit` characters; empty for a window that is gone.
std::wstring window_text(::win::HWND hwnd, std::size_t limit = static_cast<std::size_t>(-1));

// Remakes the canvas at the window's client size (each side clamped to 1..32767) when it has
// none or its size differs; answers whether it did.
bool fit_canvas(CQB_DrawContext& canvas, ::win::HWND hwnd, int kind);

// The control of type T a window's user data points to, or null when the window has none yet,
// another kind, or a control bound to another window.
template <class T>
T* control_of(::win::HWND hwnd) {
    auto* control = dynamic_cast<T*>(CQB_Control::FromHandle(hwnd));
    return control && control->GetHwnd() == hwnd ? control : nullptr;
}

// The answers every self-drawn control gives alike: the background is never erased, and a paint
// runs paint(dc) between BeginPaint and EndPaint (skipped when the window gave no DC); both are
// answered with 1. Empty for any other message.
template <class Paint>
std::optional<::win::LRESULT> self_drawn_message(::win::HWND hwnd, ::win::UINT message,
                                                 Paint paint) {
    if (message == ::win::WM_ERASEBKGND) {
        return 1;
    }
    if (message != ::win::WM_PAINT) {
        return std::nullopt;
    }
    ::win::PAINTSTRUCT ps;
    if (::win::HDC dc = ::win::BeginPaint(hwnd, &ps)) {
        paint(dc);
    }
    ::win::EndPaint(hwnd, &ps);
    return 1;
}

}  // namespace tarnix::framework
