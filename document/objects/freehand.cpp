// The freehand strokes: the pencil's curve fit, and the brush, eraser and lasso dabs, painted
// into a raster and traced once at the end so that the cost does not grow with the dabs.
#include "document/objects/freehand.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/draw/draw_context.h"
#include "document/fills/picture_services.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"

using tarnix::geometry::Box;

namespace {

// The raster of a brush stroke is never larger than this a side (the image surface's limit).
constexpr double kMaxRasterSide = 32767;
// Units of empty raster around the dabs, so that the tracer sees every edge.
constexpr double kRasterMargin = 10;
// A dab narrower than this many pixels would vanish from the raster.
constexpr double kSmallestRasterDab = 2;
// The tracer may lay a long straight edge up to half a pixel inside the raster's; a thin dab is
// painted finer, this many pixels across, so that the loss stays well under 1 % of its area.
constexpr double kFineDabPixels = 128;

struct RasterScale {
    double scale = 1;
    int width = 1;
    int height = 1;
    bool usable = false;
};

// Pixels per unit for a raster of the extent (units): one, more for a thin dab, less so that the
// raster keeps within its pixel and side limits. Unusable when a dab would no longer show.
RasterScale raster_scale_for(double extent_x, double extent_y, double dab_size) {
    RasterScale r;
    if (!std::isfinite(extent_x) || !std::isfinite(extent_y) || extent_x <= 0 || extent_y <= 0) {
        return r;
    }
    r.scale = std::min({std::max(1.0, kFineDabPixels / dab_size),
                        std::sqrt(kMaxStrokeRasterPixels / extent_x / extent_y),
                        kMaxRasterSide / extent_x, kMaxRasterSide / extent_y});
    for (;;) {
        r.width = std::max(1, static_cast<int>(std::ceil(extent_x * r.scale)));
        r.height = std::max(1, static_cast<int>(std::ceil(extent_y * r.scale)));
        if (double(r.width) * r.height <= kMaxStrokeRasterPixels && r.width <= kMaxRasterSide &&
            r.height <= kMaxRasterSide) {
            break;
        }
        r.scale *= 0.99;
    }
    r.usable = dab_size * r.scale >= kSmallestRasterDab;
    return r;
}

std::unique_ptr<CQB_VemoSubPath> polyline_of(const tarnix::geometry::BorrowedPointList& points) {
    auto sub = std::make_unique<CQB_VemoSubPath>();
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            sub->MoveTo(points[i]->x, points[i]->y);
        } else {
            sub->LineTo(points[i]->x, points[i]->y);
        }
    }
    return sub;
}

}  // namespace

namespace tarnix::document {

void add_dab_path(cairo_t* cr, const Box& box, int shape, double size) {
    if (shape == 0) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, (box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2, size / 2, 0,
                  2 * std::numbers::pi);
        cairo_close_path(cr);
    } else {
        cairo_rectangle(cr, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    }
}

}  // namespace tarnix::document

// The pencil.

CQB_VemoObjectShapeFreehand::CQB_VemoObjectShapeFreehand() {
    kind = kKindShape;
}

CQB_VemoObjectShapeFreehand::~CQB_VemoObjectShapeFreehand() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectShapeFreehand::NewInstance() const {
    return std::make_unique<CQB_VemoObjectShapeFreehand>();
}

void CQB_VemoObjectShapeFreehand::AddPoint(double x, double y) {
    PushBackNewPoint(&track, x * kInternalUnitsPerInch, y * kInternalUnitsPerInch);
}

std::unique_ptr<CQB_VemoObjectShape> CQB_VemoObjectShapeFreehand::BuildShape() {
    tarnix::document::FreehandFitter* fitter = tarnix::document::freehand_fitter();
    if (track.empty() || fitter == nullptr) {
        return nullptr;
    }
    const tarnix::geometry::BorrowedPointList simple = SimplifyPolyline(track, 1.0);
    const std::unique_ptr<CQB_VemoSubPath> line = polyline_of(simple);
    std::vector<CQB_Point<double>> nodes;
    for (const auto& node : line->nodes) {
        nodes.push_back({node->x, node->y});
    }
    std::unique_ptr<CQB_VemoSubPath> fitted = fitter->Fit(nodes, fit_tolerance);
    if (!fitted) {
        return nullptr;
    }
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddSubPath(std::move(fitted));
    shape->RefreshGeometry(0);
    return shape;
}

