// The built-in "SCROLLBAR" class and the scroll-bar state of windows with WS_HSCROLL/WS_VSCROLL.
#include <algorithm>
#include <map>
#include <utility>

#include "platform/win/common_controls.h"
#include "platform/win/control_models.h"
#include "platform/win/detail/control_paint.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using Part = ScrollModel::Part;

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;

struct ScrollData : ControlData {
    ScrollModel model;
    Part pressed = Part::None;
    int grab_offset = 0;  // where in the thumb the pointer took it
    bool repeating = false;
};

// The bars of ordinary windows: kept beside the window, drawn by nobody yet.
std::map<std::pair<std::uint64_t, int>, ScrollModel>& window_bars() {
    static std::map<std::pair<std::uint64_t, int>, ScrollModel> bars;
    return bars;
}

bool vertical(HWND hwnd) {
    return (style_of(hwnd) & SBS_VERT) != 0;
}

int length_of(HWND hwnd, int* thickness) {
    RECT r;
    GetClientRect(hwnd, &r);
    bool v = vertical(hwnd);
    *thickness = v ? r.right - r.left : r.bottom - r.top;
    return v ? r.bottom - r.top : r.right - r.left;
}

int offset_of(HWND hwnd, LPARAM lparam) {
    return vertical(hwnd) ? GET_Y_LPARAM(lparam) : GET_X_LPARAM(lparam);
}

void tell_parent(HWND hwnd, WORD code, int position) {
    HWND parent = GetParent(hwnd);
    if (parent) {
        SendMessageW(parent, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
                     MAKEWPARAM(code, position & 0xffff), handle_param(hwnd));
    }
}

WORD code_of(Part part) {
    switch (part) {
        case Part::LineUp:
            return SB_LINEUP;
        case Part::LineDown:
            return SB_LINEDOWN;
        case Part::PageUp:
            return SB_PAGEUP;
        default:
            return SB_PAGEDOWN;
    }
}

void paint_scroll(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLORSTATIC);
    auto data = control_data<ScrollData>(hwnd);
    RECT r = p.client;
    FillRect(p.dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
    if (!data) {
        return;
    }
    int thickness = 0;
    int length = length_of(hwnd, &thickness);
    ScrollModel::Layout l = data->model.layout(length, thickness);
    bool v = vertical(hwnd);
    auto span = [&](int a, int b) {
        return v ? RECT{r.left, a, r.right, b} : RECT{a, r.top, b, r.bottom};
    };
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    draw_arrow_button(p.dc, span(0, l.arrow), v ? 0 : 2, data->pressed == Part::LineUp, enabled);
    draw_arrow_button(p.dc, span(length - l.arrow, length), v ? 1 : 3,
                      data->pressed == Part::LineDown, enabled);
    if (enabled && data->model.max() > data->model.min()) {
        RECT thumb = span(l.thumb_start, l.thumb_end);
        FillRect(p.dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(p.dc, &thumb, GetSysColorBrush(COLOR_BTNSHADOW));
    }
}

void fill_info(const ScrollModel& m, SCROLLINFO* info) {
    if (info->fMask & SIF_RANGE) {
        info->nMin = m.min();
        info->nMax = m.max();
    }
    if (info->fMask & SIF_PAGE) {
        info->nPage = m.page();
    }
    if (info->fMask & SIF_POS) {
        info->nPos = m.position();
    }
    if (info->fMask & SIF_TRACKPOS) {
        info->nTrackPos = m.track_position();
    }
}

// The pressed arrow or page area acts once now and again on each repeat while held.
void act(HWND hwnd, ScrollData& data) {
    tell_parent(hwnd, code_of(data.pressed), 0);
}

}  // namespace

