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

// The bars of ordinary windows, kept beside the window.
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

// One bar in r: arrows at both ends, the thumb between them.
void paint_bar(HDC dc, const RECT& r, bool v, const ScrollModel& model, Part pressed,
               bool enabled) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
    int length = v ? r.bottom - r.top : r.right - r.left;
    int thickness = v ? r.right - r.left : r.bottom - r.top;
    ScrollModel::Layout l = model.layout(length, thickness);
    int base = v ? r.top : r.left;
    auto span = [&](int a, int b) {
        return v ? RECT{r.left, base + a, r.right, base + b}
                 : RECT{base + a, r.top, base + b, r.bottom};
    };
    draw_arrow_button(dc, span(0, l.arrow), v ? 0 : 2, pressed == Part::LineUp, enabled);
    draw_arrow_button(dc, span(length - l.arrow, length), v ? 1 : 3, pressed == Part::LineDown,
                      enabled);
    if (enabled && model.max() > model.min()) {
        RECT thumb = span(l.thumb_start, l.thumb_end);
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(dc, &thumb, GetSysColorBrush(COLOR_BTNSHADOW));
    }
}

void paint_scroll(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLORSTATIC);
    auto data = control_data<ScrollData>(hwnd);
    RECT r = p.client;
    if (!data) {
        FillRect(p.dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
        return;
    }
    paint_bar(p.dc, r, vertical(hwnd), data->model, data->pressed, IsWindowEnabled(hwnd) != FALSE);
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

namespace {

constexpr UINT_PTR kWindowBarTimer = 0x5CB0;

// The window bar being pressed: one at a time, as the pointer is one.
struct BarPress {
    HWND hwnd;
    int bar = SB_VERT;
    Part pressed = Part::None;
    int grab_offset = 0;
    bool repeating = false;
};

BarPress& bar_press() {
    static BarPress press;
    return press;
}

ScrollModel* window_bar_model(HWND hwnd, int bar) {
    auto it = window_bars().find({hwnd.value, bar});
    return it == window_bars().end() ? nullptr : &it->second;
}

// The strip of a bar in the window's client coordinates: right of or below the client area.
bool window_bar_rect(HWND hwnd, int bar, RECT* out) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    if (!w || !has_window_bar(*w, bar)) {
        return false;
    }
    RECT c = client_rect_in_window(*w);
    RECT all = client_and_bars_in_window(*w);
    *out = bar == SB_VERT ? RECT{c.right, 0, all.right, c.bottom}
                          : RECT{0, c.bottom, c.right, all.bottom};
    return out->right > out->left && out->bottom > out->top;
}

void tell_window(HWND hwnd, int bar, WORD code, int position) {
    SendMessageW(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, position & 0xffff), 0);
}

void bar_repeat(HWND hwnd, UINT, UINT_PTR, DWORD) {
    BarPress& b = bar_press();
    if (b.hwnd != hwnd || b.pressed == Part::None || b.pressed == Part::Thumb) {
        KillTimer(hwnd, kWindowBarTimer);
        return;
    }
    if (!b.repeating) {
        b.repeating = true;
        KillTimer(hwnd, kWindowBarTimer);
        SetTimer(hwnd, kWindowBarTimer, kRepeatMs, &bar_repeat);
    }
    tell_window(hwnd, b.bar, code_of(b.pressed), 0);
}

void end_press(HWND hwnd, bool released) {
    BarPress& b = bar_press();
    Part was = b.pressed;
    int bar = b.bar;
    b.pressed = Part::None;
    b.hwnd = nullptr;
    KillTimer(hwnd, kWindowBarTimer);
    if (released && GetCapture() == hwnd) {
        ReleaseCapture();
    }
    if (was == Part::Thumb) {
        int track = 0;
        {
            Lock lock(state().mutex);
            if (ScrollModel* m = window_bar_model(hwnd, bar)) {
                track = m->track_position();
            }
        }
        tell_window(hwnd, bar, SB_THUMBPOSITION, track);
    }
    tell_window(hwnd, bar, SB_ENDSCROLL, 0);
    paint_window_bars(hwnd);
}

}  // namespace

