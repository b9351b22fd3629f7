// Node search on a path list: nodes in a rectangle, near or at the pointer, and the nearest
// point of the outline.
#include <algorithm>
#include <cmath>

#include "geometry/kit/display_units.h"
#include "geometry/path/path_hit.h"
#include "geometry/path/path_list.h"

using tarnix::geometry::display_unit_scale;

namespace {

constexpr double kNearRadius = 7;  // internal units around the pointer for FindNodeNear
constexpr double kAtRadius = 3;    // and for FindNodeAt
constexpr double kNoNearest = 999999999;

double distance_to(const CQB_VemoPathNode* node, double x, double y) {
    return std::hypot(node->x - x, node->y - y);
}

// The handle preview's second node when it is a control node.
CQB_VemoPathNode* preview_handle(const CQB_VemoSubPath* preview) {
    if (!preview || preview->nodes.size() < 2 || !preview->nodes[1]->IsControl()) {
        return nullptr;
    }
    return preview->nodes[1].get();
}

}  // namespace

size_t CQB_VemoPathList::collect_nodes(double x1, double y1, double x2, double y2,
                                       std::vector<CQB_VemoPathNode*>* nodes, int options,
                                       bool first_only) {
    bool skip_inner = (options & kSearchSkipInner) != 0;
    if (skip_inner && nestingStale) {
        ClassifyNesting();
    }
    bool no_pen = (options & kSearchNoPenNode) != 0;
    bool shown_only = !no_pen && (options & kSearchShownHandles) != 0;
    size_t found = 0;
    for (const auto& s : subPaths) {
        if (skip_inner && s->nestingState == kNestingInner) {
            continue;
        }
        const size_t n = s->nodes.size();
        for (size_t i = 0; i < n; ++i) {
            const CQB_VemoPathNode* node = s->nodes[i].get();
            // The first node of a closed outline lies under its last one.
            if ((i == 0 && s->closed) || ((options & kSearchNoLastNode) && i + 1 == n) ||
                !node->flags[CQB_VemoPathNode::kFlagVisible] ||
                ((options & kSearchNoControls) && node->IsControl()) ||
                (no_pen && node->flags[CQB_VemoPathNode::kFlagPenMark]) ||
                (shown_only && node->IsControl() &&
                 !node->flags[CQB_VemoPathNode::kFlagHandleShown])) {
                continue;
            }
            if (node->x < x1 || node->x > x2 || node->y < y1 || node->y > y2) {
                continue;
            }
            nodes->push_back(s->nodes[i].get());
            ++found;
            if (first_only) {
                return found;
            }
        }
    }
    return found;
}

size_t CQB_VemoPathList::FindNodesInRect(double x, double y, double width, double height,
                                         std::vector<CQB_VemoPathNode*>* nodes, int options) {
    double s = display_unit_scale();
    double x1 = x * s, y1 = y * s, x2 = (x + width) * s, y2 = (y + height) * s;
    collect_nodes(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), nodes,
                  options, false);
    return nodes->size();
}

CQB_VemoPathNode* CQB_VemoPathList::FindNodeNear(double x, double y, int options,
                                                 double* distance) {
    double s = display_unit_scale();
    double px = x * s, py = y * s;
    std::vector<CQB_VemoPathNode*> found;
    collect_nodes(px - kNearRadius, py - kNearRadius, px + kNearRadius, py + kNearRadius, &found,
                  options, false);
    CQB_VemoPathNode* best = nullptr;
    double best_distance = 0;
    for (CQB_VemoPathNode* node : found) {
        double d = distance_to(node, px, py);
        if (!best || d < best_distance) {
            best = node;
            best_distance = d;
        }
    }
    if (!best && !(options & kSearchNoControls)) {
        CQB_VemoPathNode* handle = preview_handle(handlePreview);
        if (handle && (options & kSearchShownHandles) && !subPaths.empty()) {
            const CQB_VemoPathNode* last = subPaths.front()->LastNode();
            if (!last || !last->flags[CQB_VemoPathNode::kFlagPenMark]) {
                handle = nullptr;
            }
        }
        if (handle) {
            best = handle;
            best_distance = distance_to(handle, px, py);
        }
    }
    if (best && distance) {
        *distance = best_distance;
    }
    return best;
}

CQB_VemoPathNode* CQB_VemoPathList::FindNodeAt(double x, double y, int options) {
    double s = display_unit_scale();
    double px = x * s, py = y * s;
    std::vector<CQB_VemoPathNode*> found;
    collect_nodes(px - kAtRadius, py - kAtRadius, px + kAtRadius, py + kAtRadius, &found, options,
                  true);
    return found.empty() ? nullptr : found.front();
}

bool CQB_VemoPathList::FindNearestPoint(double x, double y, double /*scratch*/,
                                        CQB_VemoPathHit* hit, double tolerance, int options,
                                        double* distance) {
    bool skip_inner = (options & kCopySkipInner) != 0;
    if (skip_inner && nestingStale) {
        ClassifyNesting();
    }
    double best = kNoNearest;
    bool any = false;
    for (const auto& s : subPaths) {
        if (skip_inner && s->nestingState == kNestingInner) {
            continue;
        }
        CQB_VemoPathHit fresh;
        double d = kNoNearest;
        if (!s->FindNearestPoint(x, y, &fresh, tolerance, &d)) {
            continue;
        }
        any = true;
        if (!(d < best)) {
            continue;
        }
        best = d;
        if (hit) {
            hit->Assign(fresh);
        }
        if (distance) {
            *distance = d;
        }
        if (d <= tolerance) {
            return true;
        }
    }
    if (CQB_VemoPathNode* handle = preview_handle(handlePreview)) {
        double d = distance_to(handle, x, y);
        if (d <= tolerance && d < best) {
            if (hit) {
                hit->hitKind = CQB_VemoPathHit::kCubic;
                hit->point = {handle->x, handle->y};
            }
            if (distance) {
                *distance = d;
            }
            return true;
        }
    }
    if (any && distance) {
        *distance = best;
    }
    return any;
}
