// Shape graph: points and directed edges, their rings, sorting and the optional working arrays.
#include "geometry/scanline/shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/scanline/sweep.h"

namespace tarnix::geometry {
namespace {

constexpr double kGrid = 32.0;
constexpr double kParallel = 1e-6;

// Three-way quicksort over [first, last] around the middle element. Elements move only through
// `swap`, so records that refer to each other by number can follow; equal keys gather into a
// block around the pivot. The smaller side recurses, keeping the stack shallow.
template <class KeyOf, class Less, class Swap>
void quicksort(int first, int last, KeyOf key_of, Less less, Swap swap) {
    while (first < last) {
        if (last - first == 1) {
            if (less(key_of(last), key_of(first))) {
                swap(first, last);
            }
            return;
        }
        auto pivot = key_of((first + last) / 2);
        int lt = first;
        int i = first;
        int gt = last;
        while (i <= gt) {
            auto key = key_of(i);
            if (less(key, pivot)) {
                if (lt != i) {
                    swap(lt, i);
                }
                ++lt;
                ++i;
            } else if (less(pivot, key)) {
                if (i != gt) {
                    swap(i, gt);
                }
                --gt;
            } else {
                ++i;
            }
        }
        if (lt - first < last - gt) {
            quicksort(first, lt - 1, key_of, less, swap);
            first = gt + 1;
        } else {
            quicksort(gt + 1, last, key_of, less, swap);
            last = lt - 1;
        }
    }
}

int direction_class(EnginePoint v) {
    if (v.x == 0.0) {
        if (v.y < 0.0) {
            return 0;
        }
        return v.y > 0.0 ? 4 : -1;
    }
    if (v.x > 0.0) {
        if (v.y < 0.0) {
            return 1;
        }
        return v.y == 0.0 ? 2 : 3;
    }
    if (v.y > 0.0) {
        return 5;
    }
    return v.y == 0.0 ? 6 : 7;
}

}  // namespace

double RoundToGrid(double v) {
    return std::floor(kGrid * v + 0.5) / kGrid;
}

int CompareDirections(EnginePoint a, bool aStartsHere, EnginePoint b, bool bStartsHere) {
    int classA = direction_class(a);
    int classB = direction_class(b);
    if (classA != classB) {
        return classA < classB ? -1 : 1;
    }
    double s = cross(a, b);
    if (s > kParallel) {
        return -1;
    }
    if (s < -kParallel) {
        return 1;
    }
    if (aStartsHere == bStartsHere) {
        return 0;
    }
    return aStartsHere ? 1 : -1;
}

Shape::Shape() = default;

Shape::~Shape() = default;

std::unique_ptr<Shape> Shape::Construct() {
    return std::make_unique<Shape>();
}

void Shape::resize_point_arrays() {
    if (hasPointData) {
        pointData.resize(static_cast<size_t>(pointCapacity));
    }
}

void Shape::resize_edge_arrays() {
    auto size = static_cast<size_t>(edgeCapacity);
    if (hasEdgeData) {
        edgeData.resize(size);
    }
    if (hasSweepState) {
        sweepState.resize(size);
    }
    if (hasWalkState) {
        walkState.resize(size);
    }
    if (hasBackData) {
        backData.resize(size);
    }
}

void Shape::Reset(int newPointCapacity, int newEdgeCapacity) {
    points.clear();
    edges.clear();
    type = kShapePolygon;
    if (newPointCapacity > pointCapacity) {
        pointCapacity = newPointCapacity;
        resize_point_arrays();
    }
    if (newEdgeCapacity > edgeCapacity) {
        edgeCapacity = newEdgeCapacity;
        resize_edge_arrays();
    }
    needEdgeSort = false;
    pointDataReady = false;
}

int Shape::AddPoint(EnginePoint position) {
    int n = point_count();
    if (n >= pointCapacity) {
        pointCapacity = 2 * n + 1;
        resize_point_arrays();
    }
    ShapePoint point;
    point.x = position.x;
    point.y = position.y;
    points.push_back(point);
    if (hasPointData) {
        ShapePointData& data = pointData[n];
        data.pending = 0;
        data.nextLinkedPoint = -1;
        data.windingShape = nullptr;
        data.windingEdge = -1;
        data.roundedX = RoundToGrid(position.x);
        data.roundedY = RoundToGrid(position.y);
    }
    return n;
}

int Shape::AddEdge(int from, int to) {
    int n = point_count();
    if (from == to || from < 0 || to < 0 || from >= n || to >= n) {
        return -1;
    }
    type = kShapeGraph;
    int e = edge_count();
    if (e >= edgeCapacity) {
        edgeCapacity = 2 * e + 1;
        resize_edge_arrays();
    }
    ShapeEdge edge;
    edge.dx = points[to].x - points[from].x;
    edge.dy = points[to].y - points[from].y;
    edges.push_back(edge);
    ConnectStart(from, e);
    ConnectEnd(to, e);
    if (hasEdgeData) {
        edgeData[e] = ShapeEdgeData{};
        edgeData[e].rdx = edge.dx;
        edgeData[e].rdy = edge.dy;
    }
    if (hasSweepState) {
        sweepState[e].node = nullptr;
        sweepState[e].firstLinkedPoint = -1;
    }
    if (hasWalkState) {
        walkState[e] = EdgeWalkState{};
    }
    if (hasBackData) {
        backData[e] = EdgeBackData{};
    }
    needEdgeSort = true;
    return e;
}

int& Shape::next_link(int point, int edge) {
    ShapeEdge& e = edges[edge];
    return e.start == point ? e.nextAtStart : e.nextAtEnd;
}

int& Shape::prev_link(int point, int edge) {
    ShapeEdge& e = edges[edge];
    return e.start == point ? e.prevAtStart : e.prevAtEnd;
}

int Shape::next_at(int point, int edge) const {
    const ShapeEdge& e = edges[edge];
    return e.start == point ? e.nextAtStart : e.nextAtEnd;
}

int Shape::prev_at(int point, int edge) const {
    const ShapeEdge& e = edges[edge];
    return e.start == point ? e.prevAtStart : e.prevAtEnd;
}

int Shape::cyclic_next_at(int point, int edge) const {
    int next = next_at(point, edge);
    return next >= 0 ? next : points[point].firstEdge;
}

int Shape::cyclic_prev_at(int point, int edge) const {
    int prev = prev_at(point, edge);
    return prev >= 0 ? prev : points[point].lastEdge;
}

void Shape::append_to_ring(int point, int edge, bool atStart) {
    ShapeEdge& e = edges[edge];
    ShapePoint& p = points[point];
    (atStart ? e.prevAtStart : e.prevAtEnd) = p.lastEdge;
    (atStart ? e.nextAtStart : e.nextAtEnd) = -1;
    if (p.lastEdge >= 0) {
        next_link(point, p.lastEdge) = edge;
    } else {
        p.firstEdge = edge;
    }
    p.lastEdge = edge;
}

void Shape::unlink_from_ring(int point, int edge, bool atStart) {
    ShapeEdge& e = edges[edge];
    ShapePoint& p = points[point];
    int prev = atStart ? e.prevAtStart : e.prevAtEnd;
    int next = atStart ? e.nextAtStart : e.nextAtEnd;
    if (prev >= 0) {
        next_link(point, prev) = next;
    } else {
        p.firstEdge = next;
    }
    if (next >= 0) {
        prev_link(point, next) = prev;
    } else {
        p.lastEdge = prev;
    }
    (atStart ? e.prevAtStart : e.prevAtEnd) = -1;
    (atStart ? e.nextAtStart : e.nextAtEnd) = -1;
}

void Shape::ConnectStart(int point, int edge) {
    if (edges[edge].start >= 0) {
        DisconnectStart(edge);
    }
    edges[edge].start = point;
    points[point].outDegree++;
    append_to_ring(point, edge, true);
}

void Shape::ConnectEnd(int point, int edge) {
    if (edges[edge].end >= 0) {
        DisconnectEnd(edge);
    }
    edges[edge].end = point;
    points[point].inDegree++;
    append_to_ring(point, edge, false);
}

void Shape::DisconnectStart(int edge) {
    int point = edges[edge].start;
    if (point < 0) {
        return;
    }
    points[point].outDegree--;
    unlink_from_ring(point, edge, true);
    edges[edge].start = -1;
}

void Shape::DisconnectEnd(int edge) {
    int point = edges[edge].end;
    if (point < 0) {
        return;
    }
    points[point].inDegree--;
    unlink_from_ring(point, edge, false);
    edges[edge].end = -1;
}

void Shape::RemoveEdge(int edge) {
    if (edge < 0 || edge >= edge_count()) {
        return;
    }
    type = kShapeGraph;
    DisconnectStart(edge);
    DisconnectEnd(edge);
    int last = edge_count() - 1;
    if (edge != last) {
        SwapEdges(edge, last);
    }
    edges.pop_back();
    needEdgeSort = true;
}

void Shape::SwapEdges(int a, int b) {
    if (a == b) {
        return;
    }
    // Every link that names a or b, gathered once before any is rewritten.
    int* fields[16];
    int count = 0;
    auto gather = [&](int* field) {
        if (std::find(fields, fields + count, field) == fields + count) {
            fields[count++] = field;
        }
    };
    for (int edge : {a, b}) {
        const ShapeEdge& e = edges[edge];
        if (e.start >= 0) {
            gather(e.prevAtStart >= 0 ? &next_link(e.start, e.prevAtStart)
                                      : &points[e.start].firstEdge);
            gather(e.nextAtStart >= 0 ? &prev_link(e.start, e.nextAtStart)
                                      : &points[e.start].lastEdge);
        }
        if (e.end >= 0) {
            gather(e.prevAtEnd >= 0 ? &next_link(e.end, e.prevAtEnd) : &points[e.end].firstEdge);
            gather(e.nextAtEnd >= 0 ? &prev_link(e.end, e.nextAtEnd) : &points[e.end].lastEdge);
        }
    }
    for (int i = 0; i < count; ++i) {
        if (*fields[i] == a) {
            *fields[i] = b;
        } else if (*fields[i] == b) {
            *fields[i] = a;
        }
    }
    std::swap(edges[a], edges[b]);
    if (hasEdgeData) {
        std::swap(edgeData[a], edgeData[b]);
    }
    if (hasSweepState) {
        std::swap(sweepState[a], sweepState[b]);
    }
    if (hasWalkState) {
        std::swap(walkState[a], walkState[b]);
    }
    if (hasBackData) {
        std::swap(backData[a], backData[b]);
    }
}

void Shape::SwapPoints(int a, int b) {
    if (a == b) {
        return;
    }
    // Edges of both rings, each once, gathered before their ends are renumbered.
    scratchEdges_.clear();
    for (int e = points[a].firstEdge; e >= 0; e = next_at(a, e)) {
        scratchEdges_.push_back(e);
    }
    for (int e = points[b].firstEdge; e >= 0; e = next_at(b, e)) {
        if (edges[e].start != a && edges[e].end != a) {
            scratchEdges_.push_back(e);
        }
    }
    auto renumber = [a, b](int& point) {
        if (point == a) {
            point = b;
        } else if (point == b) {
            point = a;
        }
    };
    for (int e : scratchEdges_) {
        renumber(edges[e].start);
        renumber(edges[e].end);
    }
    std::swap(points[a], points[b]);
    if (hasPointData) {
        std::swap(pointData[a], pointData[b]);
    }
}

void Shape::ReverseEdge(int edge) {
    if (edge < 0 || edge >= edge_count()) {
        return;
    }
    ShapeEdge& e = edges[edge];
    std::swap(e.start, e.end);
    std::swap(e.nextAtStart, e.nextAtEnd);
    std::swap(e.prevAtStart, e.prevAtEnd);
    e.dx = -e.dx;
    e.dy = -e.dy;
    if (e.start >= 0) {
        points[e.start].outDegree++;
        points[e.start].inDegree--;
    }
    if (e.end >= 0) {
        points[e.end].inDegree++;
        points[e.end].outDegree--;
    }
    if (hasEdgeData) {
        edgeData[edge].weight = -edgeData[edge].weight;
    }
    if (hasWalkState) {
        std::swap(walkState[edge].leftWinding, walkState[edge].rightWinding);
    }
    if (hasBackData) {
        std::swap(backData[edge].tStart, backData[edge].tEnd);
    }
}

void Shape::SortPointsRounded() {
    struct Key {
        double y, x;
    };
    auto key_of = [this](int i) {
        if (hasPointData) {
            return Key{pointData[i].roundedY, pointData[i].roundedX};
        }
        return Key{RoundToGrid(points[i].y), RoundToGrid(points[i].x)};
    };
    auto less = [](const Key& p, const Key& q) { return p.y < q.y || (p.y == q.y && p.x < q.x); };
    // Rounded positions within 2^25 units are whole cells that fit one 64-bit key, row first.
    int n = point_count();
    std::vector<std::pair<std::uint64_t, int>> cells;
    cells.reserve(static_cast<size_t>(n));
    constexpr double kLimit = 33554432.0;
    for (int i = 0; i < n; ++i) {
        Key k = key_of(i);
        if (!(std::fabs(k.x) < kLimit && std::fabs(k.y) < kLimit)) {
            sort_point_range(0, n - 1, key_of, less);
            return;
        }
        auto cell = [](double v) {
            return static_cast<std::uint64_t>(std::llround(v * kGrid) + (std::int64_t{1} << 31));
        };
        cells.emplace_back((cell(k.y) << 32) | cell(k.x), i);
    }
    if (std::is_sorted(cells.begin(), cells.end())) {
        return;
    }
    std::sort(cells.begin(), cells.end());
    std::vector<int> order(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        order[static_cast<size_t>(k)] = cells[static_cast<size_t>(k)].second;
    }
    place_points(0, n - 1, order);
}

void Shape::SortPointsStable(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, point_count() - 1);
    struct Key {
        double y, x;
        int oldIndex;
    };
    auto key_of = [this](int i) {
        return Key{points[i].y, points[i].x, hasPointData ? pointData[i].oldIndex : 0};
    };
    auto less = [](const Key& p, const Key& q) {
        if (p.y != q.y) {
            return p.y < q.y;
        }
        if (p.x != q.x) {
            return p.x < q.x;
        }
        return p.oldIndex < q.oldIndex;
    };
    sort_point_range(first, last, key_of, less);
}

