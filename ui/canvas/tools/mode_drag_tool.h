// The base of the tools whose press starts one kind of canvas drag that the release and Escape
// both finish: the ruler, the lasso and the gradient line.
#pragma once

#include <cstdint>

#include "ui/canvas/tool_ui.h"

namespace tarnix::ui {

// While the canvas drags in the tool's mode, each move is one drag_step (client pixels); the
// release, and Escape as a release, finishes it with drag_end and ends the drag.
class ModeDragTool : public CQB_VemoToolUI {
public:
    ModeDragTool(CQB_VemoControlMatUI* canvas, std::int32_t mode)
        : CQB_VemoToolUI(canvas), mode_(mode) {}

    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnEscapeKey() override;

protected:
    virtual void drag_step(int px, int py) = 0;
    virtual void drag_end() = 0;

private:
    std::int32_t mode_;
};

}  // namespace tarnix::ui
