// The main window until the workspace exists: a dialog with the program's name.
#pragma once

#include "framework/dialogs/dialog.h"

namespace tarnix::app {

inline constexpr int kMainWindowDialog = 100;
// The About button until the workspace has its Help menu.
inline constexpr int kAboutCommand = 1003;

class MainWindow : public CQB_Dialog {
public:
    // Makes and shows the window; false when its resource is missing.
    bool Open();
    bool OnClose() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // Runs the about box modally over the main window.
    void ShowAbout();
};

}  // namespace tarnix::app