// Sorts points first..last by key, then moves them into place in one pass and renumbers the ends
// of their edges: what moving them with SwapPoints gives, without rewriting rings on every swap.
// Short ranges (rows of the sweep) keep the in-place sort.
template <class KeyOf, class Less>
void Shape::sort_point_range(int first, int last, KeyOf key_of, Less less) {
    if (last <= first) {
        return;
    }
    if (last - first < 32) {
        quicksort(first, last, key_of, less, [this](int i, int j) { SwapPoints(i, j); });
        return;
    }
    using Key = decltype(key_of(first));
    std::vector<std::pair<Key, int>> order;
    order.reserve(static_cast<size_t>(last - first + 1));
    for (int i = first; i <= last; ++i) {
        order.emplace_back(key_of(i), i);
    }
    auto before = [&less](const std::pair<Key, int>& p, const std::pair<Key, int>& q) {
        return less(p.first, q.first);
    };
    if (std::is_sorted(order.begin(), order.end(), before)) {
        return;
    }
    // Ties keep their order, so the result is that of a stable sort.
    std::sort(order.begin(), order.end(),
              [&less](const std::pair<Key, int>& p, const std::pair<Key, int>& q) {
                  if (less(p.first, q.first)) {
                      return true;
                  }
                  return !less(q.first, p.first) && p.second < q.second;
              });
    std::vector<int> sorted(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        sorted[k] = order[k].second;
    }
    place_points(first, last, sorted);
}

