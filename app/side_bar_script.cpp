// The side bar's script steps.
#include "app/side_bar_script.h"

#include <fstream>

#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/panels/properties/prop_side_bar.h"

using namespace ::win;

namespace tarnix::app {

namespace {

CQB_VemoPropSideBarUI* side_bar_of(HWND main) {
    if (!main) {
        return nullptr;
    }
    return dynamic_cast<CQB_VemoPropSideBarUI*>(
        CQB_Control::FromHandle(GetDlgItem(main, CQB_VemoWorkspaceDialog::kPropertiesSideBarItem)));
}

}  // namespace

bool press_side_bar_tab(HWND main, int kind, bool double_click) {
    CQB_VemoPropSideBarUI* side_bar = side_bar_of(main);
    if (!side_bar || kind < CQB_VemoPropSideBarUI::kFirstKind ||
        kind > CQB_VemoPropSideBarUI::kLastKind) {
        return false;
    }
    const CQB_VemoPropSideBarUI_Entry* entry = side_bar->EntryOfKind(kind);
    const CQB_VemoPropContainerView* group = entry->docked_group;
    if (!group) {
        return false;
    }
    for (std::size_t i = 0; i < group->entries.size(); ++i) {
        if (group->entries[i] != entry) {
            continue;
        }
        const LPARAM at = MAKELPARAM(16, group->TabTop(i) + 16);
        const HWND hwnd = side_bar->GetHwnd();
        PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
        if (double_click) {
            PostMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
        }
        return true;
    }
    return false;
}

bool write_side_bar(HWND main, const std::string& path) {
    CQB_VemoPropSideBarUI* side_bar = side_bar_of(main);
    std::ofstream out(path);
    if (!side_bar || !out) {
        return false;
    }
    for (const auto& group : side_bar->DockedList().groups) {
        out << "group " << group->top << " " << group->height << " shown "
            << (group->active ? group->active->kind : 0) << " tabs";
        for (const CQB_VemoPropSideBarUI_Entry* entry : group->entries) {
            out << " " << entry->kind;
        }
        out << "\n";
    }
    for (const CQB_VemoPropSideBarUI_Entry* entry : side_bar->Entries()) {
        const auto* section = dynamic_cast<const CQB_Dialog*>(entry->section);
        const bool shown = section && section->GetHwnd() && IsWindowVisible(section->GetHwnd());
        out << "section " << entry->kind << (shown ? " shown" : " hidden") << "\n";
    }
    // Whether each group's shown section gets the height it was made at.
    for (const auto& group : side_bar->DockedList().groups) {
        const CQB_VemoPropSideBarUI_Entry* active = group->active;
        if (active && active->section) {
            out << "room " << active->kind << " " << group->content_rect.Height() << " "
                << active->section->NaturalHeight() << "\n";
        }
    }
    return static_cast<bool>(out);
}

}  // namespace tarnix::app
