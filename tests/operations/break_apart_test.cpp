// Break apart: shapes, blackout holes, texts, text on a path, images and the attribute copies.
#include "operations/break_apart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/objects/containers.h"
#include "tests/document/text_support.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

// A shape named `name` with `count` separate squares side by side.
std::unique_ptr<CQB_VemoObject> squares(const wchar_t* name, int count) {
    auto shape = new_shape();
    for (int i = 0; i < count; ++i) {
        shape->path_list.AddRectangle(i * 20.0, 0, i * 20.0 + 10, 10);
    }
    shape->name.Set(name);
    return shape;
}

std::vector<std::wstring> child_names(const CQB_VemoObject& object) {
    std::vector<std::wstring> out;
    for (const auto& child : object.children) {
        out.push_back(name_of(*child));
    }
    return out;
}

TEST(BreakApart, InPlaceAndIntoLayerByShape) {
    struct Case {
        int sub_paths;
        bool into_layer;
        std::uint32_t kind_at_index;  // what stands at the source's index afterwards
        std::vector<std::wstring> names;  // its children's names, or its own name
    };
    const std::vector<Case> cases = {
        {3, false, kKindLayer, {L"S (1)", L"S (2)", L"S (3)"}},
        {1, false, kKindShape, {L"S"}},
        {1, true, kKindShape, {L"S (1)"}},
        {3, true, kKindLayer, {L"S (1)", L"S (2)", L"S (3)"}},
    };
    for (const Case& c : cases) {
        auto layer = new_layer();
        layer->AdoptChild(square_shape(-50, -50, -40, -40));
        CQB_VemoObject* source = squares(L"S", c.sub_paths).release();
        layer->AppendChild(source);
        layer->AdoptChild(square_shape(50, 50, 60, 60));

        CQB_VemoObjectUtilsBreakApart breaker;
        breaker.AddObject(source, 0);
        if (!c.into_layer) {
            EXPECT_TRUE(breaker.BreakAll());
            ASSERT_EQ(layer->children.size(), 3u);
            CQB_VemoObject* at = layer->children[1].get();
            EXPECT_EQ(at->kind, c.kind_at_index) << c.sub_paths;
            if (c.kind_at_index == kKindLayer) {
                EXPECT_EQ(name_of(*at), L"S <break>");
                EXPECT_EQ(child_names(*at), c.names);
            } else {
                EXPECT_EQ(at, source);
                EXPECT_EQ(at->path_list.subPaths.size(), 1u);
            }
        } else {
            auto result = breaker.BreakIntoLayer();
            ASSERT_TRUE(result);
            ASSERT_EQ(layer->children.size(), 2u) << "the source is deleted";
            EXPECT_EQ(result->kind, c.kind_at_index);
            if (c.kind_at_index == kKindLayer) {
                EXPECT_EQ(name_of(*result), L"S");
                EXPECT_EQ(child_names(*result), c.names);
            } else {
                EXPECT_EQ(name_of(*result), c.names[0]);
                EXPECT_NEAR(area_of(result.get()), 100, 0.01);
            }
        }
    }
}

TEST(BreakApart, IntoLayerNeedsExactlyOneSource) {
    auto layer = new_layer();
    CQB_VemoObject* a = layer->AdoptChild(squares(L"A", 2)) ? layer->children[0].get() : nullptr;
    CQB_VemoObject* b = layer->AdoptChild(squares(L"B", 2)) ? layer->children[1].get() : nullptr;
    CQB_VemoObjectUtilsBreakApart none;
    EXPECT_FALSE(none.BreakIntoLayer());
    CQB_VemoObjectUtilsBreakApart two;
    two.AddObject(a, 0);
    two.AddObject(b, 0);
    EXPECT_FALSE(two.BreakIntoLayer());
    EXPECT_EQ(layer->children.size(), 2u);
}

TEST(BreakApart, BlackoutHoleIsLeftOutAndItsNumberSkipped) {
    struct Case {
        std::uint32_t style;
        std::vector<std::wstring> names;
    };
    const Case cases[] = {
        {kStyleBlackout, {L"F (1)"}},
        {kStyleShadowBlackout, {L"F (1)"}},
        {kStyleNormal, {L"F (1)", L"F (2)"}},
    };
    for (const Case& c : cases) {
        auto layer = new_layer();
        auto frame = framed_shape(0, 0, 100, 100, 20);
        frame->name.Set(L"F");
        frame->style = c.style;
        CQB_VemoObject* source = frame.get();
        layer->AdoptChild(std::move(frame));
        CQB_VemoObjectUtilsBreakApart breaker;
        breaker.AddObject(source, 0);
        auto result = breaker.BreakIntoLayer();
        ASSERT_TRUE(result) << c.style;
        if (c.names.size() == 1) {
            EXPECT_EQ(name_of(*result), c.names[0]);
            EXPECT_NEAR(area_of(result.get()), 100 * 100, 0.01) << "the outer contour only";
        } else {
            EXPECT_EQ(child_names(*result), c.names);
        }
    }
}

