// Axis-aligned boxes of the geometry kernel (x1, y1, x2, y2: left, top, right, bottom).
#pragma once

#include <algorithm>
#include <cmath>

namespace tarnix::geometry {

struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    void set_point(double x, double y) { x1 = x2 = x, y1 = y2 = y; }
    void widen(double x, double y) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
    void widen(const Box& other) {
        x1 = std::min(x1, other.x1);
        y1 = std::min(y1, other.y1);
        x2 = std::max(x2, other.x2);
        y2 = std::max(y2, other.y2);
    }
    // The other box holds this one, edges included.
    bool within(const Box& outer) const {
        return x1 >= outer.x1 && y1 >= outer.y1 && x2 <= outer.x2 && y2 <= outer.y2;
    }
    // The boxes share a point, edges included; a box with a NaN edge meets none.
    bool meets(const Box& other) const {
        return x1 <= other.x2 && other.x1 <= x2 && y1 <= other.y2 && other.y1 <= y2;
    }
    // Every edge lies within `tolerance` of the other box's.
    bool matches(const Box& other, double tolerance) const {
        return std::fabs(x1 - other.x1) <= tolerance && std::fabs(y1 - other.y1) <= tolerance &&
               std::fabs(x2 - other.x2) <= tolerance && std::fabs(y2 - other.y2) <= tolerance;
    }
    bool is_zero() const { return x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0; }
    bool operator==(const Box&) const = default;
};

}  // namespace tarnix::geometry
