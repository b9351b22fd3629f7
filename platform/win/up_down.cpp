// The built-in "msctls_updown32" class: two arrows that ask their parent (UDN_DELTAPOS) before
// each step and repeat on the clock while held.
#include <algorithm>
#include <map>
#include <string>

#include "platform/win/common_controls.h"
#include "platform/win/detail/control_paint.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 80;

struct UpDownData : ControlData {
    // The system's default range runs from 100 down to 0, so "up" lowers the position.
    int lower = 100;
    int upper = 0;
    int position = 0;
    HWND buddy;
    int pressed = 0;  // +1 up arrow, -1 down arrow, 0 none
    bool repeating = false;
};

bool horizontal(HWND hwnd) {
    return (style_of(hwnd) & UDS_HORZ) != 0;
}

// One step in the direction of an arrow (+1 up or right): asks the parent first.
void step(HWND hwnd, UpDownData& d, int arrow) {
    int delta = d.upper >= d.lower ? arrow : -arrow;
    NMUPDOWN nm;
    nm.iPos = d.position;
    nm.iDelta = delta;
    if (send_notify(hwnd, UDN_DELTAPOS, &nm.hdr) != 0) {
        return;
    }
    int lo = std::min(d.lower, d.upper);
    int hi = std::max(d.lower, d.upper);
    int next = d.position + nm.iDelta;
    if (style_of(hwnd) & UDS_WRAP) {
        next = next > hi ? lo : (next < lo ? hi : next);
    }
    next = std::clamp(next, lo, hi);
    if (next == d.position) {
        return;
    }
    d.position = next;
    if ((style_of(hwnd) & UDS_SETBUDDYINT) && d.buddy) {
        SetWindowTextW(d.buddy, std::to_wstring(d.position).c_str());
    }
    if (HWND parent = GetParent(hwnd)) {
        SendMessageW(parent, horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL,
                     MAKEWPARAM(SB_THUMBPOSITION, d.position & 0xffff), handle_param(hwnd));
    }
}

// UDS_ARROWKEYS: the buddy's Up and Down keys step the arrows. The buddy's procedure is
// replaced while it is attached; every other message goes to its own procedure.
struct BuddyLink {
    HWND arrows;
    WNDPROC previous = nullptr;
};

std::map<std::uint64_t, BuddyLink>& buddy_links() {
    static std::map<std::uint64_t, BuddyLink> links;
    return links;
}

LRESULT buddy_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto it = buddy_links().find(hwnd.value);
    if (it == buddy_links().end()) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    BuddyLink link = it->second;
    if (message == WM_KEYDOWN && (wparam == VK_UP || wparam == VK_DOWN) && IsWindow(link.arrows)) {
        SendMessageW(link.arrows, WM_KEYDOWN, wparam, lparam);
        return 0;
    }
    if (message == WM_GETDLGCODE) {
        return CallWindowProcW(link.previous, hwnd, message, wparam, lparam) | DLGC_WANTARROWS;
    }
    if (message == WM_NCDESTROY || message == WM_DESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(link.previous));
        buddy_links().erase(hwnd.value);
    }
    return CallWindowProcW(link.previous, hwnd, message, wparam, lparam);
}

void unlink_buddy(HWND arrows, HWND buddy) {
    auto it = buddy_links().find(buddy.value);
    if (!buddy || it == buddy_links().end() || it->second.arrows != arrows) {
        return;
    }
    // Only put the old procedure back when nobody replaced ours meanwhile.
    if (IsWindow(buddy) && GetWindowLongPtrW(buddy, GWLP_WNDPROC) ==
                               reinterpret_cast<LONG_PTR>(&buddy_proc)) {
        SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
        buddy_links().erase(it);
    } else {
        it->second.arrows = nullptr;
    }
}

void link_buddy(HWND arrows, HWND buddy) {
    if (!buddy || !IsWindow(buddy) || !(style_of(arrows) & UDS_ARROWKEYS)) {
        return;
    }
    auto it = buddy_links().find(buddy.value);
    if (it != buddy_links().end()) {
        it->second.arrows = arrows;
        return;
    }
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(buddy, GWLP_WNDPROC));
    buddy_links()[buddy.value] = BuddyLink{arrows, previous};
    SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&buddy_proc));
}

