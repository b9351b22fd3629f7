// Scroll bars, spin arrows, radio buttons, group boxes and the anchor list.
#include "framework/controls/scroll_controls.h"

#include <algorithm>

#include "framework/controls/control_class.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

bool CQB_ControlGroupBox::CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                         const wchar_t* text) {
    if (hwnd_) {
        return false;
    }
    if (!create_child(dialog, item_id, rect, L"BUTTON", text, BS_GROUPBOX)) {
        last_error_ = ::win::GetLastError();
        return false;
    }
    return true;
}

CQB_ControlRadioButton::~CQB_ControlRadioButton() {
    if (icon_) {
        DestroyIcon(icon_);
    }
}

bool CQB_ControlRadioButton::CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                            const wchar_t* text) {
    if (hwnd_) {
        return false;
    }
    if (!create_child(dialog, item_id, rect, L"BUTTON", text, BS_RADIOBUTTON)) {
        last_error_ = ::win::GetLastError();
        return false;
    }
    return true;
}

bool CQB_ControlRadioButton::SetIcon(unsigned resource_id) {
    HICON icon = tarnix::framework::program_icon(static_cast<int>(resource_id));
    if (!icon) {
        return false;
    }
    if (icon_) {
        DestroyIcon(icon_);
    }
    icon_ = icon;
    SendMessageW(hwnd_, BM_SETIMAGE, IMAGE_ICON, static_cast<LPARAM>(icon.value));
    return true;
}

bool CQB_ControlLittleArrows::Create() {
    if (hwnd_ || !box_ || !box_->GetHwnd()) {
        return false;
    }
    RECT client;
    ::win::GetClientRect(box_->GetHwnd(), &client);
    HWND arrows = CreateWindowExW(0, L"msctls_updown32", L"",
                                  WS_CHILD | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                                  client.right - 16, 0, 16, client.bottom - client.top,
                                  box_->GetHwnd(), HMENU(), tarnix::platform::program_module(),
                                  nullptr);
    if (!arrows) {
        last_error_ = ::win::GetLastError();
        return false;
    }
    hwnd_ = arrows;
    parent_ = box_->GetHwnd();
    owns_window_ = true;
    SendMessageW(arrows, UDM_SETRANGE, 0, MAKELPARAM(32000, 0));
    // Up and Down typed in the box step it as the arrows do.
    SendMessageW(arrows, UDM_SETBUDDY, static_cast<WPARAM>(parent_.value), 0);
    ShowWindow(arrows, SW_SHOW);
    return true;
}

CQB_ControlScrollBar::~CQB_ControlScrollBar() {
    position_event_.ClearHandlers();
}

bool CQB_ControlScrollBar::CreateWithTextId(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                            unsigned flags) {
    if (hwnd_) {
        return false;
    }
    DWORD style = ((flags & 2) && !(flags & 1)) ? SBS_VERT : SBS_HORZ;
    if (!create_child(dialog, item_id, rect, L"SCROLLBAR", L"", style)) {
        last_error_ = ::win::GetLastError();
        return false;
    }
    bind_user_data();
    return true;
}

bool CQB_ControlScrollBar::OnAttached() {
    bind_user_data();
    return true;
}

bool CQB_ControlScrollBar::CreateVertical(HWND parent, int id, const CQB_Rect& rect) {
    if (hwnd_) {
        return false;
    }
    HWND bar = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_VERT, rect.left,
                               rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                               HMENU(static_cast<std::uint64_t>(id)),
                               tarnix::platform::program_module(), nullptr);
    if (!bar) {
        last_error_ = ::win::GetLastError();
        return false;
    }
    hwnd_ = bar;
    parent_ = parent;
    item_id_ = id;
    OnAttached();
    owns_window_ = true;
    return true;
}

int CQB_ControlScrollBar::GetPos() const {
    SCROLLINFO info;
    info.fMask = SIF_POS;
    return GetScrollInfo(hwnd_, SB_CTL, &info) ? info.nPos : 0;
}

bool CQB_ControlScrollBar::set_pos(int position, bool redraw) {
    SCROLLINFO range;
    range.fMask = SIF_RANGE;
    if (!GetScrollInfo(hwnd_, SB_CTL, &range)) {
        range.nMin = 0;
        range.nMax = 0;
    }
    if (position < range.nMin || position > range.nMax) {
        return false;
    }
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(hwnd_, SB_CTL, &info, redraw ? TRUE : FALSE);
    return true;
}

bool CQB_ControlScrollBar::SetPos(int position) {
    return set_pos(position, true);
}

void CQB_ControlScrollBar::SetRange(int maximum) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = 0;
    info.nMax = maximum;
    SetScrollInfo(hwnd_, SB_CTL, &info, TRUE);
}

int CQB_ControlScrollBar::ScrollBy(int delta) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_POS;
    if (!GetScrollInfo(hwnd_, SB_CTL, &info)) {
        return 0;
    }
    long long target = std::clamp<long long>(static_cast<long long>(info.nPos) + delta, info.nMin,
                                             info.nMax);
    SCROLLINFO set;
    set.fMask = SIF_POS;
    set.nPos = static_cast<int>(target);
    SetScrollInfo(hwnd_, SB_CTL, &set, TRUE);
    return GetPos() - info.nPos;
}

bool CQB_ControlScrollBar::HandleScrollMessage(UINT, WPARAM wparam) {
    return HandleScrollMessage(static_cast<int>(LOWORD(wparam)), hwnd_);
}

