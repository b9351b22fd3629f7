// The move, release and escape steps the drag tools share; each takes the canvas's drag mode
// the tool started and answers as the tools' handlers do.
#pragma once

#include <cstdint>

#include "ui/canvas/control_mat.h"

namespace tarnix::ui {

// While the canvas drags in `mode`, hands the pointer's client point to `step` and answers
// false (the move is taken); otherwise true, so the canvas hovers on.
template <class Step>
bool drag_move(CQB_VemoControlMatUI& canvas, std::int32_t mode, Step step) {
    if (canvas.captureMode != mode) {
        return true;
    }
    int px = 0;
    int py = 0;
    canvas.GetCursorPoint(&px, &py);
    step(px, py);
    return false;
}

// Finishes and ends a drag in `mode`; any other drag goes on.
template <class Finish>
bool end_drag(CQB_VemoControlMatUI& canvas, std::int32_t mode, Finish finish) {
    if (canvas.captureMode == mode) {
        finish();
        canvas.EndDrag(false);
    }
    return true;
}

// A release: finishes a drag in `mode`, then ends whatever drag runs.
template <class Finish>
bool release_drag(CQB_VemoControlMatUI& canvas, std::int32_t mode, Finish finish) {
    if (canvas.captureMode == mode) {
        finish();
    }
    canvas.EndDrag(false);
    return true;
}

}  // namespace tarnix::ui
