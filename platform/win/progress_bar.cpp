// The built-in "msctls_progress32" class: a range bar, or a marquee stepped by a 50 ms timer.
#include <algorithm>

#include "platform/win/control_models.h"
#include "platform/win/detail/control_paint.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

namespace {

constexpr UINT_PTR kMarqueeTimer = 1;
constexpr int kBlock = 40;

struct ProgressData : ControlData {
    ProgressModel model;
    bool animating = false;
};

void paint_progress(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLORSTATIC);
    auto data = control_data<ProgressData>(hwnd);
    RECT r = p.client;
    FillRect(p.dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    draw_sunken_frame(p.dc, r);
    if (!data) {
        return;
    }
    RECT inner = r;
    InflateRect(&inner, -2, -2);
    int width = inner.right - inner.left;
    RECT fill = inner;
    if (style_of(hwnd) & PBS_MARQUEE) {
        fill.left = inner.left + data->model.marquee_offset();
        fill.right = fill.left + kBlock;
        fill.left = std::max(fill.left, inner.left);
        fill.right = std::min(fill.right, inner.right);
    } else {
        fill.right = inner.left + data->model.filled_width(width);
    }
    if (fill.right > fill.left) {
        FillRect(p.dc, &fill, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
}

int inner_width(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(0, static_cast<int>(r.right - r.left) - 4);
}

}  // namespace

LRESULT progress_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto data = control_data<ProgressData>(hwnd);
    if (!data) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    ProgressModel& m = data->model;
    auto changed = [&](int previous) {
        if (previous != m.position()) {
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return static_cast<LRESULT>(previous);
    };
    switch (message) {
        case PBM_SETRANGE: {
            LRESULT previous = MAKELPARAM(m.low(), m.high());
            m.set_range(LOWORD(static_cast<std::uintptr_t>(lparam)),
                        HIWORD(static_cast<std::uintptr_t>(lparam)));
            InvalidateRect(hwnd, nullptr, TRUE);
            return previous;
        }
        case PBM_SETRANGE32: {
            LRESULT previous = MAKELPARAM(m.low(), m.high());
            m.set_range(static_cast<int>(wparam), static_cast<int>(lparam));
            InvalidateRect(hwnd, nullptr, TRUE);
            return previous;
        }
        case PBM_GETRANGE:
            return wparam ? m.low() : m.high();
        case PBM_SETPOS:
            return changed(m.set_position(static_cast<int>(wparam)));
        case PBM_DELTAPOS:
            return changed(m.step_by(static_cast<int>(wparam)));
        case PBM_SETSTEP: {
            int previous = m.step();
            m.set_step(static_cast<int>(wparam));
            return previous;
        }
        case PBM_STEPIT: {
            // Stepping past the end wraps to the start, as the system's bar does.
            int next = m.position() + m.step();
            return changed(m.set_position(next > m.high() ? m.low() + (next - m.high()) : next));
        }
        case PBM_GETPOS:
            return m.position();
        case PBM_SETMARQUEE:
            data->animating = wparam != 0;
            if (data->animating) {
                SetTimer(hwnd, kMarqueeTimer, lparam > 0 ? static_cast<UINT>(lparam) : 30, nullptr);
            } else {
                KillTimer(hwnd, kMarqueeTimer);
            }
            return TRUE;
        case WM_TIMER:
            if (wparam == kMarqueeTimer) {
                m.tick_marquee(inner_width(hwnd), kBlock);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd, kMarqueeTimer);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint_progress(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

}  // namespace tarnix::platform::win_detail
