// Object transforms, bounds through the tree, and the saved transform state.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "tests/document/document_helpers.h"

namespace {

using document_test::adopt;
using document_test::Container;
using document_test::kTolerance;
using document_test::rectangle;

class ObjectTransformTest : public ::testing::Test {
protected:
    void SetUp() override { g_change_counter = 0; }
};

// A shape holding one open polyline.
std::unique_ptr<CQB_VemoObjectShape> object_transform_polyline(
    std::initializer_list<CQB_Point<double>> points) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    bool first = true;
    for (const auto& p : points) {
        if (first) {
            shape->path_list.MoveTo(p.x, p.y, 0);
            first = false;
        } else {
            shape->path_list.LineTo(p.x, p.y);
        }
    }
    shape->path_list.FinishOpenSubPath(0);
    return shape;
}

CQB_VemoPathNode* node(CQB_VemoObject& object, std::size_t index) {
    return object.path_list.subPaths.front()->nodes[index].get();
}

void object_transform_expect_box(const tarnix::geometry::Box& box, double x1, double y1, double x2,
                                 double y2) {
    EXPECT_NEAR(box.x1, x1, kTolerance);
    EXPECT_NEAR(box.y1, y1, kTolerance);
    EXPECT_NEAR(box.x2, x2, kTolerance);
    EXPECT_NEAR(box.y2, y2, kTolerance);
}

TEST_F(ObjectTransformTest, SetPositionMovesTheTopLeftCorner) {
    auto shape = rectangle(96, 96, 192, 192);
    EXPECT_TRUE(shape->SetPosition(1, 2));
    object_transform_expect_box(shape->bounds, 96, 192, 192, 288);
    EXPECT_NEAR(shape->transform.m[6], 0, kTolerance);
    EXPECT_NEAR(shape->transform.m[7], 96, kTolerance);
    double x = 0, y = 0;
    shape->GetPosition(&x, &y);
    EXPECT_NEAR(x, 1, kTolerance);
    EXPECT_NEAR(y, 2, kTolerance);
    EXPECT_GT(g_change_counter, 0u);
}

