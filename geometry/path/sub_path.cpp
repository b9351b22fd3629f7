// Sub-path building, copies, closing, order, bounds, transforms and output.
#include "geometry/path/sub_path.h"

#include <algorithm>
#include <cmath>

#include "geometry/kit/cubic_bezier.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/segment_walk.h"

using tarnix::geometry::Box;
using tarnix::geometry::first_point_index;
using tarnix::geometry::make_node;
using tarnix::geometry::relink;
using tarnix::geometry::walk_segments;

namespace {

using tarnix::geometry::NodeVector;

constexpr double kCloseDistance = 0.01;
constexpr double kEndsMeet = 0.5;
constexpr double kRepeatedEnd = 0.1;
using tarnix::geometry::kSnapToZero;

struct Position {
    double x, y;
};

Position current_of(const CQB_VemoPathNode* n) {
    return {n->x, n->y};
}
Position base_of(const CQB_VemoPathNode* n) {
    return {n->x0, n->y0};
}

Box cubic_box(Position p0, Position p1, Position p2, Position p3) {
    CQB_VemoCubicBezier c{{p0.x, p0.y}, {p1.x, p1.y}, {p2.x, p2.y}, {p3.x, p3.y}};
    Box box;
    c.ComputeBounds(&box);
    return box;
}

Position affine(const CQB_Matrix3x3& matrix, double x, double y) {
    const auto& m = matrix.m;
    return {x * m[0] + y * m[3] + m[6], x * m[1] + y * m[4] + m[7]};
}

double snap(double v) {
    return std::fabs(v) < kSnapToZero ? 0.0 : v;
}

// Both boxes over the walked segments, positions taken by `pos`.
template <class Pos>
void compute_boxes(const NodeVector& nodes, Pos pos, Box* node_box, Box* exact_box) {
    size_t start = first_point_index(nodes);
    if (start >= nodes.size()) {
        *node_box = Box{};
        *exact_box = Box{};
        return;
    }
    Position s = pos(nodes[start].get());
    node_box->set_point(s.x, s.y);
    exact_box->set_point(s.x, s.y);
    walk_segments(
        nodes, start,
        [&](CQB_VemoPathNode*, CQB_VemoPathNode* end) {
            Position e = pos(end);
            node_box->widen(e.x, e.y);
            exact_box->widen(e.x, e.y);
        },
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* c1, CQB_VemoPathNode* c2,
            CQB_VemoPathNode* end) {
            for (CQB_VemoPathNode* n : {c1, c2, end}) {
                Position p = pos(n);
                node_box->widen(p.x, p.y);
            }
            exact_box->widen(cubic_box(pos(from), pos(c1), pos(c2), pos(end)));
        });
}

// Maps the walked nodes by `map` and rebuilds both boxes from the mapped positions.
// `snap_dust` clears what rotations by right angles leave (such as 6e-17 where 0 is meant)
// from line ends and from the near corner of curve extents.
template <class Map>
void map_and_box(NodeVector& nodes, const Map& map, bool snap_dust, Box* node_box, Box* exact_box) {
    size_t start = first_point_index(nodes);
    *node_box = Box{};
    if (start >= nodes.size()) {
        return;
    }
    CQB_VemoPathNode* first = nodes[start].get();
    map(first);
    node_box->set_point(first->x, first->y);
    *exact_box = *node_box;
    walk_segments(
        nodes, start,
        [&](CQB_VemoPathNode*, CQB_VemoPathNode* end) {
            map(end);
            if (snap_dust) {
                end->x = snap(end->x);
                end->y = snap(end->y);
            }
            node_box->widen(end->x, end->y);
            exact_box->widen(end->x, end->y);
        },
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* c1, CQB_VemoPathNode* c2,
            CQB_VemoPathNode* end) {
            for (CQB_VemoPathNode* n : {c1, c2, end}) {
                map(n);
                node_box->widen(n->x, n->y);
            }
            exact_box->widen(end->x, end->y);
            Box extent =
                cubic_box(current_of(from), current_of(c1), current_of(c2), current_of(end));
            if (snap_dust) {
                extent.x1 = snap(extent.x1);
                extent.y1 = snap(extent.y1);
            }
            exact_box->widen(extent);
        });
}

}  // namespace

