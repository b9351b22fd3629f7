// The main window's side of the "Pattern Fill" window: its document, undo steps, canvas, the
// pattern library and the pictures loaded in this run.
#pragma once

#include <memory>

#include "ui/library/pattern_window.h"

class CQB_VemoWorkspaceUI;

namespace tarnix::ui {

std::unique_ptr<CQB_VemoMyPatternsWindowHost> make_pattern_window_host(
    CQB_VemoWorkspaceUI& workspace);

}  // namespace tarnix::ui