// Moves the points first..last so that point first + k is the old point order[k], and renumbers
// the ends of their edges.
void Shape::place_points(int first, int last, const std::vector<int>& order) {
    std::vector<int>& moved = scratchEdges_;
    moved.assign(static_cast<size_t>(last - first + 1), 0);
    for (int k = 0; k <= last - first; ++k) {
        moved[static_cast<size_t>(order[static_cast<size_t>(k)] - first)] = first + k;
    }
    auto renumber = [&](int& point) {
        if (point >= first && point <= last) {
            point = moved[static_cast<size_t>(point - first)];
        }
    };
    if (first == 0 && last == point_count() - 1) {
        for (ShapeEdge& edge : edges) {
            renumber(edge.start);
            renumber(edge.end);
        }
    } else {
        // Each edge once (from its start, or from its end when the start lies outside),
        // gathered before any is renumbered since the rings are followed through the ends.
        std::vector<int> touched;
        for (int i = first; i <= last; ++i) {
            for (int e = points[i].firstEdge; e >= 0; e = next_at(i, e)) {
                const ShapeEdge& edge = edges[e];
                bool startInside = edge.start >= first && edge.start <= last;
                if (edge.start == i || (edge.end == i && !startInside)) {
                    touched.push_back(e);
                }
            }
        }
        for (int e : touched) {
            renumber(edges[e].start);
            renumber(edges[e].end);
        }
    }
    std::vector<ShapePoint> placed(static_cast<size_t>(last - first + 1));
    for (int k = 0; k <= last - first; ++k) {
        placed[static_cast<size_t>(k)] = points[static_cast<size_t>(order[k])];
    }
    std::copy(placed.begin(), placed.end(), points.begin() + first);
    if (hasPointData) {
        std::vector<ShapePointData> data(static_cast<size_t>(last - first + 1));
        for (int k = 0; k <= last - first; ++k) {
            data[static_cast<size_t>(k)] = pointData[static_cast<size_t>(order[k])];
        }
        std::copy(data.begin(), data.end(), pointData.begin() + first);
    }
}

