// The built-in "EDIT" class: a single-line box over the edit model, plus plain multi-line text.
#include <algorithm>
#include <mutex>

#include "platform/win/clipboard.h"
#include "platform/win/detail/control_paint.h"
#include "platform/win/dialog.h"
#include "platform/win/edit_model.h"
#include "platform/win/message.h"

namespace tarnix::platform::win_detail {

namespace {

constexpr int kInset = 2;

struct EditData : ControlData {
    EditModel model;
    // First text unit shown: the view scrolls so that the caret stays inside.
    std::size_t first_visible = 0;
};

// Runs a change on the model under the lock and mirrors its text into the window.
template <class F>
bool with_model(HWND hwnd, F&& change) {
    auto data = control_data<EditData>(hwnd);
    if (!data) {
        return false;
    }
    bool changed = false;
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (!w) {
            return false;
        }
        if (data->model.text() != w->text) {
            data->model.set_text(w->text);
        }
        changed = change(data->model);
        w->text = data->model.text();
        w->sel_start = data->model.anchor();
        w->sel_end = data->model.caret();
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return changed;
}

void change_text(HWND hwnd, bool (*op)(EditModel&), bool read_only) {
    if (read_only) {
        return;
    }
    if (with_model(hwnd, op)) {
        notify_parent(hwnd, EN_CHANGE);
    }
}

void insert_text(HWND hwnd, const std::wstring& text) {
    if (style_of(hwnd) & ES_READONLY) {
        return;
    }
    bool truncated = false;
    bool changed = with_model(hwnd, [&](EditModel& m) {
        std::size_t room =
            m.limit() - (m.text().size() - (m.selection_end() - m.selection_start()));
        truncated = text.size() > room;
        return m.replace_selection(text);
    });
    if (changed) {
        notify_parent(hwnd, EN_CHANGE);
    }
    if (truncated) {
        notify_parent(hwnd, EN_MAXTEXT);
    }
}

bool control_held() {
    return GetKeyState(VK_CONTROL) < 0;
}
bool shift_held() {
    return GetKeyState(VK_SHIFT) < 0;
}

std::wstring shown_text(HWND hwnd, const std::wstring& text) {
    return (style_of(hwnd) & ES_PASSWORD) ? std::wstring(text.size(), L'*') : text;
}

int text_width(HDC dc, const std::wstring& text, std::size_t from, std::size_t to) {
    if (to <= from) {
        return 0;
    }
    SIZE ext{};
    GetTextExtentPoint32W(dc, text.c_str() + from, static_cast<int>(to - from), &ext);
    return ext.cx;
}

void paint_edit(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLOREDIT);
    FillRect(p.dc, &p.client, p.background);
    draw_sunken_frame(p.dc, p.client);
    RECT r = p.client;
    InflateRect(&r, -kInset, -1);
    if (style_of(hwnd) & ES_MULTILINE) {
        std::wstring text = text_of(hwnd);
        DrawTextW(p.dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_NOPREFIX | DT_WORDBREAK);
        return;
    }
    auto data = control_data<EditData>(hwnd);
    if (!data) {
        return;
    }
    std::wstring text;
    std::size_t caret = 0, a = 0, b = 0;
    {
        Lock lock(state().mutex);
        Window* w = find(hwnd);
        if (w && data->model.text() != w->text) {
            data->model.set_text(w->text);
        }
        text = shown_text(hwnd, data->model.text());
        caret = data->model.caret();
        a = data->model.selection_start();
        b = data->model.selection_end();
    }
    // Scroll so that the caret is inside the box.
    const int width = std::max(1, static_cast<int>(r.right - r.left) - 1);
    std::size_t& first = data->first_visible;
    first = std::min(first, caret);
    while (first < caret && text_width(p.dc, text, first, caret) > width) {
        ++first;
    }
    SIZE line{};
    GetTextExtentPoint32W(p.dc, L"Ag", 2, &line);
    int top = r.top + (r.bottom - r.top - line.cy) / 2;
    RECT text_rect{r.left, top, r.right, top + line.cy};
    std::wstring visible = text.substr(first);
    DrawTextW(p.dc, visible.c_str(), static_cast<int>(visible.size()), &text_rect,
              DT_NOPREFIX | DT_SINGLELINE | DT_LEFT);
    bool focused = GetFocus() == hwnd;
    if (focused && a != b) {
        std::size_t sa = std::max(a, first);
        if (b > sa) {
            int x0 = r.left + text_width(p.dc, text, first, sa);
            int x1 = r.left + text_width(p.dc, text, first, b);
            RECT sel{x0, top, std::min<int>(x1, r.right), top + line.cy};
            FillRect(p.dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(p.dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            std::wstring part = text.substr(sa, b - sa);
            DrawTextW(p.dc, part.c_str(), static_cast<int>(part.size()), &sel,
                      DT_NOPREFIX | DT_SINGLELINE | DT_LEFT);
        }
    }
    if (focused) {
        int x = r.left + text_width(p.dc, text, first, caret);
        RECT bar{x, top, x + 1, top + line.cy};
        FillRect(p.dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
}

// The text offset nearest to a client x coordinate.
std::size_t offset_at(HWND hwnd, int x) {
    auto data = control_data<EditData>(hwnd);
    if (!data) {
        return 0;
    }
    std::wstring text = shown_text(hwnd, data->model.text());
    std::size_t first = std::min(data->first_visible, text.size());
    std::size_t best = first;
    const int target = x - kInset;
    with_window_font(hwnd, [&](HDC dc) {
        int previous = 0;
        for (std::size_t i = first + 1; i <= text.size(); ++i) {
            int w = text_width(dc, text, first, i);
            if (target < (previous + w) / 2) {
                break;
            }
            best = i;
            previous = w;
        }
    });
    return best;
}

void copy_selection(HWND hwnd) {
    auto data = control_data<EditData>(hwnd);
    // A password box never gives its text away.
    if (data && data->model.has_selection() && !(style_of(hwnd) & ES_PASSWORD)) {
        set_clipboard_text(data->model.selected_text(), hwnd);
    }
}

bool single_line_key(HWND hwnd, WPARAM key) {
    const bool read_only = (style_of(hwnd) & ES_READONLY) != 0;
    const bool ctrl = control_held();
    const bool shift = shift_held();
    using Move = EditModel::Move;
    auto move = [&](Move how) {
        with_model(hwnd, [&](EditModel& m) {
            m.move(how, shift);
            return false;
        });
    };
    switch (key) {
        case VK_LEFT:
            move(ctrl ? Move::WordLeft : Move::Left);
            return true;
        case VK_RIGHT:
            move(ctrl ? Move::WordRight : Move::Right);
            return true;
        case VK_HOME:
            move(Move::Home);
            return true;
        case VK_END:
            move(Move::End);
            return true;
        case VK_DELETE:
            if (shift) {
                SendMessageW(hwnd, WM_CUT, 0, 0);
            } else {
                change_text(
                    hwnd, [](EditModel& m) { return m.delete_forward(); }, read_only);
            }
            return true;
        case VK_INSERT:
            if (ctrl) {
                SendMessageW(hwnd, WM_COPY, 0, 0);
            } else if (shift) {
                SendMessageW(hwnd, WM_PASTE, 0, 0);
            }
            return true;
        default:
            break;
    }
    if (!ctrl) {
        return false;
    }
    switch (key) {
        case 'A':
            with_model(hwnd, [](EditModel& m) {
                m.select_all();
                return false;
            });
            return true;
        case 'C':
            SendMessageW(hwnd, WM_COPY, 0, 0);
            return true;
        case 'X':
            SendMessageW(hwnd, WM_CUT, 0, 0);
            return true;
        case 'V':
            SendMessageW(hwnd, WM_PASTE, 0, 0);
            return true;
        case 'Z':
            SendMessageW(hwnd, WM_UNDO, 0, 0);
            return true;
        case VK_BACK:
            change_text(
                hwnd, [](EditModel& m) { return m.delete_word_back(); }, read_only);
            return true;
        default:
            return false;
    }
}

}  // namespace

LRESULT edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    const bool multiline = (style_of(hwnd) & ES_MULTILINE) != 0;
    const bool read_only = (style_of(hwnd) & ES_READONLY) != 0;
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
            std::wstring text = text_of(hwnd);
            with_model(hwnd, [&](EditModel& m) {
                m.set_text(text);
                return false;
            });
            if (auto data = control_data<EditData>(hwnd)) {
                data->first_visible = 0;
            }
            return r;
        }
        case EM_SETSEL:
            with_model(hwnd, [&](EditModel& m) {
                m.set_selection(static_cast<std::intptr_t>(wparam), lparam);
                return false;
            });
            return 0;
        case EM_GETSEL: {
            auto data = control_data<EditData>(hwnd);
            std::size_t a = 0, b = 0;
            if (data) {
                with_model(hwnd, [](EditModel&) { return false; });
                a = data->model.selection_start();
                b = data->model.selection_end();
            }
            if (wparam) {
                *reinterpret_cast<DWORD*>(wparam) = static_cast<DWORD>(a);
            }
            if (lparam) {
                *reinterpret_cast<DWORD*>(lparam) = static_cast<DWORD>(b);
            }
            return static_cast<LRESULT>(
                MAKELPARAM(static_cast<int>(std::min<std::size_t>(a, 0xffff)),
                           static_cast<int>(std::min<std::size_t>(b, 0xffff))));
        }
        case EM_SETLIMITTEXT:
            with_model(hwnd, [&](EditModel& m) {
                m.set_limit(static_cast<std::size_t>(wparam));
                return false;
            });
            return 0;
        case EM_GETLIMITTEXT: {
            auto data = control_data<EditData>(hwnd);
            return data ? static_cast<LRESULT>(data->model.limit()) : 0;
        }
        case EM_REPLACESEL:
            insert_text(hwnd, reinterpret_cast<const wchar_t*>(lparam)
                                  ? std::wstring(reinterpret_cast<const wchar_t*>(lparam))
                                  : std::wstring());
            return 0;
        case EM_CANUNDO: {
            auto data = control_data<EditData>(hwnd);
            return data && data->model.can_undo();
        }
        case EM_UNDO:
        case WM_UNDO:
            change_text(
                hwnd, [](EditModel& m) { return m.undo(); }, read_only);
            return TRUE;
        case WM_COPY:
            copy_selection(hwnd);
            return 0;
        case WM_CUT:
            if (!read_only && !(style_of(hwnd) & ES_PASSWORD)) {
                copy_selection(hwnd);
                change_text(
                    hwnd, [](EditModel& m) { return m.replace_selection(L""); }, false);
            }
            return 0;
        case WM_CLEAR:
            change_text(
                hwnd, [](EditModel& m) { return m.replace_selection(L""); }, read_only);
            return 0;
        case WM_PASTE: {
            std::wstring text = clipboard_text(hwnd);
            if (!multiline) {
                // A single line takes the clipboard's first line only.
                text = text.substr(0, text.find_first_of(L"\r\n"));
            }
            insert_text(hwnd, text);
            return 0;
        }
        case WM_CHAR: {
            wchar_t c = static_cast<wchar_t>(wparam);
            if (c == 8) {
                if (!control_held()) {
                    change_text(
                        hwnd, [](EditModel& m) { return m.backspace(); }, read_only);
                }
            } else if (c == L'\r') {
                if (multiline) {
                    insert_text(hwnd, L"\n");
                }
            } else if (c >= 0x20 || (c == L'\t' && multiline)) {
                if ((style_of(hwnd) & ES_NUMBER) && (c < L'0' || c > L'9')) {
                    return 0;
                }
                insert_text(hwnd, std::wstring(1, c));
            }
            return 0;
        }
        case WM_KEYDOWN:
            single_line_key(hwnd, wparam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            SetFocus(hwnd);
            std::size_t at = offset_at(hwnd, GET_X_LPARAM(lparam));
            bool extend = (wparam & MK_SHIFT) != 0;
            with_model(hwnd, [&](EditModel& m) {
                if (message == WM_LBUTTONDBLCLK) {
                    m.place_caret(at, false);
                    m.move(EditModel::Move::WordLeft, false);
                    m.move(EditModel::Move::WordRight, true);
                } else {
                    m.place_caret(at, extend);
                }
                return false;
            });
            SetCapture(hwnd);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd && (wparam & MK_LBUTTON)) {
                std::size_t at = offset_at(hwnd, GET_X_LPARAM(lparam));
                with_model(hwnd, [&](EditModel& m) {
                    m.place_caret(at, true);
                    return false;
                });
            }
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) {
                ReleaseCapture();
            }
            return 0;
        case WM_SETFOCUS:
            InvalidateRect(hwnd, nullptr, TRUE);
            notify_parent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, TRUE);
            notify_parent(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(HINSTANCE(), IDC_IBEAM));
            return TRUE;
        default:
            // Its own focus arms above notify the parent; enabling and painting are shared.
            return painted_control_default(hwnd, message, wparam, lparam, paint_edit);
    }
}

}  // namespace tarnix::platform::win_detail