TEST(BreakApart, PartsTakeIdsAttributesAndState) {
    auto layer = new_layer();
    auto shape = squares(L"S", 2);
    shape->z_list = {9, 4};
    shape->z2_list = {7};
    CQB_Color red;
    red.SetRgb(1, 0, 0);
    shape->SetFillColor(red);
    shape->SetStrokeWidth(3.0);
    shape->visible = 0;
    shape->locked = 1;
    CQB_VemoObject* source = shape.get();
    layer->AdoptChild(std::move(shape));
    CQB_VemoObjectUtilsBreakApart breaker;
    breaker.AddObject(source, 0);
    ASSERT_TRUE(breaker.BreakAll());
    CQB_VemoObject* broken = layer->children[0].get();
    ASSERT_EQ(broken->kind, kKindLayer);
    EXPECT_EQ(broken->visible, 0);
    EXPECT_EQ(broken->locked, 1);
    ASSERT_EQ(broken->children.size(), 2u);
    for (const auto& part : broken->children) {
        EXPECT_EQ(part->kind, kKindShape);
        EXPECT_EQ(part->z_list, (std::vector<std::uint32_t>{4, 9}));
        EXPECT_EQ(part->z2_list, (std::vector<std::uint32_t>{7}));
        CQB_Color fill;
        part->GetFillColor(&fill);
        EXPECT_EQ(fill.red, 1.0);
        EXPECT_EQ(part->stroke_width, 3.0);
        EXPECT_EQ(part->visible, 0);
        EXPECT_EQ(part->locked, 1);
    }
}

TEST(BreakApart, ObjectsThatCannotBeBrokenStayWhole) {
    for (std::uint32_t kind : {kKindRhinestone, kKindImage, kKindPierce}) {
        auto layer = new_layer();
        auto odd = squares(L"X", 3);
        odd->kind = kind;
        CQB_VemoObject* source = odd.get();
        layer->AdoptChild(std::move(odd));
        CQB_VemoObjectUtilsBreakApart breaker;
        breaker.AddObject(source, 0);
        breaker.BreakAll();
        ASSERT_EQ(layer->children.size(), 1u) << kind;
        EXPECT_EQ(layer->children[0].get(), source) << kind;
        EXPECT_EQ(source->path_list.subPaths.size(), 3u) << kind;
    }
}

TEST(BreakApart, ImageInAGroupMovesIntoTheLayerOrStays) {
    struct Case {
        bool into_layer;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        auto layer = new_layer();
        auto image = squares(L"I", 1);
        image->kind = kKindImage;
        CQB_VemoObject* image_ptr = image.get();
        auto group = group_of(squares(L"S", 2), std::move(image));
        CQB_VemoObject* source = group.get();
        layer->AdoptChild(std::move(group));
        CQB_VemoObjectUtilsBreakApart breaker;
        breaker.AddObject(source, 0);
        if (c.into_layer) {
            auto result = breaker.BreakIntoLayer();
            ASSERT_TRUE(result);
            EXPECT_TRUE(layer->children.empty());
            // The two parts first, then the image, unchanged.
            EXPECT_EQ(child_names(*result), (std::vector<std::wstring>{L"S (1)", L"S (2)", L"I"}));
            EXPECT_EQ(result->children[2].get(), image_ptr);
            EXPECT_EQ(image_ptr->path_list.subPaths.size(), 1u);
        } else {
            breaker.BreakObject(source, nullptr);
            ASSERT_EQ(layer->children.size(), 1u);
            EXPECT_EQ(source->kind, kKindGroup);
            ASSERT_EQ(source->children.size(), 2u);
            EXPECT_EQ(source->children[0]->kind, kKindLayer);
            EXPECT_EQ(source->children[1].get(), image_ptr);
        }
    }
}

