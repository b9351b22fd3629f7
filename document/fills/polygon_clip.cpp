// Even-odd clipping of single segments against flattened outlines.
#include "document/fills/polygon_clip.h"

#include <algorithm>
#include <memory>

#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace tarnix::document {

std::vector<ClipEdge> outline_edges(const CQB_VemoObject& object) {
    std::vector<ClipEdge> edges;
    for (const auto& slot : object.path_list.subPaths) {
        std::unique_ptr<CQB_VemoSubPath> flat = slot->FlattenToLines(1.0, 1.0, false);
        const CQB_VemoSubPath& sub = flat ? *flat : *slot;
        if (sub.nodes.size() < 2) {
            continue;
        }
        for (size_t i = 0; i + 1 < sub.nodes.size(); ++i) {
            edges.push_back(
                {{sub.nodes[i]->x, sub.nodes[i]->y}, {sub.nodes[i + 1]->x, sub.nodes[i + 1]->y}});
        }
        const auto& first = *sub.nodes.front();
        const auto& last = *sub.nodes.back();
        if (first.x != last.x || first.y != last.y) {
            edges.push_back({{last.x, last.y}, {first.x, first.y}});
        }
    }
    return edges;
}

bool inside_outline(const std::vector<ClipEdge>& edges, ClipPoint p) {
    bool in = false;
    for (const ClipEdge& e : edges) {
        if ((e.a.y > p.y) != (e.b.y > p.y)) {
            const double x = e.a.x + (p.y - e.a.y) / (e.b.y - e.a.y) * (e.b.x - e.a.x);
            if (x > p.x) {
                in = !in;
            }
        }
    }
    return in;
}

void clip_to_outline(const std::vector<ClipEdge>& edges, ClipPoint a, ClipPoint b,
                     std::vector<double>& scratch, std::vector<ClipPiece>* pieces) {
    scratch.clear();
    scratch.push_back(0);
    scratch.push_back(1);
    const double dx = b.x - a.x, dy = b.y - a.y;
    for (const ClipEdge& e : edges) {
        const double ex = e.b.x - e.a.x, ey = e.b.y - e.a.y;
        const double den = dx * ey - dy * ex;
        if (den == 0) {
            continue;
        }
        const double wx = e.a.x - a.x, wy = e.a.y - a.y;
        const double t = (wx * ey - wy * ex) / den;
        const double u = (wx * dy - wy * dx) / den;
        if (t > 0 && t < 1 && u >= 0 && u <= 1) {
            scratch.push_back(t);
        }
    }
    std::sort(scratch.begin(), scratch.end());
    for (size_t i = 0; i + 1 < scratch.size(); ++i) {
        const double t0 = scratch[i], t1 = scratch[i + 1];
        if (t1 - t0 < 1e-12) {
            continue;
        }
        const double tm = (t0 + t1) / 2;
        if (!inside_outline(edges, {a.x + tm * dx, a.y + tm * dy})) {
            continue;
        }
        pieces->push_back({{a.x + t0 * dx, a.y + t0 * dy}, {a.x + t1 * dx, a.y + t1 * dy}});
    }
}

}  // namespace tarnix::document
