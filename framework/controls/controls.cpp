// The first framework controls over the system's BUTTON, STATIC, EDIT, COMBOBOX and progress
// bar classes.
#include "framework/controls/controls.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cwchar>
#include <string>

#include "core/text/wide_format.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

std::wstring window_text(HWND hwnd) {
    int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    int got = GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

}  // namespace

bool CQB_ControlButton::CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                       const wchar_t* text) {
    return create_child(dialog, item_id, rect, L"BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON);
}

HICON CQB_ControlButton::SetIcon(HICON icon) {
    return handle_cast<HICON>(
        SendMessageW(hwnd_, BM_SETIMAGE, IMAGE_ICON, static_cast<LPARAM>(icon.value)));
}

void CQB_ControlButton::Click() {
    SendMessageW(hwnd_, BM_CLICK, 0, 0);
}

bool CQB_ControlCheckBox::CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                         const wchar_t* text) {
    return create_child(dialog, item_id, rect, L"BUTTON", text, WS_TABSTOP | BS_AUTOCHECKBOX);
}

bool CQB_ControlCheckBox::GetCheck() const {
    return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CQB_ControlCheckBox::SetCheck(bool checked) {
    SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CQB_ControlStaticText::CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                           const wchar_t* text) {
    return create_child(dialog, item_id, rect, L"STATIC", text, SS_LEFT);
}

std::wstring CQB_ControlStaticText::GetText() const {
    return window_text(hwnd_);
}

bool CQB_ControlStaticText::SetTextFormatted(const wchar_t* format, ...) {
    std::wstring text;
    va_list args;
    va_start(args, format);
    bool ok = tarnix::core::vformat_wide(text, format, args);
    va_end(args);
    return ok && SetText(text.c_str());
}

bool CQB_ControlStaticText::SetInt(int value) {
    return SetText(std::to_wstring(value).c_str());
}

bool CQB_ControlDropList::Create(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                 DWORD style) {
    return create_child(dialog, item_id, rect, L"COMBOBOX", L"",
                        WS_TABSTOP | CBS_DROPDOWNLIST | style);
}

int CQB_ControlDropList::AddString(const wchar_t* text, std::intptr_t data) {
    auto index =
        static_cast<int>(SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    if (index >= 0 && data != 0) {
        SendMessageW(hwnd_, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
    }
    return index;
}

int CQB_ControlDropList::InsertString(int position, const wchar_t* text) {
    return static_cast<int>(SendMessageW(hwnd_, CB_INSERTSTRING, static_cast<WPARAM>(position),
                                         reinterpret_cast<LPARAM>(text)));
}

bool CQB_ControlDropList::DeleteString(int index) {
    return SendMessageW(hwnd_, CB_DELETESTRING, static_cast<WPARAM>(index), 0) != CB_ERR;
}

void CQB_ControlDropList::ResetContent() {
    SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
}

int CQB_ControlDropList::GetCount() const {
    return static_cast<int>(SendMessageW(hwnd_, CB_GETCOUNT, 0, 0));
}

int CQB_ControlDropList::GetSelection() const {
    return static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0));
}

bool CQB_ControlDropList::SetSelection(int index) {
    return SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0) != CB_ERR;
}

std::intptr_t CQB_ControlDropList::GetItemData(int index) const {
    return SendMessageW(hwnd_, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

int CQB_ControlDropList::FindExact(const wchar_t* text) const {
    return static_cast<int>(SendMessageW(hwnd_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text)));
}

std::wstring CQB_ControlDropList::GetItemText(int index) const {
    auto n = SendMessageW(hwnd_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n < 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    SendMessageW(hwnd_, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

CQB_ControlEditBox::~CQB_ControlEditBox() {
    CQB_ControlEditBox::DetachWindow();
}

bool CQB_ControlEditBox::CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                        const wchar_t* text) {
    if (!create_child(dialog, item_id, rect, L"EDIT", text,
                      WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL)) {
        return false;
    }
    hook_window();
    return true;
}

bool CQB_ControlEditBox::OnAttached() {
    hook_window();
    return true;
}

void CQB_ControlEditBox::hook_window() {
    bind_user_data();
    previous_proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
}

bool CQB_ControlEditBox::DetachWindow() {
    if (hwnd_ && previous_proc_ && IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_proc_));
    }
    previous_proc_ = nullptr;
    return CQB_Control::DetachWindow();
}

LRESULT CQB_ControlEditBox::SubclassProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<CQB_ControlEditBox*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || !self->previous_proc_) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    if (message == WM_CHAR) {
        auto c = static_cast<wchar_t>(wparam);
        // Enter tells the dialog with code 0; the box itself has no use for it.
        if (c == L'\r') {
            self->Notify(0);
            return 0;
        }
        if (c >= 0x20 && !self->IsCharAllowed(c)) {
            return 0;
        }
    }
    return CallWindowProcW(self->previous_proc_, hwnd, message, wparam, lparam);
}

std::wstring CQB_ControlEditBox::GetText() const {
    return window_text(hwnd_);
}

bool CQB_ControlEditBox::SetText(const wchar_t* text) {
    return CQB_Control::SetText(text);
}

bool CQB_ControlEditBox::GetInt(int* value) const {
    std::wstring text = GetText();
    if (text.empty()) {
        return false;
    }
    wchar_t* end = nullptr;
    errno = 0;
    long v = std::wcstol(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != L'\0' || v < INT32_MIN || v > INT32_MAX) {
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

bool CQB_ControlEditBox::SetInt(int value) {
    return SetText(std::to_wstring(value).c_str());
}

void CQB_ControlEditBox::SetLimit(int characters) {
    SendMessageW(hwnd_, EM_SETLIMITTEXT, static_cast<WPARAM>(characters < 0 ? 0 : characters), 0);
}

void CQB_ControlEditBox::SetSelection(int start, int end) {
    SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(start), end);
}

void CQB_ControlEditBox::GetSelection(int* start, int* end) const {
    DWORD a = 0, b = 0;
    SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    *start = static_cast<int>(a);
    *end = static_cast<int>(b);
}

bool CQB_ControlProgressBar::Create(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                    DWORD style) {
    return create_child(dialog, item_id, rect, L"msctls_progress32", L"", style);
}

void CQB_ControlProgressBar::SetRange(int low, int high) {
    SendMessageW(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(low), high);
}

int CQB_ControlProgressBar::SetPos(int position) {
    return static_cast<int>(SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(position), 0));
}

int CQB_ControlProgressBar::GetPos() const {
    return static_cast<int>(SendMessageW(hwnd_, PBM_GETPOS, 0, 0));
}

void CQB_ControlProgressBar::SetMarquee(bool on, unsigned step_ms) {
    auto style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
    SetWindowLongW(hwnd_, GWL_STYLE,
                   static_cast<LONG>(on ? (style | PBS_MARQUEE) : (style & ~PBS_MARQUEE)));
    SendMessageW(hwnd_, PBM_SETMARQUEE, on ? TRUE : FALSE, static_cast<LPARAM>(step_ms));
    InvalidateRect(hwnd_, nullptr, TRUE);
}