void* CQB_VemoSubPath::operator new(std::size_t size) {
    return tarnix::geometry::allocate_path_block(size, alignof(CQB_VemoSubPath));
}

void CQB_VemoSubPath::operator delete(void* p, std::size_t size) noexcept {
    tarnix::geometry::free_path_block(p, size, alignof(CQB_VemoSubPath));
}

void CQB_VemoSubPath::DeleteNodes() {
    nodes.clear();
    nodes.shrink_to_fit();
}

std::unique_ptr<CQB_VemoSubPath> CQB_VemoSubPath::Clone(int options) const {
    if ((options & kCloneSkipInner) && nestingState == kNestingInner) {
        return nullptr;
    }
    auto copy = std::make_unique<CQB_VemoSubPath>();
    copy->nodes.reserve(nodes.size());
    for (const auto& node : nodes) {
        copy->AppendNode(CopyNode(*node, (options & kCloneResetBase) != 0));
    }
    copy->nodeBox = nodeBox;
    copy->exactBox = exactBox;
    copy->nestingState = nestingState;
    copy->closed = closed;
    copy->pierceMark = pierceMark;
    copy->attribute = attribute;
    return copy;
}

std::unique_ptr<CQB_VemoSubPath> CQB_VemoSubPath::CloneFromBaseCoordinates() const {
    auto copy = std::make_unique<CQB_VemoSubPath>();
    copy->nodes.reserve(nodes.size());
    for (const auto& node : nodes) {
        auto fresh = make_node(node->x0, node->y0, node->kind);
        fresh->joinType = node->joinType;
        copy->AppendNode(std::move(fresh));
    }
    copy->colour = colour;
    copy->closed = closed;
    copy->pierceMark = pierceMark;
    copy->attribute = attribute;
    copy->nestingState = kNestingOuter;
    copy->nodeBox = nodeBox;
    copy->exactBox = exactBox;
    return copy;
}

void CQB_VemoSubPath::MoveNodesTo(CQB_VemoSubPath* target) {
    target->DeleteNodes();
    target->nodes.reserve(nodes.size());
    for (auto& node : nodes) {
        node->owner = target;
        target->nodes.push_back(std::move(node));
    }
    nodes.clear();
}

void CQB_VemoSubPath::link_last(CQB_VemoPathNode* node) {
    node->owner = this;
    CQB_VemoPathNode* last = LastNode();
    node->prev = last;
    node->next = nullptr;
    if (last) {
        last->next = node;
    }
}

void CQB_VemoSubPath::MoveTo(double x, double y) {
    AppendNode(make_node(x, y));
    nodeBox.set_point(x, y);
    exactBox = nodeBox;
}

void CQB_VemoSubPath::StartWithNode(std::unique_ptr<CQB_VemoPathNode> node) {
    double x = node->x, y = node->y;
    AppendNode(std::move(node));
    nodeBox.set_point(x, y);
    exactBox = nodeBox;
}

void CQB_VemoSubPath::LineTo(double x, double y) {
    AppendNodeWithBounds(make_node(x, y));
}

void CQB_VemoSubPath::CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    if (nodes.empty()) {
        return;
    }
    AppendCubicNodes(make_node(c1x, c1y, kNodeControl), make_node(c2x, c2y, kNodeControl),
                     make_node(x, y));
}

