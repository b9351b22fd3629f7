// Flattening of sub-paths, the point and outline tests, nesting and crossing of sub-paths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/path/path_hit.h"
#include "geometry/path/prepared_outline.h"
#include "geometry/path/sub_path.h"
#include "tests/geometry/node_pos.h"

namespace {

using tarnix::geometry::NodeVector;

using tarnix::geometry::make_node;

using tarnix::test::Pos;

std::unique_ptr<CQB_VemoSubPath> flat_polyline(std::initializer_list<Pos> points,
                                               bool closed = false) {
    auto sp = std::make_unique<CQB_VemoSubPath>();
    bool first = true;
    for (const Pos& p : points) {
        if (first) {
            sp->MoveTo(p.x, p.y);
            first = false;
        } else {
            sp->LineTo(p.x, p.y);
        }
    }
    sp->closed = closed;
    sp->UpdateBounds();
    return sp;
}

std::unique_ptr<CQB_VemoSubPath> flat_square(double x, double y, double side) {
    return flat_polyline({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}},
                         true);
}

std::unique_ptr<CQB_VemoSubPath> circle(double cx, double cy, double r) {
    auto sp = std::make_unique<CQB_VemoSubPath>();
    sp->SetCircle({cx - r, cy - r, cx + r, cy + r});
    sp->Close();
    sp->UpdateBounds();
    return sp;
}

std::unique_ptr<CQB_VemoSubPath> cubic(Pos a, Pos b, Pos c, Pos d) {
    auto sp = std::make_unique<CQB_VemoSubPath>();
    sp->MoveTo(a.x, a.y);
    sp->CurveTo(b.x, b.y, c.x, c.y, d.x, d.y);
    sp->UpdateBounds();
    return sp;
}

std::vector<Pos> flat_positions(const NodeVector& nodes) {
    std::vector<Pos> out;
    for (const auto& n : nodes) {
        out.push_back({n->x, n->y});
    }
    return out;
}

TEST(Flatten, ToPointsKeepsEverySegmentEnd) {
    struct Case {
        std::string name;
        std::unique_ptr<CQB_VemoSubPath> path;
        double step;
        bool split;
        double length;
        std::vector<Pos> points;
    };
    Case cases[] = {
        {"4-unit square, split at 5",
         flat_square(0, 0, 4),
         5,
         true,
         16,
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}},
        {"4-unit square, no split",
         flat_square(0, 0, 4),
         5,
         false,
         16,
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}},
        {"10 split at 5", flat_polyline({{0, 0}, {10, 0}}), 5, true, 10, {{0, 0}, {5, 0}, {10, 0}}},
        {"12 split at 5",
         flat_polyline({{0, 0}, {0, 12}}),
         5,
         true,
         12,
         {{0, 0}, {0, 5}, {0, 10}, {0, 12}}},
        {"end within 0.5", flat_polyline({{0, 0}, {0.4, -0.3}}), 5, true, 0, {{0, 0}}},
        {"short step skipped, next measured from the kept point",
         flat_polyline({{0, 0}, {0.4, 0}, {3, 4}}),
         5,
         false,
         5,
         {{0, 0}, {3, 4}}},
        {"a step of 0 never splits",
         flat_polyline({{0, 0}, {10, 0}}),
         0,
         true,
         10,
         {{0, 0}, {10, 0}}},
        {"retracted handles: a line, never split",
         cubic({0, 0}, {0, 0}, {10, 0}, {10, 0}),
         3,
         true,
         10,
         {{0, 0}, {10, 0}}},
    };
    for (Case& c : cases) {
        NodeVector out;
        double length = c.path->FlattenToPoints(&out, c.step, 1, c.split);
        EXPECT_NEAR(length, c.length, 1e-12) << c.name;
        std::vector<Pos> got = flat_positions(out);
        ASSERT_EQ(got.size(), c.points.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.points[i].x, 1e-12) << c.name << " point " << i;
            EXPECT_NEAR(got[i].y, c.points[i].y, 1e-12) << c.name << " point " << i;
            EXPECT_EQ(out[i]->kind, kNodePoint);
        }
    }
}

