// The main window's design library window: made at start-up, kept for the whole run and reached
// here by the commands, the layouts and the close handler.
#pragma once

class CQB_VemoMyLibraryDialog;
class CQB_VemoPublishHelpDialog;
class CQB_VemoWorkspaceUI;

namespace tarnix::ui {

// Makes the window (hidden) with the main window as owner; false when it cannot be made. A
// second call keeps the first window.
bool CreateLibraryWindow(CQB_VemoWorkspaceUI& workspace);
// The window, or null before start-up made it.
CQB_VemoMyLibraryDialog* GetLibraryWindow(const CQB_VemoWorkspaceUI& workspace);
// The instructions window the library grid shows a design's pages in (dialog 2171), made once on
// first use with the main window as owner; null when it cannot be made or before start-up.
CQB_VemoPublishHelpDialog* GetPublishHelpWindow(CQB_VemoWorkspaceUI& workspace);
// Closes the window for good: the main window's end.
void DestroyLibraryWindow(const CQB_VemoWorkspaceUI& workspace);
// Ctrl+1: the main window shows the window when it is hidden, else hides it.
void ToggleLibraryWindow(CQB_VemoWorkspaceUI& workspace);

}  // namespace tarnix::ui
