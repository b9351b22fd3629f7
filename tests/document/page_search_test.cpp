// The page's searches under the pointer and along a line, and the eraser tool's edits through
// an installed boolean utility.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/object_booleans.h"
#include "document/page/page.h"

namespace {

using Objects = std::vector<CQB_VemoObject*>;

// Squares in internal units.
CQB_VemoObject* page_search_add_square(CQB_VemoObject& holder, double x1, double y1, double x2,
                                       double y2) {
    auto s = std::make_unique<CQB_VemoObject>();
    s->kind = kKindShape;
    s->path_list.AddRectangle(x1, y1, x2, y2);
    CQB_VemoObject* raw = s.get();
    holder.AdoptChild(std::move(s));
    return raw;
}

class RecordingBooleans : public tarnix::document::ObjectBooleans {
public:
    bool Union(const Objects& sources, std::uint32_t flags) override {
        union_sources = sources;
        union_flags = flags;
        return true;
    }
    bool Erase(const Objects& sources, std::uint32_t mode) override {
        erase_sources = sources;
        erase_mode = mode;
        // The erased pieces vanish, as a full erase leaves nothing.
        for (std::size_t i = 1; i < sources.size(); ++i) {
            CQB_VemoObject* gone = sources[i];
            gone->parent->RemoveChild(gone, true, nullptr);
        }
        return true;
    }
    bool Intersect(const Objects& sources, std::uint32_t mode) override {
        intersect_sources = sources;
        intersect_mode = mode;
        return true;
    }
    Objects union_sources, erase_sources, intersect_sources;
    std::uint32_t union_flags = 0, erase_mode = 0, intersect_mode = 0;
};

class PageSearch : public ::testing::Test {
protected:
    void SetUp() override { tarnix::document::set_object_booleans(&booleans); }
    void TearDown() override { tarnix::document::set_object_booleans(nullptr); }
    RecordingBooleans booleans;
};

TEST_F(PageSearch, FindObjectAtTakesTheFrontMostThroughLayers) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* back = page_search_add_square(*page.GetRoot(), 0, 0, 96, 96);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* layer_raw = layer.get();
    CQB_VemoObject* in_layer = page_search_add_square(*layer, 48, 48, 144, 144);
    page.GetRoot()->AdoptChild(std::move(layer));

    EXPECT_EQ(page.FindObjectAt(0.75, 0.75, 0, 0), in_layer) << "the layer is in front";
    EXPECT_EQ(page.FindObjectAt(0.25, 0.25, 0, 0), back);
    EXPECT_EQ(page.FindObjectAt(3, 3, 0, 0), nullptr);
    layer_raw->locked = 1;
    EXPECT_EQ(page.FindObjectAt(0.75, 0.75, 0, 0), back) << "a locked layer is skipped";
}

TEST_F(PageSearch, SelectAllAtAddsEveryLeafUnderThePoint) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* a = page_search_add_square(*page.GetRoot(), 0, 0, 96, 96);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* b = page_search_add_square(*layer, 48, 48, 144, 144);
    page.GetRoot()->AdoptChild(std::move(layer));
    CQB_VemoObject* hidden = page_search_add_square(*page.GetRoot(), 0, 0, 96, 96);
    hidden->visible = 0;
    EXPECT_EQ(page.SelectAllAt(0.75, 0.75, 0, 0), 2);
    EXPECT_EQ(page.selection.objects, (Objects{b, a}));
}

TEST_F(PageSearch, CrossingLineSelectsLeavesThenNarrowsToChildren) {
    CQB_VemoPage page(nullptr);
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* g = group.get();
    CQB_VemoObject* left = page_search_add_square(*group, 0, 0, 96, 96);
    page_search_add_square(*group, 192, 0, 288, 96);
    page.GetRoot()->AdoptChild(std::move(group));
    page_search_add_square(*page.GetRoot(), 0, 480, 96, 576);

    EXPECT_EQ(page.SelectObjectsCrossingLine(0.5, -1, 0.5, 2, nullptr), 1);
    EXPECT_EQ(page.selection.objects, Objects{g});
    EXPECT_EQ(page.SelectObjectsCrossingLine(0.5, -1, 0.5, 2, nullptr), 1);
    EXPECT_EQ(page.selection.objects, Objects{left});
}

TEST_F(PageSearch, EraseCutsTheEraserOutOfTheLeavesItOverlaps) {
    CQB_VemoPage page(nullptr);
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* a = page_search_add_square(*group, 0, 0, 96, 96);
    CQB_VemoObject* far = page_search_add_square(*group, 960, 960, 1056, 1056);
    page.GetRoot()->AdoptChild(std::move(group));
    CQB_VemoObject* b = page_search_add_square(*page.GetRoot(), 48, 0, 144, 96);
    page_search_add_square(*page.GetRoot(), 480, 480, 576, 576);
    auto eraser = std::make_unique<CQB_VemoObject>();
    eraser->path_list.AddRectangle(40, 40, 60, 60);

    EXPECT_EQ(page.EraseWithObject(eraser.get(), false, nullptr), 2);
    EXPECT_EQ(booleans.erase_mode, 15u);
    ASSERT_EQ(booleans.erase_sources.size(), 4u) << "the eraser and every leaf of the group";
    EXPECT_EQ(booleans.erase_sources[0], eraser.get());
    EXPECT_EQ(booleans.erase_sources[1], a);
    EXPECT_EQ(booleans.erase_sources[2], far);
    EXPECT_EQ(booleans.erase_sources[3], b);
    EXPECT_EQ(eraser->order, 9999999);
    ASSERT_EQ(page.GetRoot()->children.size(), 1u) << "the emptied group went with its leaves";
}

