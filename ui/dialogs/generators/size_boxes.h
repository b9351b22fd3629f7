// The width and height boxes of the generator dialogs: the size in the document's unit with three
// decimals, arrows from 0.1 to 99999, and a committed change reported to the dialog.
#pragma once

#include "framework/controls/controls.h"
#include "platform/win/win_types.h"

class CQB_Dialog;

namespace tarnix::ui {

class GeneratorSizeBoxes {
public:
    static constexpr int kDecimals = 3;
    // The arrows' range, in the unit shown.
    static constexpr double kMinSize = 0.1;
    static constexpr double kMaxSize = 99999;

    CQB_ControlEditBoxMeasure& width() { return width_; }
    CQB_ControlEditBoxMeasure& height() { return height_; }

    // Unsigned decimal input and arrows; a committed change reaches the dialog's OnControlNotify.
    void set_up(CQB_Dialog& dialog);
    // 0 inch, 1 mm, 2 cm; any other unit shows inches and keeps the factor.
    void set_unit(int document_unit);
    void show(double width_inches, double height_inches);
    // For the dialog's OnControlNotify: false when `control` is neither box; `committed` tells
    // whether its text read as a number (it then shows again with three decimals).
    bool notify(::win::HWND control, bool* committed);
    // The boxes into the sizes in inches: a box that is no number keeps its size; false (the
    // height unread when the width failed) for a size of 0 or less or beyond the arrows' range.
    bool store(double* width_inches, double* height_inches) const;
    double factor() const { return factor_; }

private:
    void show_box(CQB_ControlEditBoxMeasure& box, double shown);

    CQB_ControlEditBoxMeasure width_;
    CQB_ControlEditBoxMeasure height_;
    double factor_ = 1.0;
    // Set while the boxes are written, so that the writing is no commit.
    bool writing_ = false;
};

}  // namespace tarnix::ui
