// Dragging a segment of an outline with the pointer: a cubic bends through the grabbed point,
// a straight segment moves with both of its ends.
#include <algorithm>

#include "geometry/kit/display_units.h"
#include "geometry/path/detail/node_helpers.h"
#include "geometry/path/path_hit.h"

using tarnix::geometry::display_unit_scale;
using namespace tarnix::geometry::detail;

namespace {

// The drag divides by 3t(1-t)^2 and 3t^2(1-t); kept off the ends, a grab at an end still bends
// the curve by a finite amount.
constexpr double kMinParameter = 0.01;
constexpr double kMaxParameter = 0.99;

// Share of the drag taken by the second control: none near the start, all near the end, and an
// S-shaped blend between.
double second_control_weight(double t) {
    if (t <= 1.0 / 6) {
        return 0;
    }
    if (t <= 0.5) {
        double u = (6 * t - 1) / 2;
        return u * u * u / 2;
    }
    if (t <= 5.0 / 6) {
        double u = (6 * (1 - t) - 1) / 2;
        return 1 - u * u * u / 2;
    }
    return 1;
}

}  // namespace

bool CQB_VemoPathHit::GetCubic(CQB_VemoCubicBezier* cubic) const {
    if (!startNode || !endNode) {
        return false;
    }
    CQB_VemoPathNode* c1 = startNode->next;
    CQB_VemoPathNode* c2 = endNode->prev;
    if (!c1 || !c2 || !c1->IsControl() || !c2->IsControl()) {
        return false;
    }
    *cubic = CQB_VemoCubicBezier{
        {startNode->x, startNode->y}, {c1->x, c1->y}, {c2->x, c2->y}, {endNode->x, endNode->y}};
    return true;
}

void CQB_VemoPathHit::BeginDrag(double x, double y) {
    dragStart = {x, y};
    FreeCurve();
    CQB_VemoCubicBezier cubic;
    if (!GetCubic(&cubic)) {
        return;
    }
    curve = std::make_unique<CQB_VemoCubicBezier>(cubic);
    double s = display_unit_scale();
    CQB_Point<double> nearest;
    double t = 0;
    NearestPointOnCubic(cubic, {x * s, y * s}, &nearest, &t);
    parameter = t;
}

void CQB_VemoPathHit::Drag(double x, double y) {
    if (!startNode || !endNode) {
        return;
    }
    double s = display_unit_scale();
    Vec d{(x - dragStart.x) * s, (y - dragStart.y) * s};
    if (curve && startNode->next && endNode->prev) {
        double t = std::clamp(parameter, kMinParameter, kMaxParameter);
        double h = second_control_weight(t);
        Vec p1{curve->p1.x, curve->p1.y}, p2{curve->p2.x, curve->p2.y};
        set_pos(startNode->next, p1 + d * ((1 - h) / (3 * t * (1 - t) * (1 - t))));
        set_pos(endNode->prev, p2 + d * (h / (3 * t * t * (1 - t))));
    } else {
        CQB_VemoSubPath* s_path = startNode->owner;
        for (CQB_VemoPathNode* node : {startNode, endNode}) {
            node->x += d.x;
            node->y += d.y;
            node->x0 += d.x;
            node->y0 += d.y;
            if (!s_path || !s_path->closed) {
                continue;
            }
            CQB_VemoPathNode* first = s_path->FirstAnchor();
            CQB_VemoPathNode* last = s_path->LastAnchor();
            if (node == s_path->FirstNode() && last) {
                last->TakePositionOf(*node);
            } else if (node == s_path->LastNode() && first) {
                first->TakePositionOf(*node);
            }
        }
        dragStart = {x, y};
    }
    if (CQB_VemoSubPath* owner = startNode->owner) {
        owner->RefreshBounds();
    }
}

void CQB_VemoPathHit::Assign(const CQB_VemoPathHit& other) {
    hitKind = other.hitKind;
    startNode = other.startNode;
    endNode = other.endNode;
    control1 = other.control1;
    control2 = other.control2;
    point = other.point;
}