// The brush.

CQB_VemoObjectShapeFreehandBrush::CQB_VemoObjectShapeFreehandBrush() {
    SetBrush(0, 1.0);
}

CQB_VemoObjectShapeFreehandBrush::~CQB_VemoObjectShapeFreehandBrush() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectShapeFreehandBrush::NewInstance() const {
    return std::make_unique<CQB_VemoObjectShapeFreehandBrush>();
}

bool CQB_VemoObjectShapeFreehandBrush::SetBrush(int shape, double size) {
    const double units = size * kInternalUnitsPerInch;
    if (!std::isfinite(units) || units <= 0) {
        return false;
    }
    if (shape == dab_shape && units == dab_size && dab_outline) {
        return true;
    }
    dab_shape = shape;
    dab_size = units;
    build_dab_outline();
    return true;
}

void CQB_VemoObjectShapeFreehandBrush::build_dab_outline() {
    auto outline = std::make_unique<CQB_VemoSubPath>();
    if (dab_shape == 0) {
        // The curves themselves: a ring of short lines would fall short of the disc's area.
        outline->SetCircle(Box{0, 0, dab_size, dab_size});
        outline->Close();
    } else {
        outline->MoveTo(0, 0);
        outline->LineTo(dab_size, 0);
        outline->LineTo(dab_size, dab_size);
        outline->LineTo(0, dab_size);
        outline->closed = 1;
    }
    dab_outline = std::move(outline);
}

void CQB_VemoObjectShapeFreehandBrush::lay_dabs(double px, double py, double step_factor,
                                                bool first_only, bool bounds) {
    const double h = dab_size / 2;
    auto add = [&](double x, double y) {
        auto box = std::make_unique<Box>(Box{x - h, y - h, x - h + dab_size, y - h + dab_size});
        if (bounds) {
            if (pending_dabs.empty() && drawn_dabs.empty()) {
                dab_bounds = *box;
            } else {
                dab_bounds.widen(*box);
            }
        }
        pending_dabs.push_back(std::move(box));
    };
    if (track.empty() || first_only) {
        add(px, py);
        return;
    }
    const CQB_Point<double>& last = *track.back();
    const double dx = px - last.x, dy = py - last.y;
    const double d = std::hypot(dx, dy);
    if (!(d > 0)) {
        return;
    }
    const double step = std::max({dab_size * step_factor, 0.5, d / kMaxDabsPerSegment});
    const double ux = dx / d * step, uy = dy / d * step;
    double x = last.x, y = last.y, remaining = d;
    while (remaining > step) {
        add(x, y);
        remaining -= step;
        x += ux;
        y += uy;
    }
    if (remaining > 0) {
        add(px, py);
    }
}

void CQB_VemoObjectShapeFreehandBrush::AddPoint(double x, double y) {
    const double px = x * kInternalUnitsPerInch, py = y * kInternalUnitsPerInch;
    if (!std::isfinite(px) || !std::isfinite(py)) {
        return;
    }
    lay_dabs(px, py, 0.05, false, true);
    PushBackNewPoint(&track, px, py);
}

void CQB_VemoObjectShapeFreehandBrush::trace_pending(CQB_DrawContext& ctx, bool fill) {
    if (ctx.cr != nullptr) {
        for (const auto& box : pending_dabs) {
            tarnix::document::add_dab_path(ctx.cr, *box, dab_shape, dab_size);
        }
        if (fill) {
            cairo_fill(ctx.cr);
        } else {
            cairo_new_path(ctx.cr);
        }
    }
    for (auto& box : pending_dabs) {
        drawn_dabs.push_back(std::move(box));
    }
    pending_dabs.clear();
}

void CQB_VemoObjectShapeFreehandBrush::DrawStroke(CQB_DrawContext& ctx) {
    trace_pending(ctx, true);
}

