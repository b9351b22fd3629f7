// The point type of the geometry kernel and its small operations.
#pragma once

#include <cmath>

template <typename T>
struct CQB_Point {
    T x{};
    T y{};

    T SquaredLength() const { return x * x + y * y; }
    void Scale(T s) {
        x = s * x;
        y = s * y;
    }
    void Difference(const CQB_Point& other, CQB_Point* out) const {
        out->x = x - other.x;
        out->y = y - other.y;
    }
    T Dot(const CQB_Point& other) const { return x * other.x + y * other.y; }
    void SetZero() { x = y = T{}; }
    static CQB_Point Interpolate(const CQB_Point& a, const CQB_Point& b, T t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }

    CQB_Point operator+(const CQB_Point& o) const { return {x + o.x, y + o.y}; }
    CQB_Point operator-(const CQB_Point& o) const { return {x - o.x, y - o.y}; }
    CQB_Point operator*(T s) const { return {x * s, y * s}; }
};

template <typename T>
CQB_Point<T>* CopyPoint(CQB_Point<T>* destination, const CQB_Point<T>& source) {
    *destination = source;
    return destination;
}

// The straight-line distance between two points of any type with `x` and `y`.
template <typename P>
double PointDistance(const P& a, const P& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Exact comparison; a NaN coordinate always counts as different.
template <typename T>
bool PointsDiffer(const CQB_Point<T>& a, const CQB_Point<T>& b) {
    return !(a.x == b.x) || !(a.y == b.y);
}
