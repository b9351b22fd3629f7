// A part's outline and the polygon the nest builds from it cover the part, with room for the
// layout check's rounding, while standing only as far past it as the nest grid needs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "operations/clipper_adapter.h"
#include "operations/nesting/nest.h"
#include "operations/object_services.h"
#include "tests/operations/nesting/random_parts.h"

namespace {

using tarnix::operations::IntPolygons;
using tarnix::operations::kPolygonScale;
using tarnix::operations::new_layer;
using tarnix::operations::new_shape;

std::unique_ptr<CQB_VemoObject> cover_polygon_shape(const std::vector<std::pair<double, double>>& at) {
    auto shape = new_shape();
    shape->path_list.MoveTo(at[0].first, at[0].second, 0);
    for (std::size_t i = 1; i < at.size(); ++i) {
        shape->path_list.LineTo(at[i].first, at[i].second);
    }
    shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    return shape;
}

// A star of `points` tips between radii `outer` and `inner` about (cx, cy).
std::unique_ptr<CQB_VemoObject> cover_star(int points, double outer, double inner, double cx,
                                           double cy) {
    std::vector<std::pair<double, double>> at;
    for (int k = 0; k < 2 * points; ++k) {
        const double a = M_PI * k / points;
        const double r = k % 2 == 0 ? outer : inner;
        at.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return cover_polygon_shape(at);
}

std::unique_ptr<CQB_VemoObject> cover_circle(double cx, double cy, double r) {
    auto shape = new_shape();
    shape->path_list.AddEllipse({cx - r, cy - r, cx + r, cy + r});
    return shape;
}

// The outer boundaries of a shape's paths on the 100-step grid.
IntPolygons cover_outer_paths(CQB_VemoObject* object) {
    IntPolygons closed, open, simple;
    ClipperConvertObject(object, &closed, &open, CQB_VemoClipperOptions{});
    ClipperLib::SimplifyPolygons(closed, simple, ClipperLib::pftNonZero);
    std::erase_if(simple, [](const auto& path) { return !ClipperLib::Orientation(path); });
    return simple;
}

double cover_area_outside(const IntPolygons& paths, const IntPolygons& around) {
    IntPolygons left;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    clipper.AddPaths(around, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctDifference, left, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    double area = 0;
    for (const auto& path : left) {
        area += std::fabs(ClipperLib::Area(path));
    }
    return area;
}

struct CoverCase {
    const char* name;
    std::unique_ptr<CQB_VemoObject> (*make)();
    // How far at most the unspaced polygon's box stands past the part's, per side.
    double maxGrowth;
};

const CoverCase kCoverCases[] = {
    {"square on whole units",
     [] { return cover_polygon_shape({{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }, 0.15},
    {"square off the grid",
     [] { return cover_polygon_shape({{0.37, 0.21}, {9.93, 0.21}, {9.93, 9.77}, {0.37, 9.77}}); },
     0.35},
    {"thin spike", [] { return cover_polygon_shape({{0, 0}, {200, 3}, {0, 6}}); }, 1.0},
    {"nine-point star", [] { return cover_star(9, 31, 18, 100.3, 50.7); }, 0.6},
    {"sharp star", [] { return cover_star(12, 40, 6, 0, 0); }, 1.0},
    {"circle", [] { return cover_circle(20.5, 20.5, 15); }, 0.6},
};

TEST(NestOutlineCover, PolygonsCoverTheirPartsWithRoomForRounding) {
    for (const CoverCase& c : kCoverCases) {
        for (int threshold : {10, 100}) {
            for (double spacing : {0.0, 0.1}) {
                SCOPED_TRACE(std::string(c.name) + " threshold " + std::to_string(threshold) +
                             " spacing " + std::to_string(spacing));
                auto part = c.make();
                CQB_VemoObjectUtilsNest op;
                op.settings.fitThreshold = threshold;
                op.settings.spacing = spacing;
                auto outline = op.BuildPartOutline(part.get(), true);
                ASSERT_NE(outline, nullptr);
                const IntPolygons source = cover_outer_paths(part.get());
                ASSERT_FALSE(source.empty());
                EXPECT_EQ(cover_area_outside(source, cover_outer_paths(outline.get())), 0);

                CQB_VemoObjectUtilsNest_ObjectClipper polygon;
                ASSERT_TRUE(polygon.BuildFromShape(outline.get(), spacing * 0.5));
                ClipperLib::Path covering;
                for (const auto& p : *polygon.points) {
                    covering.emplace_back(std::llround(p->x * kPolygonScale),
                                          std::llround(p->y * kPolygonScale));
                }
                // The layout check rounds a placed polygon up to 0.071 off: the part grown by
                // 0.075 still lies inside.
                IntPolygons grown;
                ClipperLib::ClipperOffset offset;
                offset.AddPaths(source, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
                offset.Execute(grown, 7.5);
                EXPECT_EQ(cover_area_outside(grown, {covering}), 0);

                // Unspaced, the polygon stands little past the part (the spacing's growth
                // makes sharp tips reach further, as its miters should).
                if (spacing == 0) {
                    const CQB_VemoObject::Box& box = part->GetBounds();
                    double x1, y1, x2, y2;
                    polygon.GetBounds(&x1, &y1, &x2, &y2);
                    EXPECT_LE(x2 - x1, box.x2 - box.x1 + 2 * c.maxGrowth);
                    EXPECT_LE(y2 - y1, box.y2 - box.y1 + 2 * c.maxGrowth);
                }
            }
        }
    }
}

// Outlines prepared for one spacing are rebuilt when a pass runs with another, so their
// polygons still cover their parts.
TEST(NestOutlineCover, NewSpacingRebuildsThePreparedOutlines) {
    auto layer = new_layer();
    layer->AdoptChild(cover_star(12, 40, 6, 50, 50));
    layer->AdoptChild(cover_star(12, 40, 6, 150, 50));
    CQB_VemoObjectUtilsNest op;
    CQB_VemoNestSettings s;
    s.materialWidth = 3;
    s.materialHeight = 2;
    s.spacing = 0;
    op.AddObject(layer.get(), 0);
    op.PrepareSources(s);
    ASSERT_EQ(op.preparedOutlines.size(), 2u);
    EXPECT_EQ(op.preparedOutlines[0].spacing, 0);
    s.spacing = 0.25;
    ASSERT_TRUE(op.BeginPass(s));
    for (const auto& prepared : op.preparedOutlines) {
        EXPECT_EQ(prepared.spacing, 0.25);
    }
    op.SetLayout(op.RunPass(1));
    op.EndPass();
    const CQB_VemoNestLayout& layout = op.GetLayout();
    ASSERT_EQ(layout.placed.size(), 2u);
    EXPECT_EQ(layout.verificationFailures, 0);
    ASSERT_TRUE(op.ApplyPlacements(nullptr));
    // The stars stand at least the spacing apart (24 units), less the grid's roundings.
    const IntPolygons a = cover_outer_paths(layer->children[0].get());
    IntPolygons b_grown;
    ClipperLib::ClipperOffset offset;
    offset.AddPaths(cover_outer_paths(layer->children[1].get()), ClipperLib::jtRound,
                    ClipperLib::etClosedPolygon);
    offset.Execute(b_grown, 23.5 * kPolygonScale);
    IntPolygons common;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b_grown, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctIntersection, common, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    EXPECT_TRUE(common.empty());
}

}  // namespace
