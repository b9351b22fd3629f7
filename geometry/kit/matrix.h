// 3x3 affine matrices (row vectors, post-multiplied) and the 4x4 rotation of the 3D effects.
#pragma once

#include <array>

struct CQB_Matrix3x3 {
    // m00 m01 m02 / m10 m11 m12 / m20 m21 m22; x' = m00 x + m10 y + m20.
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    void Multiply(const CQB_Matrix3x3& n);
    // result(row, col) = sum over k of this(row, k) x other(k, col); this and other stay.
    void MultiplyTo(const CQB_Matrix3x3& other, CQB_Matrix3x3& result) const;
    void Translate(double tx, double ty);
    void Scale(double sx, double sy);
    void Rotate(double degrees);
};

namespace tarnix::geometry {

// Sixteen doubles row by row, points as row vectors (x, y, z, 1).
struct Matrix4x4 {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

inline CQB_Matrix3x3 translation(double dx, double dy) {
    return CQB_Matrix3x3{{1, 0, 0, 0, 1, 0, dx, dy, 1}};
}

inline CQB_Matrix3x3 scaling(double sx, double sy) {
    return CQB_Matrix3x3{{sx, 0, 0, 0, sy, 0, 0, 0, 1}};
}

inline bool is_identity(const CQB_Matrix3x3& m) {
    return m.m == CQB_Matrix3x3{}.m;
}

// `a` followed by `b`.
inline CQB_Matrix3x3 product(CQB_Matrix3x3 a, const CQB_Matrix3x3& b) {
    a.Multiply(b);
    return a;
}

}  // namespace tarnix::geometry

// Inverts the affine part in place; false (matrix unchanged) when it is singular for its scale.
bool InvertAffineMatrix(CQB_Matrix3x3* matrix);
void MakeRotationMatrix3D(tarnix::geometry::Matrix4x4* matrix, double a, double b, double c);