TEST_F(PageSearch, KeepInsideCutsTheFirstOverlappingLayerOnly) {
    CQB_VemoPage page(nullptr);
    auto hidden = std::make_unique<CQB_VemoObjectGroupFolder>();
    page_search_add_square(*hidden, 0, 0, 96, 96);
    hidden->visible = false;
    page.GetRoot()->AdoptChild(std::move(hidden));
    auto apart = std::make_unique<CQB_VemoObjectGroupFolder>();
    page_search_add_square(*apart, 960, 960, 1056, 1056);
    page.GetRoot()->AdoptChild(std::move(apart));
    auto first = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* a = page_search_add_square(*first, 0, 0, 96, 96);
    CQB_VemoObject* b = page_search_add_square(*first, 48, 0, 144, 96);
    page.GetRoot()->AdoptChild(std::move(first));
    auto second = std::make_unique<CQB_VemoObjectGroupFolder>();
    page_search_add_square(*second, 0, 0, 96, 96);
    page.GetRoot()->AdoptChild(std::move(second));
    auto outline = std::make_unique<CQB_VemoObject>();
    outline->path_list.AddRectangle(40, 40, 60, 60);

    EXPECT_EQ(page.KeepInsideShape(outline.get()), 1);
    EXPECT_EQ(booleans.intersect_mode, 39u);
    EXPECT_EQ(booleans.intersect_sources, (Objects{outline.get(), a, b}))
        << "the outline first, then the leaves of the first visible layer it overlaps";
    EXPECT_EQ(outline->order, 9999999);

    auto nowhere = std::make_unique<CQB_VemoObject>();
    nowhere->path_list.AddRectangle(4000, 4000, 4010, 4010);
    booleans.intersect_sources.clear();
    EXPECT_EQ(page.KeepInsideShape(nowhere.get()), 0);
    EXPECT_TRUE(booleans.intersect_sources.empty());
}

TEST_F(PageSearch, MergeWithTheFirstObjectBelowThatMeetsIt) {
    CQB_VemoPage page(nullptr);
    page_search_add_square(*page.GetRoot(), 480, 480, 576, 576);
    CQB_VemoObject* below = page_search_add_square(*page.GetRoot(), 0, 0, 96, 96);
    auto brush = std::make_unique<CQB_VemoObject>();
    brush->path_list.AddRectangle(80, 40, 120, 60);
    EXPECT_EQ(page.MergeWithObjectBelow(brush.get()), 1);
    EXPECT_EQ(booleans.union_sources, (Objects{below, brush.get()}));
    EXPECT_EQ(booleans.union_flags, 39u);

    auto apart = std::make_unique<CQB_VemoObject>();
    apart->path_list.AddRectangle(2000, 2000, 2010, 2010);
    EXPECT_EQ(page.MergeWithObjectBelow(apart.get()), 0);
}

TEST(GroupMatrices, ApplyMatrixPassesTheProductAndResetsTheGroup) {
    CQB_VemoObjectGroup group;
    CQB_VemoObject* a = page_search_add_square(group, 0, 0, 10, 10);
    group.transform.Translate(5, 0);
    CQB_Matrix3x3 shift;
    shift.Translate(0, 7);
    group.ApplyMatrix(shift, kTransformKeep);
    EXPECT_EQ(group.transform.m, CQB_Matrix3x3{}.m);
    // The child's geometry moved by the group's matrix and the new one.
    EXPECT_DOUBLE_EQ(a->path_list.exactBoxUnion.x1, 5);
    EXPECT_DOUBLE_EQ(a->path_list.exactBoxUnion.y1, 7);
    group.RefreshGeometry(0);
    EXPECT_TRUE(group.HitTestPaths(6.0 / 96, 10.0 / 96, 0) ||
                group.HitTestPaths(5.0 / 96, 12.0 / 96, 0));
    EXPECT_FALSE(group.HitTestPaths(3, 3, 0));
}

TEST(GroupMatrices, FullTurnsAreDroppedOnce) {
    struct Case {
        double angle;
    };
    for (const Case c : {Case{360}, Case{-360}, Case{0}}) {
        CQB_VemoObjectGroup group;
        CQB_VemoObject* a = page_search_add_square(group, 0, 0, 96, 48);
        group.SetRotationCenter(0.5, 0.25);
        group.RotateSkew(c.angle, c.angle, 0, 0, 0);
        EXPECT_NEAR(a->GetBounds().x2, 96, 1e-9) << c.angle;
        EXPECT_NEAR(a->GetBounds().y2, 48, 1e-9) << c.angle;
    }
}

}  // namespace
