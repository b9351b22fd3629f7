// Conversion of a clean polygon back into a path of closed polylines.
#include "geometry/scanline/path.h"
#include "geometry/scanline/shape.h"

namespace tarnix::geometry {

void Shape::ConvertToPath(Path& path) {
    if (point_count() < 2 || edge_count() < 2) {
        return;
    }
    path.Reset();
    MakePointData(true);
    pointDataReady = false;
    MakeEdgeData(true);
    MakeWalkState(true);
    for (int i = 0; i < point_count(); ++i) {
        pointData[i].roundedX = RoundToGrid(points[i].x);
        pointData[i].roundedY = RoundToGrid(points[i].y);
    }
    for (int i = 0; i < edge_count(); ++i) {
        const ShapeEdge& e = edges[i];
        edgeData[i].rdx = pointData[e.end].roundedX - pointData[e.start].roundedX;
        edgeData[i].rdy = pointData[e.end].roundedY - pointData[e.start].roundedY;
    }
    SortEdges();
    for (int i = 0; i < edge_count(); ++i) {
        walkState[i] = EdgeWalkState{};
    }
    auto position = [this](int point) { return EnginePoint{points[point].x, points[point].y}; };
    int walkIndex = 0;
    for (int f = 0; f < point_count(); ++f) {
        if (points[f].firstEdge < 0 || walkState[points[f].firstEdge].visited) {
            continue;
        }
        int s = points[f].firstEdge;
        while (s >= 0 && edges[s].start != f) {
            s = next_at(f, s);
        }
        if (s < 0) {
            continue;
        }
        path.MoveTo(position(edges[s].end));
        walkState[s].visited = true;
        walkState[s].walkIndex = walkIndex++;
        int c = s;
        bool restart = false;
        while (c >= 0) {
            // Turn clockwise around the reached point to the next unwalked edge leaving it.
            int q = edges[c].end;
            int found = -1;
            for (int from = c;;) {
                int next = cyclic_next_at(q, from);
                if (next < 0 || next == from || next == c) {
                    break;
                }
                if (!walkState[next].visited && edges[next].start == q) {
                    found = next;
                    break;
                }
                from = next;
            }
            if (found < 0) {
                if (!restart) {
                    path.Close();
                    restart = true;
                }
                c = walkState[c].prevInWalk;
                continue;
            }
            if (restart) {
                path.MoveTo(position(q));
                restart = false;
            }
            walkState[found].visited = true;
            walkState[found].walkIndex = walkIndex++;
            walkState[found].prevInWalk = c;
            walkState[c].nextInWalk = found;
            path.LineTo(position(edges[found].end));
            c = found;
        }
    }
    MakeEdgeData(false);
    MakeWalkState(false);
}

}  // namespace tarnix::geometry
