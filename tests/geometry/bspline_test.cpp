// The B-spline evaluator against ezdxf's BSpline on the same knots, control points and weights,
// and on worked examples.
#include "geometry/kit/bspline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/c_format.h"

namespace {

using tarnix::geometry::BSpline;
using tarnix::geometry::CubicPiece;
using Point = CQB_Point<double>;

struct SplineCase {
    const char* name;
    BSpline spline;
};

std::vector<SplineCase> cases() {
    const std::vector<Point> six = {{0, 0}, {1, 2}, {3, 2}, {4, 0}, {6, 1}, {7, 3}};
    const double h = std::sqrt(0.5);
    return {
        {"clamped cubic", {3, {{0, 0}, {1, 2}, {3, 2}, {4, 0}}, {0, 0, 0, 0, 1, 1, 1, 1}, {}}},
        {"unclamped cubic", {3, six, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}}},
        {"clamped cubic, inner knots", {3, six, {0, 0, 0, 0, 1, 2.5, 3, 3, 3, 3}, {}}},
        {"quadratic, repeated knot",
         {2, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}, {0, 0, 0, 0.25, 0.25, 1, 1, 1}, {}}},
        {"polyline", {1, {{0, 0}, {5, 0}, {5, 5}}, {0, 0, 1, 2, 2}, {}}},
        {"degree 5", {5, six, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}, {}}},
        {"degree 11",
         {11, {{0, 0}, {1, 3}, {2, -1}, {3, 4}, {4, 0}, {5, 2}, {6, -2}, {7, 1}, {8, 0},
               {9, 3}, {10, 1}, {11, 0}},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {}}},
        {"rational quarter circle", {2, {{10, 0}, {10, 10}, {0, 10}}, {0, 0, 0, 1, 1, 1},
                                      {1, h, 1}}},
        {"rational cubic", {3, six, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, {1, 2, 0.5, 1, 3, 1}}},
    };
}

std::string list(const std::vector<double>& values) {
    std::string text = "[";
    for (const double v : values) {
        text += tarnix::core::format_c("%.17g,", v);
    }
    return text + "]";
}

// ezdxf's points at 41 parameters over the domain, then (clamped plain splines only) its
// Bezier pieces; one line each, numbers separated by blanks.
std::string reference_script(const BSpline& s) {
    std::vector<double> xs, ys;
    for (const Point& p : s.control) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    std::string script = "from ezdxf.math import BSpline\n";
    script += "xs=" + list(xs) + "\nys=" + list(ys) + "\nk=" + list(s.knots) +
              "\nw=" + list(s.weights) + "\n";
    script += tarnix::core::format_c("p=%d\n", s.degree);
    script +=
        "s=BSpline(list(zip(xs,ys)),order=p+1,knots=k,weights=w or None)\n"
        "a,b=k[p],k[len(xs)]\n"
        "print(' '.join('%r %r'%(q.x,q.y) for q in (s.point(a+(b-a)*i/40) for i in "
        "range(41))))\n"
        "clamped=k[:p+1]==[k[0]]*(p+1) and k[-p-1:]==[k[-1]]*(p+1)\n"
        "if clamped and not w and p==3:\n"
        "    print(' '.join('%r %r'%(q.x,q.y) for piece in s.bezier_decomposition() "
        "for q in piece))\n"
        "else:\n"
        "    print()\n";
    return script;
}

std::vector<std::vector<double>> run_ezdxf(const std::string& script) {
    const std::string path = ::testing::TempDir() + "bspline_reference.py";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(script.c_str(), f);
        std::fclose(f);
    }
    std::vector<std::vector<double>> lines;
    FILE* pipe = popen(("/usr/bin/python3 '" + path + "'").c_str(), "r");
    if (pipe == nullptr) {
        return lines;
    }
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, n);
    }
    if (pclose(pipe) != 0) {
        return {};
    }
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream numbers(line);
        numbers.imbue(std::locale::classic());
        std::vector<double> values;
        double v;
        while (numbers >> v) {
            values.push_back(v);
        }
        lines.push_back(values);
    }
    return lines;
}

