// CQB_DxfReader: bulges as cubic arc pieces, splines through the B-spline evaluator, and the
// forwarding of everything else to the importer's handlers.
#include "formats/foreign/dxf/dxf_adapter.h"

#include <cmath>
#include <numbers>

#include "geometry/kit/bspline.h"
#include "geometry/path/sub_path.h"

using namespace tarnix::formats;

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr double kDegrees = std::numbers::pi / 180;

// Arcs, circles and polylines lie in their entity's own plane. Seen from below (extrusion
// 0, 0, -1, as mirroring writers leave them) that plane's x runs the other way.
bool seen_from_below(const DxfEntity& e) {
    return e.extrusion.z < 0;
}

}  // namespace

void CQB_DxfReader::skipped(const char* kind, const std::string& reason) {
    if (callbacks_.onSkipped) {
        callbacks_.onSkipped(callbacks_.userData, kind, reason);
    }
}

void CQB_DxfReader::on_header_value(const DxfHeaderValue& value) {
    if (callbacks_.onHeader) {
        callbacks_.onHeader(callbacks_.userData, value);
    }
}

void CQB_DxfReader::on_dim_style(const DxfDimStyle& style) {
    if (callbacks_.onDimStyle) {
        callbacks_.onDimStyle(callbacks_.userData, style);
    }
}

void CQB_DxfReader::on_block(const DxfBlock& block) {
    if (callbacks_.onBlock) {
        callbacks_.onBlock(callbacks_.userData, block);
    }
}

void CQB_DxfReader::on_end_block() {
    if (callbacks_.onEndBlock) {
        callbacks_.onEndBlock(callbacks_.userData);
    }
}

void CQB_DxfReader::on_line(const DxfLine& line) {
    if (callbacks_.onMoveTo && callbacks_.onLineTo) {
        callbacks_.onMoveTo(callbacks_.userData, line.start.x, line.start.y);
        callbacks_.onLineTo(callbacks_.userData, line.end.x, line.end.y);
    }
}

void CQB_DxfReader::on_xline(const DxfXLine& line) {
    if (callbacks_.onMoveTo && callbacks_.onLineTo) {
        callbacks_.onMoveTo(callbacks_.userData, line.base_point.x, line.base_point.y);
        callbacks_.onLineTo(callbacks_.userData, line.base_point.x + line.direction.x,
                            line.base_point.y + line.direction.y);
    }
}

void CQB_DxfReader::on_arc(const DxfArc& arc) {
    if (!callbacks_.onArc) {
        return;
    }
    if (seen_from_below(arc)) {
        // Mirrored, the arc runs counter-clockwise from the mirror of its end to that of its start.
        callbacks_.onArc(callbacks_.userData, -arc.center.x, arc.center.y, arc.radius,
                         (180 - arc.end_angle) * kDegrees, (180 - arc.start_angle) * kDegrees,
                         true, true);
    } else {
        callbacks_.onArc(callbacks_.userData, arc.center.x, arc.center.y, arc.radius,
                         arc.start_angle * kDegrees, arc.end_angle * kDegrees, true, true);
    }
}

void CQB_DxfReader::on_circle(const DxfCircle& circle) {
    if (callbacks_.onCircle) {
        const double x = seen_from_below(circle) ? -circle.center.x : circle.center.x;
        callbacks_.onCircle(callbacks_.userData, x, circle.center.y, circle.radius);
    }
}

void CQB_DxfReader::on_ellipse(const DxfEllipse& ellipse) {
    if (callbacks_.onEllipse) {
        callbacks_.onEllipse(callbacks_.userData, ellipse);
    }
}

// The arc of bulge b from (x0, y0) to (x1, y1): included angle 4 atan(b), counter-clockwise when
// b is positive; its centre lies (1 - b^2) / (4 b) chords to the left of the chord's middle.
void CQB_DxfReader::bulge_to(double x0, double y0, double x1, double y1, double bulge) {
    const double chord = std::hypot(x1 - x0, y1 - y0);
    if (bulge == 0 || chord == 0 || !callbacks_.onCubicTo) {
        callbacks_.onLineTo(callbacks_.userData, x1, y1);
        return;
    }
    const double offset = chord * (1 - bulge * bulge) / (4 * bulge);
    const double cx = (x0 + x1) / 2 - (y1 - y0) / chord * offset;
    const double cy = (y0 + y1) / 2 + (x1 - x0) / chord * offset;
    const double r = std::hypot(x0 - cx, y0 - cy);
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) {
        callbacks_.onLineTo(callbacks_.userData, x1, y1);
        return;
    }
    const double sweep = 4 * std::atan(bulge);
    const double start = std::atan2(y0 - cy, x0 - cx);
    int left = static_cast<int>(std::ceil(std::abs(sweep) / kQuarterTurn - 1e-9));
    dxf_arc_pieces(cx, cy, r, start, sweep, kQuarterTurn,
                   [&](double ax, double ay, double bx, double by, double ex, double ey) {
                       // The last piece ends on the vertex itself, not on its recomputation.
                       if (--left <= 0) {
                           ex = x1;
                           ey = y1;
                       }
                       callbacks_.onCubicTo(callbacks_.userData, ax, ay, bx, by, ex, ey);
                   });
}

