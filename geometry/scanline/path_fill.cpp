// Filling of an engine polyline into a shape as a raw graph of closed rings.
#include <algorithm>
#include <cmath>

#include "geometry/scanline/path.h"
#include "geometry/scanline/shape.h"

namespace tarnix::geometry {
namespace {

constexpr double kClose = 0.00001;

bool close_to(const PolylinePoint& a, const PolylinePoint& b) {
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y)) < kClose;
}

}  // namespace

void Path::FillShape(Shape* shape) const {
    if (shape == nullptr) {
        return;
    }
    int n = static_cast<int>(pts_.size());
    shape->Reset(n, n);
    if (n <= 1) {
        return;
    }
    if (back_ && !shape->hasBackData) {
        shape->MakeBackData(true);
    }
    for (const PolylinePoint& p : pts_) {
        shape->AddPoint(p.position());
    }
    bool withBack = back_ && shape->hasBackData;

    int contourStart = 0;
    int lastKept = 0;
    bool closed = false;
    int lastEdge = -1;

    // A closed contour bends its last edge back onto the start point; an open one gets a closing
    // edge (refused by the shape when the contour has a single point).
    auto end_contour = [&]() {
        if (closed && lastEdge >= 0) {
            shape->DisconnectEnd(lastEdge);
            shape->ConnectEnd(contourStart, lastEdge);
            return;
        }
        int edge = shape->AddEdge(lastKept, contourStart);
        if (edge >= 0 && withBack) {
            shape->backData[edge] = {0, pts_[contourStart].piece, 0.0, 1.0};
        }
    };

    for (int i = 1; i < n; ++i) {
        const PolylinePoint& p = pts_[i];
        if (p.kind == 1) {
            end_contour();
            contourStart = lastKept = i;
            closed = false;
            lastEdge = -1;
            continue;
        }
        if (close_to(p, pts_[lastKept])) {
            continue;
        }
        lastEdge = shape->AddEdge(lastKept, i);
        if (lastEdge >= 0 && withBack) {
            const PolylinePoint& from = pts_[lastKept];
            shape->backData[lastEdge] = {0, p.piece, from.piece == p.piece ? from.t : 0.0, p.t};
        }
        closed = close_to(p, pts_[contourStart]);
        lastKept = i;
    }
    end_contour();
}

}  // namespace tarnix::geometry
