// The Layers section: the header and the list made as its children and kept at its size.
#include "ui/panels/properties/layers_section.h"

#include <algorithm>

#include "framework/controls/menu.h"
#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

constexpr int kButtons = 3;
constexpr UINT kSizingMessage = 0x0214;
// The right-hand edges of a sizing drag.
constexpr int kSizeRight = 2;
constexpr int kSizeTopRight = 5;
constexpr int kSizeBottomRight = 8;

// The buttons' rectangles from the right: add folder, delete, then the menu button.
RECT button_rect(int width, int index) {
    const int right = width - (kButtons - 1 - index) * CQB_VemoLayersSection::kButtonSize;
    return RECT{right - CQB_VemoLayersSection::kButtonSize, 0, right,
                CQB_VemoLayersSection::kHeaderHeight};
}

}  // namespace

bool CQB_VemoLayersSection::AttachControls() {
    ::win::RECT client{};
    ::win::GetClientRect(GetHwnd(), &client);
    initial_width_ = client.right - client.left;
    initial_height_ = client.bottom - client.top;
    RECT header = client;
    header.bottom = std::min<long>(client.bottom, client.top + kHeaderHeight);
    RECT list = client;
    list.top = header.bottom;
    list.right = std::max<long>(list.left, list.right - kScrollWidth);
    const RECT bar{list.right, list.top, client.right, client.bottom};
    const bool buttons = host_.GetLayersMenu() != nullptr;
    if (buttons) {
        header.right = std::max<long>(header.left, header.right - kButtons * kButtonSize);
    }
    return header_.CreateOwnWindow(GetHwnd(), kHeaderItem, header) &&
           list_.CreateOwnWindow(GetHwnd(), kListItem, list) && attach_scroll_bar(bar) &&
           (!buttons || attach_buttons(client.right - client.left));
}

bool CQB_VemoLayersSection::attach_scroll_bar(const RECT& rect) {
    if (!scroll_bar_.CreateVertical(GetHwnd(), kScrollItem, rect)) {
        return false;
    }
    AddControl(&scroll_bar_);
    scroll_bar_.SetRange(0);
    scroll_bar_.SetLineStep(1);
    scroll_bar_.PositionEvent().Subscribe([this](long position) {
        host_.SetFirstRow(static_cast<int>(position));
        list_.RedrawRows();
    });
    return true;
}

void CQB_VemoLayersSection::UpdateScrollRange() {
    if (!list_.GetHwnd() || !scroll_bar_.GetHwnd()) {
        return;
    }
    RECT rect{};
    GetClientRect(list_.GetHwnd(), &rect);
    scroll_bar_.SetRange(std::max(list_.CountRowsBelow(rect.bottom - rect.top, true), 0));
    scroll_bar_.SetPos(list_.UpdateFirstRow(rect.bottom - rect.top));
}

void CQB_VemoLayersSection::ScrollByWheel(int delta) {
    if (delta == 0 || !scroll_bar_.GetHwnd()) {
        return;
    }
    // SetPos ignores a position outside the range.
    scroll_bar_.SetPos(scroll_bar_.GetPos() + (delta > 0 ? -1 : 1));
    host_.SetFirstRow(scroll_bar_.GetPos());
    list_.RedrawRows();
}

bool CQB_VemoLayersSection::OnMessage(MSG* msg) {
    switch (msg->message) {
        case kSizingMessage:
            LimitSizingWidth(static_cast<int>(msg->wParam), *reinterpret_cast<RECT*>(msg->lParam),
                             kMaxWidth);
            return false;
        case WM_MOUSEWHEEL: {
            POINT cursor{};
            GetCursorPos(&cursor);
            const HWND under = WindowFromPoint(cursor);
            if (under != GetHwnd() && under != list_.GetHwnd()) {
                return false;
            }
            ScrollByWheel(GET_WHEEL_DELTA_WPARAM(msg->wParam));
            // Swallowed, so the panel around does not scroll as well.
            return true;
        }
        default:
            return false;
    }
}

