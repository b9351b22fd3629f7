// The print-and-cut wizard's mark record and its frames: confirmed head positions to the printed
// sheet and back, where each step expects its mark, and the corner a three-mark layout leaves out.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cutting/marks/reg_marks_base.h"

// Shared by every wizard of one cut run; device units in the sheet frame.
struct CQB_VemoPrint2CutMarkRecord {
    using MarkPoint = tarnix::cutting::MarkPoint;
    // Set when a print-and-cut job ended with the device's return-after-job flag: the next
    // wizard of the run opens at the last mark with the stored marks.
    std::int32_t reuse = 0;
    MarkPoint layoutTL, layoutTR, layoutBL, layoutBR;
    MarkPoint measuredTL, measuredTR, measuredBL, measuredBR;
};

namespace tarnix::ui {

using MarkPoint = tarnix::cutting::MarkPoint;

// Mark types of the layout (the model's regmark_layout).
inline constexpr std::int32_t kMarksTlTrBr = 1;
inline constexpr std::int32_t kMarksTlBlBr = 2;
inline constexpr std::int32_t kMarksBrTrTl = 13;
inline constexpr std::int32_t kMarksBrBlTl = 14;

// The wizard's steps.
inline constexpr int kStepIntro = 0;
inline constexpr int kStepTopLeft = 1;
inline constexpr int kStepTopRight = 2;
inline constexpr int kStepBottomLeft = 3;
inline constexpr int kStepBottomRight = 4;

// The media in device units: X(S·Mw), Y(S·Mw), X(S·Mh), Y(S·Mh), where S·Mw and S·Mh are the
// media's width and height in internal units and X, Y the cutter's conversions per axis.
struct Print2CutFrame {
    std::int32_t orientation = 0;
    double xw = 0;
    double yw = 0;
    double xh = 0;
    double yh = 0;
};

// The two directions of the frame transform; each is the other's exact inverse.
MarkPoint head_to_sheet(const Print2CutFrame& frame, MarkPoint head);
MarkPoint sheet_to_head(const Print2CutFrame& frame, MarkPoint sheet);

// Where the step expects its mark, in the sheet frame; none at the intro and at the first mark
// of type 13, which starts from the origin.
std::optional<MarkPoint> step_target(const Print2CutFrame& frame,
                                     const CQB_VemoPrint2CutMarkRecord& record, int step,
                                     std::int32_t type);

// Completes the parallelogram of three marks taken top-left, top-right, bottom-right (the
// bottom-left corner in orientation 1; its counterpart in the other frame).
void derive_fourth_mark(CQB_VemoPrint2CutMarkRecord& record, std::int32_t orientation);
// The same for marks taken top-left, bottom-left, bottom-right: the top-right corner.
void derive_top_right_mark(CQB_VemoPrint2CutMarkRecord& record, std::int32_t orientation);

// Whether three marks (device units, `ux` and `uy` per inch) lie at least 0.1 in apart and span
// a triangle of at least 0.01 square inches: the alignment divides by their distances.
bool marks_span_triangle(const std::vector<MarkPoint>& marks, double ux, double uy);

}  // namespace tarnix::ui
