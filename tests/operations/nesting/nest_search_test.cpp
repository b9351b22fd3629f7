// Nesting search: pair keys, inner-fit and no-fit polygons against Clipper, rotation choice
// and greedy placement checked for overlap.
#include "operations/nesting/nest_search.h"
#include "operations/nesting/nest.h"
#include "operations/nesting/nest_reach.h"

#include "operations/nesting/orbit_no_fit_polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"
#include "tests/operations/nesting/polygon_support.h"
#include "tests/support/temp_folder.h"

namespace {

using nesting_test::Bounds;
using nesting_test::bounds_of;
using nesting_test::Xy;

using Polygon = CQB_VemoObjectUtilsNest_ObjectClipper;

std::unique_ptr<Polygon> nest_search_make_polygon(std::vector<Xy> points, std::int32_t id = 0) {
    auto polygon = std::make_unique<Polygon>();
    polygon->AddPointList();
    for (const Xy& p : points) {
        auto point = std::make_shared<CQB_VemoNestPoint>();
        point->x = p.x;
        point->y = p.y;
        polygon->points->push_back(std::move(point));
    }
    polygon->id = id;
    return polygon;
}

// Counter-clockwise in y-up terms, which is a negative signed area here.
std::unique_ptr<Polygon> nest_search_rectangle(double x1, double y1, double x2, double y2,
                                               std::int32_t id = 0) {
    return nest_search_make_polygon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, id);
}

