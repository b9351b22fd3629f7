// The built-in button and static text classes.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/win/win_defs.h"
#include "platform/win/detail/control_paint.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"

namespace tarnix::platform::win_detail {

namespace {

constexpr unsigned kChecked = 0x3;
// BS_PUSHLIKE, as dialog resources give it.
constexpr DWORD kPushLike = 0x1000;
constexpr unsigned kPushed = BST_PUSHED;
constexpr int kCheckBox = 13;

unsigned get_state(HWND hwnd) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    return w ? w->control_state : 0;
}

void set_state(HWND hwnd, unsigned value) {
    Lock lock(state().mutex);
    if (Window* w = find(hwnd)) {
        if (w->control_state != value) {
            w->control_state = value;
            invalidate(hwnd, nullptr, true, false);
        }
    }
}

struct ButtonData : ControlData {
    UINT image_type = 0;
    std::uintptr_t image = 0;
};

// An icon static's icon (not owned: its setter keeps it alive).
struct StaticData : ControlData {
    HICON icon;
};

void paint_owner_drawn(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemAction = ODA_DRAWENTIRE;
    unsigned st = get_state(hwnd);
    item.itemState = ((st & kPushed) ? ODS_SELECTED : 0) |
                     (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED) |
                     (GetFocus() == hwnd ? ODS_FOCUS : 0);
    item.hwndItem = hwnd;
    item.hDC = dc;
    GetClientRect(hwnd, &item.rcItem);
    if (HWND parent = GetParent(hwnd)) {
        SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }
    EndPaint(hwnd, &ps);
}

void paint_button(HWND hwnd) {
    DWORD type = style_of(hwnd) & BS_TYPEMASK;
    if (type == BS_OWNERDRAW) {
        paint_owner_drawn(hwnd);
        return;
    }
    Painter p(hwnd, WM_CTLCOLORBTN);
    unsigned st = get_state(hwnd);
    std::wstring text = text_of(hwnd);
    bool focused = GetFocus() == hwnd;
    RECT r = p.client;
    auto data = control_data<ButtonData>(hwnd);
    if (type == BS_GROUPBOX) {
        // A group box leaves its inside alone: the controls in it are its siblings.
        SIZE ext{};
        GetTextExtentPoint32W(p.dc, text.c_str(), static_cast<int>(text.size()), &ext);
        RECT frame{r.left, r.top + ext.cy / 2, r.right, r.bottom};
        FrameRect(p.dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
        RECT label{r.left + 6, r.top, r.left + 10 + ext.cx, r.top + ext.cy};
        FillRect(p.dc, &label, p.background);
        label.left += 2;
        DrawTextW(p.dc, text.c_str(), static_cast<int>(text.size()), &label,
                  DT_LEFT | DT_SINGLELINE);
        return;
    }
    // A push-like check box or radio button looks like a push button that stays down while
    // checked.
    const bool push_like = (style_of(hwnd) & kPushLike) && type != BS_PUSHBUTTON &&
                           type != BS_DEFPUSHBUTTON;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || push_like) {
        const bool down = (st & kPushed) || (push_like && (st & kChecked));
        FillRect(p.dc, &r,
                 GetSysColorBrush(push_like && (st & kChecked) ? COLOR_WINDOW : COLOR_BTNFACE));
        // The default button wears an extra dark frame outside its own.
        RECT frame = r;
        if (type == BS_DEFPUSHBUTTON) {
            FrameRect(p.dc, &frame, GetSysColorBrush(COLOR_WINDOWTEXT));
            InflateRect(&frame, -1, -1);
        }
        FrameRect(p.dc, &frame, GetSysColorBrush(down ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
        RECT label = r;
        if (down) {
            OffsetRect(&label, 1, 1);
        }
        // An image button shows its icon centred in place of the caption.
        if (data && data->image && data->image_type == IMAGE_ICON) {
            HICON icon(static_cast<std::uint64_t>(data->image));
            int size = std::min(label.right - label.left, label.bottom - label.top) - 4;
            size = std::clamp(size, 1, 32);
            DrawIconEx(p.dc, (label.left + label.right - size) / 2,
                       (label.top + label.bottom - size) / 2, icon, size, size, 0, HBRUSH(),
                       DI_NORMAL);
        } else if (data && data->image && data->image_type == IMAGE_BITMAP) {
            // A bitmap button shows its picture inside the frame, clipped to it.
            HBITMAP bitmap(static_cast<std::uint64_t>(data->image));
            BITMAP bm;
            if (GetObjectW(bitmap, sizeof(bm), &bm) >= int(sizeof(bm))) {
                HDC source = CreateCompatibleDC(p.dc);
                HGDIOBJ old = SelectObject(source, bitmap);
                int w = std::min<int>(bm.bmWidth, label.right - label.left - 4);
                int h = std::min<int>(bm.bmHeight, label.bottom - label.top - 4);
                BitBlt(p.dc, label.left + 2, label.top + 2, std::max(0, w), std::max(0, h), source,
                       0, 0, SRCCOPY);
                SelectObject(source, old);
                DeleteDC(source);
            }
        } else {
            DrawTextW(p.dc, text.c_str(), static_cast<int>(text.size()), &label,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        if (focused) {
            RECT f = r;
            InflateRect(&f, -3, -3);
            DrawFocusRect(p.dc, &f);
        }
        return;
    }
    FillRect(p.dc, &p.client, p.background);
    // Check boxes and radio buttons: the box on the left, the text after it.
    int top = r.top + (r.bottom - r.top - kCheckBox) / 2;
    RECT box{r.left, top, r.left + kCheckBox, top + kCheckBox};
    bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    HGDIOBJ old_brush = SelectObject(p.dc, GetSysColorBrush(COLOR_WINDOW));
    if (radio) {
        Ellipse(p.dc, box.left, box.top, box.right, box.bottom);
    } else {
        Rectangle(p.dc, box.left, box.top, box.right, box.bottom);
    }
    if ((st & kChecked) == BST_INDETERMINATE) {
        // The mixed mark: a grey square where the tick would be.
        RECT mark = box;
        InflateRect(&mark, -3, -3);
        FillRect(p.dc, &mark, GetSysColorBrush(COLOR_BTNSHADOW));
    } else if (st & kChecked) {
        SelectObject(p.dc, GetSysColorBrush(COLOR_WINDOWTEXT));
        RECT mark = box;
        InflateRect(&mark, -3, -3);
        if (radio) {
            Ellipse(p.dc, mark.left, mark.top, mark.right, mark.bottom);
        } else {
            FillRect(p.dc, &mark, GetSysColorBrush(COLOR_WINDOWTEXT));
        }
    }
    SelectObject(p.dc, old_brush);
    RECT label{box.right + 4, r.top, r.right, r.bottom};
    DrawTextW(p.dc, text.c_str(), static_cast<int>(text.size()), &label,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (focused) {
        RECT f = label;
        f.left -= 1;
        DrawFocusRect(p.dc, &f);
    }
}

void click(HWND hwnd) {
    DWORD type = style_of(hwnd) & BS_TYPEMASK;
    unsigned st = get_state(hwnd);
    if (type == BS_AUTOCHECKBOX) {
        set_state(hwnd, (st & ~kChecked) | ((st & kChecked) ? 0 : BST_CHECKED));
    } else if (type == BS_AUTO3STATE) {
        // Clear, ticked, indeterminate, clear again.
        const unsigned next = (st & kChecked) == BST_UNCHECKED ? BST_CHECKED
                              : (st & kChecked) == BST_CHECKED ? BST_INDETERMINATE
                                                               : BST_UNCHECKED;
        set_state(hwnd, (st & ~kChecked) | next);
    } else if (type == BS_AUTORADIOBUTTON) {
        HWND parent = GetParent(hwnd);
        // Unchecks the other radio buttons of the group.
        for (HWND h = GetNextDlgGroupItem(parent, hwnd, FALSE); h && h != hwnd;
             h = GetNextDlgGroupItem(parent, h, FALSE)) {
            if ((style_of(h) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
                SendMessageW(h, BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
        set_state(hwnd, (st & ~kChecked) | BST_CHECKED);
    }
    notify_parent(hwnd, BN_CLICKED);
}

void paint_static(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLORSTATIC);
    FillRect(p.dc, &p.client, p.background);
    DWORD style = style_of(hwnd);
    if ((style & SS_TYPEMASK) == SS_ICON) {
        auto data = control_data<StaticData>(hwnd);
        if (data && data->icon) {
            DrawIconEx(p.dc, 0, 0, data->icon, 0, 0, 0, HBRUSH(), DI_NORMAL);
        }
        return;
    }
    std::wstring text = text_of(hwnd);
    UINT format = DT_WORDBREAK | ((style & 0x3) == SS_CENTER  ? DT_CENTER
                                  : (style & 0x3) == SS_RIGHT ? DT_RIGHT
                                                              : DT_LEFT);
    if (style & SS_NOPREFIX) {
        format |= DT_NOPREFIX;
    }
    RECT r = p.client;
    DrawTextW(p.dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

}  // namespace

LRESULT button_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    DWORD type = style_of(hwnd) & BS_TYPEMASK;
    switch (message) {
        case WM_GETDLGCODE:
            switch (type) {
                case BS_DEFPUSHBUTTON:
                    return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
                case BS_PUSHBUTTON:
                    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
                case BS_RADIOBUTTON:
                case BS_AUTORADIOBUTTON:
                    return DLGC_BUTTON | DLGC_RADIOBUTTON;
                case BS_GROUPBOX:
                    return DLGC_STATIC;
                default:
                    return DLGC_BUTTON;
            }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (type == BS_GROUPBOX) {
                return 0;
            }
            SetFocus(hwnd);
            SetCapture(hwnd);
            set_state(hwnd, get_state(hwnd) | kPushed);
            return 0;
        case WM_LBUTTONUP: {
            bool pushed = (get_state(hwnd) & kPushed) != 0;
            if (GetCapture() == hwnd) {
                ReleaseCapture();
            }
            set_state(hwnd, get_state(hwnd) & ~kPushed);
            RECT r;
            GetClientRect(hwnd, &r);
            POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            if (pushed && PtInRect(&r, pt)) {
                click(hwnd);
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            set_state(hwnd, get_state(hwnd) & ~kPushed);
            return 0;
        case WM_KEYDOWN:
            if (wparam == VK_SPACE) {
                set_state(hwnd, get_state(hwnd) | kPushed);
            }
            return 0;
        case WM_KEYUP:
            if (wparam == VK_SPACE && (get_state(hwnd) & kPushed)) {
                set_state(hwnd, get_state(hwnd) & ~kPushed);
                click(hwnd);
            }
            return 0;
        case BM_CLICK:
            if (IsWindowEnabled(hwnd)) {
                click(hwnd);
            }
            return 0;
        case BM_GETCHECK:
            return get_state(hwnd) & kChecked;
        case BM_SETCHECK:
            set_state(hwnd,
                      (get_state(hwnd) & ~kChecked) | (static_cast<unsigned>(wparam) & kChecked));
            return 0;
        case BM_SETIMAGE: {
            auto data = control_data<ButtonData>(hwnd);
            if (!data) {
                return 0;
            }
            auto previous = static_cast<LRESULT>(data->image);
            data->image_type = static_cast<UINT>(wparam);
            data->image = static_cast<std::uintptr_t>(lparam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return previous;
        }
        case BM_GETIMAGE: {
            auto data = control_data<ButtonData>(hwnd);
            return data && data->image_type == wparam ? static_cast<LRESULT>(data->image) : 0;
        }
        case BM_GETSTATE:
            return get_state(hwnd);
        case BM_SETSTATE:
            set_state(hwnd, wparam ? (get_state(hwnd) | kPushed) : (get_state(hwnd) & ~kPushed));
            return 0;
        case BM_SETSTYLE: {
            DWORD style = style_of(hwnd);
            SetWindowLongW(hwnd, GWL_STYLE,
                           static_cast<LONG>((style & ~BS_TYPEMASK) | (wparam & BS_TYPEMASK)));
            if (lparam) {
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        }
        default:
            return painted_control_default(hwnd, message, wparam, lparam, paint_button);
    }
}

LRESULT static_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint_static(hwnd);
            return 0;
        case STM_SETICON: {
            auto data = control_data<StaticData>(hwnd);
            if (!data) {
                return 0;
            }
            auto previous = static_cast<LRESULT>(data->icon.value);
            data->icon = HICON(static_cast<std::uint64_t>(wparam));
            InvalidateRect(hwnd, nullptr, TRUE);
            return previous;
        }
        case STM_GETICON: {
            auto data = control_data<StaticData>(hwnd);
            return data ? static_cast<LRESULT>(data->icon.value) : 0;
        }
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

}  // namespace tarnix::platform::win_detail