std::unique_ptr<CQB_VemoObjectShape> CQB_VemoObjectShapeFreehandBrush::BuildShape() {
    raster_refused = false;
    if (drawn_dabs.empty()) {
        return nullptr;
    }
    if (drawn_dabs.size() == 1) {
        const Box& box = *drawn_dabs.front();
        auto sub = std::make_unique<CQB_VemoSubPath>();
        for (const auto& node : dab_outline->nodes) {
            sub->AppendNode(tarnix::geometry::make_node(node->x + box.x1, node->y + box.y1,
                                                        node->kind));
        }
        sub->closed = 1;
        sub->UpdateBounds();
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddSubPath(std::move(sub));
        shape->RefreshGeometry(0);
        return shape;
    }
    tarnix::document::DabTracer* tracer = tarnix::document::dab_tracer();
    if (tracer == nullptr) {
        return nullptr;
    }
    const double left = dab_bounds.x1 - kRasterMargin, top = dab_bounds.y1 - kRasterMargin;
    const double extent_x = dab_bounds.x2 - dab_bounds.x1 + 2 * kRasterMargin;
    const double extent_y = dab_bounds.y2 - dab_bounds.y1 + 2 * kRasterMargin;
    const RasterScale raster_scale = raster_scale_for(extent_x, extent_y, dab_size);
    if (!raster_scale.usable) {
        raster_refused = true;
        return nullptr;
    }
    const double scale = raster_scale.scale;
    const int width = raster_scale.width, height = raster_scale.height;
    CQB_DrawContext raster;
    if (!raster.CreateSurface(width, height, 5)) {
        raster_refused = true;
        return nullptr;
    }
    raster.ClearTransparent();
    cairo_t* cr = raster.cr;
    // Whole pixels: the tracer takes every set byte as ink.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -left, -top);
    for (const auto& box : drawn_dabs) {
        tarnix::document::add_dab_path(cr, *box, dab_shape, dab_size);
        cairo_fill(cr);
    }
    cairo_surface_flush(raster.surface);
    std::unique_ptr<CQB_VemoObject> traced =
        tracer->Trace(cairo_image_surface_get_data(raster.surface), width, height,
                      cairo_image_surface_get_stride(raster.surface));
    auto* shape = dynamic_cast<CQB_VemoObjectShape*>(traced.get());
    if (shape == nullptr) {
        return nullptr;
    }
    traced.release();
    std::unique_ptr<CQB_VemoObjectShape> result(shape);
    // The tracer answers in raster pixels: back to units, then to the raster's place.
    if (scale != 1) {
        result->StretchBy(1 / scale, 1 / scale, kTransformKeep);
    }
    result->TranslateBy(left / kInternalUnitsPerInch, top / kInternalUnitsPerInch,
                        kTransformKeep);
    return result;
}

// The eraser.

CQB_VemoObjectShapeFreehandErase::CQB_VemoObjectShapeFreehandErase() = default;

CQB_VemoObjectShapeFreehandErase::~CQB_VemoObjectShapeFreehandErase() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectShapeFreehandErase::NewInstance() const {
    return std::make_unique<CQB_VemoObjectShapeFreehandErase>();
}

bool CQB_VemoObjectShapeFreehandErase::SetEraser(int shape, double size, bool fill) {
    fill_dabs = fill ? 1 : 0;
    return SetBrush(shape, size);
}

void CQB_VemoObjectShapeFreehandErase::DrawStroke(CQB_DrawContext& ctx) {
    trace_pending(ctx, fill_dabs != 0);
}

// The lasso.

CQB_VemoObjectShapeFreehandLasso::CQB_VemoObjectShapeFreehandLasso() {
    SetDab(kInternalUnitsPerInch);
}

CQB_VemoObjectShapeFreehandLasso::~CQB_VemoObjectShapeFreehandLasso() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectShapeFreehandLasso::NewInstance() const {
    return std::make_unique<CQB_VemoObjectShapeFreehandLasso>();
}

bool CQB_VemoObjectShapeFreehandLasso::SetDab(double size) {
    return SetBrush(0, size / kInternalUnitsPerInch);
}

void CQB_VemoObjectShapeFreehandLasso::AddPoint(double x, double y) {
    const double px = x * kInternalUnitsPerInch, py = y * kInternalUnitsPerInch;
    if (!std::isfinite(px) || !std::isfinite(py)) {
        return;
    }
    lay_dabs(px, py, 0.1, track.size() < 2, false);
    PushBackNewPoint(&track, px, py);
}

std::unique_ptr<CQB_VemoObjectShape> CQB_VemoObjectShapeFreehandLasso::BuildShape() {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    if (!track.empty()) {
        std::unique_ptr<CQB_VemoSubPath> line = polyline_of(SimplifyPolyline(track, 1.0));
        line->Close();
        shape->path_list.AddSubPath(std::move(line));
    }
    shape->RefreshGeometry(0);
    return shape;
}
