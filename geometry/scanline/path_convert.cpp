// Flattening of an engine path into its polyline: by flatness (with or without back data) or
// evenly.
#include <algorithm>
#include <cmath>

#include "geometry/scanline/path.h"

namespace tarnix::geometry {
namespace {

enum ConvertMode { kWithBackData, kByTolerance, kEvenly };

constexpr int kSubdivisionDepth = 8;
constexpr double kEvenMoveThreshold = 0.00001;

// Flatness of a tangent-form cubic: how far its tangents reach across the chord.
bool is_flat(EnginePoint chord, double chordLength, EnginePoint startTangent,
             EnginePoint endTangent, double tolerance) {
    if (chordLength < 0.01) {
        return tolerance > length_squared(startTangent) && tolerance > length_squared(endTangent);
    }
    return tolerance > std::fabs(cross(chord, startTangent)) / chordLength &&
           tolerance > std::fabs(cross(chord, endTangent)) / chordLength;
}

// Hermite midpoint and its tangent for the half-parameter curves.
void split_middle(EnginePoint start, EnginePoint startTangent, EnginePoint end,
                  EnginePoint endTangent, EnginePoint& middle, EnginePoint& middleTangent) {
    middle = (start + end) * 0.5 + (startTangent - endTangent) * 0.125;
    middleTangent = (end - start) * 0.75 - (startTangent + endTangent) * 0.125;
}

}  // namespace

void Path::SubdivideCubic(EnginePoint start, EnginePoint startTangent, EnginePoint end,
                          EnginePoint endTangent, double tolerance, int depth,
                          double longestChord) {
    EnginePoint chord = end - start;
    double chordLength = length(chord);
    if (is_flat(chord, chordLength, startTangent, endTangent, tolerance)) {
        // Even conversion still splits flat curves whose chord is too long.
        bool tooLong =
            chordLength >= 0.01 && longestChord > 0.0 && chordLength > longestChord && depth > 0;
        if (!tooLong) {
            return;
        }
    } else if (depth <= 0) {
        return;
    }
    EnginePoint middle;
    EnginePoint middleTangent;
    split_middle(start, startTangent, end, endTangent, middle, middleTangent);
    SubdivideCubic(start, startTangent * 0.5, middle, middleTangent, tolerance, depth - 1,
                   longestChord);
    AddPoint(middle, false);
    SubdivideCubic(middle, middleTangent, end, endTangent * 0.5, tolerance, depth - 1,
                   longestChord);
}

void Path::SubdivideCubicBack(EnginePoint start, EnginePoint startTangent, EnginePoint end,
                              EnginePoint endTangent, double tolerance, int depth, double startT,
                              double endT, int piece) {
    EnginePoint chord = end - start;
    if (is_flat(chord, length(chord), startTangent, endTangent, tolerance) || depth <= 0) {
        return;
    }
    EnginePoint middle;
    EnginePoint middleTangent;
    split_middle(start, startTangent, end, endTangent, middle, middleTangent);
    double middleT = (startT + endT) * 0.5;
    SubdivideCubicBack(start, startTangent * 0.5, middle, middleTangent, tolerance, depth - 1,
                       startT, middleT, piece);
    AddPoint(middle, piece, middleT, false);
    SubdivideCubicBack(middle, middleTangent, end, endTangent * 0.5, tolerance, depth - 1, middleT,
                       endT, piece);
}

template <int Mode>
void Path::convert(double tolerance) {
    end_open_sub_path();
    back_ = Mode == kWithBackData;
    pts_.clear();
    if (descr_cmd_.empty()) {
        return;
    }

    EnginePoint current;
    size_t first = 0;
    if (descr_cmd_[0]->kind() == kPathMoveTo) {
        current = static_cast<const PathDescrMoveTo&>(*descr_cmd_[0]).p;
        first = 1;
    }
    int contourStart = AddPoint(current, 0, 0.0, true);

    // Evenly spaced points strictly before `to`, then `to` itself.
    auto add_even_segment = [&](EnginePoint from, EnginePoint to) {
        double segment = length(to - from);
        if (tolerance > 0.0 && segment > tolerance) {
            for (double d = tolerance; d < segment; d += tolerance) {
                AddPoint(((segment - d) * from + d * to) / segment, false);
            }
        }
        AddPoint(to, false);
    };

    for (size_t i = first; i < descr_cmd_.size(); ++i) {
        const PathDescr& descr = *descr_cmd_[i];
        int piece = static_cast<int>(i);
        EnginePoint next = current;
        switch (descr.kind()) {
            case kPathMoveTo:
                next = static_cast<const PathDescrMoveTo&>(descr).p;
                contourStart = AddPoint(next, piece, 0.0, true);
                break;
            case kPathLineTo:
                next = static_cast<const PathDescrLineTo&>(descr).p;
                if constexpr (Mode == kEvenly) {
                    add_even_segment(current, next);
                } else {
                    AddPoint(next, piece, 1.0, false);
                }
                break;
            case kPathCubicTo: {
                const auto& cubic = static_cast<const PathDescrCubicTo&>(descr);
                next = cubic.p;
                if constexpr (Mode == kWithBackData) {
                    SubdivideCubicBack(current, cubic.start, next, cubic.end, tolerance,
                                       kSubdivisionDepth, 0.0, 1.0, piece);
                } else if constexpr (Mode == kByTolerance) {
                    SubdivideCubic(current, cubic.start, next, cubic.end, tolerance,
                                   kSubdivisionDepth, -1.0);
                } else {
                    SubdivideCubic(current, cubic.start, next, cubic.end, tolerance,
                                   kSubdivisionDepth, 4.0 * tolerance);
                }
                AddPoint(next, piece, 1.0, false);
                break;
            }
            case kPathClose:
                next = pts_[contourStart].position();
                if constexpr (Mode == kEvenly) {
                    add_even_segment(current, next);
                } else {
                    AddPoint(next, piece, 1.0, false);
                }
                break;
            default:
                break;
        }
        if constexpr (Mode == kEvenly) {
            // Tiny steps keep the old current point so rounding noise does not accumulate.
            if (std::max(std::fabs(next.x - current.x), std::fabs(next.y - current.y)) >
                kEvenMoveThreshold) {
                current = next;
            }
        } else {
            current = next;
        }
    }
}

void Path::ConvertWithBackData(double tolerance) {
    convert<kWithBackData>(tolerance);
}

void Path::ConvertToPolyline(double tolerance) {
    convert<kByTolerance>(tolerance);
}

void Path::ConvertEvenly(double step) {
    convert<kEvenly>(step);
}

}  // namespace tarnix::geometry
