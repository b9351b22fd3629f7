#include "app/tab_bars_script.h"

#include <iostream>
#include <sstream>

#include "framework/controls/control.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/mainwindow/workspace_dialog.h"

using namespace ::win;

namespace tarnix::app {

namespace {

void send(HWND hwnd, UINT message, WPARAM keys, int x, int y) {
    SendMessageW(hwnd, message, keys, MAKELPARAM(x, y));
}

}  // namespace

bool run_tab_bar_step(HWND main, const std::string& step,
                      const std::function<bool(HWND, const std::string&)>& save_png,
                      std::string* error) {
    std::istringstream line(step);
    std::string which;
    std::string what;
    line >> which >> what;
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
        send(bar, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        send(bar, WM_LBUTTONUP, 0, x, y);
    } else if (what == "dblclick" && line >> x) {
        send(bar, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        send(bar, WM_LBUTTONUP, 0, x, y);
        send(bar, WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
        send(bar, WM_LBUTTONUP, 0, x, y);
    } else if (what == "drag" && line >> x >> x2) {
        send(bar, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        send(bar, WM_MOUSEMOVE, MK_LBUTTON, x + (x2 > x ? 2 : -2), y);
        send(bar, WM_MOUSEMOVE, MK_LBUTTON, x2, y);
        send(bar, WM_LBUTTONUP, 0, x2, y);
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
        *error = "needs click X, dblclick X, drag X1 X2, edges or png PATH";
        return false;
    }
    return true;
}

}  // namespace tarnix::app