TEST(BreakApart, PartListsAreEmptiedDepthFirst) {
    CQB_VemoObjectUtilsBreakApart breaker;
    breaker.partLists.parts.push_back(squares(L"A", 1));
    auto nested = std::make_unique<CQB_VemoObjectUtilsBreakApart::PartList>();
    nested->parts.push_back(squares(L"B", 1));
    nested->nested.push_back(std::make_unique<CQB_VemoObjectUtilsBreakApart::PartList>());
    breaker.partLists.nested.push_back(std::move(nested));
    breaker.DestroyPartLists();
    EXPECT_TRUE(breaker.partLists.parts.empty());
    EXPECT_TRUE(breaker.partLists.nested.empty());
}

class BreakApartText : public text_test::FontFixture {};

TEST_F(BreakApartText, GlyphsBecomePartsNumberedPerGlyph) {
    auto layer = new_layer();
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    text_test::type(*text, font_, U"lo");
    text->name.Set(L"T");
    CQB_VemoObject* source = text.get();
    layer->AdoptChild(std::move(text));
    CQB_VemoObjectUtilsBreakApart breaker;
    breaker.AddObject(source, 0);
    ASSERT_TRUE(breaker.BreakAll());
    ASSERT_EQ(layer->children.size(), 1u);
    CQB_VemoObject* broken = layer->children[0].get();
    EXPECT_EQ(broken->kind, kKindLayer);
    EXPECT_EQ(name_of(*broken), L"T <break>");
    // "l" has one outline; "o" becomes a sub-layer of its two, numbered from 1 again.
    EXPECT_EQ(child_names(*broken), (std::vector<std::wstring>{L"T (1)", L"T <break>"}));
    ASSERT_EQ(broken->children.size(), 2u);
    EXPECT_EQ(broken->children[1]->kind, kKindLayer);
    EXPECT_EQ(child_names(*broken->children[1]), (std::vector<std::wstring>{L"T (1)", L"T (2)"}));
}

TEST_F(BreakApartText, TextOnAPathGivesTheTextThenThePath) {
    auto layer = new_layer();
    auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    text_test::type(*text, font_, U"l");
    text->name.Set(L"T");
    auto guide = squares(L"P", 2);
    text->text_path_link = guide.get();
    pair->AdoptChild(std::move(text));
    pair->AdoptChild(std::move(guide));
    pair->name.Set(L"Pair");
    CQB_VemoObject* source = pair.get();
    layer->AdoptChild(std::move(pair));
    ASSERT_TRUE(IsTextOnPathPair(source));

    CQB_VemoObjectUtilsBreakApart breaker;
    breaker.AddObject(source, 0);
    ASSERT_TRUE(breaker.BreakAll());
    ASSERT_EQ(layer->children.size(), 1u);
    CQB_VemoObject* broken = layer->children[0].get();
    EXPECT_EQ(broken->kind, kKindLayer);
    EXPECT_EQ(name_of(*broken), L"Pair");
    EXPECT_EQ(child_names(*broken), (std::vector<std::wstring>{L"T <break>", L"P <break>"}));
    EXPECT_EQ(child_names(*broken->children[1]), (std::vector<std::wstring>{L"P (1)", L"P (2)"}));
}

TEST_F(BreakApartText, TextOnAPathIntoLayerKeepsOnlyTheTextsParts) {
    auto layer = new_layer();
    auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    text_test::type(*text, font_, U"lo");
    text->name.Set(L"T");
    auto guide = squares(L"P", 2);
    text->text_path_link = guide.get();
    pair->AdoptChild(std::move(text));
    pair->AdoptChild(std::move(guide));
    CQB_VemoObject* source = pair.get();
    layer->AdoptChild(std::move(pair));

    CQB_VemoObjectUtilsBreakApart breaker;
    breaker.AddObject(source, 0);
    auto result = breaker.BreakIntoLayer();
    ASSERT_TRUE(result);
    EXPECT_TRUE(layer->children.empty());
    // One part for "l" and two for "o", each named after its glyph; the guide is not broken.
    ASSERT_EQ(result->kind, kKindLayer);
    ASSERT_EQ(result->children.size(), 3u);
    for (const auto& part : result->children) {
        EXPECT_EQ(part->kind, kKindShape);
        EXPECT_EQ(name_of(*part).find(L"P"), std::wstring::npos);
    }
    const std::wstring last = name_of(*result->children[2]);
    EXPECT_EQ(last.substr(last.size() - 4), L" (2)");
}

}  // namespace
