// The message box: a dialog built in memory from the type flags, run modally.
#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/res/dialog_template.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace win {

namespace {

// Layout in dialog units.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
constexpr int kMaxTextWidthPixels = 420;
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 20;
constexpr int kIconPixels = 32;

struct Button {
    int id;
    const wchar_t* caption;
};

std::vector<Button> buttons_for(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, L"&Abort"}, {IDRETRY, L"&Retry"}, {IDIGNORE, L"&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, L"&Yes"}, {IDNO, L"&No"}, {IDCANCEL, L"Cancel"}};
        case MB_YESNO:
            return {{IDYES, L"&Yes"}, {IDNO, L"&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, L"&Retry"}, {IDCANCEL, L"Cancel"}};
        default:
            return {{IDOK, L"OK"}};
    }
}

struct BoxData {
    std::vector<Button> buttons;
    int default_id = IDOK;
    HICON icon;
};

// The stock icon of the type's icon flag; none for a box without one.
LPCWSTR icon_for(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            return IDI_HAND;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONWARNING:
            return IDI_EXCLAMATION;
        case MB_ICONINFORMATION:
            return IDI_ASTERISK;
        default:
            return nullptr;
    }
}

INT_PTR message_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* data = reinterpret_cast<BoxData*>(lparam);
            SetWindowLongPtrW(hwnd, DWLP_USER, lparam);
            if (data->icon) {
                SendDlgItemMessageW(hwnd, kIconId, STM_SETICON,
                                    static_cast<WPARAM>(data->icon.value), 0);
            }
            SendMessageW(hwnd, DM_SETDEFID, static_cast<WPARAM>(data->default_id), 0);
            SendMessageW(hwnd, WM_NEXTDLGCTL,
                         static_cast<WPARAM>(GetDlgItem(hwnd, data->default_id).value), TRUE);
            return FALSE;
        }
        case WM_COMMAND: {
            auto* data = reinterpret_cast<BoxData*>(GetWindowLongPtrW(hwnd, DWLP_USER));
            if (!data) {
                return FALSE;
            }
            int id = LOWORD(wparam);
            bool known = std::any_of(data->buttons.begin(), data->buttons.end(),
                                     [&](const Button& b) { return b.id == id; });
            if (known) {
                EndDialog(hwnd, id);
            } else if (id == IDCANCEL && data->buttons.size() == 1) {
                // A box with one button closes with it on Esc; Yes/No boxes cannot be escaped.
                EndDialog(hwnd, data->buttons[0].id);
            }
            return TRUE;
        }
        default:
            return FALSE;
    }
}

SIZE text_size(const std::wstring& text, tarnix::platform::DialogBaseUnits units) {
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW lf;
    lf.lfHeight = -MulDiv(tarnix::platform::system_dialog_points(), 96, 72);
    std::wstring face = tarnix::platform::system_dialog_face();
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, kMaxTextWidthPixels, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    // Pixels to dialog units, rounded up so the text always fits.
    SIZE s;
    s.cx = ((r.right - r.left) * 4 + units.cx - 1) / units.cx + 1;
    s.cy = ((r.bottom - r.top) * 8 + units.cy - 1) / units.cy;
    return s;
}

BOOL CALLBACK_disable(HWND hwnd, LPARAM param) {
    auto* list = reinterpret_cast<std::vector<HWND>*>(param);
    if (IsWindowEnabled(hwnd)) {
        EnableWindow(hwnd, FALSE);
        list->push_back(hwnd);
    }
    return TRUE;
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    BoxData data;
    data.buttons = buttons_for(type);
    std::size_t def = (type & MB_DEFMASK) >> 8;
    data.default_id = data.buttons[std::min(def, data.buttons.size() - 1)].id;

    tarnix::platform::DialogBaseUnits units = tarnix::platform::measure_dialog_font(
        tarnix::platform::system_dialog_face(), tarnix::platform::system_dialog_points());
    std::wstring message = text ? text : L"";
    SIZE ts = text_size(message, units);
    // The icon stands at the top left and the text beside it, centred on the icon when it is
    // shorter; the buttons go below the taller of the two.
    LPCWSTR icon_name = icon_for(type);
    int icon_cx = 0, icon_cy = 0;
    if (icon_name) {
        icon_cx = (kIconPixels * 4 + units.cx - 1) / units.cx;
        icon_cy = (kIconPixels * 8 + units.cy - 1) / units.cy;
    }
    int text_x = icon_name ? kMargin + icon_cx + kMargin : kMargin;
    int text_y = kMargin + std::max<int>(0, (icon_cy - ts.cy) / 2);
    int body = std::max<int>(ts.cy, icon_cy);
    int count = static_cast<int>(data.buttons.size());
    int row = count * kButtonWidth + (count - 1) * kButtonGap;
    int width = std::max<int>(text_x + ts.cx + kMargin, row + 2 * kMargin);
    int height = kMargin + body + kMargin + kButtonHeight + kMargin;

    tarnix::res::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    t.cx = static_cast<std::int16_t>(width);
    t.cy = static_cast<std::int16_t>(height);
    t.caption = caption ? caption : L"Error";
    t.font_face = tarnix::platform::system_dialog_face();
    t.font_points = tarnix::platform::system_dialog_points();
    tarnix::res::DialogItem label;
    label.class_name = L"STATIC";
    label.text = message;
    label.id = kTextId;
    label.style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;
    label.x = static_cast<std::int16_t>(text_x);
    label.y = static_cast<std::int16_t>(text_y);
    label.cx = static_cast<std::int16_t>(ts.cx);
    label.cy = static_cast<std::int16_t>(ts.cy);
    t.items.push_back(label);
    if (icon_name) {
        tarnix::res::DialogItem icon;
        icon.class_name = L"STATIC";
        icon.id = kIconId;
        icon.style = WS_CHILD | WS_VISIBLE | SS_ICON;
        icon.x = kMargin;
        icon.y = kMargin;
        icon.cx = static_cast<std::int16_t>(icon_cx);
        icon.cy = static_cast<std::int16_t>(icon_cy);
        t.items.push_back(icon);
        data.icon = LoadIconW(nullptr, icon_name);
    }
    int x = (width - row) / 2;
    int y = kMargin + body + kMargin;
    for (int i = 0; i < count; ++i) {
        tarnix::res::DialogItem b;
        b.class_name = L"BUTTON";
        b.text = data.buttons[i].caption;
        b.id = data.buttons[i].id;
        b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                  (b.id == data.default_id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        b.x = static_cast<std::int16_t>(x + i * (kButtonWidth + kButtonGap));
        b.y = static_cast<std::int16_t>(y);
        b.cx = kButtonWidth;
        b.cy = kButtonHeight;
        t.items.push_back(b);
    }

    std::vector<HWND> disabled;
    if (type & MB_TASKMODAL) {
        EnumThreadWindows(GetCurrentThreadId(), CALLBACK_disable,
                          reinterpret_cast<LPARAM>(&disabled));
    }
    MessageBeep(type & MB_ICONMASK);
    INT_PTR result = DialogBoxIndirectParamW(nullptr, &t, owner, message_box_proc,
                                             reinterpret_cast<LPARAM>(&data));
    if (data.icon) {
        DestroyIcon(data.icon);
    }
    for (HWND h : disabled) {
        EnableWindow(h, TRUE);
    }
    return result < 0 ? 0 : static_cast<int>(result);
}

}  // namespace win
