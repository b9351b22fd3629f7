// The main window: the canvas fitted to the window; closing it saves the user's cutter presets and
// ends the message loop.
#include "app/main_window.h"

#include "app/canvas_workspace.h"
#include "cutting/catalogue/workspace_cutters.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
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
        // The design's own mat, fitted to the window.
        if (const CQB_VemoDocument* document = workspace_->GetCurrentDocument()) {
            canvas_->SetMatSize(CQB_VemoDocument::ThousandthsToUnits(document->mat_width),
                                CQB_VemoDocument::ThousandthsToUnits(document->mat_height),
                                document->orientation == CQB_VemoDocument::kVertical ? 2 : 1);
        }
        workspace_->OnFitToWindow(0);
        // The design's own tool, as a switch of documents restores it.
        if (const CQB_VemoDocument* document = workspace_->GetCurrentDocument()) {
            workspace_->SelectTool(document->tool_data.tool_kind);
        }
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
