// The main window until the workspace exists: a dialog with the program's name and the canvas.
#pragma once

#include <memory>

#include "framework/dialogs/dialog.h"

class CQB_VemoControlMat;
class CQB_VemoDataList;

namespace tarnix::app {

class CanvasWorkspace;

inline constexpr int kMainWindowDialog = 100;
// The About button until the workspace has its Help menu.
inline constexpr int kAboutCommand = 1003;
// The canvas's item, as in the workspace window.
inline constexpr int kCanvasItem = 1079;

class MainWindow : public CQB_Dialog {
public:
    // The canvas shows the current design of `documents` (the run's list; may be null).
    explicit MainWindow(CQB_VemoDataList* documents);
    ~MainWindow() override;

    // Makes and shows the window; false when its resource is missing.
    bool Open();
    bool OnClose() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // Runs the about box modally over the main window.
    void ShowAbout();
    CQB_VemoControlMat* canvas() { return canvas_.get(); }
    CanvasWorkspace* workspace() { return workspace_.get(); }

private:
    std::unique_ptr<CanvasWorkspace> workspace_;
    std::unique_ptr<CQB_VemoControlMat> canvas_;
};

}  // namespace tarnix::app