void CQB_VemoSubPath::QuadTo(double cx, double cy, double x, double y) {
    CQB_VemoPathNode* last = LastNode();
    if (!last) {
        return;
    }
    double px = last->x, py = last->y;
    AppendCubicNodes(
        make_node(px + 2.0 / 3.0 * (cx - px), py + 2.0 / 3.0 * (cy - py), kNodeControl),
        make_node(x + 2.0 / 3.0 * (cx - x), y + 2.0 / 3.0 * (cy - y), kNodeControl),
        make_node(x, y));
}

void CQB_VemoSubPath::AppendCubicNodes(std::unique_ptr<CQB_VemoPathNode> c1,
                                       std::unique_ptr<CQB_VemoPathNode> c2,
                                       std::unique_ptr<CQB_VemoPathNode> end) {
    CQB_VemoPathNode* from = LastNode();
    if (!from) {
        return;
    }
    Box curve = cubic_box(current_of(from), current_of(c1.get()), current_of(c2.get()),
                          current_of(end.get()));
    for (auto* node : {&c1, &c2, &end}) {
        double x = (*node)->x, y = (*node)->y;
        link_last(node->get());
        nodes.push_back(std::move(*node));
        nodeBox.widen(x, y);
    }
    nodeBox.widen(curve);
    exactBox = nodeBox;
}

void CQB_VemoSubPath::AppendNode(std::unique_ptr<CQB_VemoPathNode> node) {
    link_last(node.get());
    double x = node->x, y = node->y;
    nodes.push_back(std::move(node));
    if (nodes.size() < 2) {
        nodeBox.set_point(x, y);
    } else {
        nodeBox.widen(x, y);
    }
}

void CQB_VemoSubPath::AppendNodeWithBounds(std::unique_ptr<CQB_VemoPathNode> node) {
    CQB_VemoPathNode* from = LastNode();
    double x = node->x, y = node->y;
    AppendNode(std::move(node));
    if (from) {
        nodeBox.widen(from->x, from->y);
        nodeBox.widen(x, y);
    } else {
        nodeBox.set_point(x, y);
    }
    exactBox = nodeBox;
}

size_t CQB_VemoSubPath::InsertNodeBefore(size_t position, std::unique_ptr<CQB_VemoPathNode> node) {
    if (position >= nodes.size()) {
        AppendNode(std::move(node));
        return nodes.size() - 1;
    }
    CQB_VemoPathNode* after = nodes[position].get();
    CQB_VemoPathNode* before = after->prev;
    node->owner = this;
    node->prev = before;
    node->next = after;
    after->prev = node.get();
    if (before) {
        before->next = node.get();
    }
    double x = node->x, y = node->y;
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(position), std::move(node));
    if (nodes.size() < 2) {
        nodeBox.set_point(x, y);
    } else {
        nodeBox.widen(x, y);
    }
    return position;
}

std::unique_ptr<CQB_VemoPathNode> CQB_VemoSubPath::PopLastNode() {
    if (nodes.empty()) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoPathNode> last = std::move(nodes.back());
    nodes.pop_back();
    if (last->prev) {
        last->prev->next = nullptr;
    }
    return last;
}

void CQB_VemoSubPath::DropLeadingControls() {
    size_t start = first_point_index(nodes);
    if (start == 0) {
        return;
    }
    nodes.erase(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(start));
    if (!nodes.empty()) {
        nodes.front()->prev = nullptr;
    }
}

CQB_VemoPathNode* CQB_VemoSubPath::FirstNode() const {
    return nodes.empty() ? nullptr : nodes.front().get();
}

CQB_VemoPathNode* CQB_VemoSubPath::LastNode() const {
    return nodes.empty() ? nullptr : nodes.back().get();
}

CQB_VemoPathNode* CQB_VemoSubPath::FirstAnchor() const {
    for (const auto& node : nodes) {
        if (!node->IsControl()) {
            return node.get();
        }
    }
    return nullptr;
}

CQB_VemoPathNode* CQB_VemoSubPath::LastAnchor() const {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!(*it)->IsControl()) {
            return it->get();
        }
    }
    return nullptr;
}

