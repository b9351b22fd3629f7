// A scope over which a canvas's repaints are held, so that steps that each ask for one draw once.
#pragma once

#include "ui/canvas/control_mat.h"

namespace tarnix::ui {

// Holds the canvas's repaints while it lives (null: none); the last release repaints once.
class HeldRepaints {
public:
    explicit HeldRepaints(CQB_VemoControlMatUI* canvas) : canvas_(canvas) {
        if (canvas_ != nullptr) {
            canvas_->HoldRepaints();
        }
    }
    ~HeldRepaints() {
        if (canvas_ != nullptr) {
            canvas_->ReleaseRepaints();
        }
    }
    HeldRepaints(const HeldRepaints&) = delete;
    HeldRepaints& operator=(const HeldRepaints&) = delete;

private:
    CQB_VemoControlMatUI* canvas_;
};

}  // namespace tarnix::ui
