// The output transform: how a print-and-cut page turns and scales internal units into device units.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/kit/matrix.h"
#include "geometry/kit/point.h"

class CQB_DrawContext;
class CQB_VemoObject;

// One record per print or import run, handed to every raster print call, so that no run sees
// another's values. The defaults describe the screen: no turn and 96 device units per inch.
struct CQB_VemoOutputTransform {
    std::int32_t rotation = 0;  // degrees the printed page is turned: 0 or 90
    double width = 6.0;         // page size in inches
    double height = 6.0;
    double resolution_x = 96.0;  // device units per inch
    double resolution_y = 96.0;
    double offset_x = 0.0;  // device units subtracted after scaling
    double offset_y = 0.0;

    // The cut window's set-up of a print-and-cut page: the media size in thousandths of an inch,
    // turned a quarter when the page must be printed turned.
    static CQB_VemoOutputTransform ForPrintPage(std::int32_t media_width, std::int32_t media_height,
                                                bool turned);
    // The PDF importer's transform while it builds an image from a page rendered at `dpi`.
    static CQB_VemoOutputTransform AtResolution(double dpi);

    // A point in internal units in device units.
    CQB_Point<double> ToDevice(double x, double y) const;
    // Where an object at (x, y) of size w x h inches lies once the page is turned.
    CQB_Point<double> TurnedPosition(double x, double y, double w, double h) const;
    // ToDevice as a matrix (internal units to device units).
    CQB_Matrix3x3 DeviceMatrix() const;
};

namespace tarnix::document {

// The placement of an object printed on a turned page, as a matrix on its page coordinates
// (internal units): a quarter turn back about its centre and a move to its turned position.
// The identity for an upright page. The object itself is not changed.
CQB_Matrix3x3 print_turn_matrix(const CQB_VemoObject& object, const CQB_VemoOutputTransform& output);

// The registration-mark layout's raster step: every object of its print lists, in order.
int print_raster_list(const std::vector<CQB_VemoObject*>& objects, CQB_DrawContext* ctx,
                      std::uint32_t flags, const CQB_VemoOutputTransform& output);

}  // namespace tarnix::document