TEST(Flatten, ToPointsOfCubics) {
    struct Case {
        std::string name;
        std::unique_ptr<CQB_VemoSubPath> path;
        size_t count;
        Pos last;
    };
    Case cases[] = {
        // About 3.5 long: no interior point at step 5, the end is kept.
        {"shorter than the step", cubic({0, 0}, {1, 1}, {2, 1}, {3, 0}), 2, {3, 0}},
        // A narrow loop ending 0.3 from its start merges into the start.
        {"ends on its start", cubic({0, 0}, {0, 1}, {0.3, 1}, {0.3, 0}), 1, {0, 0}},
        // 100 long at step 9.5: ten steps, nine interior points and the exact end.
        {"straight, ten steps", cubic({0, 0}, {25, 0}, {75, 0}, {100, 0}), 11, {100, 0}},
    };
    for (Case& c : cases) {
        NodeVector out;
        double step = c.name == "straight, ten steps" ? 9.5 : 5;
        c.path->FlattenToPoints(&out, step, 1, false);
        ASSERT_EQ(out.size(), c.count) << c.name;
        EXPECT_EQ(out.back()->x, c.last.x) << c.name;
        EXPECT_EQ(out.back()->y, c.last.y) << c.name;
    }

    NodeVector out;
    auto straight = cubic({0, 0}, {25, 0}, {75, 0}, {100, 0});
    EXPECT_NEAR(straight->FlattenToPoints(&out, 9.5, 2, false), 100, 1e-6);
    // x(t) = 75t + 75t^2 - 50t^3 at t = 0.1, scaled by 2.
    EXPECT_NEAR(out[1]->x, 2 * 8.2, 1e-5);
    EXPECT_EQ(out[1]->x0, out[1]->x);
    EXPECT_EQ(out.back()->x, 200);
}

TEST(Flatten, BaseToPointsUsesBasePositions) {
    auto sp = flat_polyline({{0, 0}, {10, 0}});
    for (auto& n : sp->nodes) {
        n->x += 100;
    }
    NodeVector out;
    sp->FlattenBaseToPoints(&out, 5, 1);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1]->x, 10);
}

TEST(Flatten, ToLinesKeepsEverySegmentEnd) {
    EXPECT_EQ(CQB_VemoSubPath{}.FlattenToLines(5, 1, false), nullptr);

    struct Case {
        std::string name;
        std::unique_ptr<CQB_VemoSubPath> path;
        double step;
        bool split;
        std::vector<Pos> points;
    };
    Case cases[] = {
        {"cubic shorter than the step",
         cubic({0, 0}, {1, 1}, {2, 1}, {3, 0}),
         5,
         false,
         {{0, 0}, {3, 0}}},
        {"4-unit square, split at 5",
         flat_square(0, 0, 4),
         5,
         true,
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}},
        {"repeated point kept without split",
         flat_polyline({{0, 0}, {0, 0}, {5, 0}}),
         5,
         false,
         {{0, 0}, {0, 0}, {5, 0}}},
        {"12 split at 5",
         flat_polyline({{0, 0}, {12, 0}}),
         5,
         true,
         {{0, 0}, {5, 0}, {10, 0}, {12, 0}}},
    };
    for (Case& c : cases) {
        c.path->closed = 1;
        c.path->nestingState = kNestingInner;
        auto lines = c.path->FlattenToLines(c.step, 1, c.split);
        ASSERT_TRUE(lines) << c.name;
        EXPECT_TRUE(lines->closed) << c.name;
        EXPECT_EQ(lines->nestingState, kNestingInner) << c.name;
        std::vector<Pos> got = flat_positions(lines->nodes);
        ASSERT_EQ(got.size(), c.points.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.points[i].x, 1e-12) << c.name << " point " << i;
            EXPECT_NEAR(got[i].y, c.points[i].y, 1e-12) << c.name << " point " << i;
        }
    }

    auto straight = cubic({0, 0}, {25, 0}, {75, 0}, {100, 0});
    auto lines = straight->FlattenToLines(9.5, 0.5, false);
    ASSERT_EQ(lines->nodes.size(), 11u);
    EXPECT_EQ(lines->nodes.back()->x, 50);
    EXPECT_NEAR(lines->nodeBox.x2, 50, 1e-12);
    EXPECT_EQ(lines->exactBox, lines->nodeBox);
}