LRESULT scroll_bar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto data = control_data<ScrollData>(hwnd);
    if (!data) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    ScrollModel& m = data->model;
    switch (message) {
        case SBM_SETSCROLLINFO: {
            auto* info = reinterpret_cast<const SCROLLINFO*>(lparam);
            if (!info) {
                return m.position();
            }
            m.set(info->fMask, info->nMin, info->nMax, info->nPage, info->nPos);
            if (wparam) {
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return m.position();
        }
        case SBM_GETSCROLLINFO: {
            auto* info = reinterpret_cast<SCROLLINFO*>(lparam);
            if (!info) {
                return FALSE;
            }
            fill_info(m, info);
            return TRUE;
        }
        case SBM_SETPOS: {
            int previous = m.set_position(static_cast<int>(wparam));
            if (lparam) {
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return previous;
        }
        case SBM_GETPOS:
            return m.position();
        case SBM_SETRANGE:
            m.set(SIF_RANGE, static_cast<int>(wparam), static_cast<int>(lparam), 0, 0);
            InvalidateRect(hwnd, nullptr, TRUE);
            return m.position();
        case SBM_GETRANGE:
            if (auto* lo = reinterpret_cast<int*>(wparam)) {
                *lo = m.min();
            }
            if (auto* hi = reinterpret_cast<int*>(lparam)) {
                *hi = m.max();
            }
            return TRUE;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            int thickness = 0;
            int length = length_of(hwnd, &thickness);
            int offset = offset_of(hwnd, lparam);
            Part part = m.part_at(offset, length, thickness);
            if (part == Part::None || !IsWindowEnabled(hwnd)) {
                return 0;
            }
            data->pressed = part;
            SetCapture(hwnd);
            if (part == Part::Thumb) {
                data->grab_offset = offset - m.layout(length, thickness).thumb_start;
                m.set_track_position(m.position());
            } else {
                act(hwnd, *data);
                SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
                data->repeating = false;
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (data->pressed == Part::Thumb) {
                int thickness = 0;
                int length = length_of(hwnd, &thickness);
                int track = m.position_for_thumb(offset_of(hwnd, lparam) - data->grab_offset,
                                                 length, thickness);
                if (track != m.track_position()) {
                    m.set_track_position(track);
                    tell_parent(hwnd, SB_THUMBTRACK, track);
                }
            }
            return 0;
        case WM_TIMER:
            if (wparam == kRepeatTimer && data->pressed != Part::None &&
                data->pressed != Part::Thumb) {
                if (!data->repeating) {
                    data->repeating = true;
                    KillTimer(hwnd, kRepeatTimer);
                    SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
                }
                act(hwnd, *data);
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED: {
            if (data->pressed == Part::None) {
                return 0;
            }
            Part was = data->pressed;
            data->pressed = Part::None;
            KillTimer(hwnd, kRepeatTimer);
            if (message == WM_LBUTTONUP && GetCapture() == hwnd) {
                ReleaseCapture();
            }
            if (was == Part::Thumb) {
                tell_parent(hwnd, SB_THUMBPOSITION, m.track_position());
            }
            tell_parent(hwnd, SB_ENDSCROLL, 0);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_DESTROY:
            KillTimer(hwnd, kRepeatTimer);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint_scroll(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

}  // namespace tarnix::platform::win_detail

namespace win {

using tarnix::platform::ScrollModel;
using tarnix::platform::win_detail::window_bars;

namespace {

ScrollModel* bar_of(HWND hwnd, int bar) {
    if (!IsWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) {
        return nullptr;
    }
    auto& bars = window_bars();
    // Bars of windows that are gone are forgotten on the way.
    for (auto it = bars.begin(); it != bars.end();) {
        it = IsWindow(HWND(it->first.first)) ? std::next(it) : bars.erase(it);
    }
    return &bars[{hwnd.value, bar}];
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    if (!info) {
        return 0;
    }
    if (bar == SB_CTL) {
        return static_cast<int>(
            SendMessageW(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    }
    std::lock_guard<std::recursive_mutex> lock(tarnix::platform::win_detail::state().mutex);
    ScrollModel* m = bar_of(hwnd, bar);
    if (!m) {
        return 0;
    }
    m->set(info->fMask, info->nMin, info->nMax, info->nPage, info->nPos);
    return m->position();
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    if (!info) {
        return FALSE;
    }
    if (bar == SB_CTL) {
        return SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) != 0;
    }
    std::lock_guard<std::recursive_mutex> lock(tarnix::platform::win_detail::state().mutex);
    ScrollModel* m = bar_of(hwnd, bar);
    if (!m) {
        return FALSE;
    }
    tarnix::platform::win_detail::fill_info(*m, info);
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw) {
    SCROLLINFO get;
    get.fMask = SIF_POS;
    int previous = GetScrollInfo(hwnd, bar, &get) ? get.nPos : 0;
    SCROLLINFO set;
    set.fMask = SIF_POS;
    set.nPos = position;
    SetScrollInfo(hwnd, bar, &set, redraw);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
    SCROLLINFO info;
    info.fMask = SIF_POS;
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = min;
    info.nMax = max;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    // The common controls are built-in classes, registered with the others.
    return init ? TRUE : FALSE;
}

}  // namespace win
