// Matrix products, affine inversion and the 3D rotation.
#include "geometry/kit/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tarnix::geometry::Matrix4x4;

CQB_Matrix3x3 affine(double m00, double m01, double m10, double m11, double tx, double ty) {
    return CQB_Matrix3x3{{m00, m01, 0, m10, m11, 0, tx, ty, 1}};
}

void apply(const CQB_Matrix3x3& m, double x, double y, double* ox, double* oy) {
    *ox = m.m[0] * x + m.m[3] * y + m.m[6];
    *oy = m.m[1] * x + m.m[4] * y + m.m[7];
}

TEST(Matrix, ProductsPostMultiply) {
    CQB_Matrix3x3 m;
    m.Translate(5, 7);
    EXPECT_EQ(m.m[6], 5);
    EXPECT_EQ(m.m[7], 7);
    m.Scale(2, 2);  // applies after the translation
    EXPECT_EQ(m.m[6], 10);
    EXPECT_EQ(m.m[7], 14);

    CQB_Matrix3x3 r;
    r.Rotate(90);
    double x, y;
    apply(r, 1, 0, &x, &y);
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_NEAR(y, -1, 1e-15);

    CQB_Matrix3x3 a = affine(1, 2, 3, 4, 5, 6);
    a.Multiply(affine(0, 1, 1, 0, 0, 0));  // swap axes afterwards
    EXPECT_EQ(a.m, (std::array<double, 9>{2, 1, 0, 4, 3, 0, 6, 5, 1}));
}

TEST(Matrix, MultiplyToLeavesItsOperands) {
    const CQB_Matrix3x3 a{{1, 2, 3, 4, 5, 6, 7, 8, 9}};
    const CQB_Matrix3x3 b{{9, 8, 7, 6, 5, 4, 3, 2, 1}};
    CQB_Matrix3x3 result;
    a.MultiplyTo(b, result);
    EXPECT_EQ(result.m, (std::array<double, 9>{30, 24, 18, 84, 69, 54, 138, 114, 90}));
    EXPECT_EQ(a.m, (std::array<double, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(b.m, (std::array<double, 9>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    CQB_Matrix3x3 same{{1, 2, 3, 4, 5, 6, 7, 8, 9}};
    same.MultiplyTo(b, same);  // the result may be an operand
    EXPECT_EQ(same.m, result.m);
}

TEST(Matrix, InvertAffine) {
    struct Case {
        CQB_Matrix3x3 m;
        bool inverts;
        CQB_Matrix3x3 expected;
    };
    const Case cases[] = {
        {affine(2, 0, 0, 4, 6, 8), true, affine(0.5, 0, 0, 0.25, -3, -2)},
        {affine(0.05, 0, 0, 0.05, 0, 0), true, affine(20, 0, 0, 20, 0, 0)},
        {affine(0.09, 0, 0, 0.09, 1, 1), true,
         affine(1 / 0.09, 0, 0, 1 / 0.09, -1 / 0.09, -1 / 0.09)},
        {affine(1e-4, 0, 0, 2e-4, 0, 0), true, affine(1e4, 0, 0, 5e3, 0, 0)},
        {affine(1, 2, 2, 4, 3, 3), false, {}},  // rows parallel
        {affine(0, 0, 0, 0, 1, 1), false, {}},
        {affine(NAN, 0, 0, 1, 0, 0), false, {}},
    };
    for (const Case& c : cases) {
        CQB_Matrix3x3 m = c.m;
        ASSERT_EQ(InvertAffineMatrix(&m), c.inverts) << c.m.m[0];
        const CQB_Matrix3x3& want = c.inverts ? c.expected : c.m;
        for (int i = 0; i < 9; ++i) {
            if (std::isnan(want.m[i])) {
                EXPECT_TRUE(std::isnan(m.m[i]));
            } else {
                EXPECT_NEAR(m.m[i], want.m[i], 1e-9 * std::max(1.0, std::fabs(want.m[i]))) << i;
            }
        }
    }
}

TEST(Matrix, InverseUndoesAGeneralAffineMap) {
    CQB_Matrix3x3 m = affine(0.03, 0.01, -0.02, 0.04, 12, -7);
    CQB_Matrix3x3 inv = m;
    ASSERT_TRUE(InvertAffineMatrix(&inv));
    double x, y, bx, by;
    apply(m, 3, 4, &x, &y);
    apply(inv, x, y, &bx, &by);
    EXPECT_NEAR(bx, 3, 1e-9);
    EXPECT_NEAR(by, 4, 1e-9);
}

TEST(Matrix, Rotation3D) {
    Matrix4x4 m;
    m.m = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const auto original = m.m;
    MakeRotationMatrix3D(&m, 0, 0, 0);
    EXPECT_EQ(m.m, original);

    Matrix4x4 z;
    MakeRotationMatrix3D(&z, 0, 0, 90);
    const double rz[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(z.m[i], rz[i], 1e-15) << i;
    }

    Matrix4x4 x;
    MakeRotationMatrix3D(&x, 90, 0, 0);
    EXPECT_NEAR(x.m[6], 1, 1e-15);   // row 1: (0, ca, sa, 0)
    EXPECT_NEAR(x.m[9], -1, 1e-15);  // row 2: (0, -sa, ca, 0)
}

}  // namespace
