// The colour and font counters of the project information: what counts, packing and merging.
#include "operations/design_counters.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/text/color.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/font.h"
#include "document/text/glyph.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

CQB_Color design_counters_rgb(double r, double g, double b) {
    CQB_Color color;
    color.SetRgb(r, g, b);
    return color;
}

std::unique_ptr<CQB_VemoObject> filled(std::unique_ptr<CQB_VemoObject> shape, const CQB_Color& c) {
    shape->fill_type = kFillColor;
    shape->fill_color = c;
    return shape;
}

TEST(ColorCounter, PageCountsFilledLeavesThroughGroups) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* root = page.GetRoot();
    root->RemoveAllChildren(true);
    auto layer = new_layer();
    layer->AdoptChild(filled(square_shape(0, 0, 10, 10), design_counters_rgb(1, 0, 0)));
    auto group = new_group();
    group->fill_type = kFillColor;
    group->fill_color = design_counters_rgb(0, 0, 1);  // a container is never counted itself
    group->AdoptChild(filled(circle_shape(20, 20, 5), design_counters_rgb(1, 0, 0)));
    group->AdoptChild(filled(circle_shape(40, 20, 5), design_counters_rgb(1, 0, 0)));
    group->children.back()->fill_type = kFillNone;
    layer->AdoptChild(std::move(group));
    auto line = line_shape(0, 30, 10, 30);
    line->fill_type = kFillNone;
    line->stroke_color = design_counters_rgb(0, 1, 0);
    layer->AdoptChild(std::move(line));
    root->AdoptChild(std::move(layer));

    CQB_VemoObjectUtilsColorCounter counter;
    CQB_VemoColorCountMap map;
    ASSERT_TRUE(counter.CountPageColors(&page, &map));
    ASSERT_EQ(map.GetCounts().size(), 1u);
    EXPECT_EQ(map.CountOf(0x000000FFu), 2u);
    EXPECT_FALSE(counter.CountPageColors(&page, nullptr));
}

TEST(ColorCounter, OnlyPlainColourFillsCount) {
    struct Case {
        std::uint32_t fill_type;
        bool hidden_and_locked;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {kFillColor, false, 1},    {kFillNone, false, 0}, {kFillPattern, false, 0},
        {kFillGradient, false, 0}, {kFillColor, true, 1},
    };
    for (const auto& c : cases) {
        auto shape = filled(square_shape(0, 0, 1, 1), design_counters_rgb(0, 1, 0));
        shape->fill_type = c.fill_type;
        if (c.hidden_and_locked) {
            shape->SetVisible(false);
            shape->SetLocked(true);
        }
        CQB_VemoObjectUtilsColorCounter counter;
        CQB_VemoColorCountMap map;
        counter.CountObjectColors(shape.get(), &map);
        EXPECT_EQ(map.CountOf(0x0000FF00u), c.expected) << "fill type " << c.fill_type;
    }
}

TEST(ColorCounter, ColoursArePackedBeforeCounting) {
    struct Case {
        const char* what;
        CQB_Color first;
        CQB_Color second;
        std::size_t entries;
        std::uint32_t packed;
    };
    CQB_Color yellow_ink;
    yellow_ink.model = CQB_Color::kModelCmyk;
    yellow_ink.yellow = 1;  // RGB left stale on purpose: packing converts first
    const Case cases[] = {
        // 0.5 * 255 = 127.5 and 0.501 * 255 = 127.755 both round to 128 (0x80).
        {"below 1/255 apart", design_counters_rgb(0.5, 0.2, 0.1),
         design_counters_rgb(0.501, 0.2005, 0.1005), 1, 0x001A3380u},
        {"a step apart", design_counters_rgb(0.5, 0.2, 0.1),
         design_counters_rgb(0.5 + 1.0 / 255, 0.2, 0.1), 2, 0x001A3380u},
        // The yellow ink prints as (1, 0.949, 0): 0.949 * 255 = 241.995 rounds to 0xF2.
        {"CMYK yellow", yellow_ink, yellow_ink, 1, 0x0000F2FFu},
        {"white", design_counters_rgb(1, 1, 1), design_counters_rgb(1, 1, 1), 1, 0x00FFFFFFu},
    };
    for (const auto& c : cases) {
        CQB_VemoColorCountMap map;
        map.AddColor(c.first);
        map.AddColor(c.second);
        EXPECT_EQ(map.GetCounts().size(), c.entries) << c.what;
        EXPECT_EQ(map.CountOf(c.packed), c.entries == 1 ? 2u : 1u) << c.what;
    }
}

TEST(ColorCounter, MergeSumsPageMaps) {
    CQB_VemoColorCountMap first;
    CQB_VemoColorCountMap second;
    first.AddColor(design_counters_rgb(1, 0, 0));
    first.AddColor(design_counters_rgb(1, 0, 0));
    second.AddColor(design_counters_rgb(1, 0, 0));
    second.AddColor(design_counters_rgb(0, 0, 1));
    CQB_VemoColorCountMap total;
    total.Merge(&first);
    total.Merge(&second);
    total.Merge(nullptr);
    EXPECT_EQ(total.CountOf(0x000000FFu), 3u);
    EXPECT_EQ(total.CountOf(0x00FF0000u), 1u);
    EXPECT_EQ(total.GetCounts().size(), 2u);
}

std::unique_ptr<CQB_VemoObject> text_in(const wchar_t* face, int letters) {
    auto text = std::make_unique<CQB_VemoObject>();
    text->kind = kKindText;
    for (int i = 0; i < letters; ++i) {
        auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
        glyph->font.faceName.Set(face);
        text->AdoptChild(std::move(glyph));
    }
    return text;
}

TEST(FontCounter, EveryGlyphCountsOneUse) {
    auto layer = new_layer();
    layer->AdoptChild(text_in(L"DejaVu Sans", 3));
    auto group = new_group();
    group->AdoptChild(text_in(L"DejaVu Serif", 2));
    group->AdoptChild(square_shape(0, 0, 1, 1));
    layer->AdoptChild(std::move(group));

    CQB_VemoObjectUtilsFontCounter counter;
    CQB_VemoFontUsageList list;
    counter.CountObjectFonts(layer.get(), &list);
    EXPECT_EQ(list.CountOf(L"DejaVu Sans"), 3);
    EXPECT_EQ(list.CountOf(L"DejaVu Serif"), 2);
    EXPECT_EQ(list.GetCounts().size(), 2u);

    // A glyph straight under the page root counts too.
    auto lone = std::make_unique<CQB_VemoObjectGlyph>();
    lone->font.faceName.Set(L"DejaVu Sans");
    counter.CountObjectFonts(lone.get(), &list);
    EXPECT_EQ(list.CountOf(L"DejaVu Sans"), 4);
    counter.CountObjectFonts(lone.get(), nullptr);
}

}  // namespace