double CQB_VemoSubPath::GetLength() const {
    if (nodes.size() < 2) {
        return 0;
    }
    double total = 0;
    walk_segments(
        nodes, first_point_index(nodes),
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* end) {
            total += std::hypot(end->x - from->x, end->y - from->y);
        },
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* c1, CQB_VemoPathNode* c2,
            CQB_VemoPathNode* end) {
            CQB_VemoCubicBezier curve{
                {from->x, from->y}, {c1->x, c1->y}, {c2->x, c2->y}, {end->x, end->y}};
            total += curve.ComputeLength();
        });
    return total;
}

void CQB_VemoSubPath::Close() {
    if (closed) {
        return;
    }
    CQB_VemoPathNode* start = FirstAnchor();
    CQB_VemoPathNode* end = LastAnchor();
    if (!start || !end || start == end) {
        return;
    }
    if (std::hypot(end->x - start->x, end->y - start->y) > kCloseDistance) {
        auto closing = make_node(start->x, start->y);
        closing->TakePositionOf(*start);
        AppendNode(std::move(closing));
    } else {
        end->TakePositionOf(*start);
    }
    closed = 1;
}

bool CQB_VemoSubPath::CloseIfEndsMeet() {
    closed = 0;
    CQB_VemoPathNode* first = FirstNode();
    CQB_VemoPathNode* last = LastNode();
    if (!first || !last || !(std::fabs(first->x0 - last->x0) < kEndsMeet) ||
        !(std::fabs(first->y0 - last->y0) < kEndsMeet)) {
        return false;
    }
    closed = 1;
    const double ax = last->x0, ay = last->y0;
    auto near = [](double a, double b) { return std::fabs(a - b) <= kRepeatedEnd; };
    while (nodes.size() >= 2) {
        CQB_VemoPathNode* before = nodes[nodes.size() - 2].get();
        if (before->IsControl() || !near(before->x0, ax) || !near(before->y0, ay)) {
            break;
        }
        nodes.pop_back();
        before->next = nullptr;
    }
    if (nodes.size() >= 4) {
        CQB_VemoPathNode* c2 = nodes[nodes.size() - 2].get();
        CQB_VemoPathNode* c1 = nodes[nodes.size() - 3].get();
        CQB_VemoPathNode* s = nodes[nodes.size() - 4].get();
        if (c2->IsControl() && c1->IsControl() && !s->IsControl() && near(c2->x0, s->x) &&
            near(c2->y0, s->y)) {
            nodes.resize(nodes.size() - 3);
            s->next = nullptr;
        }
    }
    return true;
}

void CQB_VemoSubPath::Reverse() {
    std::reverse(nodes.begin(), nodes.end());
    relink(nodes);
}

bool CQB_VemoSubPath::MakeStartNode(CQB_VemoPathNode* node) {
    if (!node) {
        return false;
    }
    if (!closed) {
        if (node == LastNode()) {
            Reverse();
        }
        return true;
    }
    if (node == FirstNode() || node == LastNode()) {
        return true;
    }
    size_t k = 0;
    while (k < nodes.size() && nodes[k].get() != node) {
        ++k;
    }
    if (k == nodes.size()) {
        return true;
    }
    NodeVector rotated;
    rotated.reserve(nodes.size());
    for (size_t i = k; i < nodes.size(); ++i) {
        rotated.push_back(std::move(nodes[i]));
    }
    for (size_t i = 1; i < k; ++i) {
        rotated.push_back(std::move(nodes[i]));
    }
    std::unique_ptr<CQB_VemoPathNode> old_first = std::move(nodes[0]);
    old_first->TakePositionOf(*node);
    rotated.push_back(std::move(old_first));
    nodes = std::move(rotated);
    relink(nodes);
    return true;
}

void CQB_VemoSubPath::UpdateBounds() {
    compute_boxes(nodes, current_of, &nodeBox, &exactBox);
}

