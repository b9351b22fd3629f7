// Crop to a rectangle: the runs of the paths inside it (side clipping) or the boolean
// intersection with it (closed outlines completed along its sides).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "operations/object_utils_base.h"

struct CQB_VemoCubicBezier;
template <typename T>
struct CQB_Point;

class CQB_VemoObjectUtilsCrop : public CQB_VemoObjectUtilsBase {
public:
    enum Side : int { SideLeft = 1, SideTop = 2, SideRight = 4, SideBottom = 5 };

    // rect is x1, y1, x2, y2 in internal units; flag bit 0 selects intersection mode. The caller
    // owns the result; the source is not changed.
    std::unique_ptr<CQB_VemoObject> CropToRectangle(CQB_VemoObject* object, const double rect[4],
                                                    std::uint32_t flags);
    // The runs of the object's own outline on the kept side of one rectangle side.
    std::unique_ptr<CQB_VemoObject> ClipToHalfPlane(CQB_VemoObject* object, double x1, double y1,
                                                    double x2, double y2, int side);
    static bool IsPieceOutside(const CQB_VemoCubicBezier& piece, double x, double y, int side);

    double cropRect[4] = {0, 0, 0, 0};
    std::uint8_t intersectMode = 0;
};

// The pieces of the curve between its crossings with the line through p and q; none without a
// crossing.
void SplitCubicAtLine(const CQB_VemoCubicBezier& curve, const CQB_Point<double>& p,
                      const CQB_Point<double>& q, std::vector<CQB_VemoCubicBezier>* pieces);