void paint_window_bars(HWND hwnd) {
    RECT strips[2];
    bool shown[2] = {window_bar_rect(hwnd, SB_HORZ, &strips[0]),
                     window_bar_rect(hwnd, SB_VERT, &strips[1])};
    if (!shown[0] && !shown[1]) {
        return;
    }
    HDC dc = window_bars_dc(hwnd);
    if (!dc) {
        return;
    }
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
        if (!shown[bar]) {
            continue;
        }
        ScrollModel model;
        {
            Lock lock(state().mutex);
            if (ScrollModel* m = window_bar_model(hwnd, bar)) {
                model = *m;
            }
        }
        const BarPress& b = bar_press();
        Part pressed = b.hwnd == hwnd && b.bar == bar ? b.pressed : Part::None;
        paint_bar(dc, strips[bar], bar == SB_VERT, model, pressed, enabled);
    }
    if (shown[0] && shown[1]) {
        // The square where the two bars meet.
        RECT corner{strips[1].left, strips[0].top, strips[1].right, strips[0].bottom};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
    DeleteDC(dc);
    present_window_bars(hwnd);
}

bool window_bar_mouse(HWND hwnd, UINT message, POINT client) {
    BarPress& b = bar_press();
    if (b.hwnd == hwnd && b.pressed != Part::None) {
        if (message == WM_MOUSEMOVE && b.pressed == Part::Thumb) {
            RECT r;
            if (window_bar_rect(hwnd, b.bar, &r)) {
                bool v = b.bar == SB_VERT;
                int length = v ? r.bottom - r.top : r.right - r.left;
                int thickness = v ? r.right - r.left : r.bottom - r.top;
                int offset = v ? client.y - r.top : client.x - r.left;
                int track = -1;
                {
                    Lock lock(state().mutex);
                    if (ScrollModel* m = window_bar_model(hwnd, b.bar)) {
                        int t = m->position_for_thumb(offset - b.grab_offset, length, thickness);
                        if (t != m->track_position()) {
                            m->set_track_position(t);
                            track = t;
                        }
                    }
                }
                if (track >= 0) {
                    tell_window(hwnd, b.bar, SB_THUMBTRACK, track);
                }
            }
        } else if (message == WM_LBUTTONUP) {
            end_press(hwnd, true);
        }
        return true;
    }
    if (message != WM_LBUTTONDOWN && message != WM_LBUTTONDBLCLK) {
        return false;
    }
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
        RECT r;
        if (!window_bar_rect(hwnd, bar, &r) || client.x < r.left || client.x >= r.right ||
            client.y < r.top || client.y >= r.bottom) {
            continue;
        }
        if (!IsWindowEnabled(hwnd)) {
            return true;
        }
        bool v = bar == SB_VERT;
        int length = v ? r.bottom - r.top : r.right - r.left;
        int thickness = v ? r.right - r.left : r.bottom - r.top;
        int offset = v ? client.y - r.top : client.x - r.left;
        Part part = Part::None;
        int thumb_start = 0;
        {
            Lock lock(state().mutex);
            ScrollModel& m = window_bars()[{hwnd.value, bar}];
            part = m.part_at(offset, length, thickness);
            thumb_start = m.layout(length, thickness).thumb_start;
            m.set_track_position(m.position());
        }
        if (part == Part::None) {
            return true;
        }
        b = BarPress{hwnd, bar, part, offset - thumb_start, false};
        SetCapture(hwnd);
        if (part != Part::Thumb) {
            tell_window(hwnd, bar, code_of(part), 0);
            SetTimer(hwnd, kWindowBarTimer, kFirstRepeatMs, &bar_repeat);
        }
        paint_window_bars(hwnd);
        return true;
    }
    return false;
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
    using namespace tarnix::platform::win_detail;
    int position = 0;
    bool show_changed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(state().mutex);
        ScrollModel* m = bar_of(hwnd, bar);
        if (!m) {
            return 0;
        }
        m->set(info->fMask, info->nMin, info->nMax, info->nPage, info->nPos);
        position = m->position();
        // A window's bar shows while its range is larger than a page, as the system's does.
        Window* w = find(hwnd);
        if (w && !w->is_message_root && (info->fMask & (SIF_RANGE | SIF_PAGE))) {
            long long span = static_cast<long long>(m->max()) - m->min() + 1;
            bool needed = (info->fMask & SIF_DISABLENOSCROLL) ||
                          (m->page() > 0 ? span > static_cast<long long>(m->page()) : span > 1);
            DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
            if (needed != ((w->style & bit) != 0)) {
                w->style = needed ? (w->style | bit) : (w->style & ~bit);
                show_changed = true;
            }
        }
    }
    if (show_changed) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    if (redraw && IsWindowVisible(hwnd)) {
        paint_window_bars(hwnd);
    }
    return position;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    using namespace tarnix::platform::win_detail;
    bool changed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(state().mutex);
        Window* w = find(hwnd);
        if (!w) {
            return FALSE;
        }
        DWORD bits = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL)
                                    : (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
        DWORD style = show ? (w->style | bits) : (w->style & ~bits);
        changed = style != w->style;
        w->style = style;
    }
    if (changed) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return TRUE;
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
