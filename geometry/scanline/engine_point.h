// Small value types of the scan-line engine: a point or vector of two doubles and a 2x3 affine map.
#pragma once

#include <cmath>

namespace tarnix::geometry {

struct EnginePoint {
    double x = 0.0;
    double y = 0.0;

    constexpr EnginePoint() = default;
    constexpr EnginePoint(double px, double py) : x(px), y(py) {}

    constexpr EnginePoint operator+(EnginePoint o) const { return {x + o.x, y + o.y}; }
    constexpr EnginePoint operator-(EnginePoint o) const { return {x - o.x, y - o.y}; }
    constexpr EnginePoint operator-() const { return {-x, -y}; }
    constexpr EnginePoint operator*(double s) const { return {x * s, y * s}; }
    constexpr EnginePoint operator/(double s) const { return {x / s, y / s}; }
    constexpr bool operator==(const EnginePoint&) const = default;
};

constexpr EnginePoint operator*(double s, EnginePoint p) {
    return {s * p.x, s * p.y};
}

constexpr double dot(EnginePoint a, EnginePoint b) {
    return a.x * b.x + a.y * b.y;
}

// z component of the cross product a x b.
constexpr double cross(EnginePoint a, EnginePoint b) {
    return a.x * b.y - a.y * b.x;
}

constexpr double length_squared(EnginePoint a) {
    return dot(a, a);
}

inline double length(EnginePoint a) {
    return std::sqrt(length_squared(a));
}

// Affine map (a, b, c, d, e, f): (x, y) -> (a*x + c*y + e, b*x + d*y + f).
struct EngineMatrix {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    constexpr EnginePoint map_point(EnginePoint p) const {
        return {a * p.x + c * p.y + e, b * p.x + d * p.y + f};
    }
    constexpr EnginePoint map_vector(EnginePoint v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }
};

}  // namespace tarnix::geometry
