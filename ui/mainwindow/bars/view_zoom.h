// The bars' zoom: a factor applied about the middle of the canvas's visible part.
#pragma once

class CQB_VemoWorkspaceUI;

namespace tarnix::ui {

// Nothing without a workspace or canvas; a factor the main window refuses keeps the zoom.
void ZoomAboutViewCentre(CQB_VemoWorkspaceUI* workspace, double zoom);

}  // namespace tarnix::ui
