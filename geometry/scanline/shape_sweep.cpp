// Snap-rounded sweep: one raw graph or two clean polygons become an uncrossed graph whose points
// all lie on the 1/32 grid. Every source edge is re-emitted as a chain through the result points
// that lie on it within half a grid cell.
#include <algorithm>
#include <cmath>

#include "geometry/scanline/shape.h"
#include "geometry/scanline/sweep.h"

namespace tarnix::geometry {
namespace {

constexpr double kCell = 1.0 / 32.0;

EnginePoint rounded(const Shape& shape, int point) {
    const ShapePointData& data = shape.pointData[point];
    return {data.roundedX, data.roundedY};
}

bool before(EnginePoint a, EnginePoint b) {
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

// Where an edge touches a row's points: its span is valid only while it is at least rowStart.
bool span_set(const Shape& shape, int edge, int rowStart) {
    return shape.sweepState[edge].leftRound >= rowStart;
}

void widen_span(EdgeSweepState& state, const Shape& result, int point, int rowStart) {
    if (state.leftRound < rowStart) {
        state.leftRound = state.rightRound = point;
        return;
    }
    if (result.points[point].x < result.points[state.leftRound].x) {
        state.leftRound = point;
    }
    if (result.points[point].x > result.points[state.rightRound].x) {
        state.rightRound = point;
    }
}

SweepTreeNode* node_of(Shape* shape, int edge) {
    return shape != nullptr && edge >= 0 ? shape->sweepState[edge].node : nullptr;
}

// Change of winding across the node's edge from its left to its right on the sweep line. Every
// source edge counts once, as its emitted pieces do.
int contribution(const SweepTreeNode* node) {
    const Shape& s = *node->source;
    return s.edges[node->edge].start < s.edges[node->edge].end ? 1 : -1;
}

void wind_from_left(SweepTreeNode* node) {
    int left = node->leftNeighbour != nullptr ? node->leftNeighbour->windRight : 0;
    node->windLeft = left;
    node->windRight = left + contribution(node);
}

bool on_boundary(int left, int right) {
    return (left > 0) != (right > 0);
}

// Windings on the edge's own left and right (an edge heading down has its left at larger x).
void edge_sides(const SweepTreeNode* node, int& left, int& right) {
    const Shape& s = *node->source;
    bool down = s.edges[node->edge].start < s.edges[node->edge].end;
    left = down ? node->windRight : node->windLeft;
    right = down ? node->windLeft : node->windRight;
}

}  // namespace

// Neither edge bounds the filled area before or after the crossing: no point is needed there,
// since both edges' pieces around it are dropped.
bool Shape::hidden_crossing(const SweepTreeNode* left, const SweepTreeNode* right) {
    if (right->windLeft != left->windRight) {
        windingsBroken_ = true;
        return false;
    }
    int outside = left->windLeft;
    int between = left->windRight;
    int beyond = right->windRight;
    int swapped = outside + contribution(right);
    return !on_boundary(outside, between) && !on_boundary(between, beyond) &&
           !on_boundary(outside, swapped) && !on_boundary(swapped, beyond);
}

void Shape::note_winding_change(int point, const SweepTreeNode* node) {
    EdgeSweepState& state = node->source->sweepState[node->edge];
    WindingChange change;
    change.shape = node->source;
    change.edge = node->edge;
    change.point = point;
    edge_sides(node, change.left, change.right);
    change.next = state.firstWindingChange;
    state.firstWindingChange = static_cast<int>(windingChanges_.size());
    windingChanges_.push_back(change);
}

// After a source point: windings are taken again from the left, from each edge started there and
// from the right neighbour of each edge that ended there, as far as they change. Coincident
// source points may leave the sweep line unbalanced in between, so edges that did not start here
// can change too; their pieces take the change from this point on.
void Shape::settle_windings(int point) {
    auto started_here = [point](const SweepTreeNode* node) {
        return node != nullptr && node->source->sweepState[node->edge].currentPoint == point;
    };
    auto propagate = [&](SweepTreeNode* node) {
        for (;;) {
            int oldLeft = node->windLeft;
            int oldRight = node->windRight;
            wind_from_left(node);
            if (!started_here(node) &&
                (oldLeft != node->windLeft || oldRight != node->windRight)) {
                note_winding_change(point, node);
            }
            SweepTreeNode* right = node->rightNeighbour;
            if (right == nullptr ||
                (right->windLeft == node->windRight && !started_here(right))) {
                return;
            }
            node = right;
        }
    };
    for (auto [shape, edge] : endedBeside_) {
        if (SweepTreeNode* node = shape->sweepState[edge].node; node != nullptr) {
            propagate(node);
        }
    }
    for (auto [shape, edge] : startedEdges_) {
        if (SweepTreeNode* node = shape->sweepState[edge].node; node != nullptr) {
            propagate(node);
        }
    }
    for (auto [shape, edge] : startedEdges_) {
        EdgeSweepState& state = shape->sweepState[edge];
        if (state.node != nullptr) {
            edge_sides(state.node, state.pieceLeft, state.pieceRight);
        }
    }
    startedEdges_.clear();
    endedBeside_.clear();
}

// The latest change of the edge's windings at this point applies to its pieces from here on.
void Shape::apply_winding_change(EdgeSweepState& state, int point) {
    for (int c = state.firstWindingChange; c >= 0; c = windingChanges_[c].next) {
        if (windingChanges_[c].point == point) {
            state.pieceLeft = windingChanges_[c].left;
            state.pieceRight = windingChanges_[c].right;
            return;
        }
    }
}

// At the end of a row every edge takes its latest windings, whichever points its pieces met.
void Shape::close_row_windings() {
    for (const WindingChange& change : windingChanges_) {
        EdgeSweepState& state = change.shape->sweepState[change.edge];
        state.pieceLeft = change.left;
        state.pieceRight = change.right;
        state.firstWindingChange = -1;
    }
    windingChanges_.clear();
}

bool FindCrossing(const SweepTreeNode* left, const SweepTreeNode* right, bool onlyDifferent,
                  EnginePoint& at) {
    const Shape& sl = *left->source;
    const Shape& sr = *right->source;
    int l = left->edge;
    int r = right->edge;
    const ShapeEdge& le = sl.edges[l];
    const ShapeEdge& re = sr.edges[r];
    EnginePoint ls = rounded(sl, le.start);
    EnginePoint lend = rounded(sl, le.end);
    EnginePoint rs = rounded(sr, re.start);
    EnginePoint rend = rounded(sr, re.end);
    if (std::max(ls.x, lend.x) < std::min(rs.x, rend.x) ||
        std::max(rs.x, rend.x) < std::min(ls.x, lend.x)) {
        return false;
    }
    EnginePoint a = OrientedDirection(sl, l);
    EnginePoint b = OrientedDirection(sr, r);
    if (cross(a, b) <= 0.0) {
        return false;
    }
    if (&sl == &sr) {
        int lt = sl.edges[l].EarlierPoint();
        int lb = sl.edges[l].LaterPoint();
        int rt = sr.edges[r].EarlierPoint();
        int rb = sr.edges[r].LaterPoint();
        if (lt == rt && lb != rb) {
            at = rounded(sl, lt);
            return true;
        }
        if (lb == rb) {
            return false;
        }
        if (onlyDifferent) {
            return false;
        }
    }
    double s1 = cross(b, ls - rs);
    double s2 = cross(b, lend - rs);
    double t1 = cross(a, rs - ls);
    double t2 = cross(a, rend - ls);
    bool lDown = le.start < le.end;
    bool rDown = re.start < re.end;
    if ((s1 >= 0.0 && s2 >= 0.0) || (s1 <= 0.0 && s2 <= 0.0)) {
        // l's ends lie on one side of r's line: at most a touch at one of them.
        if (s1 == 0.0) {
            at = ls;
            return lDown;
        }
        if (s2 == 0.0) {
            at = lend;
            return !lDown;
        }
        if (s1 > 0.0 && s2 > 0.0 && !rDown) {
            at = s2 > s1 ? ls : lend;
            return s2 > s1 ? lDown : !lDown;
        }
        if (s1 < 0.0 && s2 < 0.0 && rDown) {
            at = s1 > s2 ? ls : lend;
            return s1 > s2 ? lDown : !lDown;
        }
        return false;
    }
    if ((t1 >= 0.0 && t2 >= 0.0) || (t1 <= 0.0 && t2 <= 0.0)) {
        if (t1 == 0.0) {
            at = rs;
            return rDown;
        }
        if (t2 == 0.0) {
            at = rend;
            return !rDown;
        }
        if (t1 > 0.0 && t2 > 0.0 && lDown) {
            at = t2 > t1 ? rs : rend;
            return t2 > t1 ? rDown : !rDown;
        }
        if (t1 < 0.0 && t2 < 0.0 && !lDown) {
            at = t1 > t2 ? rs : rend;
            return t1 > t2 ? rDown : !rDown;
        }
        return false;
    }
    // A proper crossing, computed on the more horizontal edge.
    if (sl.edgeData[l].sine > sr.edgeData[r].sine) {
        at = (t1 * rend - t2 * rs) / (t1 - t2);
    } else {
        at = (s1 * lend - s2 * ls) / (s1 - s2);
    }
    return true;
}

bool PointSnapsToEdge(const Shape& shape, int edge, EnginePoint position, int point) {
    const EdgeSweepState& state = shape.sweepState[edge];
    if (point == state.startPoint || point == state.endPoint) {
        return false;
    }
    const ShapeEdgeData& data = shape.edgeData[edge];
    EnginePoint r{data.rdx, data.rdy};
    EnginePoint d = position - rounded(shape, shape.edges[edge].start);
    double distance = 32.0 * (d.y * r.x - d.x * r.y) * data.invLength;
    if (!(distance > -3.0 && distance < 3.0)) {
        return false;
    }
    // Half a cell exactly: a line that only touches a corner of the square does not pass through
    // it (the side values are exact on the grid).
    constexpr double h = 0.5 / 32.0;
    auto side = [r](EnginePoint c) { return c.y * r.x - c.x * r.y; };
    auto opposite = [](double p, double q) { return (p < 0.0 && q > 0.0) || (p > 0.0 && q < 0.0); };
    bool through = opposite(side(d - EnginePoint{h, h}), side(d + EnginePoint{h, h})) ||
                   opposite(side({d.x + h, d.y - h}), side({d.x - h, d.y + h}));
    if (!through) {
        return false;
    }
    double along = dot(d, r);
    return along > 0.0 && along < data.length2;
}

int Shape::QueueNeighbourCrossing(SweepTreeNode* node, bool leftSide, bool onlyDifferent) {
    SweepTreeNode* other = leftSide ? node->leftNeighbour : node->rightNeighbour;
    if (other == nullptr) {
        return kShapeOk;
    }
    SweepTreeNode* left = leftSide ? other : node;
    SweepTreeNode* right = leftSide ? node : other;
    EnginePoint at;
    if (FindCrossing(left, right, onlyDifferent, at)) {
        // The queue grows when full: a dropped crossing would leave two edges crossed.
        events->Add(left, right, at);
    }
    return kShapeOk;
}

int Shape::MergeCoincidentPoints(int first, int end) {
    if (end <= first) {
        return end;
    }
    for (int i = first; i < end; ++i) {
        pointData[i].oldIndex = i;
    }
    SortPointsStable(first, end - 1);
    for (int i = first; i < end; ++i) {
        pointData[pointData[i].oldIndex].newIndex = i;
    }
    int k = first;
    for (int i = first; i < end; ++i) {
        ShapePointData& data = pointData[i];
        if (i > first && points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) {
            int slot = pointData[i - 1].pending;
            data.pending = slot;
            if (pointData[slot].windingShape == nullptr && data.windingShape != nullptr) {
                pointData[slot].windingShape = data.windingShape;
                pointData[slot].windingEdge = data.windingEdge;
            }
            continue;
        }
        data.pending = k;
        if (i > k) {
            points[k].x = points[i].x;
            points[k].y = points[i].y;
            pointData[k].roundedX = data.roundedX;
            pointData[k].roundedY = data.roundedY;
            pointData[k].windingShape = data.windingShape;
            pointData[k].windingEdge = data.windingEdge;
        }
        ++k;
    }
    for (int i = first; i < end; ++i) {
        pointData[i].newIndex = pointData[pointData[i].newIndex].pending;
    }
    return k;
}

void Shape::RecordSweepChange(int point, int rowStart, Shape*& touchedShape, int& touchedEdge,
                              int kind, Shape* shape, int edge, Shape* otherShape, int otherEdge) {
    SweepChange change;
    change.kind = kind;
    change.point = point;
    change.shape = shape;
    change.edge = edge;
    change.otherShape = otherShape;
    change.otherEdge = otherEdge;
    auto touch = [&](Shape* s, int e) {
        EdgeSweepState& state = s->sweepState[e];
        if (state.leftRound < rowStart) {
            state.nextShape = touchedShape;
            state.nextEdge = touchedEdge;
            touchedShape = s;
            touchedEdge = e;
        }
        widen_span(state, *this, point, rowStart);
    };
    if (shape != nullptr) {
        touch(shape, edge);
        if (SweepTreeNode* node = node_of(shape, edge); node && node->leftNeighbour) {
            change.leftShape = node->leftNeighbour->source;
            change.leftEdge = node->leftNeighbour->edge;
        }
    }
    SweepTreeNode* rightOf = node_of(shape, edge);
    if (otherShape != nullptr) {
        touch(otherShape, otherEdge);
        rightOf = node_of(otherShape, otherEdge);
    }
    if (rightOf != nullptr && rightOf->rightNeighbour != nullptr) {
        change.rightShape = rightOf->rightNeighbour->source;
        change.rightEdge = rightOf->rightNeighbour->edge;
    }
    changes.push_back(change);
}

void Shape::CollectPointsOnEdges(int rowEnd, int rowStart) {
    auto snaps = [this](Shape* s, int e, int point) {
        return PointSnapsToEdge(*s, e, {points[point].x, points[point].y}, point);
    };
    auto extend = [&](Shape* s, int e, int& lo, int& hi) {
        EdgeSweepState& state = s->sweepState[e];
        int left = state.leftRound;
        int right = state.rightRound;
        while (state.leftRound - 1 >= rowStart && snaps(s, e, state.leftRound - 1)) {
            --state.leftRound;
        }
        while (state.rightRound + 1 < rowEnd && snaps(s, e, state.rightRound + 1)) {
            ++state.rightRound;
        }
        lo = std::min(lo, left);
        hi = std::max(hi, right);
    };
    // A neighbour not yet touched at this row takes the row points it passes through, then
    // hands on to its own neighbour; `step` is -1 leftward and +1 rightward.
    auto reach = [&](Shape* s, int e, int lo, int hi, int step) {
        while (s != nullptr && e >= 0 && !span_set(*s, e, rowStart)) {
            bool any = false;
            auto test = [&](int point) {
                if (!snaps(s, e, point)) {
                    return false;
                }
                widen_span(s->sweepState[e], *this, point, rowStart);
                any = true;
                return true;
            };
            if (step < 0) {
                for (int i = hi; i >= lo; --i) {
                    test(i);
                }
                for (int i = lo - 1; i >= rowStart && test(i); --i) {
                }
            } else {
                for (int i = lo; i <= hi; ++i) {
                    test(i);
                }
                for (int i = hi + 1; i < rowEnd && test(i); ++i) {
                }
            }
            // An edge that crosses the row's run of points may pass through points beyond the
            // far end of the run as well.
            if (any) {
                if (step < 0) {
                    for (int i = hi + 1; i < rowEnd && test(i); ++i) {
                    }
                } else {
                    for (int i = lo - 1; i >= rowStart && test(i); --i) {
                    }
                }
            }
            if (!any) {
                return;
            }
            SweepTreeNode* node = s->sweepState[e].node;
            SweepTreeNode* next = node == nullptr ? nullptr
                                  : step < 0      ? node->leftNeighbour
                                                  : node->rightNeighbour;
            if (next == nullptr) {
                return;
            }
            s = next->source;
            e = next->edge;
        }
    };
    for (const SweepChange& change : changes) {
        int lo = change.point;
        int hi = change.point;
        if (change.shape != nullptr) {
            extend(change.shape, change.edge, lo, hi);
        }
        if (change.otherShape != nullptr) {
            extend(change.otherShape, change.otherEdge, lo, hi);
        }
        reach(change.leftShape, change.leftEdge, lo, hi, -1);
        reach(change.rightShape, change.rightEdge, lo, hi, +1);
    }
}

void Shape::EmitEdgePieces(int rowEnd, int rowStart) {
    for (const SweepChange& change : changes) {
        if (change.kind == 0) {
            change.shape->sweepState[change.edge].currentPoint = change.point;
        }
    }
    auto walk = [&](Shape* s, int e, bool leftward) {
        while (s != nullptr && e >= 0) {
            AdvanceEdge(rowEnd, rowStart, s, e);
            EdgeSweepState& state = s->sweepState[e];
            int bound = leftward ? state.leftRound : state.rightRound;
            SweepTreeNode* next = state.node == nullptr ? nullptr
                                  : leftward            ? state.node->leftNeighbour
                                                        : state.node->rightNeighbour;
            if (bound < rowStart || next == nullptr) {
                return;
            }
            s = next->source;
            e = next->edge;
        }
    };
    for (const SweepChange& change : changes) {
        if (change.shape != nullptr) {
            AdvanceEdge(rowEnd, rowStart, change.shape, change.edge);
        }
        if (change.otherShape != nullptr) {
            AdvanceEdge(rowEnd, rowStart, change.otherShape, change.otherEdge);
        }
        walk(change.leftShape, change.leftEdge, true);
        walk(change.rightShape, change.rightEdge, false);
    }
}

void Shape::AdvanceEdge(int rowEnd, int rowStart, Shape* shape, int edge) {
    EdgeSweepState& state = shape->sweepState[edge];
    // An edge that met no point of this row has nothing to emit (its span is from an older row).
    if (state.doneTo < rowStart && span_set(*shape, edge, rowStart)) {
        int lp = state.currentPoint;
        bool avoidDiagonal = lp >= 0 && points[lp].y + kCell == points[rowStart].y;
        const ShapeEdgeData& data = shape->edgeData[edge];
        bool increasing = true;
        if (data.rdy > 0.0) {
            increasing = data.rdx >= 0.0;
        } else if (data.rdy < 0.0) {
            increasing = data.rdx < 0.0;
        }
        bool forward = data.rdy > 0.0 || (data.rdy == 0.0 && data.rdx >= 0.0);
        int from = increasing ? state.leftRound : state.rightRound;
        int to = increasing ? state.rightRound : state.leftRound;
        int step = increasing ? 1 : -1;
        for (int f = from;; f += step) {
            if (f == from && data.rdy != 0.0 && avoidDiagonal &&
                points[f].x == points[lp].x + step * kCell) {
                // A one-cell diagonal step becomes a vertical and a horizontal step when the row
                // has a point right below the previous one.
                int beside = f - step;
                bool inRow = increasing ? (f > 0 && beside >= rowStart) : beside < rowEnd;
                if (inRow && points[beside].x == points[lp].x) {
                    EmitEdgePiece(shape, edge, beside, forward);
                    if (keepWindings_) {
                        apply_winding_change(state, beside);
                    }
                }
            }
            EmitEdgePiece(shape, edge, f, forward);
            if (keepWindings_) {
                apply_winding_change(state, f);
            }
            if (f == to) {
                break;
            }
        }
    }
    state.doneTo = rowEnd - 1;
}

void Shape::EmitEdgePiece(Shape* shape, int edge, int to, bool forward) {
    EdgeSweepState& state = shape->sweepState[edge];
    int from = state.currentPoint;
    if (keepWindings_ && !on_boundary(state.pieceLeft, state.pieceRight)) {
        state.currentPoint = to;
        return;
    }
    int added = forward ? AddEdge(from, to) : AddEdge(to, from);
    state.currentPoint = to;
    if (added < 0) {
        return;
    }
    if (keepWindings_) {
        walkState[added].leftWinding = state.pieceLeft;
        walkState[added].rightWinding = state.pieceRight;
    }
    if (hasBackData && shape->hasBackData) {
        const EdgeBackData& source = shape->backData[edge];
        const ShapeEdgeData& data = shape->edgeData[edge];
        EdgeBackData& back = backData[added];
        back.pathId = source.pathId;
        back.pieceId = source.pieceId;
        if (data.length2 < 1e-5) {
            back.tStart = back.tEnd = source.tStart;
        } else {
            EnginePoint a = rounded(*shape, shape->edges[edge].start);
            EnginePoint r{data.rdx, data.rdy};
            auto parameter = [&](int point) {
                double u =
                    dot(EnginePoint{points[point].x, points[point].y} - a, r) * data.invLength2;
                return source.tStart * (1.0 - u) + source.tEnd * u;
            };
            back.tStart = parameter(edges[added].start);
            back.tEnd = parameter(edges[added].end);
        }
    }
    sweepState[added].firstLinkedPoint = state.firstLinkedPoint;
    for (int p = state.firstLinkedPoint; p >= 0; p = pointData[p].nextLinkedPoint) {
        pointData[p].windingEdge = added;
    }
    state.firstLinkedPoint = -1;
}

void Shape::close_row(int rowStart, int rowEnd, Shape*& touchedShape, int& touchedEdge) {
    int newEnd = MergeCoincidentPoints(rowStart, rowEnd);
    for (Shape* s = touchedShape; s != nullptr;) {
        EdgeSweepState& state = s->sweepState[touchedEdge];
        state.leftRound = pointData[state.leftRound].newIndex;
        state.rightRound = pointData[state.rightRound].newIndex;
        Shape* nextShape = state.nextShape;
        touchedEdge = state.nextEdge;
        s = nextShape;
    }
    for (WindingChange& change : windingChanges_) {
        change.point = pointData[change.point].newIndex;
    }
    for (SweepChange& change : changes) {
        change.point = pointData[change.point].newIndex;
        const ShapeEdge& e = change.shape->edges[change.edge];
        EdgeSweepState& state = change.shape->sweepState[change.edge];
        if (change.kind == 0) {
            (e.start < e.end ? state.startPoint : state.endPoint) = change.point;
        } else if (change.kind == 1) {
            (e.start <= e.end ? state.endPoint : state.startPoint) = change.point;
        }
    }
    CollectPointsOnEdges(newEnd, rowStart);
    EmitEdgePieces(newEnd, rowStart);
    close_row_windings();
    for (int i = rowStart; i < newEnd; ++i) {
        ShapePointData& data = pointData[i];
        Shape* s = data.windingShape;
        if (s == nullptr || data.windingEdge < 0) {
            continue;
        }
        EdgeSweepState& state = s->sweepState[data.windingEdge];
        data.nextLinkedPoint = state.firstLinkedPoint;
        state.firstLinkedPoint = i;
    }
    // The point that opened the next row (if any) follows the merged row directly.
    int count = point_count();
    if (count > rowEnd) {
        int opener = count - 1;
        if (opener != newEnd) {
            points[newEnd] = points[opener];
            pointData[newEnd] = pointData[opener];
        }
        points.resize(static_cast<size_t>(newEnd) + 1);
    } else {
        points.resize(static_cast<size_t>(newEnd));
    }
    changes.clear();
    touchedShape = nullptr;
    touchedEdge = -1;
}

int Shape::sweep(Shape* first, Shape* second, bool onlyDifferent) {
    Shape* sources[2] = {first, second};
    int cursor[2] = {0, 0};
    double rowY = rounded(*first, 0).y;
    if (second != nullptr) {
        rowY = std::min(rowY, rounded(*second, 0).y);
    }
    rowY -= 1.0;
    int rowStart = 0;
    Shape* touchedShape = nullptr;
    int touchedEdge = -1;
    changes.clear();

    for (;;) {
        // The next source point in (y, x) order; the first source wins only when strictly
        // before the second.
        bool haveFirst = cursor[0] < first->point_count();
        bool haveSecond = second != nullptr && cursor[1] < second->point_count();
        int which = -1;
        if (haveFirst && haveSecond) {
            which = before(rounded(*first, cursor[0]), rounded(*second, cursor[1])) ? 0 : 1;
        } else if (haveFirst || haveSecond) {
            which = haveFirst ? 0 : 1;
        }
        SweepEvent* event = events->Peek();
        if (which < 0 && event == nullptr) {
            break;
        }
        bool takeEvent = false;
        if (event != nullptr) {
            if (which < 0) {
                takeEvent = true;
            } else {
                Shape& s = *sources[which];
                const ShapePointData& next = s.pointData[cursor[which]];
                takeEvent = next.pending > 0 ||
                            before({event->x, event->y}, {next.roundedX, next.roundedY});
            }
        }
        SweepTreeNode* crossLeft = nullptr;
        SweepTreeNode* crossRight = nullptr;
        EnginePoint position;
        Shape* shape = nullptr;
        int sourcePoint = -1;
        if (takeEvent) {
            crossLeft = event->left;
            crossRight = event->right;
            position = {event->x, event->y};
            events->Remove(event);
        } else {
            shape = sources[which];
            sourcePoint = cursor[which]++;
            const ShapePoint& p = shape->points[sourcePoint];
            if (p.inDegree == 0 && p.outDegree == 0) {
                continue;
            }
            position = rounded(*shape, sourcePoint);
        }
        // A source point's rounded position is on the grid already; only crossings are snapped.
        EnginePoint at =
            takeEvent ? EnginePoint{RoundToGrid(position.x), RoundToGrid(position.y)} : position;
        // Rounding may lift a crossing just above the row being built; it belongs to that row.
        at.y = std::max(at.y, rowY);
        if (takeEvent && keepWindings_ && crossLeft != nullptr && crossRight != nullptr &&
            crossLeft->rightNeighbour == crossRight && hidden_crossing(crossLeft, crossRight)) {
            if (at.y > rowY) {
                close_row(rowStart, point_count(), touchedShape, touchedEdge);
                rowStart = point_count();
                rowY = at.y;
            }
            if (crossLeft->eventLeft != nullptr) {
                events->Remove(crossLeft->eventLeft);
            }
            if (crossRight->eventRight != nullptr) {
                events->Remove(crossRight->eventRight);
            }
            crossLeft->SwapWithRight();
            wind_from_left(crossLeft);
            wind_from_left(crossRight);
            if (int code = QueueNeighbourCrossing(crossLeft, true, onlyDifferent); code) {
                return code;
            }
            if (int code = QueueNeighbourCrossing(crossRight, false, onlyDifferent); code) {
                return code;
            }
            continue;
        }
        int p = AddPoint(at);
        pointData[p].roundedX = at.x;
        pointData[p].roundedY = at.y;
        if (at.y > rowY) {
            close_row(rowStart, p, touchedShape, touchedEdge);
            p = point_count() - 1;
            rowStart = p;
            rowY = at.y;
        }

        if (takeEvent) {
            if (crossLeft == nullptr || crossRight == nullptr ||
                crossLeft->rightNeighbour != crossRight) {
                continue;
            }
            if (crossLeft->eventLeft != nullptr) {
                events->Remove(crossLeft->eventLeft);
            }
            if (crossRight->eventRight != nullptr) {
                events->Remove(crossRight->eventRight);
            }
            RecordSweepChange(p, rowStart, touchedShape, touchedEdge, 2, crossLeft->source,
                              crossLeft->edge, crossRight->source, crossRight->edge);
            crossLeft->SwapWithRight();
            if (keepWindings_) {
                wind_from_left(crossLeft);
                wind_from_left(crossRight);
                note_winding_change(p, crossLeft);
                note_winding_change(p, crossRight);
            }
            if (int code = QueueNeighbourCrossing(crossLeft, true, onlyDifferent); code) {
                return code;
            }
            if (int code = QueueNeighbourCrossing(crossRight, false, onlyDifferent); code) {
                return code;
            }
            continue;
        }

        // A source point: edges arriving from above end here, edges leaving downward start.
        Shape& s = *shape;
        int upCount = 0;
        int downCount = 0;
        int up = -1;
        int down = -1;
        for (int e = s.points[sourcePoint].firstEdge; e >= 0; e = s.next_at(sourcePoint, e)) {
            if (s.edges[e].LaterPoint() == sourcePoint) {
                ++upCount;
                up = e;
            } else {
                ++downCount;
                down = e;
            }
        }
        if (down < 0 || (up >= 0 && s.sweepState[up].node == nullptr)) {
            up = -1;
        }
        for (int e = s.points[sourcePoint].firstEdge; upCount > 0 && e >= 0;
             e = s.next_at(sourcePoint, e)) {
            if (e == up || s.edges[e].LaterPoint() != sourcePoint ||
                s.sweepState[e].node == nullptr) {
                continue;
            }
            RecordSweepChange(p, rowStart, touchedShape, touchedEdge, 1, &s, e, nullptr, -1);
            SweepTreeNode* node = s.sweepState[e].node;
            s.sweepState[e].node = nullptr;
            SweepTreeNode* leftNode = node->leftNeighbour;
            SweepTreeNode* rightNode = node->rightNeighbour;
            Shape* leftShape = leftNode != nullptr ? leftNode->source : nullptr;
            Shape* rightShape = rightNode != nullptr ? rightNode->source : nullptr;
            int leftEdge = leftNode != nullptr ? leftNode->edge : -1;
            int rightEdge = rightNode != nullptr ? rightNode->edge : -1;
            if (keepWindings_ && rightNode != nullptr) {
                endedBeside_.emplace_back(rightShape, rightEdge);
            }
            if (int code = node->Remove(*sweepLine, *events); code) {
                return code;
            }
            auto endsHere = [&](Shape* other, int edge) {
                return other == &s &&
                       (s.edges[edge].start == sourcePoint || s.edges[edge].end == sourcePoint);
            };
            if (leftShape != nullptr && rightShape != nullptr && !endsHere(leftShape, leftEdge) &&
                !endsHere(rightShape, rightEdge)) {
                SweepTreeNode* left = leftShape->sweepState[leftEdge].node;
                if (left != nullptr) {
                    if (int code = QueueNeighbourCrossing(left, false, onlyDifferent); code) {
                        return code;
                    }
                }
            }
        }
        if (down < 0) {
            if (keepWindings_) {
                settle_windings(p);
            }
            continue;
        }
        bool windingSet = false;
        auto record_winding = [&](SweepTreeNode* node) {
            if (windingSet) {
                return;
            }
            windingSet = true;
            SweepTreeNode* left = node->leftNeighbour;
            pointData[p].windingShape = left != nullptr ? left->source : nullptr;
            pointData[p].windingEdge = left != nullptr ? left->edge : -1;
        };
        auto started = [&](SweepTreeNode* node, int edge) {
            s.sweepState[edge].node = node;
            if (int code = QueueNeighbourCrossing(node, false, onlyDifferent); code) {
                return code;
            }
            if (int code = QueueNeighbourCrossing(node, true, onlyDifferent); code) {
                return code;
            }
            s.sweepState[edge].currentPoint = p;
            RecordSweepChange(p, rowStart, touchedShape, touchedEdge, 0, &s, edge, nullptr, -1);
            if (keepWindings_) {
                startedEdges_.emplace_back(&s, edge);
            }
            return static_cast<int>(kShapeOk);
        };
        SweepTreeNode* downNode = nullptr;
        if (up >= 0) {
            RecordSweepChange(p, rowStart, touchedShape, touchedEdge, 1, &s, up, nullptr, -1);
            downNode = s.sweepState[up].node;
            s.sweepState[up].node = nullptr;
            downNode->ConvertTo(*events, &s, down);
        } else {
            downNode = sweepLine->Add(&s, down);
            if (downNode == nullptr) {
                return kShapeTreeInsertion;
            }
            if (int code = downNode->Insert(*sweepLine, *events, *this, p); code) {
                return code;
            }
            record_winding(downNode);
        }
        if (int code = started(downNode, down); code) {
            return code;
        }
        for (int e = s.points[sourcePoint].firstEdge; downCount > 1 && e >= 0;
             e = s.next_at(sourcePoint, e)) {
            if (e == down || s.edges[e].LaterPoint() == sourcePoint) {
                continue;
            }
            SweepTreeNode* node = sweepLine->Add(&s, e);
            if (node == nullptr) {
                return kShapeTreeInsertion;
            }
            SweepTreeNode* reference = s.sweepState[down].node;
            if (int code = node->InsertAt(*sweepLine, *events, reference, sourcePoint); code) {
                return code;
            }
            record_winding(node);
            if (int code = started(node, e); code) {
                return code;
            }
        }
        if (keepWindings_) {
            settle_windings(p);
        }
    }
    close_row(rowStart, point_count(), touchedShape, touchedEdge);
    return kShapeOk;
}

}  // namespace tarnix::geometry
