// The menu button and the layers section's icon buttons.
#include "ui/controls/menu_button.h"

#include "framework/controls/control_class.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

void destroy_icons(HICON* icons, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        tarnix::framework::destroy_icon(&icons[i]);
    }
}

void fill(HDC dc, const RECT& rect, std::uint32_t rgb) {
    HBRUSH brush = CreateSolidBrush(rgb);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Asks for the leave notice; the hover look starts only when it will come.
bool start_hover(HWND hwnd) {
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hwnd;
    if (!TrackMouseEvent(&track)) {
        return false;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

}  // namespace

CQB_VemoMenuButton::~CQB_VemoMenuButton() {
    restore_proc();
    destroy_icons(icons_.data(), icons_.size());
}

void CQB_VemoMenuButton::restore_proc() {
    unsubclass(saved_proc_);
}

bool CQB_VemoMenuButton::CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                        const wchar_t* text) {
    if (!create_child(dialog, item_id, rect, L"BUTTON", text, BS_OWNERDRAW)) {
        return false;
    }
    return OnAttached();
}

bool CQB_VemoMenuButton::OnAttached() {
    if (!CQB_ControlButtonMenu::OnAttached()) {
        return false;
    }
    subclass(&Proc, saved_proc_);
    pressed_ = false;
    destroy_icons(icons_.data(), icons_.size());
    icons_[0] = tarnix::framework::program_icon(kIcon);
    icons_[1] = tarnix::framework::program_icon(kHoverIcon);
    return true;
}

void CQB_VemoMenuButton::SetPopup(HMENU popup, bool use_first_submenu) {
    SetMenu(popup, use_first_submenu);
    has_popup_ = static_cast<bool>(popup);
}

void CQB_VemoMenuButton::SetInactive(bool inactive) {
    inactive_ = inactive;
    if (inactive) {
        hovering_ = false;
    }
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

void CQB_VemoMenuButton::DrawButton(const DRAWITEMSTRUCT* item) {
    RECT client{};
    ::win::GetClientRect(item->hwndItem, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    fill(item->hDC, RECT{0, 0, width, height / 2}, kUpperBand);
    fill(item->hDC, RECT{0, height / 2, width, height}, kLowerBand);
    if (inactive_) {
        return;
    }
    // The frame's left edge lies outside the button: the bands run on into their neighbour.
    RECT frame{-2, 0, width, height};
    HBRUSH frame_brush = CreateSolidBrush(kFrame);
    FrameRect(item->hDC, &frame, frame_brush);
    DeleteObject(frame_brush);
    if (item->itemState & ODS_SELECTED) {
        pressed_ = !pressed_;
    }
    const int x = width / 2 - 8;
    const int y = height / 2 - 8;
    if (icons_[0]) {
        DrawIconEx(item->hDC, x, y, icons_[0], 16, 16, 0, HBRUSH(), DI_NORMAL);
    }
    if (hovering_ && icons_[1]) {
        DrawIconEx(item->hDC, x, y, icons_[1], 16, 16, 0, HBRUSH(), DI_NORMAL);
    }
}

void CQB_VemoMenuButton::OnClick() {
    if (before_open_ && before_open_()) {
        return;
    }
    if (has_popup_) {
        ShowMenu();
        return;
    }
    click_.Fire(this);
}

LRESULT CQB_VemoMenuButton::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = dynamic_cast<CQB_VemoMenuButton*>(CQB_Control::FromHandle(hwnd));
    if (!self || !self->saved_proc_) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    const WNDPROC saved = self->saved_proc_;
    switch (message) {
        // A quick second press is a press too.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!self->inactive_) {
                self->pressed_ = true;
                self->OnClick();
            }
            return 0;
        case WM_MOUSEMOVE:
            if (!self->inactive_ && !self->hovering_ && start_hover(hwnd)) {
                self->hovering_ = true;
            }
            break;
        case WM_MOUSELEAVE:
            if (!self->inactive_) {
                self->hovering_ = false;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 1;
        default:
            break;
    }
    return CallWindowProcW(saved, hwnd, message, wparam, lparam);
}

CQB_VemoLayersButton::~CQB_VemoLayersButton() {
    unsubclass(saved_proc_);
    destroy_icons(icons_.data(), icons_.size());
}

unsigned CQB_VemoLayersButton::IconOfKind(int kind) {
    switch (kind) {
        case 1:
            return 304;
        case 2:
            return 278;
        default:
            return 276;
    }
}

bool CQB_VemoLayersButton::CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                          const wchar_t* text) {
    if (!create_child(dialog, item_id, rect, L"BUTTON", text, BS_OWNERDRAW)) {
        return false;
    }
    return OnAttached();
}

bool CQB_VemoLayersButton::OnAttached() {
    bind_user_data();
    subclass(&Proc, saved_proc_);
    pressed_ = false;
    destroy_icons(icons_.data(), icons_.size());
    icons_[0] = tarnix::framework::program_icon(IconOfKind(kind_));
    icons_[1] = tarnix::framework::program_icon(kHoverIcon);
    icons_[3] = tarnix::framework::program_icon(kPressedIcon);
    return true;
}

void CQB_VemoLayersButton::Draw(const DRAWITEMSTRUCT* item, HBRUSH background) {
    FillRect(item->hDC, &item->rcItem, background);
    if (item->itemState & ODS_SELECTED) {
        pressed_ = !pressed_;
    }
    if (hovering_ && icons_[1]) {
        DrawIconEx(item->hDC, 0, 0, icons_[1], kIconSize, kIconSize, 0, HBRUSH(), DI_NORMAL);
    }
    if (icons_[0]) {
        DrawIconEx(item->hDC, 0, 0, icons_[0], kIconSize, kIconSize, 0, HBRUSH(), DI_NORMAL);
    }
}

LRESULT CQB_VemoLayersButton::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = dynamic_cast<CQB_VemoLayersButton*>(CQB_Control::FromHandle(hwnd));
    if (!self || !self->saved_proc_) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    switch (message) {
        case WM_LBUTTONDOWN:
            self->pressed_ = true;
            break;
        case WM_MOUSEMOVE:
            if (!self->hovering_ && start_hover(hwnd)) {
                self->hovering_ = true;
            }
            break;
        case WM_MOUSELEAVE:
            self->hovering_ = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 1;
        default:
            break;
    }
    return CallWindowProcW(self->saved_proc_, hwnd, message, wparam, lparam);
}
