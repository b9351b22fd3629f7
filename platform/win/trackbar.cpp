// The built-in "msctls_trackbar32" class: a slider whose keys and drags send WM_HSCROLL/WM_VSCROLL.
#include <algorithm>

#include "platform/win/common_controls.h"
#include "platform/win/control_models.h"
#include "platform/win/detail/control_paint.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

namespace {

constexpr int kThumbHalf = TrackbarModel::kThumbLength / 2;

struct TrackbarData : ControlData {
    TrackbarModel model;
    bool dragging = false;
};

bool vertical(HWND hwnd) {
    return (style_of(hwnd) & TBS_VERT) != 0;
}

int length_of(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return vertical(hwnd) ? r.bottom - r.top : r.right - r.left;
}

void tell_parent(HWND hwnd, WORD code, int position) {
    if (HWND parent = GetParent(hwnd)) {
        SendMessageW(parent, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
                     MAKEWPARAM(code, position & 0xffff), handle_param(hwnd));
    }
}

RECT thumb_rect(HWND hwnd, const TrackbarModel& m) {
    RECT r;
    GetClientRect(hwnd, &r);
    int c = m.thumb_center(length_of(hwnd));
    if (vertical(hwnd)) {
        return RECT{r.left + 2, c - kThumbHalf, r.right - 2, c + kThumbHalf};
    }
    return RECT{c - kThumbHalf, r.top + 2, c + kThumbHalf, r.bottom - 2};
}

void paint_trackbar(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLORSTATIC);
    FillRect(p.dc, &p.client, p.background);
    auto data = control_data<TrackbarData>(hwnd);
    if (!data) {
        return;
    }
    const TrackbarModel& m = data->model;
    RECT r = p.client;
    int length = length_of(hwnd);
    bool v = vertical(hwnd);
    int mid = v ? (r.left + r.right) / 2 : (r.top + r.bottom) / 2;
    RECT channel = v ? RECT{mid - 2, TrackbarModel::kMargin, mid + 2,
                            length - TrackbarModel::kMargin}
                     : RECT{TrackbarModel::kMargin, mid - 2, length - TrackbarModel::kMargin,
                            mid + 2};
    FillRect(p.dc, &channel, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(p.dc, &channel, GetSysColorBrush(COLOR_BTNSHADOW));
    if (!(style_of(hwnd) & TBS_NOTICKS) && m.max() > m.min()) {
        int steps = (m.max() - m.min()) / m.tic_frequency();
        // Many ticks would merge into a bar; a few at the ends and the middle stay readable.
        if (steps <= 100) {
            TrackbarModel probe = m;
            for (int i = 0; i <= steps; ++i) {
                probe.set_position(m.min() + i * m.tic_frequency());
                int at = probe.thumb_center(length);
                RECT tick = v ? RECT{r.right - 4, at, r.right - 1, at + 1}
                              : RECT{at, r.bottom - 4, at + 1, r.bottom - 1};
                FillRect(p.dc, &tick, GetSysColorBrush(COLOR_BTNSHADOW));
            }
        }
    }
    RECT thumb = thumb_rect(hwnd, m);
    FillRect(p.dc, &thumb, GetSysColorBrush(data->dragging ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    FrameRect(p.dc, &thumb, GetSysColorBrush(COLOR_WINDOWTEXT));
    if (GetFocus() == hwnd) {
        RECT f = r;
        InflateRect(&f, -1, -1);
        DrawFocusRect(p.dc, &f);
    }
}

// Moves the position by a step, telling the parent with the code when it changed.
void step(HWND hwnd, TrackbarModel& m, int to, WORD code) {
    if (m.set_position(to)) {
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    tell_parent(hwnd, code, m.position());
    tell_parent(hwnd, TB_ENDTRACK, m.position());
}

}  // namespace

LRESULT trackbar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto data = control_data<TrackbarData>(hwnd);
    if (!data) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    TrackbarModel& m = data->model;
    auto redraw = [&](bool on) {
        if (on) {
            InvalidateRect(hwnd, nullptr, TRUE);
        }
    };
    switch (message) {
        case TBM_GETPOS:
            return m.position();
        case TBM_GETRANGEMIN:
            return m.min();
        case TBM_GETRANGEMAX:
            return m.max();
        case TBM_SETPOS:
            m.set_position(static_cast<int>(lparam));
            redraw(wparam != 0);
            return 0;
        case TBM_SETRANGE:
            m.set_range(LOWORD(static_cast<std::uintptr_t>(lparam)),
                        HIWORD(static_cast<std::uintptr_t>(lparam)));
            redraw(wparam != 0);
            return 0;
        case TBM_SETRANGEMIN:
            m.set_range(static_cast<int>(lparam), m.max());
            redraw(wparam != 0);
            return 0;
        case TBM_SETRANGEMAX:
            m.set_range(m.min(), static_cast<int>(lparam));
            redraw(wparam != 0);
            return 0;
        case TBM_SETTICFREQ:
            m.set_tic_frequency(static_cast<int>(wparam));
            redraw(true);
            return 0;
        case TBM_SETPAGESIZE: {
            int previous = m.page();
            m.set_page(static_cast<int>(lparam));
            return previous;
        }
        case TBM_GETPAGESIZE:
            return m.page();
        case TBM_SETLINESIZE: {
            int previous = m.line();
            m.set_line(static_cast<int>(lparam));
            return previous;
        }
        case TBM_GETLINESIZE:
            return m.line();
        case TBM_GETTHUMBRECT:
            if (auto* out = reinterpret_cast<RECT*>(lparam)) {
                *out = thumb_rect(hwnd, m);
            }
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            switch (wparam) {
                case VK_LEFT:
                case VK_UP:
                    step(hwnd, m, m.position() - m.line(), TB_LINEUP);
                    return 0;
                case VK_RIGHT:
                case VK_DOWN:
                    step(hwnd, m, m.position() + m.line(), TB_LINEDOWN);
                    return 0;
                case VK_PRIOR:
                    step(hwnd, m, m.position() - m.page(), TB_PAGEUP);
                    return 0;
                case VK_NEXT:
                    step(hwnd, m, m.position() + m.page(), TB_PAGEDOWN);
                    return 0;
                case VK_HOME:
                    step(hwnd, m, m.min(), TB_TOP);
                    return 0;
                case VK_END:
                    step(hwnd, m, m.max(), TB_BOTTOM);
                    return 0;
                default:
                    return 0;
            }
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            RECT thumb = thumb_rect(hwnd, m);
            if (PtInRect(&thumb, pt)) {
                data->dragging = true;
                SetCapture(hwnd);
                InvalidateRect(hwnd, nullptr, TRUE);
                return 0;
            }
            // A click beside the thumb pages towards the click.
            int at = vertical(hwnd) ? pt.y : pt.x;
            int centre = m.thumb_center(length_of(hwnd));
            if (at < centre) {
                step(hwnd, m, m.position() - m.page(), TB_PAGEUP);
            } else {
                step(hwnd, m, m.position() + m.page(), TB_PAGEDOWN);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (data->dragging) {
                int at = vertical(hwnd) ? GET_Y_LPARAM(lparam) : GET_X_LPARAM(lparam);
                if (m.set_position(m.position_at(at, length_of(hwnd)))) {
                    InvalidateRect(hwnd, nullptr, TRUE);
                    tell_parent(hwnd, TB_THUMBTRACK, m.position());
                }
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (data->dragging) {
                data->dragging = false;
                if (message == WM_LBUTTONUP && GetCapture() == hwnd) {
                    ReleaseCapture();
                }
                InvalidateRect(hwnd, nullptr, TRUE);
                tell_parent(hwnd, TB_THUMBPOSITION, m.position());
                tell_parent(hwnd, TB_ENDTRACK, m.position());
            }
            return 0;
        default:
            return painted_control_default(hwnd, message, wparam, lparam, paint_trackbar);
    }
}

}  // namespace tarnix::platform::win_detail
