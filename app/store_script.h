// Script steps of the store window.
#pragma once

#include <string>

class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "store show" opens the store window as Window > Store... does, "store hide" hides it,
// "store home ADDRESS" puts a local page in place of the store's start page (before the first
// show), "store home-button|back|forward|refresh" presses that button of the window and
// "store state PATH" writes "shown 0|1", "address A", "home A", "back N" and "reloads N" lines.
bool run_store_step(CQB_VemoWorkspaceUI& workspace, const std::string& argument);

}  // namespace tarnix::app
