// The first framework controls over the system's BUTTON, STATIC, EDIT, COMBOBOX and progress
// bar classes.
#include "framework/controls/controls.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cwchar>
#include <string>

#include "core/text/c_format.h"
#include "core/text/wide_format.h"
#include "core/text/wstring.h"
#include "framework/controls/control_class.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

bool CQB_ControlButton::CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                       const wchar_t* text) {
    return create_child(dialog, item_id, rect, L"BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON);
}

CQB_ControlButton::~CQB_ControlButton() {
    if (icon_) {
        DestroyIcon(icon_);
    }
}

bool CQB_ControlButton::set_icon(HWND hwnd, HICON* held, unsigned* held_id, unsigned id,
                                 const wchar_t* name) {
    if (!name && id != 0 && id == *held_id && *held) {
        return true;
    }
    if (*held) {
        DestroyIcon(*held);
        *held = HICON();
    }
    *held_id = 0;
    HICON icon = LoadIconW(tarnix::platform::program_module(), name ? name : MAKEINTRESOURCEW(
                                                                              static_cast<int>(id)));
    if (!icon) {
        SendMessageW(hwnd, BM_SETIMAGE, IMAGE_ICON, 0);
        return false;
    }
    *held = icon;
    if (!name) {
        *held_id = id;
    }
    SendMessageW(hwnd, BM_SETIMAGE, IMAGE_ICON, static_cast<LPARAM>(icon.value));
    return true;
}

bool CQB_ControlButton::SetIcon(unsigned resource_id) {
    return set_icon(hwnd_, &icon_, &icon_id_, resource_id, nullptr);
}

bool CQB_ControlButton::SetIconByName(const wchar_t* name) {
    return name && set_icon(hwnd_, &icon_, &icon_id_, 0, name);
}

bool CQB_ControlButtonSticky::SetIcon(unsigned resource_id) {
    return set_icon(hwnd_, &icon_, &icon_id_, resource_id, nullptr);
}

CQB_ControlButtonMenu::~CQB_ControlButtonMenu() {
    unsubclass(previous_proc_);
    CQB_Control::DetachWindow();
    if (icon_) {
        DestroyIcon(icon_);
    }
}

bool CQB_ControlButtonMenu::CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                           const wchar_t* text) {
    if (!create_child(dialog, item_id, rect, L"BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON)) {
        return false;
    }
    return OnAttached();
}

bool CQB_ControlButtonMenu::OnAttached() {
    bind_user_data();
    subclass(&Proc, previous_proc_);
    return true;
}

bool CQB_ControlButtonMenu::SetIcon(unsigned resource_id) {
    return CQB_ControlButton::set_icon(hwnd_, &icon_, &icon_id_, resource_id, nullptr);
}

LRESULT CQB_ControlButtonMenu::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = dynamic_cast<CQB_ControlButtonMenu*>(CQB_Control::FromHandle(hwnd));
    if (!self || !self->previous_proc_) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    if (message == WM_LBUTTONDOWN) {
        self->ShowMenu();
        return 0;
    }
    return CallWindowProcW(self->previous_proc_, hwnd, message, wparam, lparam);
}

void CQB_ControlButtonMenu::ShowMenu() {
    before_show_.Fire(this);
    HMENU menu = use_first_sub_menu_ ? GetSubMenu(menu_, 0) : menu_;
    RECT r;
    ::win::GetWindowRect(hwnd_, &r);
    unsigned long chosen = 0;
    if (menu) {
        chosen = static_cast<unsigned long>(
            TrackPopupMenu(menu, TPM_RETURNCMD, r.left, r.bottom, 0, hwnd_, nullptr));
    }
    chosen_.Fire(chosen);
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

unsigned CQB_ControlCheckBox::GetCheckState() const {
    return static_cast<unsigned>(SendMessageW(hwnd_, BM_GETCHECK, 0, 0));
}

void CQB_ControlCheckBox::SetCheckState(unsigned state) {
    const bool known = state == kChecked || state == kIndeterminate;
    SendMessageW(hwnd_, BM_SETCHECK, known ? static_cast<WPARAM>(state) : BST_UNCHECKED, 0);
}

bool CQB_ControlStaticText::CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                           const wchar_t* text) {
    return create_child(dialog, item_id, rect, L"STATIC", text, SS_LEFT);
}

std::wstring CQB_ControlStaticText::GetText() const {
    return tarnix::framework::window_text(hwnd_);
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

bool CQB_ControlStaticText::SetDouble(double value) {
    std::string text = tarnix::core::format_c("%.3f", value);
    if (!hwnd_ || !SetText(std::wstring(text.begin(), text.end()).c_str())) {
        return false;
    }
    UpdateWindow(hwnd_);
    return true;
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

int CQB_ControlDropList::InsertStringFromResource(unsigned string_id, int index) {
    CQB_WString text;
    text.LoadResource(string_id);
    return InsertString(index, text.c_str());
}

int CQB_ControlDropList::AddStringFromResource(unsigned string_id) {
    CQB_WString text;
    text.LoadResource(string_id);
    return AddString(text.c_str());
}

int CQB_ControlDropList::AddSeparator() {
    return AddString(std::wstring(54, L'-').c_str());
}

bool CQB_ControlDropList::DeleteLast() {
    int n = GetCount();
    if (n > 0) {
        DeleteString(n - 1);
    }
    return true;
}

bool CQB_ControlDropList::Clear() {
    ResetContent();
    return true;
}

int CQB_ControlDropList::GetSelection(std::wstring* text) const {
    int index = GetSelection();
    if (index < 0) {
        return -1;
    }
    if (text) {
        auto n = SendMessageW(hwnd_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        if (n >= 0 && n < 256) {
            *text = GetItemText(index);
        }
    }
    return index;
}

bool CQB_ControlDropList::SetDropHeight(int height) {
    RECT client;
    if (!hwnd_ || !::win::GetClientRect(hwnd_, &client)) {
        return false;
    }
    return SetWindowPos(hwnd_, HWND(), 0, 0, client.right - client.left, height,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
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

bool CQB_ControlProgressBar::Create(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                    DWORD style) {
    return create_child(dialog, item_id, rect, L"msctls_progress32", L"", style);
}

bool CQB_ControlProgressBar::CreateWithText(CQB_Dialog* dialog, int item_id,
                                            const CQB_Rect& rect, const wchar_t* text) {
    return !hwnd_ && create_child(dialog, item_id, rect, L"msctls_progress32", text, 0);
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
