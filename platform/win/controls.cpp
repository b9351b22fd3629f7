// The built-in control classes the dialog manager needs: buttons, static texts and edit boxes.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/win/detail/state.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"

namespace tarnix::platform::win_detail {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr unsigned kChecked = 0x3;
constexpr unsigned kPushed = BST_PUSHED;
constexpr int kCheckBox = 13;
constexpr std::size_t kEditLimit = 32767;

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

DWORD style_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
}

std::wstring text_of(HWND hwnd) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    return w ? w->text : std::wstring();
}

void notify_parent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent) {
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), handle_param(hwnd));
    }
}

// Paints with the window's font selected and the parent's colours asked for.
struct Painter {
    explicit Painter(HWND h, UINT ctlcolor) : hwnd(h) {
        dc = BeginPaint(hwnd, &ps);
        HFONT font = handle_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
        if (font) {
            old_font = SelectObject(dc, font);
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        GetClientRect(hwnd, &client);
        HWND parent = GetParent(hwnd);
        LRESULT brush = parent ? SendMessageW(parent, ctlcolor, static_cast<WPARAM>(dc.value),
                                              handle_param(hwnd))
                               : 0;
        background = brush ? handle_cast<HBRUSH>(brush) : GetSysColorBrush(COLOR_BTNFACE);
    }
    ~Painter() {
        if (old_font) {
            SelectObject(dc, old_font);
        }
        EndPaint(hwnd, &ps);
    }
    HWND hwnd;
    PAINTSTRUCT ps;
    HDC dc;
    HGDIOBJ old_font;
    RECT client;
    HBRUSH background;
};

void draw_focus(HDC dc, RECT r) {
    HPEN pen = CreatePen(PS_DOT, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
}

void paint_button(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLORBTN);
    DWORD type = style_of(hwnd) & BS_TYPEMASK;
    unsigned st = get_state(hwnd);
    std::wstring text = text_of(hwnd);
    bool focused = GetFocus() == hwnd;
    RECT r = p.client;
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
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
        HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
        FillRect(p.dc, &r, face);
        // The default button wears an extra dark frame outside its own.
        RECT frame = r;
        if (type == BS_DEFPUSHBUTTON) {
            FrameRect(p.dc, &frame, GetSysColorBrush(COLOR_WINDOWTEXT));
            InflateRect(&frame, -1, -1);
        }
        FrameRect(p.dc, &frame,
                  GetSysColorBrush((st & kPushed) ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
        RECT label = r;
        if (st & kPushed) {
            OffsetRect(&label, 1, 1);
        }
        DrawTextW(p.dc, text.c_str(), static_cast<int>(text.size()), &label,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (focused) {
            RECT f = r;
            InflateRect(&f, -3, -3);
            draw_focus(p.dc, f);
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
    if (st & kChecked) {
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
        draw_focus(p.dc, f);
    }
}

void click(HWND hwnd) {
    DWORD type = style_of(hwnd) & BS_TYPEMASK;
    unsigned st = get_state(hwnd);
    if (type == BS_AUTOCHECKBOX) {
        set_state(hwnd, (st & ~kChecked) | ((st & kChecked) ? 0 : BST_CHECKED));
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
    std::wstring text = text_of(hwnd);
    DWORD style = style_of(hwnd);
    UINT format = DT_WORDBREAK | ((style & 0x3) == SS_CENTER  ? DT_CENTER
                                  : (style & 0x3) == SS_RIGHT ? DT_RIGHT
                                                              : DT_LEFT);
    if (style & SS_NOPREFIX) {
        format |= DT_NOPREFIX;
    }
    RECT r = p.client;
    DrawTextW(p.dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

void paint_edit(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLORSTATIC);
    FillRect(p.dc, &p.client,
             GetSysColorBrush(IsWindowEnabled(hwnd) ? COLOR_WINDOW : COLOR_BTNFACE));
    FrameRect(p.dc, &p.client, GetSysColorBrush(COLOR_BTNSHADOW));
    std::wstring text = text_of(hwnd);
    std::size_t caret = 0;
    {
        Lock lock(state().mutex);
        if (Window* w = find(hwnd)) {
            caret = std::min(w->sel_end, text.size());
        }
    }
    RECT r = p.client;
    InflateRect(&r, -2, -1);
    bool multiline = (style_of(hwnd) & ES_MULTILINE) != 0;
    DrawTextW(p.dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_NOPREFIX | (multiline ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER)));
    if (GetFocus() == hwnd && !multiline) {
        SIZE ext{};
        GetTextExtentPoint32W(p.dc, text.c_str(), static_cast<int>(caret), &ext);
        RECT bar{r.left + ext.cx, r.top + 1, r.left + ext.cx + 1, r.bottom - 1};
        FillRect(p.dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
}

void edit_replace(HWND hwnd, const std::wstring& insert, bool backspace, bool del) {
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w) {
            return;
        }
        std::size_t a = std::min({w->sel_start, w->sel_end, w->text.size()});
        std::size_t b = std::min(std::max(w->sel_start, w->sel_end), w->text.size());
        if (a == b && backspace && a > 0) {
            --a;
        } else if (a == b && del && b < w->text.size()) {
            ++b;
        }
        std::wstring next = w->text.substr(0, a) + insert + w->text.substr(b);
        if (next.size() > kEditLimit) {
            return;
        }
        w->text = next;
        w->sel_start = w->sel_end = a + insert.size();
        invalidate(hwnd, nullptr, true, false);
    }
    notify_parent(hwnd, EN_CHANGE);
}

void edit_move(HWND hwnd, int delta, bool home, bool end) {
    Lock lock(state().mutex);
    Window* w = find(hwnd);
    if (!w) {
        return;
    }
    std::size_t pos = std::min(w->sel_end, w->text.size());
    if (home) {
        pos = 0;
    } else if (end) {
        pos = w->text.size();
    } else if (delta < 0 && pos > 0) {
        --pos;
    } else if (delta > 0 && pos < w->text.size()) {
        ++pos;
    }
    w->sel_start = w->sel_end = pos;
    invalidate(hwnd, nullptr, true, false);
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
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint_button(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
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
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

LRESULT edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_GETDLGCODE: {
            LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            if ((style_of(hwnd) & (ES_MULTILINE | ES_WANTRETURN)) ==
                (ES_MULTILINE | ES_WANTRETURN)) {
                code |= DLGC_WANTALLKEYS;
            }
            return code;
        }
        case WM_SETTEXT: {
            LRESULT r = DefWindowProcW(hwnd, message, wparam, lparam);
            Lock lock(state().mutex);
            if (Window* w = find(hwnd)) {
                w->sel_start = w->sel_end = w->text.size();
            }
            return r;
        }
        case EM_SETSEL: {
            Lock lock(state().mutex);
            if (Window* w = find(hwnd)) {
                auto clamp = [&](LPARAM v) {
                    return v < 0
                               ? w->text.size()
                               : std::min<std::size_t>(static_cast<std::size_t>(v), w->text.size());
                };
                w->sel_start = clamp(static_cast<LPARAM>(static_cast<std::intptr_t>(wparam)));
                w->sel_end = clamp(lparam);
                invalidate(hwnd, nullptr, true, false);
            }
            return 0;
        }
        case WM_CHAR: {
            wchar_t c = static_cast<wchar_t>(wparam);
            if (c == 8) {
                edit_replace(hwnd, L"", true, false);
            } else if (c == L'\r') {
                if (style_of(hwnd) & ES_MULTILINE) {
                    edit_replace(hwnd, L"\n", false, false);
                }
            } else if (c >= 0x20 || c == L'\t') {
                edit_replace(hwnd, std::wstring(1, c), false, false);
            }
            return 0;
        }
        case WM_KEYDOWN:
            switch (wparam) {
                case VK_LEFT:
                    edit_move(hwnd, -1, false, false);
                    break;
                case VK_RIGHT:
                    edit_move(hwnd, 1, false, false);
                    break;
                case VK_HOME:
                    edit_move(hwnd, 0, true, false);
                    break;
                case VK_END:
                    edit_move(hwnd, 0, false, true);
                    break;
                case VK_DELETE:
                    edit_replace(hwnd, L"", false, true);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            return 0;
        case WM_SETFOCUS:
            InvalidateRect(hwnd, nullptr, TRUE);
            notify_parent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, TRUE);
            notify_parent(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint_edit(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

}  // namespace tarnix::platform::win_detail