void CQB_VemoSubPath::RefreshBounds() {
    UpdateBounds();
    if (owningList) {
        owningList->RefreshBoundsAndNotify();
    }
}

void CQB_VemoSubPath::ComputeExactBounds(Box* box) const {
    Box unused;
    compute_boxes(nodes, current_of, &unused, box);
}

void CQB_VemoSubPath::ComputeExactBaseBounds(Box* box) const {
    Box unused;
    compute_boxes(nodes, base_of, &unused, box);
}

void CQB_VemoSubPath::Translate(double dx, double dy) {
    for (auto& node : nodes) {
        node->x += dx;
        node->y += dy;
        node->x0 += dx;
        node->y0 += dy;
    }
    for (Box* box : {&nodeBox, &exactBox}) {
        box->x1 += dx;
        box->x2 += dx;
        box->y1 += dy;
        box->y2 += dy;
    }
}

void CQB_VemoSubPath::TransformBase(const CQB_Matrix3x3& matrix) {
    auto map = [&](CQB_VemoPathNode* n) {
        Position p = affine(matrix, n->x0, n->y0);
        n->PlaceAt(p.x, p.y);
    };
    map_and_box(nodes, map, false, &nodeBox, &exactBox);
}

void CQB_VemoSubPath::TransformFromBase(const CQB_Matrix3x3& matrix) {
    auto map = [&](CQB_VemoPathNode* n) {
        Position p = affine(matrix, n->x0, n->y0);
        n->x = p.x;
        n->y = p.y;
    };
    map_and_box(nodes, map, true, &nodeBox, &exactBox);
}

void CQB_VemoSubPath::ProjectFromBase(const CQB_Matrix3x3& matrix) {
    const auto& m = matrix.m;
    for (auto& node : nodes) {
        double w = node->x0 * m[2] + node->y0 * m[5] + m[8];
        Position p = affine(matrix, node->x0, node->y0);
        node->x = p.x / w;
        node->y = p.y / w;
        nodeBox.widen(node->x, node->y);
    }
    Box unused;
    compute_boxes(nodes, current_of, &unused, &exactBox);
}

void CQB_VemoSubPath::OffsetAndFlipBase(double dx, double dy, double height, bool flip) {
    for (auto& node : nodes) {
        node->x0 -= dx;
        node->y0 -= dy;
        if (flip) {
            node->y0 = height - node->y0;
        }
        node->x = node->x0;
        node->y = node->y0;
    }
    UpdateBounds();
    if (!nodes.empty()) {
        for (const auto& node : nodes) {
            nodeBox.widen(node->x, node->y);
        }
    }
}

void CQB_VemoSubPath::SetCircle(const Box& box) {
    const double r = (box.x2 - box.x1) / 2;
    SetEllipse(box.x1 + r, (box.y1 + box.y2) / 2, r, r);
}

void CQB_VemoSubPath::SetEllipse(double cx, double cy, double rx, double ry, double handle) {
    const double kx = handle * rx, ky = handle * ry;
    MoveTo(cx - rx, cy);
    CurveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    CurveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    CurveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    CurveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
}

void CQB_VemoSubPath::StrokeWithCairo(tarnix::geometry::StrokeSink* sink) const {
    size_t start = first_point_index(nodes);
    if (start >= nodes.size()) {
        return;
    }
    sink->MoveTo(nodes[start]->x, nodes[start]->y);
    walk_segments(
        nodes, start,
        [&](CQB_VemoPathNode*, CQB_VemoPathNode* end) { sink->LineTo(end->x, end->y); },
        [&](CQB_VemoPathNode*, CQB_VemoPathNode* c1, CQB_VemoPathNode* c2, CQB_VemoPathNode* end) {
            sink->CurveTo(c1->x, c1->y, c2->x, c2->y, end->x, end->y);
        });
    sink->Stroke();
}
