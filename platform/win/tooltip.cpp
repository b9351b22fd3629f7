// The built-in "tooltips_class32" class: a topmost popup that shows a tool's text once the pointer
// has rested on the tool for a fixed delay, and hides on a click, a key or leaving the tool.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/common_controls.h"
#include "platform/win/detail/control_paint.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace tarnix::platform::win_detail {

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT kDelayMs = 500;
constexpr int kMaxTextLength = 1024;

struct Tool {
    UINT flags = 0;
    HWND hwnd;
    UINT_PTR id = 0;
    RECT rect;
    bool callback = false;
    std::wstring text;
    LPARAM param = 0;
};

struct TooltipData : ControlData {
    std::vector<Tool> tools;
    bool active = true;
    int max_width = -1;
    int current = -1;     // the tool under the pointer
    int suppressed = -1;  // a tool whose tip a click or key ended, until the pointer leaves it
    bool shown = false;
    std::wstring shown_text;
};

std::vector<HWND>& tooltips() {
    static std::vector<HWND> list;
    return list;
}

bool same_tool(const Tool& t, const TOOLINFOW& info) {
    return t.hwnd == info.hwnd && t.id == info.uId;
}

// The tool of a window and a point in it, -1 when none.
int tool_at(const TooltipData& d, HWND window, POINT pt) {
    for (std::size_t i = 0; i < d.tools.size(); ++i) {
        const Tool& t = d.tools[i];
        if (t.flags & TTF_IDISHWND) {
            if (HWND(static_cast<std::uint64_t>(t.id)) == window) {
                return static_cast<int>(i);
            }
        } else if (t.hwnd == window && PtInRect(&t.rect, pt)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void hide(HWND tip, TooltipData& d) {
    KillTimer(tip, kShowTimer);
    if (d.shown) {
        d.shown = false;
        ShowWindow(tip, SW_HIDE);
    }
}

std::wstring text_of_tool(HWND tip, const Tool& t) {
    if (!t.callback) {
        return t.text;
    }
    NMTTDISPINFOW info;
    info.hdr.hwndFrom = tip;
    info.hdr.idFrom = t.id;
    info.hdr.code = TTN_GETDISPINFOW;
    info.lParam = t.param;
    info.uFlags = t.flags;
    SendMessageW(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&info));
    if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKW && !IS_INTRESOURCE(info.lpszText)) {
        // The answer is the receiver's text; it is read up to a bound.
        std::size_t n = 0;
        while (n < kMaxTextLength && info.lpszText[n]) {
            ++n;
        }
        return std::wstring(info.lpszText, n);
    }
    info.szText[79] = 0;
    return info.szText;
}

void show(HWND tip, TooltipData& d) {
    if (d.current < 0 || d.current >= static_cast<int>(d.tools.size())) {
        return;
    }
    std::wstring text = text_of_tool(tip, d.tools[static_cast<std::size_t>(d.current)]);
    if (text.empty()) {
        return;
    }
    d.shown_text = text;
    HDC dc = GetDC(tip);
    RECT r{0, 0, d.max_width > 0 ? d.max_width : 4000, 0};
    UINT format = DT_CALCRECT | DT_NOPREFIX | (d.max_width > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    ReleaseDC(tip, dc);
    POINT cursor;
    GetCursorPos(&cursor);
    SetWindowPos(tip, HWND_TOPMOST, cursor.x, cursor.y + 20, r.right - r.left + 8,
                 r.bottom - r.top + 6, SWP_NOACTIVATE);
    d.shown = true;
    ShowWindow(tip, SW_SHOWNA);
    InvalidateRect(tip, nullptr, TRUE);
}

void paint_tip(HWND tip) {
    Painter p(tip, WM_CTLCOLORSTATIC);
    FillRect(p.dc, &p.client, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(p.dc, &p.client, GetSysColorBrush(COLOR_WINDOWTEXT));
    auto data = control_data<TooltipData>(tip);
    if (!data) {
        return;
    }
    SetTextColor(p.dc, GetSysColor(COLOR_INFOTEXT));
    RECT r = p.client;
    InflateRect(&r, -4, -3);
    DrawTextW(p.dc, data->shown_text.c_str(), static_cast<int>(data->shown_text.size()), &r,
              DT_NOPREFIX | (data->max_width > 0 ? DT_WORDBREAK : DT_SINGLELINE));
}

void relay_one(HWND tip, const MSG& msg) {
    auto data = control_data<TooltipData>(tip);
    if (!data) {
        return;
    }
    TooltipData& d = *data;
    bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                 msg.message == WM_MBUTTONDOWN || msg.message == WM_KEYDOWN ||
                 msg.message == WM_SYSKEYDOWN || msg.message == WM_MOUSEWHEEL;
    if (press) {
        if (d.current >= 0) {
            d.suppressed = d.current;
        }
        hide(tip, d);
        return;
    }
    if (msg.message == WM_MOUSELEAVE) {
        d.current = -1;
        d.suppressed = -1;
        hide(tip, d);
        return;
    }
    if (msg.message != WM_MOUSEMOVE) {
        return;
    }
    int tool = tool_at(d, msg.hwnd, POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
    if (tool == d.current) {
        return;
    }
    hide(tip, d);
    d.current = tool;
    if (tool != d.suppressed) {
        d.suppressed = -1;
    }
    if (tool >= 0 && d.active && tool != d.suppressed) {
        SetTimer(tip, kShowTimer, kDelayMs, nullptr);
    }
}

}  // namespace

void relay_to_tooltips(const MSG& msg) {
    bool mouse = (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                 msg.message == WM_MOUSELEAVE;
    bool key = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    if (!mouse && !key) {
        return;
    }
    std::vector<HWND> list;
    {
        Lock lock(state().mutex);
        list = tooltips();
    }
    for (HWND tip : list) {
        if (IsWindow(tip) && tip != msg.hwnd) {
            relay_one(tip, msg);
        }
    }
}

LRESULT tooltip_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto data = control_data<TooltipData>(hwnd);
    if (!data) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    TooltipData& d = *data;
    switch (message) {
        case WM_CREATE: {
            Lock lock(state().mutex);
            tooltips().push_back(hwnd);
            return 0;
        }
        case WM_DESTROY: {
            KillTimer(hwnd, kShowTimer);
            Lock lock(state().mutex);
            auto& list = tooltips();
            list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
            return 0;
        }
        case TTM_ACTIVATE:
            d.active = wparam != 0;
            if (!d.active) {
                hide(hwnd, d);
            }
            return 0;
        case TTM_ADDTOOLW: {
            auto* info = reinterpret_cast<const TOOLINFOW*>(lparam);
            if (!info || !info->hwnd) {
                return FALSE;
            }
            Tool t;
            t.flags = info->uFlags;
            t.hwnd = info->hwnd;
            t.id = info->uId;
            t.rect = info->rect;
            t.param = info->lParam;
            t.callback = info->lpszText == LPSTR_TEXTCALLBACKW;
            if (!t.callback && info->lpszText && !IS_INTRESOURCE(info->lpszText)) {
                t.text.assign(info->lpszText,
                              std::find(info->lpszText, info->lpszText + kMaxTextLength, L'\0'));
            }
            for (Tool& existing : d.tools) {
                if (same_tool(existing, *info)) {
                    existing = t;
                    return TRUE;
                }
            }
            d.tools.push_back(t);
            return TRUE;
        }
        case TTM_DELTOOLW: {
            auto* info = reinterpret_cast<const TOOLINFOW*>(lparam);
            if (!info) {
                return 0;
            }
            for (std::size_t i = 0; i < d.tools.size(); ++i) {
                if (same_tool(d.tools[i], *info)) {
                    if (d.current == static_cast<int>(i)) {
                        hide(hwnd, d);
                    }
                    d.tools.erase(d.tools.begin() + static_cast<std::ptrdiff_t>(i));
                    d.current = -1;
                    d.suppressed = -1;
                    break;
                }
            }
            return 0;
        }
        case TTM_UPDATETIPTEXTW: {
            auto* info = reinterpret_cast<const TOOLINFOW*>(lparam);
            if (!info) {
                return 0;
            }
            for (Tool& t : d.tools) {
                if (same_tool(t, *info)) {
                    t.callback = info->lpszText == LPSTR_TEXTCALLBACKW;
                    t.text.clear();
                    if (!t.callback && info->lpszText && !IS_INTRESOURCE(info->lpszText)) {
                        t.text.assign(info->lpszText, std::find(info->lpszText,
                                                                info->lpszText + kMaxTextLength,
                                                                L'\0'));
                    }
                }
            }
            return 0;
        }
        case TTM_GETTOOLCOUNT:
            return static_cast<LRESULT>(d.tools.size());
        case TTM_SETMAXTIPWIDTH: {
            int previous = d.max_width;
            d.max_width = static_cast<int>(lparam);
            return previous;
        }
        case WM_TIMER:
            if (wparam == kShowTimer) {
                KillTimer(hwnd, kShowTimer);
                bool always = (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & TTS_ALWAYSTIP);
                HWND owner = GetWindow(hwnd, GW_OWNER);
                if (d.active && (always || !owner || GetActiveWindow() == owner)) {
                    show(hwnd, d);
                }
            }
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint_tip(hwnd);
            return 0;
        // The window's text is the tip on show, empty while hidden.
        case WM_GETTEXT: {
            auto* out = reinterpret_cast<wchar_t*>(lparam);
            if (!out || wparam == 0) {
                return 0;
            }
            const std::wstring& text = d.shown ? d.shown_text : std::wstring();
            const std::size_t n = std::min<std::size_t>(text.size(), wparam - 1);
            std::copy_n(text.begin(), n, out);
            out[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return d.shown ? static_cast<LRESULT>(d.shown_text.size()) : 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

}  // namespace tarnix::platform::win_detail