bool CQB_ControlScrollBar::HandleScrollMessage(int code, HWND window) {
    if (!window || window != hwnd_ || code > SB_THUMBTRACK || code < 0) {
        return false;
    }
    int delta = 0;
    switch (code) {
        case SB_LINEUP:
            delta = -line_step_;
            break;
        case SB_LINEDOWN:
            delta = line_step_;
            break;
        case SB_PAGEUP:
        case SB_PAGEDOWN: {
            RECT client;
            ::win::GetClientRect(hwnd_, &client);
            int page = (client.bottom - client.top) / page_divisor_;
            delta = code == SB_PAGEUP ? -page : page;
            break;
        }
        default: {
            SCROLLINFO info;
            info.fMask = SIF_TRACKPOS;
            if (!GetScrollInfo(hwnd_, SB_CTL, &info)) {
                return true;
            }
            delta = info.nTrackPos - GetPos();
            break;
        }
    }
    if (delta != 0 && ScrollBy(delta) != 0) {
        position_event_.Fire(GetPos());
    }
    return true;
}

void CQB_DialogAnchorList::Add(CQB_Control* control, bool move_h, bool move_v, bool grow_h,
                               bool grow_v) {
    if (!control) {
        return;
    }
    auto a = std::make_unique<Anchor>();
    a->control = control;
    control->GetPosition(&a->x, &a->y);
    // The window's size, border included: the layout sets window rectangles, so a client size
    // would shrink a bordered control by its border at the first resize.
    RECT r;
    if (control->GetWindowRect(&r)) {
        a->width = r.right - r.left;
        a->height = r.bottom - r.top;
    }
    a->move_h = move_h;
    a->move_v = move_v;
    a->grow_h = grow_h;
    a->grow_v = grow_v;
    anchors_.push_back(std::move(a));
}

void CQB_DialogAnchorList::AddWithRect(CQB_Control* control, bool move_h, bool grow_h,
                                       bool grow_v, double factor_x, double factor_y) {
    if (!control) {
        return;
    }
    auto a = std::make_unique<Anchor>();
    a->control = control;
    control->GetPosition(&a->x, &a->y);
    RECT r;
    if (control->GetWindowRect(&r)) {
        a->width = r.right - r.left;
        a->height = r.bottom - r.top;
    }
    a->move_h = move_h;
    a->grow_h = grow_h;
    a->grow_v = grow_v;
    a->proportional = true;
    a->factor_x = factor_x;
    a->factor_y = factor_y;
    anchors_.push_back(std::move(a));
}

namespace {

// A plain control around a bare window; it binds the window without owning it. Bound by handle:
// windows placed in the dialog at run time (bars) often carry no item id to look up.
class SpacerControl : public CQB_Control {
public:
    SpacerControl(HWND window, HWND parent) {
        hwnd_ = window;
        parent_ = parent;
    }
};

}  // namespace

void CQB_DialogAnchorList::AddSpacer(HWND window, bool move_v, bool grow_h, bool grow_v) {
    if (!IsWindow(window)) {
        return;
    }
    auto spacer = std::make_unique<SpacerControl>(window, GetParent(window));
    Add(spacer.get(), false, move_v, grow_h, grow_v);
    anchors_.back()->owned = std::move(spacer);
}

CQB_Rect CQB_DialogAnchorList::Place(const Anchor& a, int dx, int dy) {
    int left = a.x;
    int top = a.y;
    int right = a.x + a.width;
    int bottom = a.y + a.height;
    if (a.move_h) {
        left = a.proportional ? a.x + static_cast<int>(dx * a.factor_x) : a.x + dx;
        right = left + a.width;
    }
    if (a.move_v) {
        top = a.proportional ? a.y + static_cast<int>(dy * a.factor_y) : a.y + dy;
        bottom = top + a.height;
    }
    if (a.grow_h) {
        right = a.proportional ? left + a.width + static_cast<int>(dx * a.factor_x) : right + dx;
    }
    if (a.grow_v) {
        bottom = a.proportional ? bottom + static_cast<int>(dy * a.factor_y) : bottom + dy;
    }
    return CQB_Rect{left, top, right, bottom};
}

void CQB_DialogAnchorList::LayoutGrown(const RECT& opened, unsigned width, unsigned height) {
    LayoutGrown(static_cast<int>(opened.right - opened.left),
                static_cast<int>(opened.bottom - opened.top), width, height);
}

void CQB_DialogAnchorList::LayoutGrown(int opened_width, int opened_height, unsigned width,
                                       unsigned height) {
    Layout(std::max(0, static_cast<int>(width) - opened_width),
           std::max(0, static_cast<int>(height) - opened_height));
}

void CQB_DialogAnchorList::Layout(int dx, int dy) {
    for (const auto& a : anchors_) {
        a->control->SetRect(Place(*a, dx, dy));
        a->control->Update();
    }
}

void CQB_DialogAnchorList::LayoutIncremental(int width, int height) {
    int dw = width - last_width_;
    int dh = height - last_height_;
    for (const auto& a : anchors_) {
        CQB_Rect r;
        if (!a->control->GetRectInParent(&r)) {
            continue;
        }
        if (a->move_h) {
            r.left += dw;
            r.right += dw;
        }
        if (a->move_v) {
            r.top += dh;
            r.bottom += dh;
        }
        if (a->grow_h) {
            r.right += dw;
        }
        if (a->grow_v) {
            r.bottom += dh;
        }
        a->control->SetRect(r);
    }
    last_width_ = width;
    last_height_ = height;
}

void CQB_DialogAnchorList::Clear() {
    anchors_.clear();
}
