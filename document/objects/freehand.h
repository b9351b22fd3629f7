// Freehand strokes: the pencil's pointer track fitted with curves, and the brush, eraser and
// lasso, which lay dabs along the track and turn them into an outline when the stroke ends.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/objects/object.h"
#include "geometry/kit/segments.h"

typedef struct _cairo cairo_t;

class CQB_DrawContext;
class CQB_VemoObjectShape;

// Dab boxes are squares of the dab size centred on the stroke; one segment of a stroke lays at
// most this many dabs (farther apart on a very long jump).
inline constexpr int kMaxDabsPerSegment = 100000;
// A brush or eraser raster holds at most this many pixels; a larger stroke is painted coarser
// than one pixel per unit.
inline constexpr double kMaxStrokeRasterPixels = 16'000'000;

class CQB_VemoObjectShapeFreehand : public CQB_VemoObject {
public:
    CQB_VemoObjectShapeFreehand();
    ~CQB_VemoObjectShapeFreehand() override;

    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    // Curves fitted to the simplified track within `fit_tolerance`; null for an empty track or
    // without the installed fitter. The caller owns the shape.
    virtual std::unique_ptr<CQB_VemoObjectShape> BuildShape();
    // A pointer position in inches.
    virtual void AddPoint(double x, double y);

    tarnix::geometry::PointList track;
    double fit_tolerance = 20.0;
};

class CQB_VemoObjectShapeFreehandBrush : public CQB_VemoObjectShapeFreehand {
public:
    CQB_VemoObjectShapeFreehandBrush();
    ~CQB_VemoObjectShapeFreehandBrush() override;

    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    // The painted area traced from a raster of the dabs; null without drawn dabs or tracer, and
    // null with `raster_refused` set for a stroke too large for a raster that keeps its dabs.
    std::unique_ptr<CQB_VemoObjectShape> BuildShape() override;
    void AddPoint(double x, double y) override;

    // Shape 0 round, others square; size in inches. A size that is not positive and finite
    // keeps the current dab (false).
    bool SetBrush(int shape, double size);
    // Fills the pending dabs in the context's current colour and moves them to the drawn ones.
    virtual void DrawStroke(CQB_DrawContext& ctx);

    std::unique_ptr<CQB_VemoSubPath> dab_outline;
    std::vector<std::unique_ptr<tarnix::geometry::Box>> pending_dabs;
    std::vector<std::unique_ptr<tarnix::geometry::Box>> drawn_dabs;
    tarnix::geometry::Box dab_bounds;
    double dab_size = 0;
    int dab_shape = 0;
    bool raster_refused = false;

protected:
    // The dab outline for the current shape and size.
    void build_dab_outline();
    // Appends dab boxes along the segment from the last track point to p.
    void lay_dabs(double px, double py, double step_factor, bool first_only, bool bounds);
    // Adds the pending dabs to the context's path and moves them to the drawn ones.
    void trace_pending(CQB_DrawContext& ctx, bool fill);
};

class CQB_VemoObjectShapeFreehandErase : public CQB_VemoObjectShapeFreehandBrush {
public:
    CQB_VemoObjectShapeFreehandErase();
    ~CQB_VemoObjectShapeFreehandErase() override;

    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    // Stores `fill` first, then as SetBrush.
    bool SetEraser(int shape, double size, bool fill);
    // Fills only when `fill_dabs` is set; the pending dabs move on in any case.
    void DrawStroke(CQB_DrawContext& ctx) override;

    std::uint8_t fill_dabs = 1;
};

class CQB_VemoObjectShapeFreehandLasso : public CQB_VemoObjectShapeFreehandBrush {
public:
    CQB_VemoObjectShapeFreehandLasso();
    ~CQB_VemoObjectShapeFreehandLasso() override;

    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    // The closed polygon of the simplified track; a shape without sub-path for no track.
    std::unique_ptr<CQB_VemoObjectShape> BuildShape() override;
    void AddPoint(double x, double y) override;
    // Round dabs of `size` internal units; a size that is not positive and finite is refused.
    bool SetDab(double size);
};

namespace tarnix::document {

// One dab's outline as a new sub-path: a circle `size` across for shape 0, else the box.
void add_dab_path(cairo_t* cr, const geometry::Box& box, int shape, double size);

}  // namespace tarnix::document
