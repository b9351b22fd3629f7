// The print-and-cut wizard's frame transforms and mark geometry.
#include "ui/cutting/print_and_cut/print2cut_frames.h"

#include <cmath>

namespace tarnix::ui {

namespace {

MarkPoint plus(MarkPoint a, MarkPoint b) { return {a.x + b.x, a.y + b.y}; }
MarkPoint minus(MarkPoint a, MarkPoint b) { return {a.x - b.x, a.y - b.y}; }

constexpr double kMinimumSpacing = 0.1;
constexpr double kMinimumArea = 0.01;

}  // namespace

MarkPoint head_to_sheet(const Print2CutFrame& f, MarkPoint head) {
    if (f.orientation == 0) {
        return {f.xw - head.x, head.y};
    }
    return {f.yh - head.y, f.xw - head.x};
}

MarkPoint sheet_to_head(const Print2CutFrame& f, MarkPoint sheet) {
    if (f.orientation == 0) {
        return {f.xw - sheet.x, sheet.y};
    }
    return {f.xw - sheet.y, f.yh - sheet.x};
}

std::optional<MarkPoint> step_target(const Print2CutFrame& f, const CQB_VemoPrint2CutMarkRecord& r,
                                     int step, std::int32_t type) {
    const bool first = f.orientation == 1;
    const bool reversed = type == kMarksBrTrTl;
    switch (step) {
        case kStepTopLeft:
            if (reversed) {
                return first ? plus(r.measuredTR, minus(r.layoutTL, r.layoutTR))
                             : plus(r.measuredTL, minus(r.layoutBL, r.layoutTL));
            }
            if (first) {
                return MarkPoint{f.yh - (r.layoutBR.x - r.layoutTL.x),
                                 f.xw - (r.layoutBR.y - r.layoutTL.y)};
            }
            return MarkPoint{f.xw - (r.layoutTR.x - r.layoutBL.x), r.layoutBL.y - r.layoutTL.y};
        case kStepTopRight:
            if (reversed) {
                return first ? plus(r.measuredBR, minus(r.layoutTR, r.layoutBR))
                             : plus(r.measuredTR, minus(r.layoutTL, r.layoutTR));
            }
            return first ? plus(r.measuredTL, minus(r.layoutTR, r.layoutTL))
                         : plus(r.measuredBL, minus(r.layoutTL, r.layoutBL));
        case kStepBottomLeft:
            return first ? plus(r.measuredTL, minus(r.layoutBL, r.layoutTL))
                         : plus(r.measuredBL, minus(r.layoutBR, r.layoutBL));
        case kStepBottomRight:
            if (reversed) {
                return std::nullopt;
            }
            return first ? plus(r.measuredTL, minus(r.layoutBR, r.layoutTL))
                         : plus(r.measuredBL, minus(r.layoutTR, r.layoutBL));
        default:
            return std::nullopt;
    }
}

void derive_fourth_mark(CQB_VemoPrint2CutMarkRecord& r, std::int32_t orientation) {
    if (orientation == 1) {
        r.measuredBL = minus(r.measuredBR, minus(r.measuredTR, r.measuredTL));
    } else {
        r.measuredBR = minus(r.measuredBL, minus(r.measuredTL, r.measuredTR));
    }
}

void derive_top_right_mark(CQB_VemoPrint2CutMarkRecord& r, std::int32_t orientation) {
    // The other frame stores top-left, bottom-left and bottom-right as BL, BR and TR.
    if (orientation == 1) {
        r.measuredTR = plus(r.measuredTL, minus(r.measuredBR, r.measuredBL));
    } else {
        r.measuredTL = plus(r.measuredBL, minus(r.measuredTR, r.measuredBR));
    }
}

bool marks_span_triangle(const std::vector<MarkPoint>& marks, double ux, double uy) {
    if (marks.size() < 3 || ux <= 0 || uy <= 0) {
        return false;
    }
    std::vector<MarkPoint> in;
    for (const MarkPoint& m : marks) {
        in.push_back({m.x / ux, m.y / uy});
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        for (std::size_t j = i + 1; j < in.size(); ++j) {
            if (std::hypot(in[i].x - in[j].x, in[i].y - in[j].y) < kMinimumSpacing) {
                return false;
            }
        }
    }
    const MarkPoint a = minus(in[1], in[0]);
    const MarkPoint b = minus(in[2], in[0]);
    return std::abs(a.x * b.y - a.y * b.x) / 2 >= kMinimumArea;
}

}  // namespace tarnix::ui