void Shape::SortEdges() {
    if (!needEdgeSort) {
        return;
    }
    needEdgeSort = false;
    for (int point = 0; point < point_count(); ++point) {
        ShapePoint& p = points[point];
        if (p.degree() <= 1) {
            continue;
        }
        if (p.degree() == 2) {
            // Two edges: one comparison instead of the sort below, with the same result.
            int a = p.firstEdge;
            int b = a >= 0 ? next_at(point, a) : -1;
            if (a >= 0 && b >= 0 && next_at(point, b) < 0) {
                auto outward = [&](int e) {
                    EnginePoint v{edges[e].dx, edges[e].dy};
                    return edges[e].start == point ? v : -v;
                };
                if (CompareDirections(outward(b), edges[b].start == point, outward(a),
                                      edges[a].start == point) < 0) {
                    std::swap(a, b);
                }
                auto link = [&](int e, int prev, int next) {
                    ShapeEdge& edge = edges[e];
                    (edge.start == point ? edge.prevAtStart : edge.prevAtEnd) = prev;
                    (edge.start == point ? edge.nextAtStart : edge.nextAtEnd) = next;
                };
                link(a, -1, b);
                link(b, a, -1);
                p.firstEdge = a;
                p.lastEdge = b;
                continue;
            }
        }
        scratchDirections_.clear();
        int guard = p.degree();
        for (int e = p.firstEdge; e >= 0 && guard-- > 0; e = next_at(point, e)) {
            bool startsHere = edges[e].start == point;
            EnginePoint v{edges[e].dx, edges[e].dy};
            scratchDirections_.push_back({startsHere ? v : -v, e, startsHere});
        }
        auto& list = scratchDirections_;
        quicksort(
            0, static_cast<int>(list.size()) - 1, [&list](int i) { return list[i]; },
            [](const DirectionEntry& u, const DirectionEntry& v) {
                return CompareDirections(u.outward, u.startsHere, v.outward, v.startsHere) < 0;
            },
            [&list](int i, int j) { std::swap(list[i], list[j]); });
        int n = static_cast<int>(list.size());
        for (int k = 0; k < n; ++k) {
            ShapeEdge& e = edges[list[k].edge];
            int prev = k > 0 ? list[k - 1].edge : -1;
            int next = k + 1 < n ? list[k + 1].edge : -1;
            if (list[k].startsHere) {
                e.prevAtStart = prev;
                e.nextAtStart = next;
            } else {
                e.prevAtEnd = prev;
                e.nextAtEnd = next;
            }
        }
        p.firstEdge = list.front().edge;
        p.lastEdge = list.back().edge;
    }
}

