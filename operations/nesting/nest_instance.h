// Reader of strip-packing instances in the plain text form (strip width, number of piece types,
// then per type a quantity, a vertex count and the vertices), for the nesting tests and
// benchmark. It reads outside bytes, so every count and value is bounded.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CQB_VemoObject;

namespace tarnix::operations {

struct NestInstancePoint {
    double x = 0;
    double y = 0;
};

struct NestInstancePieceType {
    int quantity = 0;
    std::vector<NestInstancePoint> vertices;
};

struct NestInstance {
    double stripWidth = 0;
    std::vector<NestInstancePieceType> types;

    int PieceCount() const;
};

inline constexpr int kNestInstanceMaxTypes = 1000;
inline constexpr int kNestInstanceMaxQuantity = 1000;
inline constexpr int kNestInstanceMaxPieces = 10000;
inline constexpr int kNestInstanceMinVertices = 3;
inline constexpr int kNestInstanceMaxVertices = 10000;
inline constexpr double kNestInstanceMaxCoordinate = 1e6;

// False, with `error` naming the line, for anything outside the form or its bounds; `out` is
// then left empty.
bool read_nest_instance(std::string_view text, NestInstance* out, std::string* error);

// The instance with its strip and every vertex times `factor` (a finite positive number).
void scale_nest_instance(NestInstance* instance, double factor);

// Some converted instances lead a piece type's vertices with its 1-based number as the point
// (k, k), counted in the vertex count: drops that point from every type k that starts with it
// and keeps at least three vertices. Returns how many types lost it.
int drop_numbered_first_vertices(NestInstance* instance);

// An instance as design objects: a layer holding one closed plain shape per piece (internal
// units), side by side along x, and its material: the strip width high and the sum of the
// pieces' widths wide (at most 1000 inches), both in inches.
struct NestInstanceScene {
    std::unique_ptr<CQB_VemoObject> layer;
    double materialWidth = 0;
    double materialHeight = 0;
    double pieceArea = 0;  // internal units squared
    int pieceCount = 0;
};

NestInstanceScene make_nest_instance_scene(const NestInstance& instance);

}  // namespace tarnix::operations