TEST(BSpline, MatchesEzdxfPointsAndBezierPieces) {
    for (const SplineCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const BSpline& s = c.spline;
        ASSERT_EQ(tarnix::geometry::check_bspline(s), "");
        const auto reference = run_ezdxf(reference_script(s));
        ASSERT_EQ(reference.size(), 2u) << "python3-ezdxf (deps/apt) is missing or failed";
        ASSERT_EQ(reference[0].size(), 82u);
        const double a = s.DomainStart(), b = s.DomainEnd();
        for (int i = 0; i <= 40; ++i) {
            const Point p = tarnix::geometry::evaluate_bspline(s, a + (b - a) * i / 40);
            EXPECT_NEAR(p.x, reference[0][2 * i], 1e-9) << "point " << i;
            EXPECT_NEAR(p.y, reference[0][2 * i + 1], 1e-9) << "point " << i;
        }
        const std::vector<CubicPiece> pieces = tarnix::geometry::bspline_to_cubics(s);
        if (!reference[1].empty()) {
            ASSERT_EQ(reference[1].size(), pieces.size() * 8);
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                for (std::size_t j = 0; j < 4; ++j) {
                    EXPECT_NEAR(pieces[i][j].x, reference[1][8 * i + 2 * j], 1e-9);
                    EXPECT_NEAR(pieces[i][j].y, reference[1][8 * i + 2 * j + 1], 1e-9);
                }
            }
        }
        // Where there are pieces they trace the same curve: each piece's middle is the point
        // at the middle of its knot span.
        if (!pieces.empty()) {
            std::vector<double> spans;
            for (std::size_t k = s.degree; k < s.control.size(); ++k) {
                if (s.knots[k] < s.knots[k + 1]) {
                    spans.push_back((s.knots[k] + s.knots[k + 1]) / 2);
                }
            }
            ASSERT_EQ(spans.size(), pieces.size());
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const CubicPiece& q = pieces[i];
                const Point mid = {(q[0].x + 3 * q[1].x + 3 * q[2].x + q[3].x) / 8,
                                   (q[0].y + 3 * q[1].y + 3 * q[2].y + q[3].y) / 8};
                const Point at = tarnix::geometry::evaluate_bspline(s, spans[i]);
                EXPECT_NEAR(mid.x, at.x, 1e-9);
                EXPECT_NEAR(mid.y, at.y, 1e-9);
            }
        } else {
            EXPECT_TRUE(s.IsRational() || s.degree > 3);
        }
    }
}

TEST(BSpline, ClampedCubicStartsAndEndsOnItsEndControlPoints) {
    const BSpline s = cases()[0].spline;
    const Point start = tarnix::geometry::evaluate_bspline(s, 0);
    const Point end = tarnix::geometry::evaluate_bspline(s, 1);
    EXPECT_EQ(start.x, 0);
    EXPECT_EQ(start.y, 0);
    EXPECT_DOUBLE_EQ(end.x, 4);
    EXPECT_DOUBLE_EQ(end.y, 0);
    // The middle of the Bezier curve (0,0) (1,2) (3,2) (4,0).
    const Point mid = tarnix::geometry::evaluate_bspline(s, 0.5);
    EXPECT_DOUBLE_EQ(mid.x, 2);
    EXPECT_DOUBLE_EQ(mid.y, 1.5);
}

TEST(BSpline, RationalCircleStaysOnItsRadius) {
    // A full circle of radius 10 about (3, 4): nine control points, weights 1 and sqrt(1/2).
    const double h = std::sqrt(0.5);
    BSpline s{2,
              {{13, 4}, {13, 14}, {3, 14}, {-7, 14}, {-7, 4}, {-7, -6}, {3, -6}, {13, -6},
               {13, 4}},
              {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4},
              {1, h, 1, h, 1, h, 1, h, 1}};
    ASSERT_EQ(tarnix::geometry::check_bspline(s), "");
    for (int i = 0; i <= 400; ++i) {
        const Point p = tarnix::geometry::evaluate_bspline(s, 4.0 * i / 400);
        EXPECT_NEAR(std::hypot(p.x - 3, p.y - 4), 10, 1e-6) << "t " << 4.0 * i / 400;
    }
    const auto flat = tarnix::geometry::flatten_bspline(s, 0.01);
    for (std::size_t i = 0; i < flat.size(); ++i) {
        EXPECT_NEAR(std::hypot(flat[i].x - 3, flat[i].y - 4), 10, 1e-6);
        if (i > 0) {
            // A chord of length c strays c^2 / (8 r) from the circle.
            const double c = std::hypot(flat[i].x - flat[i - 1].x, flat[i].y - flat[i - 1].y);
            EXPECT_LE(c * c / 80, 0.01);
        }
    }
    EXPECT_TRUE(tarnix::geometry::bspline_to_cubics(s).empty());
}

TEST(BSpline, RefusesSplinesItCannotEvaluate) {
    struct Bad {
        BSpline spline;
        const char* message;
    };
    const std::vector<Point> four = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    const Bad bad[] = {
        {{0, four, {0, 0, 0, 0, 1}, {}}, "degree 0 is outside 1 to 11"},
        {{12, four, {}, {}}, "degree 12 is outside 1 to 11"},
        {{3, {{0, 0}, {1, 1}}, {0, 0, 0, 1, 1, 1}, {}}, "2 control points are too few for degree 3"},
        {{3, four, {0, 0, 0, 1, 1, 1}, {}}, "6 knots where 8 are needed"},
        {{3, four, {0, 0, 1, 0, 1, 1, 1, 1}, {}}, "the knots are not finite and non-decreasing"},
        {{3, four, {0, 0, 0, 1, 1, 1, 1, 1}, {}}, "the knots leave no parameter range"},
        {{3, four, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 1}}, "2 weights for 4 control points"},
        {{3, four, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 0, 1, 1}}, "a weight is not a positive number"},
        {{3, {{0, 0}, {1, NAN}, {2, 0}, {3, 1}}, {0, 0, 0, 0, 1, 1, 1, 1}, {}},
         "a control point is not finite"},
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(tarnix::geometry::check_bspline(b.spline), b.message);
    }
}

}  // namespace
