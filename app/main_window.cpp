// The main window: the canvas fitted to the window; closing it saves the user's cutter presets and
// the settings, and ends the message loop.
#include "app/main_window.h"

#include "app/canvas_workspace.h"
#include "core/settings/app_settings.h"
#include "core/settings/settings_store.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "framework/dialogs/app_about.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"

namespace tarnix::app {

using namespace ::win;

MainWindow::MainWindow(CQB_VemoDataList* documents)
    : workspace_(std::make_unique<CanvasWorkspace>(documents)),
      // The canvas's window class exists before the dialog that names it is made.
      canvas_(std::make_unique<CQB_VemoControlMat>(workspace_.get())) {
    workspace_->set_canvas(canvas_.get());
}

MainWindow::~MainWindow() {
    canvas_.reset();
    workspace_.reset();
}

bool MainWindow::Open() {
    if (!CreateModeless(nullptr, MAKEINTRESOURCEW(kMainWindowDialog), HWND(), kMainWindowDialog)) {
        return false;
    }
    if (canvas_->AttachToDialogItem(kCanvasItem, GetHwnd(), kMainWindowDialog)) {
        workspace_->ShowCurrentDocument();
    }
    ShowWindow(GetHwnd(), SW_SHOW);
    SetForegroundWindow(GetHwnd());
    return true;
}

// The settings are saved while the workspace still holds what they keep (the custom mat sizes
// go with it).
bool MainWindow::OnClose() {
    workspace_->SaveUserCutterPresets();
    SaveAppSettings(GetAppSettings());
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