TEST(NestPairKey, TextTruncatesRotations) {
    struct Case {
        CQB_VemoNestPairKey key;
        std::string expected;
    };
    const Case cases[] = {
        {{-1, 3, 1, 0, 90}, "A:-1,B:3,inside:1,Arotation:0,Brotation:90"},
        {{2, 5, 0, 51.9, 257.4}, "A:2,B:5,inside:0,Arotation:51,Brotation:257"},
        {{0, 1, 0, -90.7, 0}, "A:0,B:1,inside:0,Arotation:-90,Brotation:0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.key.Text(), c.expected);
    }
}

TEST(NestPairKey, EveryTextGoesToTheDebugLog) {
    tarnix::test::TempFolder folder;
    CQB_FilePath path;
    path.SetPath(folder.wat("debug.txt").c_str());
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(path));
    SetDebugLog(&log);
    const std::string texts[] = {CQB_VemoNestPairKey{-1, 3, 1, 0, 90}.Text(),
                                 CQB_VemoNestPairKey{2, 5, 0, 51.9, 257.4}.Text()};
    SetDebugLog(nullptr);
    // Without a debug log nothing is written.
    const CQB_VemoNestPairKey quiet{7, 8, 0, 0, 0};
    EXPECT_EQ(quiet.Text(), "A:7,B:8,inside:0,Arotation:0,Brotation:0");
    std::ifstream in(folder.at("debug.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(lines[i].find(texts[i]), std::string::npos) << lines[i];
    }
}

TEST(RectangleInnerFitPolygon, CornersFollowTheBounds) {
    struct Case {
        Bounds material;
        std::vector<Xy> part;
    };
    // Negative, off-grid, tiny and huge coordinates.
    const Case cases[] = {
        {{0, 0, 30, 30}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {{-50.25, -7.35, 12.5, 40.05}, {{3.3, 1.1}, {-2.2, 4.4}, {6.6, 9.9}}},
        {{-0.003, -0.002, 0.004, 0.005}, {{0.001, 0.0}, {0.002, 0.001}, {0.0, 0.002}}},
        {{-4e12, -3e12, 5e12, 2e12}, {{1e11, 2e11}, {-1e11, 3e11}, {0, -2e11}}},
    };
    for (const Case& c : cases) {
        const auto a =
            nest_search_rectangle(c.material.x1, c.material.y1, c.material.x2, c.material.y2);
        const auto b = nest_search_make_polygon(c.part);
        const Bounds bb = bounds_of(*b);
        const double px = c.part[0].x;
        const double py = c.part[0].y;
        const auto list = RectangleInnerFitPolygon(*a, *b);
        ASSERT_EQ(list.size(), 1u);
        const Xy expected[4] = {
            {c.material.x1 - bb.x1 + px, c.material.y1 - bb.y1 + py},
            {c.material.x2 - bb.x2 + px, c.material.y1 - bb.y1 + py},
            {c.material.x2 - bb.x2 + px, c.material.y2 - bb.y2 + py},
            {c.material.x1 - bb.x1 + px, c.material.y2 - bb.y2 + py},
        };
        ASSERT_EQ(list[0]->points->size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const double scale = std::max(1.0, std::fabs(c.material.x2) * 1e-15);
            EXPECT_NEAR((*list[0]->points)[i]->x, expected[i].x, scale);
            EXPECT_NEAR((*list[0]->points)[i]->y, expected[i].y, scale);
        }
    }
}

TEST(RectangleInnerFitPolygon, TooLargeOrBrokenGivesNothing) {
    const auto a = nest_search_rectangle(0, 0, 10, 10);
    EXPECT_TRUE(RectangleInnerFitPolygon(*a, *nest_search_rectangle(0, 0, 10.1, 5)).empty());
    EXPECT_TRUE(RectangleInnerFitPolygon(*a, *nest_search_rectangle(0, 0, 5, 10.1)).empty());
    EXPECT_TRUE(RectangleInnerFitPolygon(*a, Polygon()).empty());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(RectangleInnerFitPolygon(*a, *nest_search_make_polygon({{0, 0}, {1, nan}, {0, 1}}))
                    .empty());
    // Exactly as large: one degenerate position.
    const auto exact = RectangleInnerFitPolygon(*a, *nest_search_rectangle(0, 0, 10, 10));
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(bounds_of(*exact[0]).x2, 0);
}

// Clipper's own sum of A and negated B, united, largest outer path, moved by B's first point.
ClipperLib::Path reference_no_fit(const Polygon& a, const Polygon& b) {
    ClipperLib::Path ap, bp;
    a.ToIntPath(&ap);
    b.ToIntPath(&bp);
    for (auto& p : bp) {
        p.X = -p.X;
        p.Y = -p.Y;
    }
    ClipperLib::Paths sum, united;
    ClipperLib::MinkowskiSum(ap, bp, sum, true);
    ClipperLib::Clipper c;
    c.AddPaths(sum, ClipperLib::ptSubject, true);
    c.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipperLib::Path best;
    for (const auto& path : united) {
        if (best.empty() || ClipperLib::Area(path) > ClipperLib::Area(best)) {
            best = path;
        }
    }
    ClipperLib::Path first;
    b.ToIntPath(&first);
    for (auto& p : best) {
        p.X += first[0].X;
        p.Y += first[0].Y;
    }
    return best;
}

double xor_area(const ClipperLib::Path& l, const ClipperLib::Path& r) {
    ClipperLib::Clipper c;
    c.AddPath(l, ClipperLib::ptSubject, true);
    c.AddPath(r, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(ClipperLib::ctXor, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0;
    for (const auto& p : out) {
        area += std::fabs(ClipperLib::Area(p));
    }
    return area;
}

double perimeter(const ClipperLib::Path& path) {
    double total = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto& p = path[i];
        const auto& q = path[(i + 1) % path.size()];
        total += std::hypot(static_cast<double>(q.X - p.X), static_cast<double>(q.Y - p.Y));
    }
    return total;
}

TEST(MinkowskiNoFitPolygon, RectanglesGiveTheSummedBox) {
    struct Case {
        Bounds a;
        Bounds b;
    };
    const Case cases[] = {
        {{0, 0, 2, 2}, {0, 0, 1, 1}},
        {{-12.3, -4.5, -2.1, 7.7}, {3.4, -1.2, 5.6, 0.9}},
        {{0.1, 0.1, 0.4, 0.3}, {-0.2, -0.2, -0.1, -0.1}},
        {{-3e9, -2e9, 4e9, 1e9}, {1e8, 2e8, 3e8, 9e8}},
    };
    for (const Case& c : cases) {
        const auto a = nest_search_rectangle(c.a.x1, c.a.y1, c.a.x2, c.a.y2);
        const auto b = nest_search_rectangle(c.b.x1, c.b.y1, c.b.x2, c.b.y2);
        const auto list = MinkowskiNoFitPolygon(*a, *b);
        ASSERT_EQ(list.size(), 1u);
        // B's first point is its low corner: it runs from A's low corner less B's size to A's
        // high corner.
        const Bounds got = bounds_of(*list[0]);
        const double tol = 0.1 + std::fabs(c.a.x1) * 1e-12;
        EXPECT_NEAR(got.x1, c.a.x1 - (c.b.x2 - c.b.x1), tol);
        EXPECT_NEAR(got.y1, c.a.y1 - (c.b.y2 - c.b.y1), tol);
        EXPECT_NEAR(got.x2, c.a.x2, tol);
        EXPECT_NEAR(got.y2, c.a.y2, tol);
        EXPECT_LT(list[0]->GetArea(), 0);
    }
}

TEST(MinkowskiNoFitPolygon, MatchesClipperOnConcaveParts) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double scales[] = {0.01, 1.0, 37.3, 1e6};
    const double shifts[] = {-250.55, 0.0, 13.17, -4e6};
    for (int trial = 0; trial < 40; ++trial) {
        const double scale = scales[trial % 4];
        const double shift = shifts[trial % 4];
        auto star = [&](int n, double cx) {
            std::vector<Xy> points;
            for (int k = 0; k < n; ++k) {
                const double angle = 2 * 3.14159265358979 * k / n;
                const double radius = (k % 2 == 0 ? 1.0 : 0.4 + 0.3 * unit(random)) * scale;
                points.push_back({cx + radius * std::cos(angle), shift + radius * std::sin(angle)});
            }
            return nest_search_make_polygon(points);
        };
        const auto a = star(6 + trial % 7 * 2, shift);
        const auto b = star(4 + trial % 5 * 2, -shift);
        const auto list = MinkowskiNoFitPolygon(*a, *b);
        ASSERT_EQ(list.size(), 1u) << trial;
        ClipperLib::Path ours;
        list[0]->ToIntPath(&ours);
        const ClipperLib::Path reference = reference_no_fit(*a, *b);
        // The same region; crossings found in another order may round to the neighbouring
        // grid point, so the two outlines may differ by up to one grid step along the edge.
        EXPECT_LE(xor_area(ours, reference), perimeter(reference)) << trial;
    }
}

TEST(MinkowskiNoFitPolygon, BadInputGivesNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const auto a = nest_search_rectangle(0, 0, 1, 1);
    EXPECT_TRUE(
        MinkowskiNoFitPolygon(*a, *nest_search_make_polygon({{0, 0}, {inf, 0}, {0, 1}})).empty());
    EXPECT_TRUE(MinkowskiNoFitPolygon(Polygon(), *a).empty());
    // Beyond the grid: saturated, then either refused or still finite.
    const auto huge = nest_search_rectangle(-1e300, -1e300, 1e300, 1e300);
    for (const auto& polygon : MinkowskiNoFitPolygon(*huge, *huge)) {
        EXPECT_TRUE(HasFinitePoints(*polygon));
    }
}

TEST(NestCandidates, Angles) {
    struct Case {
        int count;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {4, {0, 90, 180, 270}},
        {3, {0, 120, 240}},
        {7, {0, 51, 102, 154, 205, 257, 308}},
        {0, {}},
        {-2, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQB_VemoNestCandidates::Angles(c.count), c.expected) << c.count;
    }
}

TEST(NestCandidates, ChooseRotation) {
    struct Case {
        int count;
        Bounds material;
        Bounds part;
        std::vector<int> fitting;  // first of these in the shuffle; empty: rotation 0
    };
    const Case cases[] = {
        {4, {0, 0, 10, 4}, {0, 0, 2, 6}, {90, 270}},
        {4, {0, 0, 20, 20}, {0, 0, 2, 6}, {0, 90, 180, 270}},
        {0, {0, 0, 20, 20}, {0, 0, 2, 6}, {}},
        {4, {0, 0, 3, 3}, {0, 0, 2, 6}, {}},
    };
    for (int seed = 1; seed <= 5; ++seed) {
        for (const Case& c : cases) {
            std::mt19937 engine(seed);
            std::mt19937 replay(seed);
            CQB_VemoNestCandidates store;
            store.rotationCount = c.count;
            store.materialX1 = c.material.x1;
            store.materialY1 = c.material.y1;
            store.materialX2 = c.material.x2;
            store.materialY2 = c.material.y2;
            store.random = &engine;
            const auto part = nest_search_rectangle(c.part.x1, c.part.y1, c.part.x2, c.part.y2);
            std::vector<int> shuffled = CQB_VemoNestCandidates::Angles(c.count);
            std::shuffle(shuffled.begin(), shuffled.end(), replay);
            double expected = 0;
            for (int angle : shuffled) {
                if (std::find(c.fitting.begin(), c.fitting.end(), angle) != c.fitting.end()) {
                    expected = angle;
                    break;
                }
            }
            EXPECT_EQ(store.ChooseRotation(*part), expected) << seed << " " << c.count;
        }
    }
}

// One pass over the material and parts, returning the placements and keeping the parts.
struct Pass {
    CQB_VemoObjectUtilsNest operation;
    CQB_VemoNestCandidates candidates;
    std::vector<std::unique_ptr<Polygon>> turned;
    std::vector<CQB_VemoNestPlacement> placements;
    // Other turns each part may take (none: parts keep their candidate's).
    std::vector<std::vector<CQB_VemoNestPlacer::Turn>> otherTurns;

    void run(int rotation_count) {
        candidates.Initialise(&operation, rotation_count);
        const auto jobs = MakeNestPairJobs(*operation.materialPolygon, *candidates.candidate);
        operation.ComputeNoFitPolygons(jobs);
        place();
    }

    void place() {
        CQB_VemoNestPlacer placer;
        placer.material = operation.materialPolygon.get();
        placer.operation = &operation;
        placer.rotations = candidates.candidate->rotations;
        placer.otherTurns = otherTurns;
        std::vector<Polygon*> parts;
        turned.clear();
        for (Polygon* part : candidates.candidate->partOrder) {
            // A copy with its own point records: turning it leaves the part as it was.
            turned.push_back(std::make_unique<Polygon>());
            turned.back()->AddPointList();
            for (const auto& p : *part->points) {
                turned.back()->points->push_back(std::make_shared<CQB_VemoNestPoint>(*p));
            }
            turned.back()->id = part->id;
            parts.push_back(turned.back().get());
            placer.ids.push_back(static_cast<std::uint32_t>(part->id));
        }
        placements = placer.Place(parts);
    }
};

ClipperLib::Path placed_path(const CQB_VemoNestPlacement& placement) {
    ClipperLib::Path path;
    for (const auto& p : *placement.part->points) {
        path.emplace_back(std::llround((p->x + placement.offsetX) * 10),
                          std::llround((p->y + placement.offsetY) * 10));
    }
    return path;
}

// Interiors apart (each shrunk by 0.1 unit) and every point inside the material's bounds.
void nest_search_expect_sound(const Pass& pass) {
    const Bounds m = bounds_of(*pass.operation.materialPolygon);
    std::vector<ClipperLib::Paths> shrunk;
    for (const auto& placement : pass.placements) {
        for (const auto& p : *placement.part->points) {
            EXPECT_GE(p->x + placement.offsetX, m.x1 - 0.1);
            EXPECT_LE(p->x + placement.offsetX, m.x2 + 0.1);
            EXPECT_GE(p->y + placement.offsetY, m.y1 - 0.1);
            EXPECT_LE(p->y + placement.offsetY, m.y2 + 0.1);
        }
        ClipperLib::ClipperOffset offset;
        offset.AddPath(placed_path(placement), ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths out;
        offset.Execute(out, -1);
        shrunk.push_back(out);
    }
    for (std::size_t i = 0; i < shrunk.size(); ++i) {
        for (std::size_t j = i + 1; j < shrunk.size(); ++j) {
            ClipperLib::Clipper c;
            c.AddPaths(shrunk[i], ClipperLib::ptSubject, true);
            c.AddPaths(shrunk[j], ClipperLib::ptClip, true);
            ClipperLib::Paths out;
            c.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftNonZero,
                      ClipperLib::pftNonZero);
            EXPECT_TRUE(out.empty())
                << "parts " << pass.placements[i].id << " and " << pass.placements[j].id;
        }
    }
}

// A square's inner disk, and the spots a disk of radius 20 keeps open beside a placed square of
// 100 on a 400 x 400 material: none inside the square or within 20 of it, all beyond.
TEST(NestReach, OpenSpotsKeepTheirDistanceFromPlacedParts) {
    const auto square = nest_search_rectangle(0, 0, 100, 100);
    const CQB_VemoNestDisk disk = NestInnerDisk(*square);
    EXPECT_NEAR(disk.x, 50, 6);
    EXPECT_NEAR(disk.y, 50, 6);
    EXPECT_GT(disk.radius, 44);
    EXPECT_LE(disk.radius, 50);
    EXPECT_NEAR(disk.reach, std::hypot(disk.x, disk.y), 1e-9);

    CQB_VemoNestReach reach;
    ASSERT_TRUE(reach.Reset(0, 0, 400, 400, 0.5));
    reach.Cover(*square, 150, 150, 30);
    ASSERT_TRUE(reach.Open(20, 150, 150, 250, 250, 40));
    struct Spot {
        double x, y;
        bool open;
    };
    const Spot spots[] = {{200, 200, false}, {155, 240, false}, {140, 200, false},
                          {262, 200, false}, {200, 138, false}, {290, 200, true},
                          {200, 105, true},  {120, 120, true},  {20, 20, true}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(std::to_string(spot.x) + ", " + std::to_string(spot.y));
        EXPECT_EQ(reach.OpenAt(spot.x, spot.y), spot.open);
    }
    EXPECT_FALSE(reach.AnyOpen(140, 140, 260, 260));
    EXPECT_TRUE(reach.AnyOpen(140, 140, 275, 260));
    // A disk too small for the cells to tell anything keeps every spot open.
    EXPECT_FALSE(reach.Open(0.5, 150, 150, 250, 250, 40));
    EXPECT_TRUE(reach.OpenAt(200, 200));
}

TEST(NestPlacer, FirstPartStandsAtTheMaterialsLowCorner) {
    struct Case {
        Bounds material;
        std::vector<Xy> part;
    };
    const Case cases[] = {
        {{-3, -2, 7, 8}, {{4, 5}, {6, 5.5}, {5, 7}}},
        {{0, 0, 10, 10}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},  // exactly as large
        {{120.35, -40.15, 180.05, 10.25}, {{-3.3, -1.1}, {2.2, -4.4}, {0.5, 6.6}}},
    };
    for (const Case& c : cases) {
        Pass pass;
        pass.operation.materialPolygon =
            nest_search_rectangle(c.material.x1, c.material.y1, c.material.x2, c.material.y2, -1);
        pass.operation.partPolygons[0] = nest_search_make_polygon(c.part, 0);
        pass.run(0);
        ASSERT_EQ(pass.placements.size(), 1u);
        const Bounds pb = bounds_of(*pass.placements[0].part);
        EXPECT_NEAR(pb.x1 + pass.placements[0].offsetX, c.material.x1, 1e-9);
        EXPECT_NEAR(pb.y1 + pass.placements[0].offsetY, c.material.y1, 1e-9);
        EXPECT_EQ(pass.placements[0].rotation, 0);
        EXPECT_EQ(pass.placements[0].id, 0);
    }
}

TEST(NestPlacer, EqualSquaresStackAtTheLeftEdge) {
    Pass pass;
    pass.operation.materialPolygon = nest_search_rectangle(0, 0, 20, 5, -1);
    pass.operation.partPolygons[0] = nest_search_rectangle(0, 0, 2, 2, 0);
    pass.operation.partPolygons[1] = nest_search_rectangle(0, 0, 2, 2, 1);
    pass.run(0);
    ASSERT_EQ(pass.placements.size(), 2u);
    EXPECT_EQ(pass.placements[0].id, 0);
    EXPECT_NEAR(pass.placements[0].offsetX, 0, 1e-9);
    EXPECT_NEAR(pass.placements[0].offsetY, 0, 1e-9);
    EXPECT_NEAR(pass.placements[1].offsetX, 0, 1e-9);
    EXPECT_NEAR(pass.placements[1].offsetY, 2, 1e-9);
    nest_search_expect_sound(pass);
}

// A 3 x 1 bar after a 6 x 2 block on a strip 3.5 high, the bar's own turn given: standing (90)
// it goes beside the block, lying (0) on top of it, inside the block's width.
TEST(NestPlacer, APartTakesTheOtherTurnOnlyWhereItPlacesBetter) {
    struct Case {
        double ownTurn;
        double otherTurn;
        std::int32_t placedTurn;
    };
    const Case cases[] = {{90, 0, 0}, {0, 90, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownTurn);
        Pass pass;
        pass.operation.materialPolygon = nest_search_rectangle(0, 0, 20, 3.5, -1);
        pass.operation.partPolygons[0] = nest_search_rectangle(0, 0, 6, 2, 0);
        pass.operation.partPolygons[1] = nest_search_rectangle(0, 0, 3, 1, 1);
        pass.candidates.Initialise(&pass.operation, 0);
        ASSERT_EQ(pass.candidates.candidate->partOrder[0]->id, 0);
        pass.candidates.candidate->rotations = {0, c.ownTurn};
        // Every list either turn of the bar needs.
        std::vector<CQB_VemoNestPairJob> jobs;
        const auto add_job = [&](Polygon* a, Polygon* b, CQB_VemoNestPairKey key) {
            CQB_VemoNestPairJob job;
            job.a = a;
            job.b = b;
            job.key = std::make_unique<CQB_VemoNestPairKey>(key);
            jobs.push_back(std::move(job));
        };
        Polygon* block = pass.operation.partPolygons[0].get();
        Polygon* bar = pass.operation.partPolygons[1].get();
        add_job(pass.operation.materialPolygon.get(), block, {-1, 0, 1, 0, 0});
        for (double turn : {c.ownTurn, c.otherTurn}) {
            add_job(pass.operation.materialPolygon.get(), bar, {-1, 1, 1, 0, turn});
            add_job(block, bar, {0, 1, 0, 0, turn});
        }
        pass.operation.ComputeNoFitPolygons(jobs);
        pass.otherTurns = {{}, {{c.otherTurn, {}}}};
        pass.place();
        ASSERT_EQ(pass.placements.size(), 2u);
        EXPECT_EQ(pass.placements[1].rotation, c.placedTurn);
        const Bounds bar_box = bounds_of(*pass.placements[1].part);
        EXPECT_NEAR(bar_box.x2 - bar_box.x1, 3, 1e-9);
        EXPECT_NEAR(bar_box.x1 + pass.placements[1].offsetX, 0, 1e-9);
        EXPECT_NEAR(bar_box.y1 + pass.placements[1].offsetY, 2, 1e-9);
        nest_search_expect_sound(pass);
    }
}

// On a tie the part keeps its own turn: a square turned a quarter scores the same.
TEST(NestPlacer, ATieKeepsThePartsOwnTurn) {
    Pass pass;
    pass.operation.materialPolygon = nest_search_rectangle(0, 0, 20, 5, -1);
    pass.operation.partPolygons[0] = nest_search_rectangle(0, 0, 2, 2, 0);
    pass.operation.partPolygons[1] = nest_search_rectangle(0, 0, 2, 2, 1);
    pass.candidates.Initialise(&pass.operation, 0);
    pass.candidates.candidate->rotations = {0, 90};
    auto jobs = MakeNestPairJobs(*pass.operation.materialPolygon, *pass.candidates.candidate);
    CQB_VemoNestCandidate other = *pass.candidates.candidate;
    other.rotations = {0, 0};
    for (auto& job : MakeNestPairJobs(*pass.operation.materialPolygon, other)) {
        jobs.push_back(std::move(job));
    }
    pass.operation.ComputeNoFitPolygons(jobs);
    const std::int32_t first = pass.candidates.candidate->partOrder[0]->id;
    pass.otherTurns.assign(2, {});
    pass.otherTurns[1] = {{0, {}}};
    pass.place();
    ASSERT_EQ(pass.placements.size(), 2u);
    EXPECT_EQ(pass.placements[0].id, first);
    EXPECT_EQ(pass.placements[1].rotation, 90);
    nest_search_expect_sound(pass);
}

TEST(NestPlacer, UnplaceableParts) {
    // Part 0 is larger than the material in every orientation; part 2's no-fit polygon with
    // part 1 is removed from the cache.
    Pass pass;
    pass.operation.materialPolygon = nest_search_rectangle(0, 0, 10, 6, -1);
    pass.operation.partPolygons[0] = nest_search_rectangle(0, 0, 12, 12, 0);
    pass.operation.partPolygons[1] = nest_search_rectangle(0, 0, 3, 3, 1);
    pass.operation.partPolygons[2] = nest_search_rectangle(0, 0, 2, 2, 2);
    pass.operation.partPolygons[3] = nest_search_rectangle(0, 0, 1, 1, 3);
    pass.candidates.Initialise(&pass.operation, 4);
    const auto jobs = MakeNestPairJobs(*pass.operation.materialPolygon, *pass.candidates.candidate);
    pass.operation.ComputeNoFitPolygons(jobs);
    const auto fit0 = pass.operation.cache.find(
        CQB_VemoNestPairKey{-1, 0, 1, 0, pass.candidates.candidate->rotations[0]}.Text());
    ASSERT_NE(fit0, pass.operation.cache.end());
    EXPECT_TRUE(fit0->second.empty());
    const auto& rotations = pass.candidates.candidate->rotations;
    ASSERT_EQ(
        pass.operation.cache.erase(CQB_VemoNestPairKey{1, 2, 0, rotations[1], rotations[2]}.Text()),
        1u);
    pass.place();
    std::vector<std::int32_t> ids;
    for (const auto& placement : pass.placements) {
        ids.push_back(placement.id);
    }
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 3}));
    nest_search_expect_sound(pass);
}