bool Shape::IsEulerian() const {
    return std::all_of(points.begin(), points.end(),
                       [](const ShapePoint& p) { return p.inDegree == p.outDegree; });
}

void Shape::MakePointData(bool on) {
    hasPointData = on;
    if (on) {
        pointData.resize(static_cast<size_t>(pointCapacity));
    } else {
        pointData.clear();
        pointDataReady = false;
    }
}

void Shape::MakeEdgeData(bool on) {
    hasEdgeData = on;
    if (on) {
        edgeData.resize(static_cast<size_t>(edgeCapacity));
    } else {
        edgeData.clear();
    }
}

void Shape::MakeSweepState(bool on) {
    hasSweepState = on;
    if (on) {
        sweepState.resize(static_cast<size_t>(edgeCapacity));
    } else {
        sweepState.clear();
    }
}

void Shape::MakeWalkState(bool on) {
    hasWalkState = on;
    if (on) {
        walkState.resize(static_cast<size_t>(edgeCapacity));
    } else {
        walkState.clear();
    }
}

void Shape::MakeBackData(bool on) {
    hasBackData = on;
    if (on) {
        backData.resize(static_cast<size_t>(edgeCapacity));
    } else {
        backData.clear();
    }
}

void Shape::MakeSweepData() {
    MakePointData(true);
    pointDataReady = false;
    MakeEdgeData(true);
    MakeSweepState(true);
}

