// Hit tests of the canvas tools: the object under the point, and the node or segment under it.
#include "operations/hit_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/path_text.h"
#include "tests/operations/operation_fixtures.h"
#include "tests/operations/operation_helpers.h"

namespace {

using operations_test::add;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

constexpr double kU = kInternalUnitsPerInch;

CQB_VemoObject* add_layer(CQB_VemoObject& holder) {
    return add(holder, new_layer());
}

// Object tree: the worked cases of a page with one square of 96 units at the origin.
TEST(HitTestObjectTree, CasesOnOneSquare) {
    struct Case {
        const char* name;
        bool layer_hidden;
        bool shape_locked;
        bool filled;
        std::uint32_t flags;
        double x, y;  // internal units
        bool hit;
    };
    const Case cases[] = {
        {"inside, bounds only", false, false, true, 0xA0, 48, 48, true},
        {"hidden layer, visible shape", true, false, true, 0xA0, 48, 48, false},
        {"locked shape", false, true, true, 0xA0, 48, 48, false},
        {"0.5 outside the box, no flag 4", false, false, true, 0x20, 96.5, 48, true},
        {"1.5 outside the box", false, false, true, 0x20, 97.5, 48, false},
        {"unfilled, 0x264, inside away from the outline", false, false, false, 0x264, 48, 48,
         false},
        {"unfilled, 0x264, on the outline", false, false, false, 0x264, 2, 48, true},
        {"unfilled, 0x64 fills the inside", false, false, false, 0x64, 48, 48, true},
        {"filled, 0x264, inside", false, false, true, 0x264, 48, 48, true},
        {"0x64, 0.5 outside a filled outline, in the widened box", false, false, true, 0x64, 96.5,
         48, false},
        {"0x2E4, unfilled, 4.5 outside the outline (wide tolerance 5)", false, false, false, 0x2E4,
         -4.5, 48, false},
        {"0x2E4, unfilled, 4.5 inside the outline (wide tolerance 5)", false, false, false, 0x2E4,
         4.5, 48, true},
        {"0x264, unfilled, 4.5 inside the outline (tolerance 4)", false, false, false, 0x264, 4.5,
         48, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = new_layer();
        root->kind = kKindRoot;
        CQB_VemoObject* layer = add_layer(*root);
        CQB_VemoObject* shape = add(*layer, square_shape(0, 0, 96, 96));
        shape->fill_type = c.filled ? kFillColor : kFillNone;
        shape->locked = c.shape_locked ? 1 : 0;
        layer->visible = c.layer_hidden ? 0 : 1;
        CQB_VemoObject* found = HitTestObjectTree(c.x / kU, c.y / kU, root.get(), c.flags);
        EXPECT_EQ(found, c.hit ? shape : nullptr);
    }
}

TEST(HitTestObjectTree, LaterChildWinsAndGroupsAnswerAsWholes) {
    auto layer = new_layer();
    CQB_VemoObject* back = add(*layer, square_shape(0, 0, 96, 96));
    CQB_VemoObject* front = add(*layer, square_shape(48, 48, 144, 144));
    EXPECT_EQ(HitTestObjectTree(60 / kU, 60 / kU, layer.get(), 0x64), front);
    EXPECT_EQ(HitTestObjectTree(20 / kU, 20 / kU, layer.get(), 0x64), back);
    EXPECT_EQ(HitTestObjectTree(300 / kU, 300 / kU, layer.get(), 0x64), nullptr);

    // A group is returned itself when one of its children answers the outline test.
    CQB_VemoObject* group =
        add(*layer, group_of(square_shape(200, 0, 220, 20), square_shape(280, 0, 300, 20)));
    EXPECT_EQ(HitTestObjectTree(210 / kU, 10 / kU, layer.get(), 0x64), group);
    EXPECT_EQ(HitTestObjectTree(250 / kU, 10 / kU, layer.get(), 0x64), nullptr);
    EXPECT_EQ(HitTestObjectTree(250 / kU, 10 / kU, layer.get(), 0x20), group);
}

TEST(HitTestObjectTree, PrintAndCutGroupTestsItsUnfilledChildrenByTheirInside) {
    auto layer = new_layer();
    auto square = square_shape(0, 0, 96, 96);
    square->fill_type = kFillNone;
    auto group = new_group();
    group->AdoptChild(std::move(square));
    group->SetPrintCutGroup(true);
    CQB_VemoObject* raw = add(*layer, std::move(group));
    EXPECT_TRUE(raw->ExcludesImages());
    EXPECT_EQ(HitTestObjectTree(48 / kU, 48 / kU, layer.get(), 0x264), raw);
    raw->SetPrintCutGroup(false);
    EXPECT_EQ(HitTestObjectTree(48 / kU, 48 / kU, layer.get(), 0x264), nullptr);
}

// A line along y = 0 from x 0 to 100, and a second line starting `node_gap` below the point
// (50, 1) and running straight down: its first node is the only node near the point.
std::unique_ptr<CQB_VemoObject> node_and_segment(double node_gap) {
    auto shape = new_shape();
    shape->path_list.MoveTo(0, 0, 0);
    shape->path_list.LineTo(100, 0);
    shape->path_list.FinishOpenSubPath(0);
    shape->path_list.MoveTo(50, 1 + node_gap, 0);
    shape->path_list.LineTo(50, 200);
    shape->path_list.FinishOpenSubPath(0);
    return shape;
}

TEST(HitTestObjectPath, NodeOrSegmentByDistance) {
    struct Case {
        const char* name;
        double node_gap;
        bool node_wins;
        double distance;
    };
    const Case cases[] = {
        {"node at 3.0: the node at once", 3.0, true, 3.0},
        {"node at 3.5, segment at 1.0: the node", 3.5, true, 3.5},
        {"node at 4.0, segment at 1.0: the node", 4.0, true, 4.0},
        {"node at 4.5, segment at 1.0: the segment", 4.5, false, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = node_and_segment(c.node_gap);
        CQB_VemoPathHitRecord hit;
        ASSERT_TRUE(HitTestObjectPath(50 / kU, 1 / kU, shape.get(), &hit));
        EXPECT_EQ(hit.object, shape.get());
        EXPECT_NEAR(hit.distance, c.distance, 1e-9);
        if (c.node_wins) {
            ASSERT_NE(hit.node, nullptr);
            EXPECT_DOUBLE_EQ(hit.node->y, 1 + c.node_gap);
            EXPECT_EQ(hit.segment, nullptr);
        } else {
            EXPECT_EQ(hit.node, nullptr);
            ASSERT_EQ(hit.segment, &hit.details);
            EXPECT_NEAR(hit.details.point.x, 50, 1e-9);
            EXPECT_NEAR(hit.details.point.y, 0, 1e-9);
        }
        hit.Clear();
    }
}

TEST(HitTestObjectPath, MissesAndLockedObjects) {
    auto shape = node_and_segment(3.5);
    CQB_VemoPathHitRecord hit;
    hit.object = shape.get();
    EXPECT_FALSE(HitTestObjectPath(20 / kU, 30 / kU, shape.get(), &hit)) << "30 from both lines";
    EXPECT_EQ(hit.object, nullptr);
    shape->locked = 1;
    EXPECT_FALSE(HitTestObjectPath(50 / kU, 1 / kU, shape.get(), &hit));
    EXPECT_EQ(hit.node, nullptr);
    EXPECT_EQ(hit.segment, nullptr);
}

TEST(CQB_VemoPathHitRecord, CopyAimsItsSegmentAtItsOwnDetails) {
    auto shape = node_and_segment(6);
    CQB_VemoPathHitRecord hit;
    ASSERT_TRUE(HitTestObjectPath(20 / kU, 2 / kU, shape.get(), &hit));
    ASSERT_EQ(hit.segment, &hit.details);
    CQB_VemoPathHitRecord copy(hit);
    EXPECT_EQ(copy.segment, &copy.details);
    EXPECT_EQ(copy.details.startNode, hit.details.startNode);
    EXPECT_DOUBLE_EQ(copy.distance, 2);
    CQB_VemoPathHitRecord assigned;
    assigned = hit;
    EXPECT_EQ(assigned.segment, &assigned.details);
    hit.Clear();
    EXPECT_EQ(hit.segment, nullptr);
    EXPECT_EQ(hit.object, nullptr);
}

class SelectedPaths : public ::testing::Test {
protected:
    void SetUp() override { layer = add_layer(*page.GetRoot()); }
    CQB_VemoObject* add_line(double y) { return add(*layer, line_shape(0, y, 100, y)); }

    CQB_VemoPage page{nullptr};
    CQB_VemoObject* layer = nullptr;
};

TEST_F(SelectedPaths, NearerSelectedObjectWinsAndTheEarlierOnATie) {
    // Two rectangles holding the point (50, 10); the distance is to the nearest horizontal edge.
    struct Case {
        const char* name;
        tarnix::geometry::Box first, second;
        int winner;  // 0 the first selected, 1 the second
    };
    const Case cases[] = {
        {"second nearer (3 and 1)", {0, 0, 100, 13}, {0, 0, 100, 11}, 1},
        {"first nearer (1 and 3)", {0, 0, 100, 11}, {0, 0, 100, 13}, 0},
        {"equal distances (2 and 2)", {0, 0, 100, 12}, {0, 8, 100, 40}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->RemoveAllChildren(true);
        CQB_VemoObject* first =
            add(*layer, square_shape(c.first.x1, c.first.y1, c.first.x2, c.first.y2));
        CQB_VemoObject* second =
            add(*layer, square_shape(c.second.x1, c.second.y1, c.second.x2, c.second.y2));
        page.selection.objects = {first, second};
        CQB_VemoPathHitRecord hit;
        ASSERT_TRUE(HitTestSelectedPaths(50 / kU, 10 / kU, &page, &hit));
        EXPECT_EQ(hit.object, c.winner == 0 ? first : second);
        EXPECT_EQ(hit.segment, &hit.details);
        hit.Clear();
    }
}

TEST_F(SelectedPaths, UnselectedObjectUnderThePointIsFound) {
    CQB_VemoObject* line = add_line(10);
    CQB_VemoObject* other = add(*layer, square_shape(300, 300, 400, 400));
    page.selection.objects = {other};
    CQB_VemoPathHitRecord hit;
    // The line's node at (100, 10) lies 2 units off; the page finds the line within 7 units.
    ASSERT_TRUE(HitTestSelectedPaths(102 / kU, 10 / kU, &page, &hit));
    EXPECT_EQ(hit.object, line);
    ASSERT_NE(hit.node, nullptr);
    EXPECT_DOUBLE_EQ(hit.node->x, 100);
    EXPECT_FALSE(HitTestSelectedPaths(250 / kU, 250 / kU, &page, &hit));
    EXPECT_EQ(hit.object, nullptr);
}

TEST_F(SelectedPaths, TextOnAPathIsTestedByItsPath) {
    auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
    auto guide = line_shape(0, 50, 200, 50);
    CQB_VemoObject* guide_raw = guide.get();
    pair->AdoptChild(std::move(guide));
    pair->AdoptChild(std::make_unique<CQB_VemoObjectGroupTextPath>());
    ASSERT_TRUE(pair->SetTextOnPath(0, 0));
    CQB_VemoObject* pair_raw = add(*layer, std::move(pair));
    page.selection.objects = {pair_raw};
    CQB_VemoPathHitRecord hit;
    ASSERT_TRUE(HitTestSelectedPaths(100 / kU, 50 / kU, &page, &hit));
    EXPECT_EQ(hit.object, guide_raw);
    EXPECT_EQ(hit.segment, &hit.details);
}

TEST_F(SelectedPaths, LockedSelectedObjectGivesNoPathHit) {
    CQB_VemoObject* line = add_line(10);
    line->locked = 1;
    page.selection.objects = {line};
    CQB_VemoPathHitRecord hit;
    EXPECT_FALSE(HitTestSelectedPaths(50 / kU, 10 / kU, &page, &hit));
    EXPECT_EQ(hit.object, nullptr);
}

}  // namespace