void paint_up_down(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLORSTATIC);
    auto data = control_data<UpDownData>(hwnd);
    RECT r = p.client;
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    int pressed = data ? data->pressed : 0;
    if (horizontal(hwnd)) {
        int mid = (r.left + r.right) / 2;
        draw_arrow_button(p.dc, RECT{r.left, r.top, mid, r.bottom}, 2, pressed == -1, enabled);
        draw_arrow_button(p.dc, RECT{mid, r.top, r.right, r.bottom}, 3, pressed == 1, enabled);
    } else {
        int mid = (r.top + r.bottom) / 2;
        draw_arrow_button(p.dc, RECT{r.left, r.top, r.right, mid}, 0, pressed == 1, enabled);
        draw_arrow_button(p.dc, RECT{r.left, mid, r.right, r.bottom}, 1, pressed == -1, enabled);
    }
}

}  // namespace

LRESULT up_down_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto data = control_data<UpDownData>(hwnd);
    if (!data) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    UpDownData& d = *data;
    auto clamp_position = [&] {
        d.position = std::clamp(d.position, std::min(d.lower, d.upper), std::max(d.lower, d.upper));
    };
    switch (message) {
        case UDM_SETRANGE:
            d.upper = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lparam)));
            d.lower = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lparam)));
            clamp_position();
            return 0;
        case UDM_GETRANGE:
            return MAKELPARAM(d.upper, d.lower);
        case UDM_SETRANGE32:
            d.lower = static_cast<int>(wparam);
            d.upper = static_cast<int>(lparam);
            clamp_position();
            return 0;
        case UDM_GETRANGE32:
            if (auto* lo = reinterpret_cast<int*>(wparam)) {
                *lo = d.lower;
            }
            if (auto* hi = reinterpret_cast<int*>(lparam)) {
                *hi = d.upper;
            }
            return 0;
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            int previous = d.position;
            d.position = message == UDM_SETPOS
                             ? static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lparam)))
                             : static_cast<int>(lparam);
            clamp_position();
            if ((style_of(hwnd) & UDS_SETBUDDYINT) && d.buddy) {
                SetWindowTextW(d.buddy, std::to_wstring(d.position).c_str());
            }
            return previous;
        }
        case UDM_GETPOS:
            return d.position & 0xffff;
        case UDM_GETPOS32:
            if (auto* error = reinterpret_cast<BOOL*>(lparam)) {
                *error = FALSE;
            }
            return d.position;
        case UDM_SETBUDDY: {
            HWND previous = d.buddy;
            unlink_buddy(hwnd, previous);
            d.buddy = handle_cast<HWND>(static_cast<LPARAM>(wparam));
            link_buddy(hwnd, d.buddy);
            return handle_param(previous);
        }
        case UDM_GETBUDDY:
            return handle_param(d.buddy);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            RECT r;
            GetClientRect(hwnd, &r);
            if (horizontal(hwnd)) {
                d.pressed = GET_X_LPARAM(lparam) >= (r.left + r.right) / 2 ? 1 : -1;
            } else {
                d.pressed = GET_Y_LPARAM(lparam) < (r.top + r.bottom) / 2 ? 1 : -1;
            }
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
            d.repeating = false;
            SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
            step(hwnd, d, d.pressed);
            return 0;
        }
        case WM_TIMER:
            if (wparam == kRepeatTimer && d.pressed != 0) {
                if (!d.repeating) {
                    d.repeating = true;
                    KillTimer(hwnd, kRepeatTimer);
                    SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
                }
                step(hwnd, d, d.pressed);
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (d.pressed != 0) {
                d.pressed = 0;
                KillTimer(hwnd, kRepeatTimer);
                if (message == WM_LBUTTONUP && GetCapture() == hwnd) {
                    ReleaseCapture();
                }
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_KEYDOWN:
            if (style_of(hwnd) & UDS_ARROWKEYS) {
                if (wparam == VK_UP || wparam == VK_RIGHT) {
                    step(hwnd, d, 1);
                } else if (wparam == VK_DOWN || wparam == VK_LEFT) {
                    step(hwnd, d, -1);
                }
            }
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd, kRepeatTimer);
            unlink_buddy(hwnd, d.buddy);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint_up_down(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

}  // namespace tarnix::platform::win_detail
