// The curve fitter: lines for straight runs, few cubics within tolerance for a dense circle.
#include "operations/curve_fitter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kit/cubic_bezier.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

using tarnix::geometry::make_node;
using tarnix::geometry::NodeVector;

NodeVector curve_fitter_polyline(std::initializer_list<std::pair<double, double>> points) {
    NodeVector nodes;
    for (const auto& [x, y] : points) {
        nodes.push_back(make_node(x, y));
    }
    return nodes;
}

int count_kind(const CQB_VemoSubPath& sub_path, int kind) {
    int count = 0;
    for (const auto& node : sub_path.nodes) {
        count += node->kind == kind ? 1 : 0;
    }
    return count;
}

TEST(CurveFitter, SmallAndStraightPolylines) {
    struct Case {
        const char* what;
        NodeVector points;
        size_t nodes;
        int controls;
    };
    std::vector<Case> cases;
    cases.push_back({"two points: one line", curve_fitter_polyline({{0, 0}, {10, 0}}), 2, 0});
    NodeVector straight;
    for (int i = 0; i <= 300; ++i) {
        straight.push_back(make_node(i * 0.5, i * 0.25));
    }
    cases.push_back({"collinear run: one line", std::move(straight), 2, 0});
    cases.push_back(
        {"three points bent: one cubic", curve_fitter_polyline({{0, 0}, {5, 5}, {10, 0}}), 4, 2});
    cases.push_back({"three points nearly straight: a line",
                     curve_fitter_polyline({{0, 0}, {5, 0.001}, {10, 0}}), 2, 0});
    cases.push_back({"repeated points: a line",
                     curve_fitter_polyline({{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}}), 2, 0});
    for (const Case& c : cases) {
        CQB_VemoCurveFitter fitter;
        auto fitted = fitter.FitPolyline(c.points, 0.2);
        ASSERT_TRUE(fitted) << c.what;
        EXPECT_EQ(fitted->nodes.size(), c.nodes) << c.what;
        EXPECT_EQ(count_kind(*fitted, kNodeControl), c.controls) << c.what;
        EXPECT_EQ(fitted->nodes.front()->x, c.points.front()->x) << c.what;
        EXPECT_EQ(fitted->nodes.back()->x, c.points.back()->x) << c.what;
    }
    CQB_VemoCurveFitter fitter;
    EXPECT_FALSE(fitter.FitPolyline(curve_fitter_polyline({{1, 1}}), 0.2));
}

TEST(CurveFitter, DenseCircleBecomesAFewCubicsWithinTheBound) {
    const double r = 50, tolerance = 0.2;
    NodeVector points;
    const int n = 2000;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * i / n;
        points.push_back(make_node(r * std::cos(a), r * std::sin(a)));
    }
    CQB_VemoCurveFitter fitter;
    auto fitted = fitter.FitPolyline(points, tolerance);
    ASSERT_TRUE(fitted);
    const int cubics = count_kind(*fitted, kNodeControl) / 2;
    EXPECT_GE(cubics, 4);
    EXPECT_LE(cubics, 16);
    EXPECT_EQ(count_kind(*fitted, kNodeControl) % 2, 0);
    // Every fitted curve stays near the circle (the bound is on the mean squared miss).
    const auto& nodes = fitted->nodes;
    double worst = 0;
    for (size_t i = 0; i + 3 < nodes.size(); i += 3) {
        ASSERT_EQ(nodes[i + 1]->kind, kNodeControl);
        const CQB_VemoCubicBezier curve{{nodes[i]->x, nodes[i]->y},
                                        {nodes[i + 1]->x, nodes[i + 1]->y},
                                        {nodes[i + 2]->x, nodes[i + 2]->y},
                                        {nodes[i + 3]->x, nodes[i + 3]->y}};
        for (double t = 0; t <= 1; t += 0.05) {
            const CQB_Point<double> p = curve.PointAt(t);
            worst = std::max(worst, std::fabs(std::hypot(p.x, p.y) - r));
        }
    }
    EXPECT_LT(worst, 2 * tolerance);
}

TEST(CurveFitter, RegisteredFitterRefitsPathLists) {
    tarnix::operations::register_curve_fitter();
    CQB_VemoPathList list;
    list.AddEllipse({-50, -50, 50, 50});
    list.FlattenAll(0.5, 1, false);
    const size_t flattened = list.subPaths[0]->nodes.size();
    EXPECT_TRUE(list.FitCurves());
    EXPECT_LT(list.subPaths[0]->nodes.size(), flattened / 4);
    tarnix::geometry::set_curve_fitter_factory({});
}

}  // namespace
