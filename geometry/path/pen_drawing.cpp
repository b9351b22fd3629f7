// Pen drawing of Bezier paths: the provisional cubic that follows the pointer, handles pulled
// out of new points, and closing on the start point.
#include <cmath>

#include "geometry/path/detail/node_helpers.h"
#include "geometry/path/path_list.h"

using tarnix::geometry::make_node;
using namespace tarnix::geometry::detail;

namespace {

constexpr double kStraightHandle = 1;  // a handle this close to its end makes a straight segment
constexpr double kCloseReach = 10;     // a pen point this close to the start closes the outline

std::unique_ptr<CQB_VemoPathNode> point_node(double x, double y, int32_t joinType) {
    auto node = make_node(x, y);
    node->joinType = joinType;
    return node;
}

void set_pen_mark(CQB_VemoPathNode* node, bool on) {
    if (node) {
        node->flags[CQB_VemoPathNode::kFlagPenMark] = on ? 1 : 0;
    }
}

}  // namespace

void CQB_VemoSubPath::BeginPen(double x, double y) {
    AppendNode(point_node(x, y, kJoinSymmetric));
    AppendNode(make_node(x, y, kNodeControl));
    AppendNode(make_node(x, y, kNodeControl));
    auto pen = point_node(x, y, kJoinSymmetric);
    set_pen_mark(pen.get(), true);
    penNode = pen.get();
    AppendNode(std::move(pen));
    previousPenNode = nullptr;
    nodeBox.set_point(x, y);
    exactBox = nodeBox;
}

void CQB_VemoSubPath::AppendPenCurve(double c1x, double c1y, double c2x, double c2y, double x,
                                     double y) {
    set_pen_mark(penNode, false);
    AppendNode(make_node(c1x, c1y, kNodeControl));
    AppendNode(make_node(c2x, c2y, kNodeControl));
    AppendNode(point_node(x, y, kJoinSymmetric));
}

// The last node becomes the pen node and a provisional cubic to (x, y) follows it; its first
// handle mirrors the pen node's incoming handle when the pen node's join type couples them.
static void start_provisional_cubic(CQB_VemoSubPath* s, double x, double y, int32_t mirrorJoin,
                                    int32_t endJoin) {
    s->previousPenNode = s->penNode;
    CQB_VemoPathNode* last = s->LastNode();
    if (s->penNode && s->penNode != last) {
        set_pen_mark(s->penNode, false);
    }
    s->penNode = last;
    if (!last) {
        return;
    }
    set_pen_mark(last, true);
    Vec c1{x, y};
    if (last->joinType == mirrorJoin && last->prev && last->prev->IsControl()) {
        c1 = pos(last) * 2 - pos(last->prev);
    }
    s->AppendNode(make_node(c1.x, c1.y, kNodeControl));
    s->AppendNode(make_node(x, y, kNodeControl));
    s->AppendNode(point_node(x, y, endJoin));
}

void CQB_VemoSubPath::AddPenHandle(double x, double y) {
    start_provisional_cubic(this, x, y, kJoinSmooth, kJoinSmooth);
}

void CQB_VemoSubPath::AppendDrawPoint(double x, double y, bool drop) {
    set_pen_mark(penNode, false);
    if (drop && penNode) {
        size_t at = index_of(nodes, penNode);
        if (at != kAbsent && at + 1 < nodes.size()) {
            erase_nodes(this, at + 1, nodes.size() - 1);
        }
        SetNodeJoinType(penNode, kJoinCusp);
    }
    start_provisional_cubic(this, x, y, kJoinSymmetric, kJoinSymmetric);
}

void CQB_VemoSubPath::MovePenNode(double dx, double dy) {
    if (!penNode) {
        return;
    }
    auto move = [&](CQB_VemoPathNode* node) {
        node->x0 += dx;
        node->y0 += dy;
        node->x = node->x0;
        node->y = node->y0;
    };
    move(penNode);
    if (penNode->next && penNode->next->IsControl()) {
        move(penNode->next);
    }
    if (penNode->prev && penNode->prev->IsControl()) {
        move(penNode->prev);
    }
    RefreshBounds();
}

