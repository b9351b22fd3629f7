// The control base class: binding, creation, geometry and state of the control's window.
#include "framework/controls/control.h"

#include "core/text/wstring.h"
#include "framework/dialogs/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

CQB_Control::~CQB_Control() {
    CQB_Control::DetachWindow();
}

CQB_Control* CQB_Control::FromHandle(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd)) {
        return nullptr;
    }
    // A dialog keeps its own object in the same slot: the class tells them apart.
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (std::wstring(name) == L"#32770") {
        return nullptr;
    }
    return reinterpret_cast<CQB_Control*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void CQB_Control::bind_user_data() {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void CQB_Control::subclass(WNDPROC proc, WNDPROC& previous) {
    if (!previous) {
        previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    }
}

void CQB_Control::unsubclass(WNDPROC& previous) {
    if (hwnd_ && previous && IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    previous = nullptr;
}

bool CQB_Control::CreateWithTextId(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                   unsigned string_id) {
    CQB_WString text;
    text.LoadResource(string_id);
    return CreateWithText(dialog, item_id, rect, text.c_str());
}

bool CQB_Control::CreateWithText(CQB_Dialog*, int, const CQB_Rect&, const wchar_t*) {
    return !hwnd_;
}

bool CQB_Control::Create(CQB_Dialog*, int, const CQB_Rect&, DWORD) {
    return !hwnd_;
}

bool CQB_Control::create_child(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                               const wchar_t* class_name, const wchar_t* text, DWORD style) {
    if (hwnd_ || !dialog) {
        return false;
    }
    HWND hwnd = CreateWindowExW(0, class_name, text ? text : L"", WS_CHILD | WS_VISIBLE | style,
                                rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                dialog->GetHwnd(), HMENU(static_cast<std::uint64_t>(item_id)),
                                tarnix::platform::program_module(), nullptr);
    if (!hwnd) {
        last_error_ = GetLastError();
        return false;
    }
    hwnd_ = hwnd;
    return FinishCreate(dialog, item_id);
}

bool CQB_Control::create_own_window(HWND parent, int item_id, const CQB_Rect& rect,
                                    const wchar_t* class_name, DWORD ex_style) {
    HWND hwnd = CreateWindowExW(ex_style, class_name, L"", WS_CHILD | WS_VISIBLE, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                HMENU(static_cast<std::uint64_t>(item_id)),
                                tarnix::platform::program_module(), this);
    if (!hwnd) {
        last_error_ = GetLastError();
        return false;
    }
    hwnd_ = hwnd;
    owns_window_ = true;
    item_id_ = item_id;
    parent_ = parent;
    return true;
}

bool CQB_Control::FinishCreate(CQB_Dialog* dialog, int item_id) {
    if (!hwnd_) {
        return false;
    }
    item_id_ = item_id;
    parent_ = dialog ? dialog->GetHwnd() : HWND();
    SendMessageW(hwnd_, WM_SETFONT, static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).value),
                 TRUE);
    owns_window_ = true;
    return true;
}

bool CQB_Control::AttachToDialogItem(int item_id, HWND dialog, int dialog_number) {
    HWND item = GetDlgItem(dialog, item_id);
    if (!item) {
        return false;
    }
    hwnd_ = item;
    parent_ = dialog;
    item_id_ = item_id;
    dialog_number_ = dialog_number;
    return OnAttached();
}