TEST(NestPlacer, OctagonalMaterialUsesTheTracedFit) {
    Pass pass;
    pass.operation.materialPolygon = nest_search_make_polygon(
        {{10, 0}, {20, 0}, {30, 10}, {30, 20}, {20, 30}, {10, 30}, {0, 20}, {0, 10}}, -1);
    ASSERT_FALSE(pass.operation.materialPolygon->IsRectangle());
    for (int i = 0; i < 4; ++i) {
        pass.operation.partPolygons[i] = nest_search_rectangle(0, 0, 6, 4, i);
    }
    pass.run(0);
    ASSERT_EQ(pass.placements.size(), 4u);
    nest_search_expect_sound(pass);
    for (const auto& placement : pass.placements) {
        for (const auto& p : *placement.part->points) {
            EXPECT_NE(PointInPolygon(p->x + placement.offsetX, p->y + placement.offsetY,
                                     pass.operation.materialPolygon.get()),
                      0);
        }
    }
}

TEST(NestPlacer, StopKeepsPlacementsAndComputesNothing) {
    Pass pass;
    pass.operation.materialPolygon = nest_search_rectangle(0, 0, 10, 10, -1);
    pass.operation.partPolygons[0] = nest_search_rectangle(0, 0, 2, 2, 0);
    pass.operation.stop = true;
    pass.run(4);
    EXPECT_TRUE(pass.operation.cache.empty());
    EXPECT_TRUE(pass.placements.empty());
}

