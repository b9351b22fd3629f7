// The menu-states script step: the menu bar's items and the quick bar's buttons as text.
#include "app/menu_states_script.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/bars/quick_bar.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::app {
namespace {

using namespace ::win;

std::string text_at(HMENU menu, int position) {
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    std::wstring wide = text;
    wide = wide.substr(0, wide.find(L'\t'));
    return CQB_WString(wide.c_str()).ToUtf8StdString();
}

void write_menu(std::ofstream& out, HMENU menu, int depth) {
    // Menus nest a few levels; a loop in the handles must not recurse for ever.
    if (!menu || depth > 8) {
        return;
    }
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            continue;
        }
        if (const HMENU sub = GetSubMenu(menu, i)) {
            out << "> " << text_at(menu, i) << "\n";
            write_menu(out, sub, depth + 1);
            out << "<\n";
            continue;
        }
        // Owner-drawn items (the Path menu) have no text to read.
        const std::string text = text_at(menu, i);
        out << GetMenuItemID(menu, i) << ((state & MF_GRAYED) ? " grey" : " on")
            << ((state & MF_CHECKED) ? " checked" : "") << (text.empty() ? "" : " ") << text
            << "\n";
    }
}

}  // namespace

bool write_menu_states(CQB_VemoWorkspaceDialog& window, const std::string& path) {
    std::ofstream out(path);
    if (!out) {
        return false;
    }
    write_menu(out, GetMenu(window.GetHwnd()), 0);
    if (auto* bar = dynamic_cast<CQB_VemoQuickbarUI*>(window.GetQuickBar())) {
        for (int i = 0; i < tarnix::ui::kQuickBarButtonCount; ++i) {
            const auto which = static_cast<tarnix::ui::QuickBarButton>(i);
            const HWND button = bar->GetButton(which)->GetHwnd();
            out << "button " << tarnix::ui::kQuickBarEntries[i].command
                << (button && IsWindowEnabled(button) ? " on" : " grey") << "\n";
        }
    }
    return static_cast<bool>(out);
}

namespace {

void menu_states_verb(script::Step& s) {
    const std::string path = s.rest();
    CQB_VemoWorkspaceDialog* window = script::main_dialog(s.main);
    if (!window || !write_menu_states(*window, script::script_path(path).GetPathUtf8())) {
        script::cannot_write(path);
    }
}

const script::VerbTable kMenuStateVerbs{
    "Menus",
    "",
    {{"menu-states", "menu-states PATH", menu_states_verb,
      "writes every item of the menu bar as \"ID on|grey [checked] TEXT\", cascades indented"}}};

}  // namespace

}  // namespace tarnix::app
