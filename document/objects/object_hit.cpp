// Finding design objects: box unions, point, rectangle and lasso tests, and the tree searches.
#include <algorithm>
#include <cmath>

#include "document/objects/object.h"
#include "document/objects/selection_sink.h"
#include "geometry/kit/segments.h"
#include "geometry/path/prepared_outline.h"

namespace {

using tarnix::document::SelectionSink;
using tarnix::geometry::Box;
using tarnix::geometry::PreparedOutline;

constexpr std::uint32_t kSearchToggle = 0x8;
constexpr std::uint32_t kSearchHitPaths = 0x4;
constexpr std::uint32_t kSearchWidePaths = 0x20;
constexpr std::uint32_t kSearchTouching = 0x100;
constexpr int kPivotCentre = 5;

// The sub-paths that count as outlines: holes are skipped.
template <class Visit>
bool any_outline(CQB_VemoPathList& list, Visit&& visit) {
    if (list.nestingStale) {
        list.ClassifyNesting();
    }
    for (auto& slot : list.subPaths) {
        if (slot->nestingState == kNestingInner) {
            continue;
        }
        if (visit(*slot)) {
            return true;
        }
    }
    return false;
}

// Points of a flattened outline: fine for small outlines, coarse for the others.
tarnix::geometry::NodeVector flatten(const CQB_VemoSubPath& sub_path) {
    const Box& box = sub_path.exactBox;
    const double step = (box.x2 - box.x1 < 10 || box.y2 - box.y1 < 10) ? 1 : 5;
    tarnix::geometry::NodeVector points;
    sub_path.FlattenToPoints(&points, step, 1, false);
    return points;
}

// Even-odd rule: an edge counts when its y range holds the point's y (lower end in, upper end
// out) and it crosses to the right of the point.
bool polygon_contains(const tarnix::geometry::NodeVector& polygon, double x, double y) {
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const CQB_VemoPathNode& a = *polygon[i];
        const CQB_VemoPathNode& b = *polygon[j];
        const double low = std::min(a.y, b.y);
        const double high = std::max(a.y, b.y);
        if (y < low || y >= high) {
            continue;
        }
        const double cross = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (cross > x) {
            inside = !inside;
        }
    }
    return inside;
}

bool segment_meets_edge(double x1, double y1, double x2, double y2, double ex1, double ey1,
                        double ex2, double ey2) {
    double x = 0, y = 0;
    const int result = IntersectSegments(x1, y1, x2, y2, ex1, ey1, ex2, ey2, &x, &y);
    if (result == 1) {
        return true;
    }
    return result == 2 &&
           tarnix::geometry::degenerate_segments_touch(x1, y1, x2, y2, ex1, ey1, ex2, ey2);
}

bool segment_meets_box(double x1, double y1, double x2, double y2, const Box& b) {
    const bool inside = x1 >= b.x1 && x1 <= b.x2 && y1 >= b.y1 && y1 <= b.y2 && x2 >= b.x1 &&
                        x2 <= b.x2 && y2 >= b.y1 && y2 <= b.y2;
    return inside || segment_meets_edge(x1, y1, x2, y2, b.x1, b.y1, b.x2, b.y1) ||
           segment_meets_edge(x1, y1, x2, y2, b.x2, b.y1, b.x2, b.y2) ||
           segment_meets_edge(x1, y1, x2, y2, b.x2, b.y2, b.x1, b.y2) ||
           segment_meets_edge(x1, y1, x2, y2, b.x1, b.y2, b.x1, b.y1);
}

// The path kit's containment test marks the inner sub-path as a hole, as its nesting pass wants;
// a query must leave the object's nesting as it was.
bool contains_sub_path(const CQB_VemoSubPath& outer, CQB_VemoSubPath& inner) {
    const std::int32_t state = inner.nestingState;
    const bool inside = outer.ContainsSubPath(&inner);
    inner.nestingState = state;
    return inside;
}

bool is_off(const CQB_VemoObject& object) {
    return !object.IsVisible() || object.locked;
}

// The rectangle and lasso searches add a hit the same way.
void take_hit(CQB_VemoObject* child, SelectionSink* list) {
    if (list == nullptr || child->locked || !child->IsVisible() || list->Contains(child)) {
        return;
    }
    if (!list->IsQuiet() && child->IsSelected()) {
        return;
    }
    list->Append(child);
    if (!list->IsQuiet()) {
        child->SetSelected(true, true);
    }
    list->DropDescendants(child);
    if (list->Count() >= 2) {
        list->SetPivotMode(kPivotCentre);
    }
}