CQB_VemoPathNode* CQB_VemoSubPath::EndPenStep(bool keepCurve, bool close) {
    CQB_VemoPathNode* pen = penNode;
    if (!pen) {
        return nullptr;
    }
    nodeBox.widen(pen->x, pen->y);
    const size_t count = nodes.size();
    if (!keepCurve && count > 4) {
        // Handles left (almost) on their ends make the segment a straight line.
        CQB_VemoPathNode* c2 = pen->prev;
        CQB_VemoPathNode* c1 = c2 ? c2->prev : nullptr;
        CQB_VemoPathNode* start = c1 ? c1->prev : nullptr;
        if (start && c1->IsControl() && c2->IsControl() && !start->IsControl() &&
            std::fabs(c1->x - start->x) < kStraightHandle &&
            std::fabs(c2->y - pen->y) < kStraightHandle) {
            size_t at = index_of(nodes, c1);
            erase_nodes(this, at, at + 1);
        }
    }
    CQB_VemoPathNode* first = FirstNode();
    if (count > 6 && first && close && std::fabs(pen->x0 - first->x0) < kCloseReach &&
        std::fabs(pen->y0 - first->y0) < kCloseReach) {
        closed = 1;
        FinishDrawing(true);
        return nullptr;
    }
    return pen;
}

void CQB_VemoSubPath::FinishDrawing(bool trim) {
    if (trim && penNode) {
        set_pen_mark(penNode, false);
        size_t at = index_of(nodes, penNode);
        if (at != kAbsent && at + 1 < nodes.size()) {
            erase_nodes(this, at + 1, nodes.size() - 1);
        }
        if (closed) {
            CQB_VemoPathNode* start = FirstAnchor();
            CQB_VemoPathNode* end = LastAnchor();
            if (start && end) {
                end->TakePositionOf(*start);
            }
        }
    }
    UpdateBounds();
    penNode = nullptr;
}

void CQB_VemoSubPath::RemoveFirstCurveSegment() {
    if (nodes.size() > 3) {
        erase_nodes(this, 0, 2);
    }
}

CQB_VemoSubPath* CQB_VemoPathList::begin_pen_drawing(double x, double y) {
    FinishOpenSubPath(0);
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->BeginPen(x, y);
    CQB_VemoSubPath* drawn = s.get();
    AddSubPath(std::move(s));
    openSubPath = drawn;
    return drawn;
}

void CQB_VemoPathList::take_open_from_list(CQB_VemoSubPath* subPath) {
    if (building_.get() != subPath) {
        FinishOpenSubPath(0);
    }
    openSubPath = subPath;
}

void CQB_VemoPathList::ContinueFromEnd(CQB_VemoPathNode* endNode) {
    CQB_VemoSubPath* s = endNode ? endNode->owner : nullptr;
    if (!s || s->owningList != this) {
        return;
    }
    take_open_from_list(s);
    if (endNode == s->FirstNode() && endNode->next) {
        s->Reverse();
    }
    s->AddPenHandle(endNode->x, endNode->y);
    // Drawing goes on as if the end node had just been placed after the point before it.
    s->previousPenNode = PrevAnchorNode(endNode->prev);
}

bool CQB_VemoPathList::ContinueFromNode(CQB_VemoPathNode* node, bool add) {
    CQB_VemoSubPath* s = node ? node->owner : nullptr;
    if (!s || s->owningList != this) {
        return false;
    }
    take_open_from_list(s);
    if (node == s->FirstNode()) {
        s->Reverse();
    }
    s->penNode = node;
    if (add) {
        s->AppendDrawPoint(node->x, node->y, false);
    }
    return true;
}

bool CQB_VemoPathList::EndPenStep(bool keepCurve, bool close) {
    CQB_VemoSubPath* open = openSubPath;
    if (!open) {
        return false;
    }
    CQB_VemoPathNode* pen = open->EndPenStep(keepCurve, close);
    nodeBoxUnion = open->nodeBox;
    exactBoxUnion = open->exactBox;
    notify_owner();
    bool closed_now = !pen && open->closed;
    if (closed_now) {
        release_open();
    }
    return closed_now;
}

void CQB_VemoPathList::EndDrawing(int options) {
    CQB_VemoSubPath* open = openSubPath;
    if (!open) {
        return;
    }
    if (options & kEndKeepProvisional) {
        open->UpdateBounds();
        open->penNode = nullptr;
    } else {
        open->FinishDrawing(true);
        if (options & kEndClose) {
            open->Close();
        }
    }
    release_open();
    nodeBoxUnion = open->nodeBox;
    exactBoxUnion = open->exactBox;
    notify_owner();
}
