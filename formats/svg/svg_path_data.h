// SvgPathData: the absolute segments of a path, polyline or polygon as the reader stores them.
#pragma once

#include <cstdint>
#include <vector>

namespace qbsvgparser {

enum SvgPathOp : std::uint8_t {
    SvgOpMove = 0,
    SvgOpLine = 2,
    SvgOpCubic = 8,
    SvgOpQuadratic = 12,
    SvgOpArc = 16,
    SvgOpClose = 18,
};

// Numbers each op carries, in the order the matching callback takes them.
int path_op_arity(std::uint8_t op);

struct SvgPathData {
    std::vector<std::uint8_t> ops;
    std::vector<double> numbers;  // every op's numbers, in op order
    double currentX = 0, currentY = 0;
    double startX = 0, startY = 0;
    std::uint8_t lastOp = SvgOpMove;
    double cubicReflectX = 0, cubicReflectY = 0;
    double quadReflectX = 0, quadReflectY = 0;
    bool read = false;  // "d" (or "points") has been read into it

    void add(std::uint8_t op, const double* values);
};

}  // namespace qbsvgparser
