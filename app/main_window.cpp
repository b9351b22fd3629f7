// The main window: closing it ends the message loop.
#include "app/main_window.h"

#include "platform/win/message.h"
#include "platform/win/window.h"

namespace tarnix::app {

using namespace ::win;

bool MainWindow::Open() {
    if (!CreateModeless(nullptr, MAKEINTRESOURCEW(kMainWindowDialog), HWND(), kMainWindowDialog)) {
        return false;
    }
    ShowWindow(GetHwnd(), SW_SHOW);
    SetForegroundWindow(GetHwnd());
    return true;
}

bool MainWindow::OnClose() {
    DestroyOwnWindow();
    PostQuitMessage(0);
    return true;
}

bool MainWindow::OnCommand(int command_id, MSG*) {
    if (command_id == IDCANCEL) {
        return OnClose();
    }
    return false;
}

}  // namespace tarnix::app