// The segment and node searches add a hit without the selection rules.
void add_hit(CQB_VemoObject* child, SelectionSink* list) {
    if (list != nullptr) {
        list->Add(child, false);
    }
}

// The point searches: front (last child) to back, into layers, stopping at the first leaf
// `accept` takes.
template <class Recurse, class Accept>
CQB_VemoObject* find_topmost(CQB_VemoObject& root, SelectionSink* list, std::uint32_t flags,
                             Recurse recurse, Accept accept) {
    if (is_off(root)) {
        return nullptr;
    }
    for (auto it = root.children.rbegin(); it != root.children.rend(); ++it) {
        CQB_VemoObject* child = it->get();
        if (child->kind == kKindLayer) {
            if (CQB_VemoObject* found = recurse(*child)) {
                return found;
            }
            continue;
        }
        if (!accept(*child)) {
            continue;
        }
        if (list != nullptr) {
            list->Add(child, (flags & kSearchToggle) != 0);
        }
        return child;
    }
    return nullptr;
}

// The area searches: front to back, into layers, counting every leaf `hit` takes.
template <class Recurse, class Hit, class Take>
int collect_hits(CQB_VemoObject& root, SelectionSink* list, Recurse recurse, Hit hit, Take take) {
    if (is_off(root)) {
        return 0;
    }
    int count = 0;
    for (auto it = root.children.rbegin(); it != root.children.rend(); ++it) {
        CQB_VemoObject* child = it->get();
        if (child->kind == kKindLayer) {
            count += recurse(*child);
        } else if (hit(*child)) {
            ++count;
            take(child, list);
        }
    }
    return count;
}

// The lasso's tests, the outline prepared once for the whole search.
bool is_in_outline(CQB_VemoObject& object, const PreparedOutline& outline, bool contained) {
    const Box& box = outline.Bounds();
    if (contained ? !object.bounds.within(box) : !object.bounds.meets(box)) {
        return false;
    }
    if (!object.children.empty()) {
        return std::any_of(object.children.begin(), object.children.end(), [&](const auto& child) {
            return is_in_outline(*child, outline, contained);
        });
    }
    return any_outline(*object.GetEffectivePathList(4), [&](CQB_VemoSubPath& sub_path) {
        return contained ? outline.Contains(sub_path) : outline.Intersects(sub_path);
    });
}

int collect_in_outline(CQB_VemoObject& root, const PreparedOutline& outline, SelectionSink* list,
                       std::uint32_t flags) {
    const bool contained = !(flags & kSearchTouching);
    return collect_hits(
        root, list,
        [&](CQB_VemoObject& layer) { return collect_in_outline(layer, outline, list, flags); },
        [&](CQB_VemoObject& child) { return is_in_outline(child, outline, contained); },
        take_hit);
}

// The point within the tolerances of the box. A straight line has a box without width or
// height; it is still found a unit beside it.
bool box_hit(const Box& box, double px, double py, double tx, double ty) {
    const bool in_x = px >= box.x1 - tx && px <= box.x2 + tx;
    const bool in_y = py >= box.y1 - ty && py <= box.y2 + ty;
    if (in_x && in_y) {
        return true;
    }
    if (box.x2 - box.x1 < 1 && in_y && std::fabs(px - box.x2) < 1) {
        return true;
    }
    return box.y2 - box.y1 < 1 && in_x && std::fabs(py - box.y2) < 1;
}

}  // namespace

// Boxes.

void CQB_VemoObject::SetBoundsFromPathList(const CQB_VemoPathList& list) {
    node_bounds = list.nodeBoxUnion;
    bounds = list.exactBoxUnion;
    UpdateParentBounds();
}

void CQB_VemoObject::UpdateBoundsDeep(bool refresh_leaves) {
    for (const auto& child : children) {
        if (!child->children.empty()) {
            child->UpdateBoundsDeep(refresh_leaves);
        }
    }
    if (!children.empty()) {
        node_bounds = children.front()->node_bounds;
        bounds = children.front()->bounds;
        for (const auto& child : children) {
            node_bounds.widen(child->node_bounds);
            bounds.widen(child->bounds);
        }
        return;
    }
    if (refresh_leaves) {
        CQB_VemoPathList* effective = GetEffectivePathList(kEffectiveAll);
        effective->UpdateBounds();
        if (effective != &path_list) {
            path_list.UpdateBounds();
        }
    }
}

void CQB_VemoObject::RefreshAfterEdit() {
    path_list.UpdateBounds();
    if (style_outline) {
        style_outline->RefreshAfterEdit();
    } else {
        UpdateParentBounds();
    }
}

