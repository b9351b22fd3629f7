// The rhinestone counter: per colour and size, the two totals, and the selection's use of it.
#include <gtest/gtest.h>

#include <memory>

#include "core/text/color.h"
#include "document/derived/rhinestone.h"
#include "document/derived/stone_set.h"
#include "document/objects/containers.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_properties.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "operations/rhinestone_counter.h"

namespace {

using tarnix::geometry::Box;

// A shape of the fill colour carrying a layout of `outline` and `fill` stones of `size` mm.
template <class Owner = CQB_VemoObject>
CQB_VemoObject* add_owner(CQB_VemoObject& holder, std::uint32_t color, double size, int outline,
                          int fill) {
    auto owner = std::make_unique<Owner>();
    if (owner->kind == kKindObject) {
        owner->kind = kKindShape;
    }
    CQB_VemoObject* raw = owner.get();
    // Adopted first: a text gives a new glyph its own (here no) rhinestone settings.
    holder.AdoptChild(std::move(owner));
    raw->fill_color = CQB_Color::FromColorRef(color);
    auto layout = std::make_unique<CQB_VemoObjectRhinestone>();
    layout->settings.sizemm = size;
    layout->stones.assign(outline, Box{0, 0, 1, 1});
    layout->fill_stones.assign(fill, Box{0, 0, 1, 1});
    raw->rhinestone_object = std::move(layout);
    return raw;
}

TEST(RhinestoneCounter, RowsByColourAndSize) {
    struct Case {
        const char* name;
        std::uint32_t color_b;
        double size_b;
        std::size_t colours;
        std::int32_t first_row_count;
    };
    const Case cases[] = {
        {"same colour and size sum", 0x0000FF, 3.2, 1, 7},
        {"one size in two colours", 0x00FF00, 3.2, 2, 3},
    };
    for (const Case& c : cases) {
        CQB_VemoObjectGroup group;
        add_owner(group, 0x0000FF, 3.2, 2, 1);
        add_owner(group, c.color_b, c.size_b, 4, 0);
        CQB_VemoStoneCount counts;
        CountRhinestones(&group, counts);
        EXPECT_EQ(counts.colors.size(), c.colours) << c.name;
        EXPECT_EQ(counts.colors[0x0000FF][3.2], c.first_row_count) << c.name;
    }
}

TEST(RhinestoneCounter, TextsInAGroupAreCountedThroughEveryLevel) {
    CQB_VemoObjectGroup group;
    for (int i = 0; i < 2; ++i) {
        auto text = std::make_unique<CQB_VemoObjectGroupText>();
        add_owner<CQB_VemoObjectGlyph>(*text, 0x000000, 2.0, 3, 2);
        ASSERT_EQ(text->children.size(), 1u);
        group.AdoptChild(std::move(text));
    }
    CQB_VemoStoneCount counts;
    CountRhinestones(&group, counts);
    EXPECT_EQ(counts.colors[0][2.0], 10);

    CQB_VemoObjectUtilsRhinestoneCounter op;
    op.AddObject(&group, 0);
    int first = -1, second = -1;
    op.CountStones(&first, &second);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(second, 4);
}

TEST(RhinestoneCounter, AddAndMergeCounts) {
    CQB_VemoStoneCount a, b;
    AddStones(a, 1, 3.0, 5);
    AddStones(b, 1, 3.0, 2);
    AddStones(b, 1, 4.0, 1);
    AddStones(b, 2, 3.0, 9);
    MergeCounts(a, b);
    EXPECT_EQ(a.colors[1][3.0], 7);
    EXPECT_EQ(a.colors[1][4.0], 1);
    EXPECT_EQ(a.colors[2][3.0], 9);
    DestroyCounts(a);
    EXPECT_TRUE(a.colors.empty());
}

TEST(RhinestoneCounter, SelectionSettingsBuildLayoutsAndCountThem) {
    tarnix::operations::install_rhinestone_counter();
    CQB_VemoStoneHolder stone;
    CQB_VemoPage page(nullptr);
    for (int i = 0; i < 2; ++i) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(200.0 * i, 0, 200.0 * i + 150, 150);
        shape->path_list.UpdateBounds();
        shape->UpdateBoundsFromPaths();
        CQB_VemoObject* raw = shape.get();
        page.GetRoot()->AdoptChild(std::move(shape));
        page.selection.objects.push_back(raw);
    }
    CQB_VemoRhinestoneSettings settings;
    settings.stone = &stone;
    int count = -1;
    ASSERT_TRUE(tarnix::document::ApplyRhinestoneSettings(page.selection, settings, &count));
    int expected = 0;
    for (CQB_VemoObject* shape : page.selection.objects) {
        auto* layout = dynamic_cast<CQB_VemoObjectRhinestone*>(shape->rhinestone_object.get());
        ASSERT_NE(layout, nullptr);
        EXPECT_GT(layout->CountStones(), 0);
        expected += layout->CountStones();
    }
    // The members are visited first but counted after their new layouts are made.
    EXPECT_EQ(count, expected);

    CQB_VemoRhinestoneSettings none;
    ASSERT_TRUE(tarnix::document::ApplyRhinestoneSettings(page.selection, none, &count));
    for (CQB_VemoObject* shape : page.selection.objects) {
        EXPECT_EQ(shape->rhinestone_object, nullptr);
    }
    tarnix::document::set_rhinestone_counter(nullptr);
}

}  // namespace
