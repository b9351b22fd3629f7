// Helpers of the scan-line engine's tests: shapes built from contours and checks of results.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/scanline/path.h"
#include "geometry/scanline/shape.h"

namespace tarnix::geometry::testing_shapes {

using Contour = std::vector<EnginePoint>;

// The engine's grid cell, and the tolerance of exact results.
inline constexpr double kCell = 1.0 / 32.0;
inline constexpr double kEps = 1e-9;

// Appends a closed ring of edges through the points, in order.
inline void add_contour(Shape& shape, const Contour& points) {
    int first = shape.point_count();
    for (EnginePoint p : points) {
        shape.AddPoint(p);
    }
    int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        shape.AddEdge(first + i, first + (i + 1) % n);
    }
}

inline void add_contours(Shape& shape, const std::vector<Contour>& contours) {
    for (const Contour& c : contours) {
        add_contour(shape, c);
    }
}

// Axis-aligned square with its area on the left of its edges (y down): down the left side first.
inline Contour square(double x, double y, double side) {
    return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}};
}

inline Contour reversed(Contour c) {
    return {c.rbegin(), c.rend()};
}

// Area enclosed with the filled side on the left of the edges, positive for a clean polygon.
inline double area(const Shape& shape) {
    double sum = 0.0;
    for (const ShapeEdge& e : shape.edges) {
        sum -= cross(shape.points[e.start].position(), shape.points[e.end].position());
    }
    return sum / 2.0;
}

inline bool on_grid(const Shape& shape) {
    for (const ShapePoint& p : shape.points) {
        if (std::floor(32.0 * p.x) != 32.0 * p.x || std::floor(32.0 * p.y) != 32.0 * p.y) {
            return false;
        }
    }
    return true;
}

// Pairs of edges whose interiors cross (touching at points does not count).
inline int crossing_pairs(const Shape& shape) {
    auto strictly_opposite = [](double a, double b) {
        return (a > 0 && b < 0) || (a < 0 && b > 0);
    };
    int count = 0;
    for (int i = 0; i < shape.edge_count(); ++i) {
        EnginePoint a = shape.points[shape.edges[i].start].position();
        EnginePoint b = shape.points[shape.edges[i].end].position();
        for (int j = i + 1; j < shape.edge_count(); ++j) {
            EnginePoint c = shape.points[shape.edges[j].start].position();
            EnginePoint d = shape.points[shape.edges[j].end].position();
            if (strictly_opposite(cross(b - a, c - a), cross(b - a, d - a)) &&
                strictly_opposite(cross(d - c, a - c), cross(d - c, b - c))) {
                ++count;
            }
        }
    }
    return count;
}

// The clean polygon of contours under the even-odd rule, or null when the conversion fails.
inline std::unique_ptr<Shape> clean(const std::vector<Contour>& contours) {
    Shape raw;
    add_contours(raw, contours);
    auto result = std::make_unique<Shape>();
    if (result->ConvertToShape(&raw, kFillEvenOdd) != kShapeOk) {
        return nullptr;
    }
    return result;
}

inline double perimeter(const Shape& shape) {
    double sum = 0.0;
    for (const ShapeEdge& e : shape.edges) {
        sum += length(shape.points[e.end].position() - shape.points[e.start].position());
    }
    return sum;
}

// A path through the points; the indices in `moves` start new sub-paths.
inline Path polyline_of(const std::vector<EnginePoint>& points, std::vector<int> moves = {0}) {
    Path path;
    for (size_t i = 0; i < points.size(); ++i) {
        bool isMove = std::find(moves.begin(), moves.end(), static_cast<int>(i)) != moves.end();
        path.AddPoint(points[i], isMove);
    }
    return path;
}

// Whether the shape has an edge from one position to another.
inline bool has_edge(const Shape& shape, EnginePoint from, EnginePoint to) {
    for (const ShapeEdge& e : shape.edges) {
        if (shape.points[e.start].position() == from && shape.points[e.end].position() == to) {
            return true;
        }
    }
    return false;
}

inline int degree_at(const Shape& shape, EnginePoint at) {
    for (const ShapePoint& p : shape.points) {
        if (p.position() == at) {
            return p.degree();
        }
    }
    return -1;
}

}  // namespace tarnix::geometry::testing_shapes
