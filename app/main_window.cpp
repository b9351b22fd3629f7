// The main window: closing it saves the user's cutter presets and ends the message loop.
#include "app/main_window.h"

#include "cutting/catalogue/workspace_cutters.h"
#include "document/instance/app_folders.h"
#include "framework/dialogs/app_about.h"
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
    if (const CQB_VemoAppFolders* folders = GetAppFolders()) {
        tarnix::cutting::save_user_cutter_presets(folders->paths[CQB_VemoAppFolders::kPresets]);
    }
    DestroyOwnWindow();
    PostQuitMessage(0);
    return true;
}

bool MainWindow::OnCommand(int command_id, MSG*) {
    if (command_id == IDCANCEL) {
        return OnClose();
    }
    if (command_id == kAboutCommand) {
        ShowAbout();
        return true;
    }
    return false;
}

void MainWindow::ShowAbout() {
    CQB_XAppAboutInfo info;
    info.picture = kAboutPicture;
    info.major = 5;
    info.minor = 30;
    info.version_x = 10;
    info.version_y = 20;
    info.title.Set(CQB_WString(1053u).c_str());
    CQB_XAppAboutBox about(info);
    about.DoModal(nullptr, MAKEINTRESOURCEW(kAboutTemplate), GetHwnd(), 50);
}

}  // namespace tarnix::app