TEST_F(ObjectTransformTest, SetSizeScalesAboutThePageOrigin) {
    struct Case {
        const char* name;
        double w, h;
        bool keep_aspect;
        double x1, y1, x2, y2;  // expected bounds, internal units
    };
    // A 1 x 1 inch square at (1, 1) inch; scaling is about the page origin.
    const Case cases[] = {
        {"width doubles, zero height kept", 2, 0, false, 192, 96, 384, 192},
        {"zero height follows the width", 2, 0, true, 192, 192, 384, 384},
        {"zero width follows the height", 0, 3, true, 288, 288, 576, 576},
        {"height change follows to the width", 1, 2, true, 192, 192, 384, 384},
        {"both given without keep", 2, 3, false, 192, 288, 384, 576},
        {"negative width mirrors about the y axis", -1, 1, false, -192, 96, -96, 192},
        {"negative height mirrors about the x axis", 1, -1, false, 96, -192, 192, -96},
        {"zero and zero change nothing", 0, 0, true, 96, 96, 192, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = rectangle(96, 96, 192, 192);
        shape->keep_aspect_ratio = c.keep_aspect ? 1 : 0;
        EXPECT_TRUE(shape->SetSize(c.w, c.h));
        object_transform_expect_box(shape->bounds, c.x1, c.y1, c.x2, c.y2);
    }
}

TEST_F(ObjectTransformTest, FlipsMirrorInPlaceOrAboutALine) {
    // A right triangle at x 1..3 inches, y 1..2: its right angle is top left.
    struct Case {
        bool horizontal;
        bool about;
        double line;
        double left, top;           // expected position, inches
        double corner_x, corner_y;  // expected right-angle corner, internal units
    };
    const Case cases[] = {
        {true, false, 0, 1, 1, 288, 96},
        {true, true, 5, 7, 1, 864, 96},
        {false, false, 0, 1, 1, 96, 192},
        {false, true, 4, 1, 6, 96, 672},
    };
    for (const Case& c : cases) {
        auto shape = object_transform_polyline({{96, 96}, {288, 96}, {96, 192}});
        if (c.horizontal) {
            shape->FlipHorizontal(c.about, c.line);
        } else {
            shape->FlipVertical(c.about, c.line);
        }
        EXPECT_NEAR(shape->GetLeft(), c.left, kTolerance);
        EXPECT_NEAR(shape->GetTop(), c.top, kTolerance);
        EXPECT_NEAR(shape->GetWidth(), 2, kTolerance);
        EXPECT_NEAR(shape->GetHeight(), 1, kTolerance);
        EXPECT_NEAR(node(*shape, 0)->x, c.corner_x, kTolerance);
        EXPECT_NEAR(node(*shape, 0)->y, c.corner_y, kTolerance);
    }
}

TEST_F(ObjectTransformTest, RotateFollowsTheRotateType) {
    struct Case {
        std::uint32_t rotate_type;
        double angle;
        double x, y;  // where (10, 20) goes about the origin
    };
    const Case cases[] = {
        {kRotateAngle, 90, 20, -10},
        {kRotateSkew, 90, 20, 20},  // (90, 0): x becomes y, y stays
        {kRotateAngle, 0, 10, 20},
    };
    for (const Case& c : cases) {
        auto shape = object_transform_polyline({{10, 20}, {30, 40}});
        shape->SetRotateType(c.rotate_type);
        EXPECT_TRUE(shape->Rotate(c.angle));
        EXPECT_NEAR(node(*shape, 0)->x, c.x, 1e-6);
        EXPECT_NEAR(node(*shape, 0)->y, c.y, 1e-6);
    }
}

TEST_F(ObjectTransformTest, RotationTurnsAboutTheRotationCentre) {
    auto shape = rectangle(96, 96, 288, 192);
    shape->SetRotationCenter(2, 1.5);
    shape->Rotate(90);
    // A 2 x 1 inch box turned a quarter about its centre stands 1 x 2 inches.
    object_transform_expect_box(shape->bounds, 144, 48, 240, 240);
    shape->Skew(0, 0);
    object_transform_expect_box(shape->bounds, 144, 48, 240, 240);
}

TEST_F(ObjectTransformTest, PreviewStepsLeaveTheTransformAndRestoreTakesItBack) {
    auto shape = rectangle(0, 0, 96, 96);
    shape->stroke_width = 2;
    shape->SaveTransformState();
    shape->TranslateBy(1, 0, 0);  // preview: nodes move, matrix stays
    object_transform_expect_box(shape->bounds, 96, 0, 192, 96);
    EXPECT_NEAR(shape->transform.m[6], 0, kTolerance);
    shape->stroke_width = 5;
    shape->RestoreTransformState();
    object_transform_expect_box(shape->bounds, 0, 0, 96, 96);
    EXPECT_EQ(shape->stroke_width, 2);
}

TEST_F(ObjectTransformTest, CommitBakesAndClearsTheMatrices) {
    auto shape = rectangle(0, 0, 96, 96);
    shape->TranslateBy(1, 1, kTransformKeep);
    shape->CommitTransform(CQB_Matrix3x3{}, 2);
    EXPECT_EQ(shape->transform.m, CQB_Matrix3x3{}.m);
    EXPECT_NEAR(node(*shape, 0)->x0, 96, kTolerance);
    EXPECT_NEAR(node(*shape, 0)->y0, 96, kTolerance);
    // A later step starts from the baked positions.
    shape->TranslateBy(1, 0, kTransformKeep);
    EXPECT_NEAR(node(*shape, 0)->x, 192, kTolerance);
}

TEST_F(ObjectTransformTest, ApplyMatrixBakesOrAccumulates) {
    auto shape = rectangle(0, 0, 96, 96);
    CQB_Matrix3x3 move{{1, 0, 0, 0, 1, 0, 10, 0, 1}};
    shape->ApplyMatrix(move, 0);
    EXPECT_NEAR(shape->transform.m[6], 10, kTolerance);
    EXPECT_NEAR(node(*shape, 0)->x, 10, kTolerance);
    EXPECT_NEAR(node(*shape, 0)->x0, 0, kTolerance);
    shape->ApplyMatrix(move, 2);
    EXPECT_EQ(shape->transform.m, CQB_Matrix3x3{}.m);
    EXPECT_NEAR(node(*shape, 0)->x0, 20, kTolerance);
}

TEST_F(ObjectTransformTest, ApplyTransformOfComposesTheWholeChain) {
    CQB_VemoObjectRoot root;
    auto* layer = adopt(root, std::make_unique<Container>(kKindLayer));
    auto* group = adopt(*layer, std::make_unique<Container>(kKindGroup));
    auto* shape = adopt(*group, object_transform_polyline({{0, 0}, {10, 0}}));
    layer->transform.Translate(10, 0);
    group->transform.Translate(0, 7);
    shape->transform.Translate(0, 5);

    // Every ancestor's step shows, the object's own first.
    shape->ApplyTransformOf(layer, true);
    EXPECT_NEAR(node(*shape, 0)->x, 10, kTolerance);
    EXPECT_NEAR(node(*shape, 0)->y, 5, kTolerance);
    shape->ApplyTransformOf(group, true);
    EXPECT_NEAR(node(*shape, 0)->x, 10, kTolerance);
    EXPECT_NEAR(node(*shape, 0)->y, 12, kTolerance);
    shape->ApplyTransformOf(group, false);
    EXPECT_NEAR(node(*shape, 0)->x, 0, kTolerance);
    EXPECT_NEAR(node(*shape, 0)->y, 12, kTolerance);
    // The object's own matrix is not replaced.
    EXPECT_NEAR(shape->transform.m[7], 5, kTolerance);
    shape->ApplyTransformOf(nullptr, true);
    EXPECT_NEAR(node(*shape, 0)->y, 12, kTolerance);

    CQB_Matrix3x3 full;
    shape->GetFullTransform(&full);
    EXPECT_NEAR(full.m[6], 10, kTolerance);
    EXPECT_NEAR(full.m[7], 12, kTolerance);
    CQB_Matrix3x3 accumulated;
    CQB_VemoObject::AccumulateTransforms(shape, &accumulated);
    EXPECT_EQ(accumulated.m, full.m);
}

TEST_F(ObjectTransformTest, PushTransformToChildrenMovesAGroupsMatrixDown) {
    Container group(kKindGroup);
    auto* shape = adopt(group, rectangle(0, 0, 96, 96));
    group.transform.Translate(96, 0);
    group.PushTransformToChildren();
    EXPECT_EQ(group.transform.m, CQB_Matrix3x3{}.m);
    EXPECT_NEAR(shape->transform.m[6], 96, kTolerance);
    object_transform_expect_box(shape->bounds, 96, 0, 192, 96);

    // Not a group or layer: nothing moves.
    auto lone = rectangle(0, 0, 96, 96);
    lone->transform.Translate(5, 0);
    lone->PushTransformToChildren();
    EXPECT_NEAR(lone->transform.m[6], 5, kTolerance);
}

TEST_F(ObjectTransformTest, BoundsClimbThroughTheTree) {
    CQB_VemoObjectRoot root;
    auto* layer = adopt(root, std::make_unique<Container>(kKindLayer));
    auto* a = adopt(*layer, rectangle(0, 0, 96, 96));
    adopt(*layer, rectangle(192, 192, 288, 288));
    a->SetPosition(-1, -1);
    object_transform_expect_box(layer->bounds, -96, -96, 288, 288);
    object_transform_expect_box(root.bounds, -96, -96, 288, 288);
}

// A plain object drawn with the members it holds takes their boxes into its own.
TEST_F(ObjectTransformTest, APlainObjectsBoxHoldsItsMembers) {
    struct Case {
        bool own_outline;
        bool member;
        tarnix::geometry::Box expected;
    };
    const Case cases[] = {
        {false, true, {96, 480, 288, 672}},
        {true, true, {0, 0, 288, 672}},
        {true, false, {0, 0, 96, 96}},
        {false, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto plain = std::make_unique<CQB_VemoObject>();
        if (c.own_outline) {
            plain->path_list.AddRectangle(0, 0, 96, 96);
        }
        if (c.member) {
            auto member = rectangle(96, 480, 288, 672);
            member->TransformPaths(CQB_Matrix3x3{}, 0);
            adopt(*plain, std::move(member));
        }
        plain->TransformPaths(CQB_Matrix3x3{}, 0);
        object_transform_expect_box(plain->bounds, c.expected.x1, c.expected.y1, c.expected.x2,
                                    c.expected.y2);
        object_transform_expect_box(plain->node_bounds, c.expected.x1, c.expected.y1,
                                    c.expected.x2, c.expected.y2);
    }
}

TEST_F(ObjectTransformTest, AnEmptyOnlyChildEmptiesItsGroup) {
    Container group(kKindGroup);
    auto* child = adopt(group, std::make_unique<CQB_VemoObjectShape>());
    group.bounds = {1, 2, 3, 4};
    group.node_bounds = {1, 2, 3, 4};
    child->UpdateParentBounds();
    object_transform_expect_box(group.bounds, 0, 0, 0, 0);
    object_transform_expect_box(group.node_bounds, 0, 0, 0, 0);
}

TEST_F(ObjectTransformTest, UnionObjectBoundsSkipsEmptyBoxes) {
    auto a = rectangle(96, 96, 192, 192);
    auto b = rectangle(288, 0, 384, 96);
    CQB_VemoObjectShape empty;
    struct Case {
        const char* name;
        std::vector<CQB_VemoObject*> objects;
        bool expected;
        double box[4];
    };
    const Case cases[] = {
        {"no objects", {}, false, {0, 0, 0, 0}},
        {"only empty boxes", {&empty, &empty}, false, {0, 0, 0, 0}},
        {"one box", {a.get()}, true, {1, 1, 2, 2}},
        {"empty boxes skipped", {&empty, a.get(), &empty, b.get()}, true, {1, 0, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double out[4] = {7, 7, 7, 7};
        EXPECT_EQ(CQB_VemoObject::UnionObjectBounds(c.objects, out), c.expected);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(out[i], c.box[i], kTolerance);
        }
    }
}

TEST_F(ObjectTransformTest, StrokeBoundsGrowByTheWholeWidth) {
    auto shape = rectangle(0, 0, 96, 96);
    shape->stroke_width = 3;
    object_transform_expect_box(shape->GetStrokeBounds(), -3, -3, 99, 99);
}

TEST_F(ObjectTransformTest, PerspectiveMapsFromTheBase) {
    auto shape = rectangle(0, 0, 96, 96);
    // w = 1 + x / 96: the right edge comes in by half.
    CQB_Matrix3x3 m{{1, 0, 1.0 / 96, 0, 1, 0, 0, 0, 1}};
    shape->ApplyPerspective(m, 0x10);
    EXPECT_NEAR(node(*shape, 1)->x, 48, kTolerance);
    EXPECT_NEAR(node(*shape, 1)->x0, 48, kTolerance);
    EXPECT_NEAR(shape->bounds.x2, 48, kTolerance);
}

TEST_F(ObjectTransformTest, ComposeAndApplyWrapsTheGlyphLayoutMatrices) {
    auto shape = object_transform_polyline({{0, 0}, {10, 0}});
    shape->transform_b.Scale(2, 2);      // before the edit
    shape->transform_e.Translate(0, 5);  // after it
    shape->TranslateRaw(1, 0, kTransformKeep);
    EXPECT_NEAR(shape->transform.m[6], 96, kTolerance);
    // (10, 0) scaled by 2, moved by 96, then by (0, 5).
    EXPECT_NEAR(node(*shape, 1)->x, 116, kTolerance);
    EXPECT_NEAR(node(*shape, 1)->y, 5, kTolerance);
    shape->StretchRaw(1, 1, 1);
    EXPECT_NEAR(node(*shape, 1)->x, 116, kTolerance);
}

TEST_F(ObjectTransformTest, SkewWithTwoAnglesAboutTheCentre) {
    auto shape = object_transform_polyline({{96, 0}, {96, 96}});
    shape->SetRotationCenter(1, 0);
    // b = 0: a horizontal skew; x takes y * sin a, scaled by cos a about the centre.
    shape->Skew(30, 0);
    EXPECT_NEAR(node(*shape, 1)->x, 96 + 96 * 0.5, 1e-9);
    EXPECT_NEAR(node(*shape, 1)->y, 96, 1e-9);
    EXPECT_NEAR(node(*shape, 0)->x, 96, 1e-9);
}

TEST_F(ObjectTransformTest, TransformNodeListsBakesTheGivenNodes) {
    auto shape = object_transform_polyline({{0, 0}, {10, 0}});
    shape->transform.Translate(5, 5);
    CQB_VemoPathNode* end = node(*shape, 1);
    shape->TransformNodeLists({{end, nullptr}});
    EXPECT_EQ(end->x0, 15);
    EXPECT_EQ(end->y, 5);
    EXPECT_EQ(node(*shape, 0)->x0, 0);
}

TEST_F(ObjectTransformTest, UpdateBoundsDeepUnitesEveryChild) {
    Container group(kKindGroup);
    auto* inner = adopt(group, std::make_unique<Container>(kKindGroup));
    adopt(*inner, rectangle(96, 96, 192, 192));
    adopt(group, std::make_unique<CQB_VemoObjectShape>());
    inner->bounds = {};
    group.bounds = {};
    group.UpdateBoundsDeep(true);
    object_transform_expect_box(inner->bounds, 96, 96, 192, 192);
    // The empty child counts here: the box reaches the origin.
    object_transform_expect_box(group.bounds, 0, 0, 192, 192);
}

TEST_F(ObjectTransformTest, APointNearTheNodeBeingDrawnIsNearTheObject) {
    CQB_VemoObjectShape shape;
    shape.path_list.MoveTo(0, 0, 0);
    shape.UpdateBoundsFromPaths();
    EXPECT_FALSE(shape.IsNearPoint(5 / 96.0, 0, 0, 0));
    shape.path_list.LineTo(10, 0);
    ASSERT_NE(shape.path_list.openSubPath, nullptr);
    EXPECT_TRUE(shape.IsNearPoint(5 / 96.0, 0, 0, 0));
}

}  // namespace
