// In-place products, affine inversion and the 3D rotation.
#include "geometry/kit/matrix.h"

#include <algorithm>
#include <cmath>

#include "geometry/kit/angles.h"

using tarnix::geometry::kRadiansPerDegree;

namespace {

// A determinant this small against the square of the largest entry means the two rows are
// parallel to within rounding; smaller scales alone still invert.
constexpr double kRelativeSingularity = 1e-12;

template <size_t N>
std::array<double, N * N> product(const std::array<double, N * N>& a,
                                  const std::array<double, N * N>& b) {
    std::array<double, N * N> r{};
    for (size_t i = 0; i < N; ++i) {
        for (size_t j = 0; j < N; ++j) {
            double sum = 0;
            for (size_t k = 0; k < N; ++k) {
                sum += a[i * N + k] * b[k * N + j];
            }
            r[i * N + j] = sum;
        }
    }
    return r;
}

}  // namespace

void CQB_Matrix3x3::Multiply(const CQB_Matrix3x3& n) {
    m = product<3>(m, n.m);
}

void CQB_Matrix3x3::MultiplyTo(const CQB_Matrix3x3& other, CQB_Matrix3x3& result) const {
    // Through a temporary, so `result` may be this matrix or the other.
    result.m = product<3>(m, other.m);
}

void CQB_Matrix3x3::Translate(double tx, double ty) {
    Multiply(CQB_Matrix3x3{{1, 0, 0, 0, 1, 0, tx, ty, 1}});
}

void CQB_Matrix3x3::Scale(double sx, double sy) {
    Multiply(CQB_Matrix3x3{{sx, 0, 0, 0, sy, 0, 0, 0, 1}});
}

void CQB_Matrix3x3::Rotate(double degrees) {
    double theta = degrees * kRadiansPerDegree;
    double c = std::cos(theta), s = std::sin(theta);
    Multiply(CQB_Matrix3x3{{c, -s, 0, s, c, 0, 0, 0, 1}});
}

bool InvertAffineMatrix(CQB_Matrix3x3* matrix) {
    auto& m = matrix->m;
    double m00 = m[0], m01 = m[1], m10 = m[3], m11 = m[4], m20 = m[6], m21 = m[7];
    double det = m00 * m11 - m01 * m10;
    double scale = std::max({std::fabs(m00), std::fabs(m01), std::fabs(m10), std::fabs(m11)});
    if (!std::isfinite(det) || !std::isfinite(m20) || !std::isfinite(m21) || det == 0 ||
        std::fabs(det) < kRelativeSingularity * scale * scale) {
        return false;
    }
    double f = 1 / det;
    m[0] = m11 * f;
    m[1] = -m01 * f;
    m[3] = -m10 * f;
    m[4] = m00 * f;
    m[6] = (m10 * m21 - m11 * m20) * f;
    m[7] = (m01 * m20 - m00 * m21) * f;
    return true;
}

void MakeRotationMatrix3D(tarnix::geometry::Matrix4x4* matrix, double a, double b, double c) {
    double ca = std::cos(a * kRadiansPerDegree), sa = std::sin(a * kRadiansPerDegree);
    double cb = std::cos(b * kRadiansPerDegree), sb = std::sin(b * kRadiansPerDegree);
    double cc = std::cos(c * kRadiansPerDegree), sc = std::sin(c * kRadiansPerDegree);
    std::array<double, 16> rx{1, 0, 0, 0, 0, ca, sa, 0, 0, -sa, ca, 0, 0, 0, 0, 1};
    std::array<double, 16> ry{cb, 0, -sb, 0, 0, 1, 0, 0, sb, 0, cb, 0, 0, 0, 0, 1};
    std::array<double, 16> rz{cc, sc, 0, 0, -sc, cc, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    matrix->m = product<4>(matrix->m, product<4>(product<4>(rx, ry), rz));
}
