// The move, release and Escape of the tools that drag in one mode.
#include "ui/canvas/tools/mode_drag_tool.h"

#include "ui/canvas/tools/tool_drags.h"

namespace tarnix::ui {

bool ModeDragTool::OnButtonUp(int, int, std::uint32_t) {
    return end_drag(*canvas, mode_, [this] { drag_end(); });
}

bool ModeDragTool::OnMouseMove(int, int, std::uint32_t) {
    return drag_move(*canvas, mode_, [this](int px, int py) { drag_step(px, py); });
}

bool ModeDragTool::OnEscapeKey() {
    return OnButtonUp(0, 0, 0);
}

}  // namespace tarnix::ui