bool CQB_VemoObject::UnionObjectBounds(const ObjectList& objects, double out[4]) {
    Box united;
    bool any = false;
    for (const CQB_VemoObject* object : objects) {
        if (object == nullptr || object->bounds.is_zero()) {
            continue;
        }
        if (!any) {
            united = object->bounds;
            any = true;
        } else {
            united.widen(object->bounds);
        }
    }
    // Nothing but empty boxes gives no rectangle at all, not whatever the caller left in `out`.
    out[0] = united.x1 / kInternalUnitsPerInch;
    out[1] = united.y1 / kInternalUnitsPerInch;
    out[2] = united.x2 / kInternalUnitsPerInch;
    out[3] = united.y2 / kInternalUnitsPerInch;
    return any;
}

bool CQB_VemoObject::IsZeroBox(const double box[4]) {
    return box[0] == 0 && box[1] == 0 && box[2] == 0 && box[3] == 0;
}

// Object queries.

bool CQB_VemoObject::IsNearPoint(double x, double y, double tol_x, double tol_y) const {
    const double px = x * kInternalUnitsPerInch;
    const double py = y * kInternalUnitsPerInch;
    Box box = node_bounds;
    const CQB_VemoSubPath* drawing = path_list.openSubPath;
    if (drawing != nullptr && drawing->nodes.size() > 1) {
        box.widen(drawing->nodes[1]->x, drawing->nodes[1]->y);
    }
    return box_hit(box, px, py, tol_x, tol_y);
}

bool CQB_VemoObject::HitTestPaths(double x, double y, std::uint32_t flags) {
    if (IsBlackoutStyle(style)) {
        flags |= CQB_VemoPathList::kHitTestSkipInner;
    }
    return GetEffectivePathList(4)->HitTest(x * kInternalUnitsPerInch, y * kInternalUnitsPerInch,
                                            static_cast<int>(flags));
}

bool CQB_VemoObject::HitBounds(double x, double y, double tx, double ty) const {
    const double px = x * kInternalUnitsPerInch;
    const double py = y * kInternalUnitsPerInch;
    const Box& box = GetBounds();
    return box_hit(box, px, py, tx, ty);
}

bool CQB_VemoObject::HitOutline(double x, double y, std::uint32_t mode) {
    // Containers override HitTestPaths to ask their children; leaves test their outline.
    return HitTestPaths(x, y, mode);
}

bool CQB_VemoObject::ExcludesImages() const {
    return false;
}

bool CQB_VemoObject::IsInRectangle(double x, double y, double w, double h, bool contained) const {
    const double sx = x * kInternalUnitsPerInch;
    const double sy = y * kInternalUnitsPerInch;
    const double sw = w * kInternalUnitsPerInch;
    const double sh = h * kInternalUnitsPerInch;
    const double left = sw < 0 ? sx + sw : sx;
    const double top = sh < 0 ? sy + sh : sy;
    const double right = left + std::fabs(sw);
    const double bottom = top + std::fabs(sh);
    if (contained) {
        return bounds.x1 >= left && bounds.x2 < right && bounds.y1 >= top && bounds.y2 < bottom;
    }
    return !(left > bounds.x2 || bounds.x1 > right || top > bounds.y2 || bounds.y1 > bottom);
}

bool CQB_VemoObject::IsInSubPath(const CQB_VemoSubPath& outline, bool contained) {
    if (contained ? !bounds.within(outline.exactBox) : !bounds.meets(outline.exactBox)) {
        return false;
    }
    return is_in_outline(*this, PreparedOutline(outline), contained);
}

bool CQB_VemoObject::OverlapsSubPath(const CQB_VemoSubPath& outline) {
    if (!bounds.meets(outline.exactBox)) {
        return false;
    }
    if (!children.empty()) {
        return std::any_of(children.begin(), children.end(),
                           [&](const auto& child) { return child->OverlapsSubPath(outline); });
    }
    const tarnix::geometry::NodeVector lasso = flatten(outline);
    if (lasso.empty()) {
        return false;
    }
    return any_outline(*GetEffectivePathList(4), [&](CQB_VemoSubPath& sub_path) {
        const tarnix::geometry::NodeVector shape = flatten(sub_path);
        if (shape.empty()) {
            return false;
        }
        for (const auto& point : shape) {
            if (polygon_contains(lasso, point->x, point->y)) {
                return true;
            }
        }
        return std::any_of(lasso.begin(), lasso.end(), [&](const auto& point) {
            return polygon_contains(shape, point->x, point->y);
        });
    });
}

