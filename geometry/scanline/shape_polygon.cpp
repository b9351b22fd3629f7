// Clean polygons from the sweep: conversion of a raw graph under a fill rule and the union of two
// polygons, with the steps that follow every sweep (duplicate edges, winding numbers).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

#include "geometry/scanline/shape.h"
#include "geometry/scanline/sweep.h"

namespace tarnix::geometry {
namespace {

bool too_small(const Shape& shape) {
    return shape.point_count() < 2 || shape.edge_count() < 2;
}

int far_end(const Shape& shape, int edge, int point) {
    const ShapeEdge& e = shape.edges[edge];
    return e.start == point ? e.end : e.start;
}

void prepare_source(Shape& source) {
    source.MakeSweepData();
    source.InitPointData();
    source.InitEdgeData();
    source.SortPointsRounded();
}

}  // namespace

void Shape::end_sweep(Shape* first, Shape* second) {
    sweepLine.reset();
    events.reset();
    changes.clear();
    MakeEdgeData(false);
    MakeSweepState(false);
    MakeWalkState(false);
    for (Shape* source : {first, second}) {
        if (source != nullptr) {
            source->MakeEdgeData(false);
            source->MakeSweepState(false);
        }
    }
}

// Snapping can route an edge piece exactly through a result point whose cell the source edge
// never entered (the search along a row stops at the first edge that misses). The windings need
// every such point on the edge, so those pieces are split there. The result points are sorted by
// row and then by x, so the lattice points along each piece are looked up by binary search.
// Answers whether any piece was split.
bool Shape::split_edges_through_points() {
    auto cell = [](double v) { return static_cast<std::int64_t>(std::llround(v * 32.0)); };
    auto find_point = [&](std::int64_t x, std::int64_t y) {
        auto less = [&](const ShapePoint& p, std::pair<std::int64_t, std::int64_t> key) {
            std::int64_t py = cell(p.y);
            return py < key.second || (py == key.second && cell(p.x) < key.first);
        };
        auto it = std::lower_bound(points.begin(), points.end(), std::pair{x, y}, less);
        if (it == points.end() || cell(it->x) != x || cell(it->y) != y || it->degree() == 0) {
            return -1;
        }
        return static_cast<int>(it - points.begin());
    };
    // Pieces of a split edge follow each other from its start: next[piece].
    std::vector<int> next;
    for (int e = 0; e < edge_count(); ++e) {
        int a = edges[e].start;
        int b = edges[e].end;
        std::int64_t ax = cell(points[a].x);
        std::int64_t ay = cell(points[a].y);
        std::int64_t dx = cell(points[b].x) - ax;
        std::int64_t dy = cell(points[b].y) - ay;
        std::int64_t steps = std::gcd(std::llabs(dx), std::llabs(dy));
        for (std::int64_t k = 1; k < steps; ++k) {
            int m = find_point(ax + k * dx / steps, ay + k * dy / steps);
            if (m < 0) {
                continue;
            }
            EdgeBackData back = hasBackData ? backData[e] : EdgeBackData{};
            DisconnectEnd(e);
            ConnectEnd(m, e);
            edges[e].dx = points[m].x - points[a].x;
            edges[e].dy = points[m].y - points[a].y;
            edgeData[e].rdx = edges[e].dx;
            edgeData[e].rdy = edges[e].dy;
            int rest = AddEdge(m, b);
            edgeData[rest].weight = edgeData[e].weight;
            if (hasBackData) {
                double t = back.tStart + (back.tEnd - back.tStart) * static_cast<double>(k) /
                                             static_cast<double>(steps);
                backData[e].tEnd = t;
                backData[rest] = {back.pathId, back.pieceId, t, back.tEnd};
            }
            next.resize(static_cast<size_t>(edge_count()), -1);
            next[rest] = next[e];
            next[e] = rest;
            break;
        }
    }
    if (next.empty()) {
        return false;
    }
    // A point linked to a split edge moves to the piece that spans its row (the lower piece when
    // the row passes through a split point).
    next.resize(static_cast<size_t>(edge_count()), -1);
    auto piece_at = [&](int e, double y) {
        bool down = points[edges[e].start].y < points[edges[e].end].y;
        bool up = points[edges[e].start].y > points[edges[e].end].y;
        while (next[e] >= 0) {
            double endY = points[edges[e].end].y;
            if (!((down && endY <= y) || (up && endY > y))) {
                break;
            }
            e = next[e];
        }
        return e;
    };
    for (int e = 0; e < edge_count(); ++e) {
        if (next[e] < 0) {
            continue;
        }
        int p = sweepState[e].firstLinkedPoint;
        sweepState[e].firstLinkedPoint = -1;
        while (p >= 0) {
            int following = pointData[p].nextLinkedPoint;
            int piece = piece_at(e, points[p].y);
            pointData[p].windingEdge = piece;
            pointData[p].nextLinkedPoint = sweepState[piece].firstLinkedPoint;
            sweepState[piece].firstLinkedPoint = p;
            p = following;
        }
    }
    return true;
}

// Around every point the face between two neighbouring edges of the ring must have one winding
// seen from both edges. The ring runs clockwise, so the face after an edge is on the right of an
// edge leaving the point and on the left of one arriving.
bool Shape::windings_consistent() const {
    for (int p = 0; p < point_count(); ++p) {
        int first = points[p].firstEdge;
        if (first < 0 || points[p].degree() < 2) {
            continue;
        }
        for (int e = first; e >= 0; e = next_at(p, e)) {
            int f = cyclic_next_at(p, e);
            int after = edges[e].start == p ? walkState[e].rightWinding : walkState[e].leftWinding;
            int before = edges[f].start == p ? walkState[f].leftWinding : walkState[f].rightWinding;
            if (after != before) {
                return false;
            }
        }
    }
    return true;
}

// The steps after a sweep. Only when the windings disagree somewhere are pieces that pass through
// result points looked for, since that search costs as much as the sweep's own row work.
void Shape::merge_and_wind(int fillRule) {
    MergeDuplicateEdges(fillRule);
    needEdgeSort = true;
    ComputeWindings();
    if (!windings_consistent() && split_edges_through_points()) {
        MergeDuplicateEdges(fillRule);
        needEdgeSort = true;
        ComputeWindings();
    }
}

void Shape::apply_fill_rule(int fillRule) {
    if (fillRule != kFillEvenOdd && fillRule != kFillPositive) {
        return;
    }
    for (int i = 0; i < edge_count();) {
        int left = walkState[i].leftWinding;
        int right = walkState[i].rightWinding;
        if (fillRule == kFillEvenOdd) {
            left = ((left % 2) + 2) % 2;
            right = ((right % 2) + 2) % 2;
        }
        if (left > 0 && right <= 0) {
            edgeData[i].weight = 1;
        } else if (left <= 0 && right > 0) {
            ReverseEdge(i);
            edgeData[i].weight = 1;
        } else {
            RemoveEdge(i);
            continue;
        }
        ++i;
    }
}

int Shape::ConvertToShape(Shape* source, int fillRule) {
    // The positive rule is first tried with windings kept during the sweep; where they do not
    // close up into a clean boundary the sweep is redone in full.
    if (fillRule == kFillPositive) {
        int code = convert(source, fillRule, true);
        if (code != kShapeNothingDone) {
            return code;
        }
    }
    return convert(source, fillRule, false);
}

int Shape::CombineShapes(Shape* first, Shape* second) {
    int code = combine(first, second, true);
    if (code != kShapeNothingDone) {
        return code;
    }
    return combine(first, second, false);
}

// With windings kept, the fill rule applies as pieces are emitted; the result is checked instead
// of walked. Answers kShapeNothingDone when the check fails (this shape then empty).
int Shape::convert(Shape* source, int fillRule, bool keepWindings) {
    Reset(0, 0);
    if (source == nullptr || source == this) {
        return kShapeBadInput;
    }
    if (too_small(*source)) {
        return kShapeOk;
    }
    if (!source->IsEulerian()) {
        return kShapeBadInput;
    }
    source->MakeSweepData();
    sweepLine = std::make_unique<SweepTreeList>(source->edge_count());
    events = std::make_unique<SweepEventQueue>(source->edge_count());
    MakePointData(true);
    MakeEdgeData(true);
    MakeSweepState(true);
    MakeWalkState(true);
    MakeBackData(source->hasBackData);
    prepare_source(*source);
    start_windings(keepWindings);

    if (int code = sweep(source, nullptr, false); code != kShapeOk) {
        end_sweep(source, nullptr);
        Reset(0, 0);
        return code;
    }
    if (keepWindings) {
        if (!finish_kept_windings()) {
            end_sweep(source, nullptr);
            Reset(0, 0);
            return kShapeNothingDone;
        }
    } else {
        merge_and_wind(fillRule);
        apply_fill_rule(fillRule);
    }
    end_sweep(source, nullptr);
    type = kShapePolygon;
    return kShapeOk;
}

int Shape::combine(Shape* first, Shape* second, bool keepWindings) {
    if (first == nullptr || second == nullptr || first == second || first == this ||
        second == this) {
        return kShapeBadInput;
    }
    Reset(0, 0);
    if (too_small(*first) || too_small(*second)) {
        return kShapeOk;
    }
    if (first->type != kShapePolygon || second->type != kShapePolygon) {
        return kShapeBadInput;
    }
    int sourceEdges = first->edge_count() + second->edge_count();
    sweepLine = std::make_unique<SweepTreeList>(sourceEdges);
    events = std::make_unique<SweepEventQueue>(sourceEdges);
    MakePointData(true);
    MakeEdgeData(true);
    MakeSweepState(true);
    MakeWalkState(true);
    MakeBackData(first->hasBackData && second->hasBackData);
    prepare_source(*first);
    prepare_source(*second);
    start_windings(keepWindings);

    if (int code = sweep(first, second, true); code != kShapeOk) {
        end_sweep(first, second);
        Reset(0, 0);
        return code;
    }
    if (keepWindings) {
        if (!finish_kept_windings()) {
            end_sweep(first, second);
            Reset(0, 0);
            return kShapeNothingDone;
        }
    } else {
        merge_and_wind(kFillPositive);
        apply_fill_rule(kFillPositive);
    }
    end_sweep(first, second);
    if (!IsEulerian()) {
        Reset(0, 0);
        return kShapeNotEulerian;
    }
    type = kShapePolygon;
    return kShapeOk;
}

void Shape::start_windings(bool keepWindings) {
    keepWindings_ = keepWindings;
    windingsBroken_ = false;
    windingChanges_.clear();
    startedEdges_.clear();
    endedBeside_.clear();
}

// The kept pieces, duplicates merged, must bound the filled area cleanly: around every point
// edges leave and arrive in turn (the filled side on the left of each).
bool Shape::finish_kept_windings() {
    MergeDuplicateEdges(kFillPositive);
    apply_fill_rule(kFillPositive);
    keepWindings_ = false;
    needEdgeSort = true;
    SortEdges();
    return !windingsBroken_ && boundary_alternates();
}

bool Shape::boundary_alternates() const {
    for (int p = 0; p < point_count(); ++p) {
        if (points[p].degree() == 0) {
            continue;
        }
        if (points[p].inDegree != points[p].outDegree) {
            return false;
        }
        for (int e = points[p].firstEdge; e >= 0; e = next_at(p, e)) {
            int f = cyclic_next_at(p, e);
            if ((edges[e].start == p) == (edges[f].start == p)) {
                return false;
            }
        }
    }
    return true;
}

void Shape::MergeDuplicateEdges(int /*fillRule*/) {
    auto merge = [this](int a, int b) {
        // b joins a; answers a's number afterwards (the last edge moves into b's slot).
        ShapeEdgeData& da = edgeData[a];
        ShapeEdgeData& db = edgeData[b];
        if (keepWindings_) {
            // Only inside or outside matters: the faces beside the pair are the outer ones.
            EdgeWalkState& wa = walkState[a];
            const EdgeWalkState& wb = walkState[b];
            bool same = edges[a].start == edges[b].start;
            int bLeft = same ? wb.leftWinding : wb.rightWinding;
            int bRight = same ? wb.rightWinding : wb.leftWinding;
            if ((wa.leftWinding > 0) == (bRight > 0)) {
                wa.leftWinding = bLeft;
            } else if ((bLeft > 0) == (wa.rightWinding > 0)) {
                wa.rightWinding = bRight;
            } else {
                windingsBroken_ = true;
            }
        }
        da.weight += edges[a].start == edges[b].start ? db.weight : -db.weight;
        db.weight = 0;
        int linked = sweepState[b].firstLinkedPoint;
        if (linked >= 0) {
            int tail = -1;
            for (int p = linked; p >= 0; p = pointData[p].nextLinkedPoint) {
                pointData[p].windingEdge = a;
                tail = p;
            }
            pointData[tail].nextLinkedPoint = sweepState[a].firstLinkedPoint;
            sweepState[a].firstLinkedPoint = linked;
            sweepState[b].firstLinkedPoint = -1;
        }
        DisconnectStart(b);
        DisconnectEnd(b);
        int last = edge_count() - 1;
        if (edge_count() > 1) {
            for (int p = sweepState[last].firstLinkedPoint; p >= 0;
                 p = pointData[p].nextLinkedPoint) {
                pointData[p].windingEdge = b;
            }
        }
        SwapEdges(b, last);
        edges.pop_back();
        needEdgeSort = true;
        return a == last ? b : a;
    };
    for (int point = 0; point < point_count(); ++point) {
        bool merged = true;
        while (merged) {
            merged = false;
            for (int a = points[point].firstEdge; a >= 0 && !merged; a = next_at(point, a)) {
                int far = far_end(*this, a, point);
                for (int b = next_at(point, a); b >= 0; b = next_at(point, b)) {
                    if (far_end(*this, b, point) == far) {
                        merge(a, b);
                        merged = true;
                        break;
                    }
                }
            }
        }
    }
    for (int i = 0; i < edge_count(); ++i) {
        if (edgeData[i].weight < 0) {
            ReverseEdge(i);
        }
    }
}

void Shape::ComputeWindings() {
    for (int i = 0; i < edge_count(); ++i) {
        walkState[i] = EdgeWalkState{};
    }
    SortEdges();
    // Whether each edge was walked from its start to its end.
    std::vector<char> walkedForward(static_cast<size_t>(edge_count()), 0);
    int walkIndex = 0;
    int lastStart = 0;
    for (;;) {
        int f = lastStart;
        while (f < point_count() &&
               (points[f].firstEdge < 0 || walkState[points[f].firstEdge].visited)) {
            ++f;
        }
        if (f >= point_count()) {
            return;
        }
        lastStart = f;
        int s = points[f].firstEdge;
        int winding = 0;
        if (f > 0) {
            int e = pointData[f].windingEdge;
            if (e >= 0 && e < edge_count()) {
                winding = edges[e].start < edges[e].end ? walkState[e].leftWinding
                                                        : walkState[e].rightWinding;
            }
        }
        if (points[f].degree() == 1 && edges[s].end == f) {
            if (edgeData[s].weight == 0) {
                ReverseEdge(s);
            } else {
                pointData[edges[s].start].windingEdge = pointData[f].windingEdge;
            }
        }
        if (edges[s].end == f) {
            winding += edgeData[s].weight;
        }
        walkState[s].visited = true;
        walkState[s].walkIndex = walkIndex++;
        walkState[s].leftWinding = winding;
        walkState[s].rightWinding = winding - edgeData[s].weight;
        walkedForward[s] = 1;
        int c = s;
        bool forward = true;
        // Once the walk has come back to its first edge, the other edges at the start point are
        // still to be visited (a dangling first edge ends the walk there).
        bool startRevisited = false;
        for (;;) {
            int q = forward ? edges[c].end : edges[c].start;
            int found = -1;
            int turned = 0;
            for (int from = c;;) {
                turned = edges[from].end == q ? walkState[from].rightWinding
                                              : walkState[from].leftWinding;
                int next = cyclic_prev_at(q, from);
                if (next < 0 || next == from || next == c) {
                    break;
                }
                if (!walkState[next].visited) {
                    found = next;
                    break;
                }
                from = next;
            }
            if (found >= 0) {
                EdgeWalkState& n = walkState[found];
                n.visited = true;
                n.walkIndex = walkIndex++;
                n.prevInWalk = c;
                walkState[c].nextInWalk = found;
                int weight = edgeData[found].weight;
                if (edges[found].start == q) {
                    n.rightWinding = turned;
                    n.leftWinding = turned + weight;
                } else {
                    n.leftWinding = turned;
                    n.rightWinding = turned - weight;
                }
                forward = edges[found].start == q;
                walkedForward[found] = forward ? 1 : 0;
                c = found;
                continue;
            }
            int back = walkState[c].prevInWalk;
            if (back < 0) {
                if (startRevisited) {
                    break;
                }
                startRevisited = true;
                forward = false;
                continue;
            }
            int through = walkedForward[c] ? edges[c].start : edges[c].end;
            forward = edges[back].end == through;
            c = back;
        }
    }
}

}  // namespace tarnix::geometry
