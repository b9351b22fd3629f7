// Object on path as a document operation: copies of a motif placed or bent along a path object,
// cropped by the path shape or welded.
#include "operations/object_on_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "operations/curve_fitter.h"
#include "tests/operations/operation_fixtures.h"
#include "tests/operations/operation_helpers.h"

namespace {

using operations_test::kUnit;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;
using Settings = CQB_VemoObjectOnPathSettings;

struct ObjectOnPathOperationScene {
    std::unique_ptr<CQB_VemoObject> path;
    std::unique_ptr<CQB_VemoObject> motif;

    std::unique_ptr<CQB_VemoObject> run(const Settings& settings) {
        CQB_VemoObjectUtilsObjectOnPath op;
        op.AddObject(path.get(), 0);
        op.AddObject(motif.get(), 0);
        return op.PlaceOnPath(settings);
    }
};

// A horizontal line from (0, 100) to (length, 100) and a 20 x 20 square away from it.
ObjectOnPathOperationScene line_scene(double length = 1000, double side = 20) {
    return {line_shape(0, 100, length, 100), square_shape(500, 500, 500 + side, 500 + side)};
}

// The copies of a result: the leaves of its per-sub-path groups.
std::vector<CQB_VemoObject*> copies_of(CQB_VemoObject* result) {
    std::vector<CQB_VemoObject*> out;
    for (const auto& group : result->children) {
        for (const auto& copy : group->children) {
            out.push_back(copy.get());
        }
    }
    return out;
}

TEST(ObjectOnPathOperation, CountZeroMakesOneCopyAtTheStartOffset) {
    ObjectOnPathOperationScene scene = line_scene();
    Settings s;
    s.startOffset = 1.0;
    auto result = scene.run(s);
    ASSERT_NE(result, nullptr);
    const auto copies = copies_of(result.get());
    ASSERT_EQ(copies.size(), 1u);
    const auto box = copies[0]->GetBounds();
    EXPECT_NEAR(box.x1, 96, 1e-6);
    EXPECT_NEAR(box.x2, 116, 1e-6);
    EXPECT_NEAR(box.y1, 90, 1e-6);
    EXPECT_NEAR(box.y2, 110, 1e-6);
}

TEST(ObjectOnPathOperation, FillPathLength) {
    struct Case {
        double length;
        std::size_t copies;
    };
    // 20 wide without spacing: 50 copies on 1000, the last ending at 1000; none on 15.
    const Case cases[] = {{1000, 50}, {15, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ObjectOnPathOperationScene scene = line_scene(c.length);
        Settings s;
        s.repeat = Settings::kFillPathLength;
        auto result = scene.run(s);
        ASSERT_NE(result, nullptr);
        const auto copies = copies_of(result.get());
        ASSERT_EQ(copies.size(), c.copies);
        if (!copies.empty()) {
            EXPECT_NEAR(copies.front()->GetBounds().x1, 0, 1e-6);
            EXPECT_NEAR(copies.back()->GetBounds().x2, c.length, 1e-6);
        }
    }
}

TEST(ObjectOnPathOperation, StartOffsetsWrapOrExtend) {
    struct Case {
        const char* name;
        bool closed;
        double offset;  // inches
        double x1, y1;  // expected top-left of the copy
    };
    // The closed square path runs (0,0) (400,0) (400,400) (0,400): 1600 long.
    const Case cases[] = {
        {"closed, offset within", true, 100 / kUnit, 100, -10},
        {"closed, offset past the end wraps", true, 1700 / kUnit, 100, -10},
        {"open line, negative offset", false, -0.5, -48, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectOnPathOperationScene scene =
            c.closed ? ObjectOnPathOperationScene{square_shape(0, 0, 400, 400),
                                                  square_shape(900, 900, 920, 920)}
                     : line_scene();
        Settings s;
        s.startOffset = c.offset;
        auto result = scene.run(s);
        ASSERT_NE(result, nullptr);
        const auto copies = copies_of(result.get());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NEAR(copies[0]->GetBounds().x1, c.x1, 1e-6);
        EXPECT_NEAR(copies[0]->GetBounds().y1, c.y1, 1e-6);
    }
}

TEST(ObjectOnPathOperation, ReverseRunsFromTheEnd) {
    ObjectOnPathOperationScene scene = line_scene();
    Settings s;
    s.reverse = 1;
    s.count = 1;
    s.spacing = 10 / kUnit;
    auto result = scene.run(s);
    const auto copies = copies_of(result.get());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NEAR(copies[0]->GetBounds().x2, 1000, 1e-6);
    EXPECT_NEAR(copies[1]->GetBounds().x2, 970, 1e-6);
}

TEST(ObjectOnPathOperation, AlignmentMovesAlongTheNormal) {
    struct Case {
        std::int32_t alignment;
        double y1;
    };
    // The line's normal points up (towards lower y); top alignment puts the path on the top edge.
    const Case cases[] = {{Settings::kTop, 100}, {Settings::kMiddle, 90}, {Settings::kBottom, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        ObjectOnPathOperationScene scene = line_scene();
        Settings s;
        s.alignment = c.alignment;
        auto result = scene.run(s);
        const auto copies = copies_of(result.get());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NEAR(copies[0]->GetBounds().y1, c.y1, 1e-6);
    }
}

// The extent of an object's nodes along a unit direction.
double extent_along(CQB_VemoObject* object, double ux, double uy) {
    double lo = 1e300, hi = -1e300;
    for (const auto& sub_path : object->path_list.subPaths) {
        for (const auto& node : sub_path->nodes) {
            const double d = node->x * ux + node->y * uy;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
    }
    return hi - lo;
}

TEST(ObjectOnPathOperation, FollowOrientationAlongACircle) {
    for (bool follow : {true, false}) {
        SCOPED_TRACE(follow);
        ObjectOnPathOperationScene scene{circle_shape(0, 0, 300), square_shape(900, 900, 960, 904)};
        Settings s;
        s.count = 7;
        s.spacing = 1.0;
        s.followOrientation = follow ? 1 : 0;
        auto result = scene.run(s);
        const auto copies = copies_of(result.get());
        ASSERT_EQ(copies.size(), 8u);
        int across = 0;
        for (CQB_VemoObject* copy : copies) {
            const auto box = copy->GetBounds();
            const double cx = (box.x1 + box.x2) / 2, cy = (box.y1 + box.y2) / 2;
            const double r = std::hypot(cx, cy);
            EXPECT_NEAR(r, 300, 2.0);
            // Turned to the path, the flat bar is 4 thick across the circle.
            if (std::fabs(extent_along(copy, cx / r, cy / r) - 4) < 0.5) {
                ++across;
            }
        }
        if (follow) {
            EXPECT_EQ(across, 8);
        } else {
            EXPECT_LT(across, 8);
        }
    }
}

TEST(ObjectOnPathOperation, WarpedRectanglesBendAlongACircle) {
    register_curve_fitter();
    ObjectOnPathOperationScene scene{circle_shape(0, 0, 300), square_shape(900, 900, 1000, 920)};
    Settings s;
    s.warp = 1;
    s.count = 3;
    s.spacing = 1.0;
    s.alignment = Settings::kMiddle;
    auto result = scene.run(s);
    ASSERT_NE(result, nullptr);
    const auto copies = copies_of(result.get());
    ASSERT_EQ(copies.size(), 4u);
    for (CQB_VemoObject* copy : copies) {
        ASSERT_EQ(copy->path_list.subPaths.size(), 1u);
        const auto& sub_path = copy->path_list.subPaths[0];
        bool curved = false;
        for (const auto& node : sub_path->nodes) {
            curved = curved || node->IsControl();
            if (!node->IsControl()) {
                const double r = std::hypot(node->x, node->y);
                EXPECT_GE(r, 290 - 0.2);
                EXPECT_LE(r, 310 + 0.2);
            }
        }
        EXPECT_TRUE(curved);
        // The refitted band stays within 0.2 of the ring between radii 290 and 310.
        tarnix::geometry::NodeVector flat;
        sub_path->FlattenToPoints(&flat, 0.05, 1.0, false);
        for (const auto& p : flat) {
            const double r = std::hypot(p->x, p->y);
            EXPECT_GE(r, 290 - 0.25);
            EXPECT_LE(r, 310 + 0.25);
        }
    }
}

// The area of every leaf shape of a result.
double leaf_area(CQB_VemoObject* object) {
    if (object->children.empty()) {
        return area_of(object);
    }
    double area = 0;
    for (const auto& child : object->children) {
        area += leaf_area(child.get());
    }
    return area;
}

TEST(ObjectOnPathOperation, CropAndWeld) {
    struct Case {
        std::int32_t crop;
        bool weld;
        double area;
        bool oneShape;
    };
    // Two 40 x 40 squares centred on the top edge of a 400 x 400 square path, 40 apart:
    // half of each lies inside the path shape.
    const Case cases[] = {{Settings::kCropNone, false, 3200, false},
                          {Settings::kCropOutside, false, 1600, false},
                          {Settings::kCropInside, false, 1600, false},
                          {Settings::kCropNone, true, 3200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crop);
        ObjectOnPathOperationScene scene{square_shape(0, 0, 400, 400),
                                         square_shape(900, 900, 940, 940)};
        Settings s;
        s.startOffset = 100 / kUnit;
        s.count = 1;
        s.spacing = 40 / kUnit;
        s.crop = c.crop;
        s.weld = c.weld ? 1 : 0;
        auto result = scene.run(s);
        ASSERT_NE(result, nullptr);
        EXPECT_NEAR(leaf_area(result.get()), c.area, 2.0);
        if (c.oneShape) {
            EXPECT_TRUE(result->children.empty());
            EXPECT_FALSE(result->path_list.subPaths.empty());
        }
        if (c.crop == Settings::kCropOutside || c.crop == Settings::kCropInside) {
            // What is kept lies inside (crop 1) or outside (crop 2) the path square.
            const auto box = result->GetBounds();
            if (c.crop == Settings::kCropOutside) {
                EXPECT_GE(box.y1, -1e-6);
            } else {
                EXPECT_LE(box.y2, 1e-6);
            }
        }
    }
}

TEST(ObjectOnPathOperation, NullResults) {
    Settings s;
    {
        // A path object with two sub-paths.
        auto path = line_shape(0, 0, 100, 0);
        path->path_list.MoveTo(0, 50, 0);
        path->path_list.LineTo(100, 50);
        path->path_list.FinishOpenSubPath(0);
        auto motif = square_shape(0, 0, 10, 10);
        CQB_VemoObjectUtilsObjectOnPath op;
        op.AddObject(path.get(), 0);
        op.AddObject(motif.get(), 0);
        EXPECT_EQ(op.PlaceOnPath(s), nullptr);
    }
    {
        // Only the path.
        auto path = line_shape(0, 0, 100, 0);
        CQB_VemoObjectUtilsObjectOnPath op;
        op.AddObject(path.get(), 0);
        EXPECT_EQ(op.PlaceOnPath(s), nullptr);
    }
}

TEST(ObjectOnPathOperation, CopiesPastTheEndOfAnOpenPathAreDropped) {
    for (bool warp : {false, true}) {
        SCOPED_TRACE(warp);
        register_curve_fitter();
        ObjectOnPathOperationScene scene = line_scene(100);
        Settings s;
        s.count = 9;  // ten copies 20 apart on a path 100 long: five fit
        s.warp = warp ? 1 : 0;
        auto result = scene.run(s);
        ASSERT_NE(result, nullptr);
        const auto copies = copies_of(result.get());
        EXPECT_EQ(copies.size(), 5u);
        for (CQB_VemoObject* copy : copies) {
            EXPECT_LE(copy->GetBounds().x2, 100 + 1e-6);
        }
    }
}

}  // namespace