void CQB_DxfReader::vertices(const DxfEntity& entity, const std::vector<DxfPolylineVertex>& list,
                             bool closed) {
    if (list.empty() || !callbacks_.onMoveTo || !callbacks_.onLineTo) {
        return;
    }
    if (callbacks_.onBeginPath) {
        callbacks_.onBeginPath(callbacks_.userData, entity);
    }
    // Mirroring turns x and the sense of every bulge.
    const double flip = seen_from_below(entity) ? -1 : 1;
    callbacks_.onMoveTo(callbacks_.userData, flip * list[0].point.x, list[0].point.y);
    for (std::size_t i = 1; i < list.size(); ++i) {
        const DxfPoint& p0 = list[i - 1].point;
        bulge_to(flip * p0.x, p0.y, flip * list[i].point.x, list[i].point.y,
                 flip * list[i - 1].bulge);
    }
    // A closed polyline's last bulge bends its closing segment.
    const DxfPolylineVertex& last = list.back();
    if (closed && list.size() > 1 && last.bulge != 0) {
        bulge_to(flip * last.point.x, last.point.y, flip * list[0].point.x, list[0].point.y,
                 flip * last.bulge);
    }
    if (callbacks_.onEndPath) {
        callbacks_.onEndPath(callbacks_.userData, closed);
    }
}

void CQB_DxfReader::on_lw_polyline(const DxfLwPolyline& polyline) {
    vertices(polyline, polyline.vertices, (polyline.flags & 1) != 0);
}

void CQB_DxfReader::on_polyline(const DxfPolyline& polyline) {
    if ((polyline.flags & (16 | 64)) != 0) {
        skipped("POLYLINE", "polygon and polyface meshes are not drawn");
        return;
    }
    vertices(polyline, polyline.vertices, (polyline.flags & 1) != 0);
}

void CQB_DxfReader::on_spline(const DxfSpline& spline) {
    if (spline.control_points.empty()) {
        skipped("SPLINE", spline.fit_points.empty() ? "it has no control points"
                                                    : "it is given by fit points only");
        return;
    }
    tarnix::geometry::BSpline curve;
    curve.degree = spline.degree;
    curve.knots = spline.knots;
    curve.control.reserve(spline.control_points.size());
    for (const DxfPoint& p : spline.control_points) {
        curve.control.push_back({p.x, p.y});
    }
    // Weights of 1 make a plain spline, which keeps its exact cubic pieces.
    for (const double w : spline.weights) {
        if (w != 1) {
            curve.weights = spline.weights;
            break;
        }
    }
    const std::string problem = tarnix::geometry::check_bspline(curve);
    if (!problem.empty()) {
        skipped("SPLINE", problem);
        return;
    }
    const std::unique_ptr<CQB_VemoSubPath> path =
        tarnix::geometry::bspline_to_sub_path(curve, spline_tolerance_);
    if (!path || path->nodes.empty() || !callbacks_.onMoveTo || !callbacks_.onLineTo) {
        return;
    }
    if (callbacks_.onBeginPath) {
        callbacks_.onBeginPath(callbacks_.userData, spline);
    }
    const auto& nodes = path->nodes;
    callbacks_.onMoveTo(callbacks_.userData, nodes[0]->x, nodes[0]->y);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        if (nodes[i]->IsControl() && i + 2 < nodes.size() && callbacks_.onCubicTo) {
            callbacks_.onCubicTo(callbacks_.userData, nodes[i]->x, nodes[i]->y, nodes[i + 1]->x,
                                 nodes[i + 1]->y, nodes[i + 2]->x, nodes[i + 2]->y);
            i += 2;
        } else if (!nodes[i]->IsControl()) {
            callbacks_.onLineTo(callbacks_.userData, nodes[i]->x, nodes[i]->y);
        }
    }
    if (callbacks_.onEndPath) {
        callbacks_.onEndPath(callbacks_.userData, (spline.flags & 1) != 0);
    }
}

void CQB_DxfReader::on_insert(const DxfInsert& insert) {
    if (callbacks_.onInsert) {
        callbacks_.onInsert(callbacks_.userData, insert);
    }
}

void CQB_DxfReader::on_text(const DxfText& text) {
    if (callbacks_.onText) {
        callbacks_.onText(callbacks_.userData, text);
    }
}

void CQB_DxfReader::on_mtext(const DxfMText& text) {
    if (callbacks_.onMText) {
        callbacks_.onMText(callbacks_.userData, text);
    }
}

void CQB_DxfReader::on_leader(const DxfLeader& leader) {
    if (callbacks_.onLeader) {
        callbacks_.onLeader(callbacks_.userData, leader);
    }
}

bool ReadDxfFile(CQB_DxfReader& reader, const CQB_FilePath& path, std::string* error) {
    DxfReadError failure;
    if (read_dxf_file(path.GetPathUtf8(), reader, failure)) {
        return true;
    }
    if (error) {
        *error = failure.message;
    }
    return false;
}

bool ReadDxfBytes(CQB_DxfReader& reader, std::string_view bytes, std::string* error) {
    DxfReadError failure;
    if (read_dxf(bytes, reader, failure)) {
        return true;
    }
    if (error) {
        *error = failure.message;
    }
    return false;
}