void LimitSizingWidth(int edge, RECT& rect, int max_width) {
    if (rect.right - rect.left <= max_width) {
        return;
    }
    if (edge == kSizeRight || edge == kSizeTopRight || edge == kSizeBottomRight) {
        rect.right = rect.left + max_width;
    } else {
        rect.left = rect.right - max_width;
    }
}

bool CQB_VemoLayersSection::attach_buttons(int width) {
    const int items[] = {kFolderItem, kDeleteItem};
    for (int i = 0; i < 2; ++i) {
        CQB_VemoLayersButton* button = host_.GetLayersButton(items[i]);
        if (button != nullptr &&
            !button->CreateWithText(this, items[i], button_rect(width, i), L"")) {
            return false;
        }
    }
    if (!menu_button_.CreateWithText(this, kMenuItem, button_rect(width, 2), L"")) {
        return false;
    }
    if (tooltips_.GetHwnd() || tooltips_.Create(GetHwnd())) {
        for (const auto& [item, text] :
             {std::pair{kFolderItem, kFolderTip}, {kDeleteItem, kDeleteTip}}) {
            if (CQB_VemoLayersButton* button = host_.GetLayersButton(item)) {
                tooltips_.AddToolFromResource(button->GetHwnd(), text);
            }
        }
    }
    menu_button_.SetPopup(host_.GetLayersMenu()->GetHandle(), true);
    menu_button_.SetBeforeOpen([this] {
        host_.UpdateLayersMenu();
        return false;
    });
    menu_button_.CommandEvent().Subscribe(
        [this](unsigned long id) { host_.OnLayersMenuCommand(id); });
    host_.UpdateLayersMenu();
    return true;
}

bool CQB_VemoLayersSection::OnCommand(int command_id, MSG*) {
    return (command_id == kDeleteItem || command_id == kFolderItem) &&
           host_.OnLayersButton(command_id);
}

bool CQB_VemoLayersSection::OnDrawItem(int control_id, DRAWITEMSTRUCT* item) {
    if (control_id == kMenuItem) {
        menu_button_.DrawButton(item);
        return true;
    }
    CQB_VemoLayersButton* button = host_.GetLayersButton(control_id);
    if (button == nullptr) {
        return false;
    }
    HBRUSH background = CreateSolidBrush(CQB_VemoControlLayerHeader::kClassBackground);
    button->Draw(item, background);
    DeleteObject(background);
    return true;
}

void CQB_VemoLayersSection::place(int width, int height) {
    width = std::max(width, initial_width_);
    height = std::max(height, initial_height_);
    const int header = std::min(height, kHeaderHeight);
    const bool buttons = static_cast<bool>(menu_button_.GetHwnd());
    if (header_.GetHwnd()) {
        header_.SetRect(
            RECT{0, 0, buttons ? std::max(0, width - kButtons * kButtonSize) : width, header});
        header_.Render();
    }
    if (buttons) {
        const int items[] = {kFolderItem, kDeleteItem};
        for (int i = 0; i < 2; ++i) {
            if (CQB_VemoLayersButton* button = host_.GetLayersButton(items[i])) {
                button->SetRect(button_rect(width, i));
            }
        }
        menu_button_.SetRect(button_rect(width, 2));
    }
    const int list_width = std::max(0, width - kScrollWidth);
    if (scroll_bar_.GetHwnd()) {
        scroll_bar_.SetRect(RECT{list_width, header, width, height});
    }
    if (list_.GetHwnd()) {
        list_.SetRect(RECT{0, header, list_width, height});
        UpdateScrollRange();
        list_.RedrawRows();
    }
}

bool CQB_VemoLayersSection::OnSize(unsigned width, unsigned height) {
    place(static_cast<int>(width), static_cast<int>(height));
    return false;
}

void CQB_VemoLayersSection::Refresh(CQB_VemoPropContainerView*) {
    if (list_.GetHwnd()) {
        UpdateScrollRange();
        list_.RedrawRows();
    }
}
