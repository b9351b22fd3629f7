// The Layers section: the header and the list made as its children and kept at its size.
#include "ui/panels/properties/layers_section.h"

#include <algorithm>

#include "framework/controls/menu.h"
#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

constexpr int kButtons = 3;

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
    RECT header = client;
    header.bottom = std::min<long>(client.bottom, client.top + kHeaderHeight);
    RECT list = client;
    list.top = header.bottom;
    const bool buttons = host_.GetLayersMenu() != nullptr;
    if (buttons) {
        header.right = std::max<long>(header.left, header.right - kButtons * kButtonSize);
    }
    return header_.CreateOwnWindow(GetHwnd(), kHeaderItem, header) &&
           list_.CreateOwnWindow(GetHwnd(), kListItem, list) &&
           (!buttons || attach_buttons(client.right - client.left));
}

bool CQB_VemoLayersSection::attach_buttons(int width) {
    const int items[] = {kFolderItem, kDeleteItem};
    for (int i = 0; i < 2; ++i) {
        CQB_VemoLayersButton* button = host_.GetLayersButton(items[i]);
        if (button != nullptr && !button->CreateWithText(this, items[i], button_rect(width, i), L"")) {
            return false;
        }
    }
    if (!menu_button_.CreateWithText(this, kMenuItem, button_rect(width, 2), L"")) {
        return false;
    }
    menu_button_.SetPopup(host_.GetLayersMenu()->GetHandle(), true);
    menu_button_.SetBeforeOpen([this] {
        host_.UpdateLayersMenu();
        return false;
    });
    menu_button_.CommandEvent().Subscribe([this](unsigned long id) { host_.OnLayersMenuCommand(id); });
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
    const int header = std::min(height, kHeaderHeight);
    const bool buttons = static_cast<bool>(menu_button_.GetHwnd());
    if (header_.GetHwnd()) {
        header_.SetRect(RECT{0, 0, buttons ? std::max(0, width - kButtons * kButtonSize) : width,
                             header});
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
    if (list_.GetHwnd()) {
        list_.SetRect(RECT{0, header, width, height});
        list_.RedrawRows();
    }
}

bool CQB_VemoLayersSection::OnSize(unsigned width, unsigned height) {
    place(static_cast<int>(width), static_cast<int>(height));
    return false;
}

void CQB_VemoLayersSection::Refresh(CQB_VemoPropContainerView*) {
    if (list_.GetHwnd()) {
        list_.RedrawRows();
    }
}