bool CQB_VemoObject::BoundsIntersect(const CQB_VemoObject* other) const {
    return other != nullptr && bounds.meets(other->bounds);
}

bool CQB_VemoObject::ContainsBounds(const CQB_VemoObject* other) const {
    return other != nullptr && other->bounds.within(bounds);
}

bool CQB_VemoObject::ContainsObject(const CQB_VemoObject* other) {
    if (other == nullptr || !other->bounds.within(bounds)) {
        return false;
    }
    // The other's geometry is only read; the path list's nesting pass needs a mutable list.
    auto* theirs = const_cast<CQB_VemoObject*>(other)->GetEffectivePathList(4);
    bool tested = false;
    const bool failed = any_outline(*GetEffectivePathList(4), [&](CQB_VemoSubPath& mine) {
        return any_outline(*theirs, [&](CQB_VemoSubPath& other_path) {
            tested = true;
            return !contains_sub_path(mine, other_path);
        });
    });
    return tested && !failed;
}

CQB_VemoObject* CQB_VemoObject::FindObjectAt(double x, double y, double tol_x, double tol_y) {
    for (const auto& child : children) {
        if (CQB_VemoObject* found = child->FindObjectAt(x, y, tol_x, tol_y)) {
            return found;
        }
    }
    return IsNearPoint(x, y, tol_x, tol_y) ? this : nullptr;
}

// Tree searches: front (last child) to back, into layers only.

CQB_VemoObject* CQB_VemoObject::FindTopmostAt(double x, double y, SelectionSink* list, double tol_x,
                                              double tol_y, std::uint32_t flags) {
    return find_topmost(
        *this, list, flags,
        [&](CQB_VemoObject& layer) {
            return layer.FindTopmostAt(x, y, list, tol_x, tol_y, flags);
        },
        [&](CQB_VemoObject& child) {
            if (is_off(child) || !child.IsNearPoint(x, y, tol_x, tol_y)) {
                return false;
            }
            return !(flags & kSearchHitPaths) ||
                   child.HitTestPaths(x, y,
                                      (flags & kSearchWidePaths)
                                          ? CQB_VemoPathList::kHitTestWideTolerance
                                          : 0);
        });
}

CQB_VemoObject* CQB_VemoObject::FindTopmostAtAny(double x, double y, SelectionSink* list,
                                                 double tol_x, double tol_y, std::uint32_t flags) {
    return find_topmost(
        *this, list, flags,
        [&](CQB_VemoObject& layer) {
            return layer.FindTopmostAtAny(x, y, list, tol_x, tol_y, flags);
        },
        [&](CQB_VemoObject& child) { return child.IsNearPoint(x, y, tol_x, tol_y); });
}

int CQB_VemoObject::CollectInRectangle(double x, double y, double w, double h, SelectionSink* list,
                                       std::uint32_t flags) {
    const bool contained = !(flags & kSearchTouching);
    return collect_hits(
        *this, list,
        [&](CQB_VemoObject& layer) { return layer.CollectInRectangle(x, y, w, h, list, flags); },
        [&](CQB_VemoObject& child) { return child.IsInRectangle(x, y, w, h, contained); },
        take_hit);
}

int CQB_VemoObject::CollectInSubPath(const CQB_VemoSubPath& outline, SelectionSink* list,
                                     std::uint32_t flags) {
    return collect_in_outline(*this, PreparedOutline(outline), list, flags);
}

int CQB_VemoObject::CollectAlongSegment(double x1, double y1, double x2, double y2,
                                        SelectionSink* list) {
    const double k = kInternalUnitsPerInch;
    return collect_hits(
        *this, list,
        [&](CQB_VemoObject& layer) { return layer.CollectAlongSegment(x1, y1, x2, y2, list); },
        [&](CQB_VemoObject& child) {
            return segment_meets_box(x1 * k, y1 * k, x2 * k, y2 * k, child.bounds);
        },
        add_hit);
}

int CQB_VemoObject::CollectNodeEditableInRectangle(double x, double y, double w, double h,
                                                   SelectionSink* list, std::uint32_t flags) {
    const bool contained = !(flags & kSearchTouching);
    return collect_hits(
        *this, list,
        [&](CQB_VemoObject& layer) {
            return layer.CollectNodeEditableInRectangle(x, y, w, h, list, flags);
        },
        [&](CQB_VemoObject& child) {
            return child.IsInRectangle(x, y, w, h, contained) && child.HasEditableNodes();
        },
        add_hit);
}