bool CQB_Control::DetachWindow() {
    if (hwnd_) {
        if (IsWindow(hwnd_) &&
            GetWindowLongPtrW(hwnd_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) {
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        }
        if (owns_window_) {
            DestroyWindow(hwnd_);
        }
        hwnd_ = HWND();
        owns_window_ = false;
    }
    return true;
}

void CQB_Control::SetCapture() {
    ::win::SetCapture(hwnd_);
}

void CQB_Control::ReleaseCapture() {
    ::win::ReleaseCapture();
}

bool CQB_Control::GetWindowRectangle(CQB_Rect* out) const {
    ::win::GetWindowRect(hwnd_, out);
    return true;
}

bool CQB_Control::GetWindowRect(RECT* out) const {
    ::win::GetWindowRect(hwnd_, out);
    return true;
}

void CQB_Control::GetPosition(int* x, int* y) const {
    WINDOWPLACEMENT placement;
    GetWindowPlacement(hwnd_, &placement);
    *x = placement.rcNormalPosition.left;
    *y = placement.rcNormalPosition.top;
}

bool CQB_Control::SetPosition(int x, int y) {
    return SetWindowPos(hwnd_, HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) !=
           FALSE;
}

int CQB_Control::GetX() const {
    int x = 0, y = 0;
    GetPosition(&x, &y);
    return x;
}

bool CQB_Control::SetX(int x) {
    int ox = 0, oy = 0;
    GetPosition(&ox, &oy);
    return SetPosition(x, oy);
}

int CQB_Control::GetY() const {
    int x = 0, y = 0;
    GetPosition(&x, &y);
    return y;
}

bool CQB_Control::SetY(int y) {
    int ox = 0, oy = 0;
    GetPosition(&ox, &oy);
    return SetPosition(ox, y);
}

bool CQB_Control::GetSize(int* width, int* height) const {
    CQB_Rect r{};
    GetClientRectangle(&r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return true;
}

bool CQB_Control::SetSize(int width, int height) {
    return SetWindowPos(hwnd_, HWND(), 0, 0, width, height,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

int CQB_Control::GetWidth() const {
    CQB_Rect r{};
    GetClientRectangle(&r);
    return r.right - r.left;
}

bool CQB_Control::SetWidth(int width) {
    int w = 0, h = 0;
    GetSize(&w, &h);
    return SetSize(width, h);
}

int CQB_Control::GetHeight() const {
    CQB_Rect r{};
    GetClientRectangle(&r);
    return r.bottom - r.top;
}

bool CQB_Control::SetHeight(int height) {
    int w = 0, h = 0;
    GetSize(&w, &h);
    return SetSize(w, height);
}

bool CQB_Control::Update() {
    UpdateWindow(hwnd_);
    return true;
}

bool CQB_Control::Enable(bool enable) {
    EnableWindow(hwnd_, enable ? TRUE : FALSE);
    return false;
}

bool CQB_Control::IsEnabled() const {
    return IsWindowEnabled(hwnd_) != FALSE;
}

bool CQB_Control::Show(bool show) {
    return ShowWindow(hwnd_, show ? SW_SHOW : SW_HIDE) != FALSE;
}

bool CQB_Control::IsVisible() const {
    return IsWindowVisible(hwnd_) != FALSE;
}

bool CQB_Control::HasVisibleStyle() const {
    return (static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)) & WS_VISIBLE) != 0;
}

bool CQB_Control::GetClientRect(RECT* out) const {
    return ::win::GetClientRect(hwnd_, out) != FALSE;
}

bool CQB_Control::GetClientRectangle(CQB_Rect* out) const {
    return ::win::GetClientRect(hwnd_, out) != FALSE;
}

bool CQB_Control::GetRectInParent(CQB_Rect* out) const {
    *out = CQB_Rect{};
    if (!hwnd_) {
        return false;
    }
    RECT r;
    ::win::GetWindowRect(hwnd_, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(HWND(), GetParent(hwnd_), corners, 2);
    *out = CQB_Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return true;
}

bool CQB_Control::SetRect(const CQB_Rect& rect) {
    if (!hwnd_) {
        return false;
    }
    bool ok = SetWindowPos(hwnd_, HWND(), rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
    InvalidateRect(hwnd_, nullptr, TRUE);
    return ok;
}

bool CQB_Control::GetCursorPosClient(POINT* out) const {
    if (!GetCursorPos(out)) {
        return false;
    }
    return ScreenToClient(hwnd_, out) != FALSE;
}

bool CQB_Control::GetCursorPosXY(int* x, int* y) const {
    POINT p;
    bool ok = GetCursorPosClient(&p);
    *x = p.x;
    *y = p.y;
    return ok;
}

bool CQB_Control::GetCursorPosD(double* x, double* y) const {
    POINT p;
    bool ok = GetCursorPosClient(&p);
    *x = p.x;
    *y = p.y;
    return ok;
}

void CQB_Control::GetContentSize(int* width, int* height) const {
    *width = 0;
    *height = 0;
}

bool CQB_Control::Notify(std::uintptr_t code) {
    PostMessageW(parent_, kNotifyMessage, code, handle_param(hwnd_));
    return false;
}

bool CQB_Control::IsUnderCursor() const {
    POINT p;
    return hwnd_ && GetCursorPos(&p) && WindowFromPoint(p) == hwnd_;
}

void CQB_Control::Invalidate() {
    InvalidateRect(hwnd_, nullptr, TRUE);
}

bool CQB_Control::SetTextFromResource(unsigned string_id) {
    CQB_WString text;
    text.LoadResource(string_id);
    if (!SetWindowTextW(hwnd_, text.c_str())) {
        return false;
    }
    UpdateWindow(hwnd_);
    return true;
}

void CQB_Control::Repaint() {
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

bool CQB_Control::SetText(const wchar_t* text) {
    return SetWindowTextW(hwnd_, text ? text : L"") != FALSE;
}