void Shape::InitPointData() {
    if (!hasPointData) {
        MakePointData(true);
    }
    if (pointDataReady) {
        return;
    }
    for (int i = 0; i < point_count(); ++i) {
        ShapePointData& data = pointData[i];
        data.pending = 0;
        data.nextLinkedPoint = -1;
        data.roundedX = RoundToGrid(points[i].x);
        data.roundedY = RoundToGrid(points[i].y);
    }
    pointDataReady = true;
}

void Shape::InitEdgeData() {
    if (!hasEdgeData) {
        MakeEdgeData(true);
    }
    if (!hasSweepState) {
        MakeSweepState(true);
    }
    auto rounded = [this](int point) {
        if (hasPointData && pointDataReady) {
            return EnginePoint{pointData[point].roundedX, pointData[point].roundedY};
        }
        return EnginePoint{RoundToGrid(points[point].x), RoundToGrid(points[point].y)};
    };
    for (int i = 0; i < edge_count(); ++i) {
        ShapeEdgeData& data = edgeData[i];
        EnginePoint r = rounded(edges[i].end) - rounded(edges[i].start);
        data.rdx = r.x;
        data.rdy = r.y;
        data.length2 = r.x * r.x + r.y * r.y;
        data.invLength2 = 1.0 / data.length2;
        data.length = std::sqrt(data.length2);
        data.invLength = 1.0 / data.length;
        data.sine = data.rdy * data.invLength;
        data.cosine = data.rdx * data.invLength;
        if (data.sine < 0.0) {
            data.sine = -data.sine;
            data.cosine = -data.cosine;
        }
        EdgeSweepState& state = sweepState[i];
        state = EdgeSweepState{};
    }
}

}  // namespace tarnix::geometry
