// Segments clipped to an object's outlines by the even-odd rule, for fills laid over a shape.
#pragma once

#include <vector>

class CQB_VemoObject;

namespace tarnix::document {

struct ClipPoint {
    double x, y;
};

struct ClipEdge {
    ClipPoint a, b;
};

struct ClipPiece {
    ClipPoint from, to;
};

// The object's outlines as straight edges (curves flattened), each outline taken as closed.
std::vector<ClipEdge> outline_edges(const CQB_VemoObject& object);
bool inside_outline(const std::vector<ClipEdge>& edges, ClipPoint p);
// Appends the pieces of a-b inside the outline, in order from a; `scratch` is reused storage.
void clip_to_outline(const std::vector<ClipEdge>& edges, ClipPoint a, ClipPoint b,
                     std::vector<double>& scratch, std::vector<ClipPiece>* pieces);

}  // namespace tarnix::document
