// Offsets of clean polygons: every edge moved sideways, with a bevel, round or miter join at
// every vertex. The raw result may fold over itself; the positive fill rule removes the folds.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/scanline/shape.h"

namespace tarnix::geometry {
namespace {

constexpr double kParallelSine = 0.0001;
constexpr double kStraight = 0.9999;

EnginePoint normal(EnginePoint d) {
    return {d.y, -d.x};
}

EnginePoint unit(EnginePoint d) {
    double len = length(d);
    return len < 1e-7 ? EnginePoint{} : d / len;
}

// Miter geometry shared by both joins: the bisector u of the two normals, the cosine c of half
// the turn, the miter length L and the cut distance.
struct Miter {
    EnginePoint u;
    double c = 0.0;
    double length = 0.0;
    double limit = 0.0;
};

Miter miter(EnginePoint nA, EnginePoint nB, double width, double miterLimit) {
    Miter m;
    m.u = unit(nA + nB);
    m.c = dot(m.u, nB);
    m.length = width / m.c;
    m.limit = std::max(m.c * width, miterLimit);
    return m;
}

// Largest distance of the moved edges' crossing from the chord between their ends at which a
// turn counts as straight. On an outer turn every join (the bevel's chord, the round arc, a miter
// cut) then lies within one grid cell of that crossing. On an inner turn, whose fold the fill
// rule cuts away, meeting there instead of closing the fold by the chord between the ends
// changes the winding only inside the triangle of the three points, less than a cell thick.
constexpr double kStraightTurn = 1.0 / 32.0;

// Where the moved edges of a nearly straight turn meet, from the vertex on the side of the
// normals; false for a sharper turn. Meeting there gives the turn one point, where a join would
// add two to four that the sweep snaps apart, crosses and then has to walk.
bool straight_crossing(EnginePoint nA, EnginePoint nB, double width, EnginePoint& offset) {
    EnginePoint u = unit(nA + nB);
    double c = dot(u, nB);
    if (c <= 0.0 || width / c - c * width > kStraightTurn) {
        return false;
    }
    offset = width / c * u;
    return true;
}

// Ends of the cut across a miter spike, centred at `centre` on the bisector: the half-width is
// where the two moved edges pass. The first point is the one on the side of the moved incoming
// edge's end, so that the outline runs jS, Q1, Q2, jE without folding over itself.
void cut_points(const Miter& m, EnginePoint centre, EnginePoint out, EnginePoint incomingEnd,
                EnginePoint& q1, EnginePoint& q2) {
    double q = std::fabs((m.length - m.limit) * m.c / dot(m.u, out));
    EnginePoint k{m.u.y, -m.u.x};
    if (dot(k, incomingEnd - centre) < 0.0) {
        k = -k;
    }
    q1 = centre + q * k;
    q2 = centre - q * k;
}

// Inner radius of the joins' cover: every point within this distance of a vertex, in the
// vertex's normal cone, lies in the raw offset. Round joins are inscribed polygons (chords of
// one arc step, or one chord when the arc is short); miter joins cut no closer than the
// limit. Zero when no cover is promised (bevels, short miters, tiny widths).
double join_cover(double width, int joinKind, double miterLimit) {
    if (width < 1.0) {
        return 0.0;
    }
    if (joinKind == kJoinMiter) {
        return miterLimit >= width ? width : 0.0;
    }
    if (joinKind != kJoinRound) {
        return 0.0;
    }
    float coarse = 10.0f / (static_cast<float>(width) + 10.0f);
    double step = static_cast<double>(coarse) + 0.02;
    return width * std::min(std::cos(step / 2.0), std::sqrt(1.0 - 1.0 / (2.0 * width)));
}

// Slack for the snapping of the sweep, in units.
constexpr double kCoverSlack = 0.1;

}  // namespace

// A hole whose box is narrower than twice the joins' cover in either direction vanishes in an
// outward offset: every point inside has a boundary point along a row or column closer than
// the cover, so the moved edges and joins of the rest of the outline fill it, and the outline
// without the hole gives the same result. Its moved edges, which cross one another and all their
// neighbours, are left out of the raw graph. Returns per source edge whether it is left out.
std::vector<char> Shape::vanishing_hole_edges(double width, int joinKind, double miterLimit) {
    std::vector<char> skip(static_cast<std::size_t>(edge_count()), 0);
    const double cover = join_cover(width, joinKind, miterLimit) - kCoverSlack;
    if (cover <= 0.0) {
        return skip;
    }
    // Outlines as the offset joins them: each edge follows the edge before it at its start,
    // walked backwards here.
    std::vector<int> outline(skip.size(), -1);
    std::vector<int> members;
    for (int first = 0; first < edge_count(); ++first) {
        if (outline[first] >= 0) {
            continue;
        }
        members.clear();
        double area = 0.0;
        double x1 = points[edges[first].start].x, x2 = x1;
        double y1 = points[edges[first].start].y, y2 = y1;
        for (int e = first; e >= 0 && outline[e] < 0; e = cyclic_next_at(edges[e].start, e)) {
            outline[e] = first;
            members.push_back(e);
            const EnginePoint a = points[edges[e].start].position();
            const EnginePoint b = points[edges[e].end].position();
            area += cross(a, b);
            x1 = std::min(x1, b.x);
            x2 = std::max(x2, b.x);
            y1 = std::min(y1, b.y);
            y2 = std::max(y2, b.y);
        }
        // Holes turn the other way from the outer outlines, whose convex corners turn negative.
        if (area > 0.0 && std::min(x2 - x1, y2 - y1) < 2.0 * cover) {
            for (int e : members) {
                skip[static_cast<std::size_t>(e)] = 1;
            }
        }
    }
    return skip;
}

int Shape::join_edge(int from, int to, int pathId, int pieceId, double t) {
    int e = AddEdge(from, to);
    if (e >= 0 && hasBackData) {
        backData[e] = {pathId, pieceId, t, t};
    }
    return e;
}

void Shape::AddRightJoin(double width, int joinKind, EnginePoint vertex, EnginePoint in,
                         EnginePoint out, double miterLimit, int& first, int& last, int pathId,
                         int pieceId, double t) {
    EnginePoint nA = normal(in);
    EnginePoint nB = normal(out);
    double s = cross(in, out);
    if (s > -kParallelSine && s < kParallelSine) {
        if (dot(in, out) > kStraight) {
            first = last = AddPoint(vertex - width * nA);
            return;
        }
        last = AddPoint(vertex + width * nA);
        first = AddPoint(vertex - width * nA);
        join_edge(first, last, pathId, pieceId, t);
        return;
    }
    EnginePoint crossing;
    if (straight_crossing(nA, nB, width, crossing)) {
        first = last = AddPoint(vertex - crossing);
        return;
    }
    first = AddPoint(vertex - width * nA);
    last = AddPoint(vertex - width * nB);
    if (s >= kParallelSine) {
        // Inner corner: through the vertex; the fold is removed by the fill rule.
        int c = AddPoint(vertex);
        join_edge(first, c, pathId, pieceId, t);
        join_edge(c, last, pathId, pieceId, t);
        return;
    }
    if (joinKind == kJoinRound) {
        AddRoundArc(first, last, points[first].position(), points[last].position(), -nA, -nB,
                    vertex, static_cast<float>(width));
        return;
    }
    if (joinKind != kJoinMiter) {
        join_edge(first, last, pathId, pieceId, t);
        return;
    }
    Miter m = miter(nA, nB, width, miterLimit);
    if (m.length <= m.limit) {
        int tip = AddPoint(vertex - m.length * m.u);
        join_edge(first, tip, pathId, pieceId, t);
        join_edge(tip, last, pathId, pieceId, t);
        return;
    }
    EnginePoint q1Position;
    EnginePoint q2Position;
    cut_points(m, vertex - m.limit * m.u, out, points[first].position(), q1Position, q2Position);
    int q1 = AddPoint(q1Position);
    int q2 = AddPoint(q2Position);
    join_edge(first, q1, pathId, pieceId, t);
    join_edge(q1, q2, pathId, pieceId, t);
    join_edge(q2, last, pathId, pieceId, t);
}

void Shape::AddLeftJoin(double width, int joinKind, EnginePoint vertex, EnginePoint in,
                        EnginePoint out, double miterLimit, int& first, int& last, int pathId,
                        int pieceId, double t) {
    EnginePoint nA = normal(in);
    EnginePoint nB = normal(out);
    double s = cross(in, out);
    if (s > -kParallelSine && s < kParallelSine) {
        if (dot(in, out) > kStraight) {
            first = last = AddPoint(vertex + width * nA);
            return;
        }
        first = AddPoint(vertex + width * nA);
        last = AddPoint(vertex - width * nA);
        join_edge(last, first, pathId, pieceId, t);
        return;
    }
    EnginePoint crossing;
    if (straight_crossing(nA, nB, width, crossing)) {
        first = last = AddPoint(vertex + crossing);
        return;
    }
    first = AddPoint(vertex + width * nA);
    last = AddPoint(vertex + width * nB);
    if (s <= -kParallelSine) {
        int c = AddPoint(vertex);
        join_edge(last, c, pathId, pieceId, t);
        join_edge(c, first, pathId, pieceId, t);
        return;
    }
    if (joinKind == kJoinRound) {
        AddRoundArc(last, first, points[last].position(), points[first].position(), nB, nA, vertex,
                    static_cast<float>(width));
        return;
    }
    if (joinKind != kJoinMiter) {
        join_edge(last, first, pathId, pieceId, t);
        return;
    }
    Miter m = miter(nA, nB, width, miterLimit);
    if (m.length <= m.limit) {
        int tip = AddPoint(vertex + m.length * m.u);
        join_edge(last, tip, pathId, pieceId, t);
        join_edge(tip, first, pathId, pieceId, t);
        return;
    }
    EnginePoint q1Position;
    EnginePoint q2Position;
    cut_points(m, vertex + m.limit * m.u, out, points[first].position(), q1Position, q2Position);
    int q1 = AddPoint(q1Position);
    int q2 = AddPoint(q2Position);
    join_edge(q2, q1, pathId, pieceId, t);
    join_edge(last, q2, pathId, pieceId, t);
    join_edge(q1, first, pathId, pieceId, t);
}

void Shape::AddRoundArc(int from, int to, EnginePoint start, EnginePoint end,
                        EnginePoint startNormal, EnginePoint endNormal, EnginePoint centre,
                        float width) {
    if (width < 0.5f || length_squared(start - end) / width < 2.0) {
        AddEdge(from, to);
        return;
    }
    double angle = std::numbers::pi;
    double turn = 1.0;
    if (!(startNormal.x == -endNormal.x && startNormal.y == -endNormal.y)) {
        double co = dot(startNormal, endNormal);
        turn = cross(endNormal, startNormal);
        angle = co >= 1.0 ? 0.0 : co <= -1.0 ? std::numbers::pi : std::acos(co);
    }
    float coarse = 10.0f / (width + 10.0f);
    double step = static_cast<double>(coarse) + 0.02;
    int count = static_cast<int>(std::floor(angle / step));
    double phi = turn > 0.0 ? -step : step;
    double cosPhi = std::cos(phi);
    double sinPhi = std::sin(phi);
    EnginePoint v = start - centre;
    int last = from;
    for (int i = 0; i < count; ++i) {
        v = {cosPhi * v.x - sinPhi * v.y, sinPhi * v.x + cosPhi * v.y};
        int p = AddPoint(centre + v);
        AddEdge(last, p);
        last = p;
    }
    AddEdge(last, to);
}

int Shape::MakeOffset(Shape* source, double distance, int joinKind, double miterLimit) {
    Reset(0, 0);
    if (source == nullptr || source == this) {
        return kShapeBadInput;
    }
    MakeBackData(source->hasBackData);
    if (distance == 0.0) {
        pointCapacity = std::max(pointCapacity, source->point_count());
        edgeCapacity = std::max(edgeCapacity, source->edge_count());
        resize_point_arrays();
        resize_edge_arrays();
        points = source->points;
        edges = source->edges;
        type = source->type;
        pointDataReady = false;
        needEdgeSort = source->needEdgeSort;
        return kShapeOk;
    }
    if (source->point_count() < 2 || source->edge_count() < 2 || source->type != kShapePolygon) {
        return kShapeBadInput;
    }
    Shape& a = *source;
    a.SortEdges();
    a.MakeWalkState(true);
    a.MakeSweepState(true);
    bool outward = distance > 0.0;
    double width = std::fabs(distance);
    auto direction = [&a](int edge) { return unit({a.edges[edge].dx, a.edges[edge].dy}); };
    const std::vector<char> skip = outward ? a.vanishing_hole_edges(width, joinKind, miterLimit)
                                           : std::vector<char>(std::size_t(a.edge_count()), 0);
    for (int i = 0; i < a.edge_count(); ++i) {
        if (skip[std::size_t(i)] != 0) {
            continue;
        }
        int s = a.edges[i].start;
        int p = outward ? a.cyclic_next_at(s, i) : a.cyclic_prev_at(s, i);
        int pathId = -1;
        int pieceId = 0;
        double t = 0.0;
        if (a.hasBackData) {
            const EdgeBackData& bi = a.backData[i];
            const EdgeBackData& bp = a.backData[p];
            pathId = bi.pathId;
            if (pathId >= 0 && bp.pathId == bi.pathId && bp.pieceId == bi.pieceId &&
                bp.tEnd == bi.tStart) {
                pieceId = bi.pieceId;
                t = bi.tStart;
            }
        }
        int first = -1;
        int last = -1;
        EnginePoint vertex = a.points[s].position();
        if (outward) {
            AddRightJoin(width, joinKind, vertex, direction(p), direction(i), miterLimit, first,
                         last, pathId, pieceId, t);
        } else {
            AddLeftJoin(width, joinKind, vertex, direction(p), direction(i), miterLimit, first,
                        last, pathId, pieceId, t);
        }
        a.sweepState[i].startPoint = last;
        a.sweepState[p].endPoint = first;
    }
    if (!outward) {
        for (int e = 0; e < edge_count(); ++e) {
            ReverseEdge(e);
        }
    }
    for (int i = 0; i < a.edge_count(); ++i) {
        if (skip[std::size_t(i)] != 0) {
            continue;
        }
        int e = AddEdge(a.sweepState[i].startPoint, a.sweepState[i].endPoint);
        if (e >= 0 && hasBackData) {
            backData[e] = a.backData[i];
        }
    }
    a.MakeSweepState(false);
    a.MakeWalkState(false);
    return kShapeOk;
}

}  // namespace tarnix::geometry