TEST(Flatten, BaseToLinesSplitsLinesAndMergesCloseCurvePoints) {
    struct Case {
        std::string name;
        std::unique_ptr<CQB_VemoSubPath> path;
        double step;
        std::vector<Pos> points;
    };
    Case cases[] = {
        {"lines always split",
         flat_polyline({{0, 0}, {12, 0}}),
         5,
         {{0, 0}, {5, 0}, {10, 0}, {12, 0}}},
        // 0.3 long in ten steps of 0.03: only points more than 0.1 from the last one stay.
        {"curve points merge",
         cubic({0, 0}, {0.1, 0}, {0.2, 0}, {0.3, 0}),
         0.029,
         {{0, 0}, {0.12, 0}, {0.24, 0}, {0.3, 0}}},
        {"curve shorter than the step",
         cubic({0, 0}, {0.1, 0}, {0.2, 0}, {0.3, 0}),
         5,
         {{0, 0}, {0.3, 0}}},
    };
    for (Case& c : cases) {
        for (auto& n : c.path->nodes) {
            n->y += 50;  // current moved; the base stays on y = 0
        }
        auto lines = c.path->FlattenBaseToLines(c.step, 1);
        std::vector<Pos> got = flat_positions(lines->nodes);
        ASSERT_EQ(got.size(), c.points.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.points[i].x, 1e-6) << c.name << " point " << i;
            EXPECT_EQ(got[i].y, 0) << c.name << " point " << i;
        }
        EXPECT_EQ(got.back().x, c.points.back().x) << c.name;
    }
}

TEST(Flatten, ResampleFreehandReplacesNodes) {
    auto sp = flat_square(0, 0, 12);
    sp->ResampleFreehand(5, 1, true);
    EXPECT_EQ(sp->length, 48);
    ASSERT_EQ(sp->nodes.size(), 13u);
    for (size_t i = 0; i < sp->nodes.size(); ++i) {
        EXPECT_EQ(sp->nodes[i]->owner, sp.get());
        EXPECT_EQ(sp->nodes[i]->prev, i == 0 ? nullptr : sp->nodes[i - 1].get());
    }
    EXPECT_EQ(sp->nodeBox.x2, 12);
}

