// The bars' zoom about the visible middle.
#include "ui/mainwindow/bars/view_zoom.h"

#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::ui {

void ZoomAboutViewCentre(CQB_VemoWorkspaceUI* workspace, double zoom) {
    CQB_VemoControlMatUI* canvas = workspace ? workspace->GetCanvas() : nullptr;
    if (!canvas) {
        return;
    }
    double x = 0;
    double y = 0;
    canvas->GetVisibleCenter(&x, &y);
    workspace->SetZoom(zoom, x, y);
}

}  // namespace tarnix::ui
