// The page's eraser edits (merge with the object below, erase) through the installed boolean
// operations.
#include "operations/eraser_booleans.h"

#include <gtest/gtest.h>

#include "document/objects/object_root.h"
#include "document/page/object_booleans.h"
#include "document/page/page.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

class EraserBooleans : public ::testing::Test {
protected:
    void SetUp() override { register_eraser_booleans(); }
    void TearDown() override { tarnix::document::set_object_booleans(nullptr); }

    CQB_VemoObject* add(CQB_VemoObject& holder, std::unique_ptr<CQB_VemoObject> object) {
        CQB_VemoObject* raw = object.get();
        holder.AdoptChild(std::move(object));
        return raw;
    }
};

TEST_F(EraserBooleans, RegistrationInstallsTheUtility) {
    EXPECT_NE(tarnix::document::object_booleans(), nullptr);
}

TEST_F(EraserBooleans, BrushStrokeMergesWithTheShapeBelow) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject& root = *page.GetRoot();
    auto below = square_shape(0, 0, 96, 96);
    below->name.Set(L"below");
    add(root, std::move(below));
    CQB_VemoObject* far = add(root, square_shape(300, 300, 320, 320));
    CQB_VemoObject* brush = add(root, square_shape(48, 48, 144, 144));

    EXPECT_EQ(page.MergeWithObjectBelow(brush), 1);
    // Two one-inch squares overlapping in a half-inch corner: 2 x 96^2 - 48^2.
    ASSERT_EQ(root.children.size(), 2u);
    CQB_VemoObject* merged = root.children[0].get();
    EXPECT_NE(merged, far);
    EXPECT_EQ(root.children[1].get(), far);
    EXPECT_EQ(merged->name.ToStdWString(), L"below") << "named after the shape below";
    EXPECT_NEAR(area_of(merged), 16128, 16128 * 0.01);
    const auto& box = merged->GetBounds();
    EXPECT_NEAR(box.x1, 0, 1);
    EXPECT_NEAR(box.y1, 0, 1);
    EXPECT_NEAR(box.x2, 144, 1);
    EXPECT_NEAR(box.y2, 144, 1);
}

TEST_F(EraserBooleans, BrushStrokeAwayFromEverythingMergesNothing) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject& root = *page.GetRoot();
    add(root, square_shape(0, 0, 96, 96));
    CQB_VemoObject* brush = add(root, square_shape(200, 200, 240, 240));
    EXPECT_EQ(page.MergeWithObjectBelow(brush), 0);
    EXPECT_EQ(root.children.size(), 2u);
}

TEST_F(EraserBooleans, EraserCutsPartlyCoveredAndRemovesCoveredShapes) {
    // With the mode flag the eraser cuts areas; without it outlines are cut as lines, so the
    // partly covered square keeps the open run of its outline outside the eraser.
    struct Case {
        bool mode_flag;
        bool piece_closed;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        CQB_VemoPage page(nullptr);
        CQB_VemoObject& root = *page.GetRoot();
        add(root, square_shape(10, 0, 40, 20));
        auto layer = new_layer();
        add(*layer, square_shape(2, 2, 8, 8));
        add(root, std::move(layer));
        CQB_VemoObject* far = add(root, square_shape(300, 300, 320, 320));
        CQB_VemoObject* eraser = add(root, square_shape(0, 0, 20, 20));

        EXPECT_EQ(page.EraseWithObject(eraser, c.mode_flag, nullptr), 2);
        // The covered square goes and takes its emptied layer with it.
        ASSERT_EQ(root.children.size(), 3u) << "mode flag " << c.mode_flag;
        EXPECT_EQ(root.children[1].get(), far);
        EXPECT_EQ(root.children[2].get(), eraser) << "the tool removes its own stroke";
        EXPECT_NEAR(area_of(far), 400, 1e-6);
        const CQB_VemoObject& piece = *root.children[0];
        ASSERT_EQ(piece.path_list.subPaths.size(), 1u);
        EXPECT_EQ(piece.path_list.subPaths[0]->closed != 0, c.piece_closed);
        EXPECT_NEAR(piece.path_list.exactBoxUnion.x1, 20, 1e-6);
        EXPECT_NEAR(piece.path_list.exactBoxUnion.x2, 40, 1e-6);
        if (c.piece_closed) {
            EXPECT_NEAR(area_of(root.children[0].get()), 400, 1e-6);
        }
    }
}

// The inverse eraser: each square of the first overlapping layer is cut down to its part inside
// the outline, in its own place; one wholly outside goes, a later layer is left alone.
TEST_F(EraserBooleans, KeepInsideCutsTheLayerDownToTheOutline) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject& root = *page.GetRoot();
    auto layer = new_layer();
    add(*layer, square_shape(0, 0, 40, 20));
    add(*layer, square_shape(30, 0, 60, 20));
    CQB_VemoObject* layer_raw = add(root, std::move(layer));
    auto later = new_layer();
    CQB_VemoObject* untouched = add(*later, square_shape(0, 0, 40, 20));
    add(root, std::move(later));
    auto outline = square_shape(10, 5, 50, 15);

    EXPECT_EQ(page.KeepInsideShape(outline.get()), 1);
    ASSERT_EQ(layer_raw->children.size(), 2u);
    // 30 x 10 of the first square, 20 x 10 of the second.
    EXPECT_NEAR(area_of(layer_raw->children[0].get()), 300, 3);
    EXPECT_NEAR(area_of(layer_raw->children[1].get()), 200, 2);
    EXPECT_NEAR(area_of(untouched), 800, 1e-6);
    EXPECT_EQ(outline->parent, nullptr) << "the outline stays the tool's";

    auto apart = square_shape(500, 500, 520, 520);
    EXPECT_EQ(page.KeepInsideShape(apart.get()), 0);
}

}  // namespace
