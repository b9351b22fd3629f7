// The main window's side of the "Pattern Fill" window: its document, undo steps and canvas.
#pragma once

#include <memory>

#include "ui/library/pattern_window.h"

class CQB_VemoWorkspaceUI;

namespace tarnix::ui {

std::unique_ptr<CQB_VemoMyPatternsHost> make_pattern_window_host(CQB_VemoWorkspaceUI& workspace);

}  // namespace tarnix::ui
