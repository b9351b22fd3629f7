// What every custom-drawn control shares: a back buffer kept at the client size and copied to
// the window, and the common answers of its window procedure.
#pragma once

#include <optional>

#include "core/draw/draw_context.h"
#include "framework/controls/control_class.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace tarnix::ui {

// A 24-bit DIB section with an even-odd cairo context, and the client size it was laid out for.
class BackBuffer {
public:
    static constexpr int kDibKind = 2;
    static constexpr int kMaxSide = 32767;

    // Keeps width x height as the laid-out size (unclamped) and remakes the buffer, each side
    // clamped to 1..kMaxSide, when it has none or its size differs. Answers whether it was
    // remade.
    bool Fit(int width, int height);
    // The same for a window's client size.
    bool FitWindow(::win::HWND hwnd);
    // Copies the buffer over the window's client area through a window DC (StretchBlt in
    // HALFTONE, source and destination of the client size).
    void Present(::win::HWND hwnd);
    // Copies the buffer's top-left width x height onto the window's, unscaled; nothing without
    // a window.
    void Blit(::win::HWND hwnd, int width, int height);
    void Release();

    CQB_DrawContext& Context() { return context_; }
    cairo_t* Cairo() const { return context_.cr; }
    int LaidOutWidth() const { return width_; }
    int LaidOutHeight() const { return height_; }
    // How many times the buffer was made: a remade buffer is told from a reused one by it.
    int Generation() const { return generation_; }

private:
    CQB_DrawContext context_;
    int width_ = 0;
    int height_ = 0;
    int generation_ = 0;
};

// Mouse presses that take the keyboard focus before the control hears of them.
enum FocusOn : unsigned {
    kFocusOnLeftDown = 1,
    kFocusOnLeftUp = 2,
    kFocusOnRightUp = 4,
};

// Runs `paint` between BeginPaint and EndPaint.
template <class Paint>
void paint_window(::win::HWND hwnd, Paint paint) {
    ::win::PAINTSTRUCT ps;
    ::win::BeginPaint(hwnd, &ps);
    paint();
    ::win::EndPaint(hwnd, &ps);
}

// The answers of a control painted from its buffer that follows the left button: WM_PAINT runs
// `present`; a press, a release and a move go to `down`, `up` and `move` with the client point
// and are answered with 0 where the handler took them. Anything else is passed on.
template <class Present, class Down, class Up, class Move>
std::optional<::win::LRESULT> pointer_control_message(::win::HWND hwnd, ::win::UINT message,
                                                      ::win::LPARAM lparam, Present present,
                                                      Down down, Up up, Move move) {
    const int x = ::win::GET_X_LPARAM(lparam);
    const int y = ::win::GET_Y_LPARAM(lparam);
    bool handled = false;
    switch (message) {
        case ::win::WM_PAINT:
            paint_window(hwnd, present);
            return 0;
        case ::win::WM_LBUTTONDOWN:
            handled = down(x, y);
            break;
        case ::win::WM_LBUTTONUP:
            handled = up(x, y);
            break;
        case ::win::WM_MOUSEMOVE:
            handled = move(x, y);
            break;
        default:
            break;
    }
    return handled ? std::optional<::win::LRESULT>(0) : std::nullopt;
}

// The answers of a list-like control painted from its buffer: WM_PAINT runs `present`; WM_SIZE
// runs `size` and a left press `down` with the client point, and both are passed on after.
template <class Present, class Size, class Down>
std::optional<::win::LRESULT> click_control_message(::win::HWND hwnd, ::win::UINT message,
                                                    ::win::LPARAM lparam, Present present,
                                                    Size size, Down down) {
    switch (message) {
        case ::win::WM_PAINT:
            paint_window(hwnd, present);
            return 0;
        case ::win::WM_SIZE:
            size();
            break;
        case ::win::WM_LBUTTONDOWN:
            down(::win::GET_X_LPARAM(lparam), ::win::GET_Y_LPARAM(lparam));
            break;
        default:
            break;
    }
    return std::nullopt;
}

// Adds CS_DBLCLKS to the class of a control's window, so it holds for every window of the class.
void add_double_clicks(::win::HWND hwnd);

// The window procedure of a custom-drawn control class T. A window whose control is not
// attached yet (or is gone) goes to DefWindowProcW. Erasing is suppressed, since the buffer
// covers the client area, and every key is wanted. The presses in T::kFocusOn take the focus;
// then T::OnWindowMessage answers, or passes the message on with an empty answer.
template <class T>
::win::LRESULT custom_control_proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                                   ::win::LPARAM lparam) {
    T* self = framework::control_of<T>(hwnd);
    if (!self) {
        return ::win::DefWindowProcW(hwnd, message, wparam, lparam);
    }
    switch (message) {
        case ::win::WM_ERASEBKGND:
            return 1;
        case ::win::WM_GETDLGCODE:
            return ::win::DLGC_WANTALLKEYS;
        case ::win::WM_LBUTTONDOWN:
            if (T::kFocusOn & kFocusOnLeftDown) {
                ::win::SetFocus(hwnd);
            }
            break;
        case ::win::WM_LBUTTONUP:
            if (T::kFocusOn & kFocusOnLeftUp) {
                ::win::SetFocus(hwnd);
            }
            break;
        case ::win::WM_RBUTTONUP:
            if (T::kFocusOn & kFocusOnRightUp) {
                ::win::SetFocus(hwnd);
            }
            break;
        default:
            break;
    }
    std::optional<::win::LRESULT> answer = self->OnWindowMessage(message, wparam, lparam);
    return answer ? *answer : ::win::DefWindowProcW(hwnd, message, wparam, lparam);
}

// Registers T::kClassName with custom_control_proc<T> under the program's own module, once per
// class (the caller's function-local flag).
template <class T>
void register_custom_class(::win::HBRUSH background, bool* registered) {
    framework::ControlClass cls;
    cls.name = T::kClassName;
    cls.proc = &custom_control_proc<T>;
    cls.background = background;
    cls.module = platform::program_module();
    framework::register_control_class(cls, registered);
}

}  // namespace tarnix::ui
