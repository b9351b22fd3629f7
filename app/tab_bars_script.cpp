#include "app/tab_bars_script.h"

#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "app/section_script_steps.h"
#include "core/files/file_path.h"
#include "framework/controls/control.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"

using namespace ::win;

namespace tarnix::app {

namespace {

void tap(int key, const std::wstring& chars = {}) {
    tarnix::platform::inject_key(key, true, chars);
    tarnix::platform::inject_key(key, false);
}

// "menu": a press on the page menu button, posted so that the script goes on inside the menu;
// "menu-pick N|none": entry N of the open menu (separators not counted) or the menu dismissed.
bool run_page_menu_step(HWND main, const std::string& what, std::istringstream& line,
                        std::string* error) {
    if (what == "menu") {
        const HWND button = GetDlgItem(main, CQB_VemoWorkspaceDialog::kPageMenuButtonItem);
        if (!button) {
            *error = "the main window has no page menu button";
            return false;
        }
        PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        return true;
    }
    std::string entry;
    line >> entry;
    if (entry == "none") {
        tap(VK_ESCAPE, L"\x1b");
        return true;
    }
    int index = -1;
    try {
        index = std::stoi(entry);
    } catch (const std::exception&) {
        index = -1;
    }
    if (index < 0) {
        *error = "menu-pick needs an entry number or none";
        return false;
    }
    for (int i = 0; i <= index; ++i) {
        tap(VK_DOWN);
    }
    tap(VK_RETURN, L"\r");
    return true;
}

}  // namespace

bool run_tab_bar_step(HWND main, const std::string& step,
                      const std::function<bool(HWND, const std::string&)>& save_png,
                      std::string* error) {
    std::istringstream line(step);
    std::string which;
    std::string what;
    line >> which >> what;
    if (which == "page" && (what == "menu" || what == "menu-pick")) {
        return run_page_menu_step(main, what, line, error);
    }
    const int item = which == "page"      ? CQB_VemoWorkspaceDialog::kPageBarItem
                     : which == "project" ? CQB_VemoWorkspaceDialog::kProjectBarItem
                                          : 0;
    const HWND bar = item != 0 && main ? GetDlgItem(main, item) : HWND();
    auto* control = dynamic_cast<CQB_VemoControlPageBarUI*>(CQB_Control::FromHandle(bar));
    if (control == nullptr) {
        *error = "needs page or project and the bar's window";
        return false;
    }
    RECT client{};
    GetClientRect(bar, &client);
    const int y = client.bottom / 2;
    int x = 0;
    int x2 = 0;
    if (what == "click" && line >> x) {
        send_mouse(bar, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        send_mouse(bar, WM_LBUTTONUP, 0, x, y);
    } else if (what == "dblclick" && line >> x) {
        send_mouse(bar, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        send_mouse(bar, WM_LBUTTONUP, 0, x, y);
        send_mouse(bar, WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
        send_mouse(bar, WM_LBUTTONUP, 0, x, y);
    } else if (what == "drag" && line >> x >> x2) {
        send_mouse(bar, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        send_mouse(bar, WM_MOUSEMOVE, MK_LBUTTON, x + (x2 > x ? 2 : -2), y);
        send_mouse(bar, WM_MOUSEMOVE, MK_LBUTTON, x2, y);
        send_mouse(bar, WM_LBUTTONUP, 0, x2, y);
    } else if (what == "edges") {
        std::cout << "tarnix: " << which << " bar edges";
        for (int edge : control->RightEdges()) {
            std::cout << " " << edge;
        }
        std::cout << " extra " << control->ExtraTabWidth() << "\n";
    } else if (what == "png") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!save_png(bar, path)) {
            *error = "cannot write " + path;
            return false;
        }
    } else {
        *error = "needs click X, dblclick X, drag X1 X2, edges, png PATH, menu or menu-pick N";
        return false;
    }
    return true;
}

namespace {

void tab_bar_verb(script::Step& s) {
    std::string step = s.rest();
    std::istringstream parts(step);
    std::string which;
    std::string what;
    std::string path;
    parts >> which >> what;
    std::getline(parts >> std::ws, path);
    if (what == "png") {
        step = which + " png " + script::script_path(path).GetPathUtf8();
    }
    std::string error;
    if (!run_tab_bar_step(s.main, step, script::save_png, &error)) {
        std::cerr << "tarnix: tab-bar: " << error << "\n";
    }
}

const script::VerbTable kTabBarVerbs{
    "Page and project bars",
    "",
    {{"tab-bar",
      "tab-bar page|project click X | dblclick X | drag X1 X2 | edges | png PATH; tab-bar page "
      "menu | menu-pick N|none",
      tab_bar_verb,
      "the page bar or the project bar pressed, double-clicked or dragged at X; edges prints the "
      "tabs' right edges and the add tab's width; png saves the bar; menu opens the page bar's "
      "\"Pages\" menu and menu-pick picks its item N"}}};

}  // namespace

}  // namespace tarnix::app