TEST(NestPlacer, RandomPartsRepeatAndNeverOverlap) {
    for (int scene = 0; scene < 6; ++scene) {
        std::vector<CQB_VemoNestPlacement> first_run;
        for (int run = 0; run < 2; ++run) {
            std::mt19937 shapes(100 + scene);
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            Pass pass;
            const double scale = scene % 2 == 0 ? 1.0 : 0.37;
            const double origin = scene < 3 ? 0.0 : -123.45;
            pass.operation.materialPolygon =
                nest_search_rectangle(origin, origin, origin + 40 * scale, origin + 25 * scale, -1);
            for (int i = 0; i < 9; ++i) {
                std::vector<Xy> points;
                const int n = 3 + i % 5;
                const double cx = 50 * unit(shapes);
                const double cy = -20 * unit(shapes);
                for (int k = 0; k < n; ++k) {
                    const double angle = -2 * 3.14159265358979 * k / n;  // clockwise: area > 0
                    const double radius = (2 + 4 * unit(shapes)) * scale;
                    points.push_back(
                        {radius * std::cos(angle) + cx, radius * std::sin(angle) + cy});
                }
                std::reverse(points.begin(), points.end());
                pass.operation.partPolygons[i] = nest_search_make_polygon(points, i);
            }
            pass.run(4);
            nest_search_expect_sound(pass);
            EXPECT_GE(pass.placements.size(), 3u) << scene;
            if (run == 0) {
                first_run = pass.placements;
            } else {
                ASSERT_EQ(pass.placements.size(), first_run.size());
                for (std::size_t k = 0; k < first_run.size(); ++k) {
                    EXPECT_EQ(pass.placements[k].id, first_run[k].id);
                    EXPECT_EQ(pass.placements[k].rotation, first_run[k].rotation);
                    EXPECT_EQ(pass.placements[k].offsetX, first_run[k].offsetX);
                    EXPECT_EQ(pass.placements[k].offsetY, first_run[k].offsetY);
                }
            }
        }
    }
}

}  // namespace
