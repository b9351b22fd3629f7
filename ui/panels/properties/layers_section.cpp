// The Layers section: the resource's controls bound and anchored, scrolled one row a step.
#include "ui/panels/properties/layers_section.h"

#include <algorithm>

#include "framework/controls/control_class.h"
#include "framework/controls/menu.h"
#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

constexpr UINT kSizingMessage = 0x0214;
// The right-hand edges of a sizing drag.
constexpr int kSizeRight = 2;
constexpr int kSizeTopRight = 5;
constexpr int kSizeBottomRight = 8;

}  // namespace

bool CQB_VemoLayersSection::AttachControls() {
    if (!AttachControl(list_, kListItem) || !attach_scroll_bar() ||
        !AttachControl(header_, kHeaderItem)) {
        return false;
    }
    // Without the layers menu the buttons have nothing to reach.
    if (host_.GetLayersMenu() != nullptr) {
        if (!attach_buttons()) {
            return false;
        }
    } else {
        for (int item : {kFolderItem, kDeleteItem, kMenuItem}) {
            ShowWindow(GetDlgItem(GetHwnd(), item), SW_HIDE);
        }
    }
    tarnix::framework::client_size(GetHwnd(), &initial_width_, &initial_height_);
    anchor_controls();
    return true;
}

void CQB_VemoLayersSection::anchor_controls() {
    anchors_.Clear();
    anchors_.Add(&header_, false, false, true, false);
    anchors_.Add(&list_, false, false, true, true);
    anchors_.Add(&scroll_bar_, true, false, false, true);
    for (int item : {kFolderItem, kDeleteItem}) {
        CQB_VemoLayersButton* button = host_.GetLayersButton(item);
        if (button != nullptr && button->GetHwnd()) {
            anchors_.Add(button, false, true, false, false);
        }
    }
    if (menu_button_.GetHwnd()) {
        anchors_.Add(&menu_button_, true, false, false, false);
    }
}

bool CQB_VemoLayersSection::attach_scroll_bar() {
    if (!AttachControl(scroll_bar_, kScrollItem)) {
        return false;
    }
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

bool CQB_VemoLayersSection::attach_buttons() {
    for (int item : {kFolderItem, kDeleteItem}) {
        CQB_VemoLayersButton* button = host_.GetLayersButton(item);
        if (button != nullptr && !AttachControl(*button, item)) {
            return false;
        }
    }
    if (!AttachControl(menu_button_, kMenuItem)) {
        return false;
    }
    if (tooltips_.CreateOnce(GetHwnd())) {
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

bool CQB_VemoLayersSection::OnSize(unsigned width, unsigned height) {
    // Smaller than the resource, the controls keep their resource layout.
    anchors_.LayoutGrown(initial_width_, initial_height_, width, height);
    if (header_.GetHwnd()) {
        header_.Render();
    }
    if (list_.GetHwnd()) {
        UpdateScrollRange();
        list_.RedrawRows();
    }
    if (scroll_bar_.GetHwnd()) {
        UpdateWindow(scroll_bar_.GetHwnd());
    }
    return false;
}

void CQB_VemoLayersSection::Refresh(CQB_VemoPropContainerView*) {
    if (list_.GetHwnd()) {
        UpdateScrollRange();
        list_.RedrawRows();
    }
}