TEST(Containment, PointsNearCurvesUseTheCurve) {
    auto round = circle(50, 50, 50);
    for (int degrees = 0; degrees < 360; degrees += 15) {
        double a = degrees * M_PI / 180;
        double ix = 50 + 49.5 * std::cos(a), iy = 50 + 49.5 * std::sin(a);
        double ox = 50 + 50.5 * std::cos(a), oy = 50 + 50.5 * std::sin(a);
        EXPECT_TRUE(round->ContainsPoint(ix, iy)) << degrees;
        EXPECT_FALSE(round->ContainsPoint(ox, oy)) << degrees;
    }
    EXPECT_TRUE(round->ContainsPoint(50, 50));

    // A square whose left side bulges inward: the control polygon would put (55, 50) outside.
    CQB_VemoSubPath dented;
    dented.MoveTo(0, 0);
    dented.LineTo(100, 0);
    dented.LineTo(100, 100);
    dented.LineTo(0, 100);
    dented.CurveTo(60, 70, 60, 30, 0, 0);
    dented.closed = 1;
    dented.UpdateBounds();
    struct Case {
        double x, y;
        bool inside;
    };
    for (const Case& c : {Case{55, 50, true}, Case{46, 50, true}, Case{44, 50, false},
                          Case{20, 50, false}, Case{30, 90, true}, Case{-1, 50, false}}) {
        EXPECT_EQ(dented.ContainsPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST(Containment, PolygonRuleAndBox) {
    auto box = flat_square(0, 0, 10);
    struct Case {
        double x, y;
        bool inside;
    };
    for (const Case& c : {Case{0, 5, true}, Case{10, 5, false}, Case{-0.001, 5, false},
                          Case{5, 5, true}, Case{5, 0, true}, Case{5, 10, false}}) {
        EXPECT_EQ(box->ContainsPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    auto open = flat_polyline({{0, 0}, {10, 0}, {10, 10}});  // closed by the edge back to the start
    EXPECT_TRUE(open->ContainsPoint(8, 2));
    EXPECT_FALSE(open->ContainsPoint(2, 8));
    EXPECT_FALSE(CQB_VemoSubPath{}.ContainsPoint(0, 0));
}

TEST(HitTest, OutlineToleranceAndZoom) {
    auto line = flat_polyline({{0, 0}, {100, 0}});
    struct Case {
        double y, zoom, tolerance;
        bool hit;
    };
    const Case cases[] = {
        {5, 0.5, 4, true},   // tolerance grows to 6
        {6, 0.5, 4, false},  // exclusive
        {5, 2, 4, false},   {3.9, 2, 4, true}, {5, 1, 4, false},
    };
    for (const Case& c : cases) {
        CQB_VemoPathHit hit;
        EXPECT_EQ(line->HitTestOutline(50, c.y, c.zoom, &hit, c.tolerance, 0), c.hit) << c.y;
        EXPECT_EQ(hit.startNode, line->nodes[0].get());
        EXPECT_EQ(hit.endNode, line->nodes[1].get());
    }
}

TEST(HitTest, OptionsAndShapesSmallerThanTheStep) {
    auto tiny = circle(50, 50, 1);
    EXPECT_TRUE(tiny->HitTestOutline(51.5, 50, 1, nullptr, 1, 0));
    EXPECT_TRUE(tiny->HitTestOutline(50, 48.6, 1, nullptr, 1, 0));
    EXPECT_FALSE(tiny->HitTestOutline(53, 50, 1, nullptr, 1, 0));

    auto inner = flat_square(0, 0, 10);
    inner->nestingState = kNestingInner;
    EXPECT_TRUE(inner->HitTestOutline(5, 0, 1, nullptr, 1, 0));
    EXPECT_FALSE(inner->HitTestOutline(5, 0, 1, nullptr, 1, CQB_VemoSubPath::kHitSkipInner));

    auto drawing = flat_polyline({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_TRUE(drawing->HitTestOutline(10, 5, 1, nullptr, 1, 0));
    EXPECT_FALSE(
        drawing->HitTestOutline(10, 5, 1, nullptr, 1, CQB_VemoSubPath::kHitIgnoreLastSegment));
}

TEST(HitTest, FindNearestPoint) {
    auto path = flat_polyline({{0, 0}, {10, 0}, {10, 10}});
    CQB_VemoPathHit hit;
    double distance = -1;
    ASSERT_TRUE(path->FindNearestPoint(12, 5, &hit, 0.1, &distance));
    EXPECT_DOUBLE_EQ(distance, 2);
    EXPECT_EQ(hit.hitKind, CQB_VemoPathHit::kStraight);
    EXPECT_EQ(hit.startNode, path->nodes[1].get());
    EXPECT_EQ(hit.endNode, path->nodes[2].get());
    EXPECT_DOUBLE_EQ(hit.point.x, 10);
    EXPECT_DOUBLE_EQ(hit.point.y, 5);

    ASSERT_TRUE(path->FindNearestPoint(3, 0.05, &hit, 0.1, &distance));  // first segment, at once
    EXPECT_DOUBLE_EQ(distance, 0.05);
    EXPECT_EQ(hit.endNode, path->nodes[1].get());

    auto arch = cubic({0, 0}, {0, 100}, {100, 100}, {100, 0});
    ASSERT_TRUE(arch->FindNearestPoint(50, 80, &hit, 0.1, &distance));
    EXPECT_EQ(hit.hitKind, CQB_VemoPathHit::kCubic);
    EXPECT_EQ(hit.control1, arch->nodes[1].get());
    EXPECT_NEAR(hit.point.y, 75, 1e-6);
    EXPECT_NEAR(distance, 5, 1e-6);

    EXPECT_FALSE(flat_polyline({{1, 1}})->FindNearestPoint(0, 0, &hit, 1, &distance));
}

TEST(Nesting, ContainsSubPath) {
    struct Case {
        std::string name;
        std::unique_ptr<CQB_VemoSubPath> outer, inner;
        bool contains;
    };
    Case cases[] = {
        {"identical", flat_square(0, 0, 40), flat_square(0, 0, 40), true},
        {"small square in a circle", circle(50, 50, 50), flat_square(48, 48, 3), true},
        {"in the box, outside the curve", circle(50, 50, 50), flat_square(2, 2, 3), false},
        {"crossing the outline", flat_square(0, 0, 40), flat_square(38, 10, 3), false},
        {"far away", flat_square(0, 0, 40), flat_square(100, 100, 3), false},
        {"open outer", flat_polyline({{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}),
         flat_square(5, 5, 3), false},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.outer->ContainsSubPath(c.inner.get()), c.contains) << c.name;
        EXPECT_EQ(c.inner->nestingState, c.contains ? kNestingInner : kNestingOuter) << c.name;
    }
}

TEST(Nesting, IntersectsSubPath) {
    struct Case {
        std::string name;
        std::unique_ptr<CQB_VemoSubPath> a, b;
        bool crosses;
    };
    Case cases[] = {
        {"crossing squares", flat_square(0, 0, 10), flat_square(5, 5, 10), true},
        {"shared straight edge", flat_square(0, 0, 10), flat_square(10, 0, 10), true},
        {"collinear, apart", flat_polyline({{0, 0}, {10, 0}, {10, 5}}),
         flat_polyline({{20, 0}, {30, 0}, {30, 10}, {8, 10}}), false},
        {"collinear, end to end", flat_polyline({{0, 0}, {10, 0}}),
         flat_polyline({{10, 0}, {20, 0}}), true},
        {"smaller than the step", flat_square(0, 0, 10), flat_square(9, 4, 3), true},
        {"nested", flat_square(0, 0, 10), flat_square(4, 4, 2), false},
        {"disjoint boxes", flat_square(0, 0, 10), flat_square(20, 0, 10), false},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.a->IntersectsSubPath(*c.b), c.crosses) << c.name;
        EXPECT_EQ(c.b->IntersectsSubPath(*c.a), c.crosses) << c.name;
    }
}

// The banded outline answers as the whole outline does: a wobbly loop of 2,000 edges against a
// grid of points, and small squares inside, across and outside its edge.
TEST(PreparedOutline, AgreesWithTheWholeOutline) {
    auto loop = std::make_unique<CQB_VemoSubPath>();
    constexpr int kPoints = 2000;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2 * M_PI * i / kPoints;
        const double r = 1000 + 80 * std::sin(7 * a);
        const double x = 1500 + r * std::cos(a), y = 1500 + r * std::sin(a);
        i == 0 ? loop->MoveTo(x, y) : loop->LineTo(x, y);
    }
    loop->closed = true;
    loop->UpdateBounds();
    const tarnix::geometry::PreparedOutline prepared(*loop);
    int inside = 0;
    for (double y = 300.5; y < 2700; y += 37) {
        for (double x = 300.25; x < 2700; x += 41) {
            ASSERT_EQ(prepared.ContainsOrTouches(x, y), loop->ContainsPoint(x, y)) << x << ", " << y;
            inside += loop->ContainsPoint(x, y);
        }
    }
    EXPECT_GT(inside, 1000);
    struct Case {
        std::string name;
        std::unique_ptr<CQB_VemoSubPath> square;
        bool contained, crosses;
    };
    Case cases[] = {
        {"in the middle", flat_square(1490, 1490, 20), true, false},
        {"across the right edge", flat_square(2420, 1490, 200), false, true},
        {"across the top", flat_square(1490, 400, 200), false, true},
        {"outside, in the box's corner", flat_square(450, 450, 40), false, false},
    };
    for (Case& c : cases) {
        EXPECT_EQ(prepared.Contains(*c.square), c.contained) << c.name;
        EXPECT_EQ(loop->ContainsSubPath(c.square.get()), c.contained) << c.name;
        EXPECT_EQ(prepared.Intersects(*c.square), c.crosses) << c.name;
        EXPECT_EQ(loop->IntersectsSubPath(*c.square), c.crosses) << c.name;
    }
}

}  // namespace
