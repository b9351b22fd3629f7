// Convert to path and shape copies: texts, groups, dashes, blackout styles, rhinestones, images.
#include "operations/convert_to_path.h"

#include <gtest/gtest.h>

#include "document/objects/containers.h"
#include "operations/shape_copy.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

// Only its identity matters to the conversions: a dashed object has a dash style.
const CQB_VemoLineStyle* some_dash() {
    static const char marker = 0;
    return reinterpret_cast<const CQB_VemoLineStyle*>(&marker);
}

std::unique_ptr<CQB_VemoObject> convert_to_path_text_of(std::initializer_list<double> glyph_x,
                                                        const wchar_t* name) {
    auto text = new_group();
    text->kind = kKindText;
    text->name.Set(name);
    for (double x : glyph_x) {
        auto glyph = framed_shape(x, 0, x + 10, 10, 3);
        glyph->kind = kKindGlyph;
        text->AdoptChild(std::move(glyph));
    }
    return text;
}

// A square whose built dashes are its two horizontal sides.
std::unique_ptr<CQB_VemoObject> dashed_square() {
    auto square = square_shape(0, 0, 10, 10);
    square->SetDash(some_dash());
    auto dashes = new_shape();
    dashes->path_list.MoveTo(0, 0, 0);
    dashes->path_list.LineTo(10, 0);
    dashes->path_list.MoveTo(10, 10, 0);
    dashes->path_list.LineTo(0, 10);
    dashes->path_list.FinishOpenSubPath(0);
    square->dash_object = std::move(dashes);
    return square;
}

TEST(ConvertToPath, GroupOfATextAndADashedShapeBecomesPlainPaths) {
    auto layer = new_layer();
    auto group = group_of(convert_to_path_text_of({0, 20}, L"AB"), dashed_square());
    group->name.Set(L"g");
    CQB_VemoObject* group_ptr = group.get();
    layer->AdoptChild(std::move(group));
    CQB_VemoObjectUtilsPath convert;
    convert.AddObject(group_ptr, 0);
    EXPECT_TRUE(convert.ConvertSources());

    ASSERT_EQ(layer->children.size(), 1u);
    CQB_VemoObject* converted = layer->children[0].get();
    EXPECT_EQ(convert.converted.back(), converted);
    EXPECT_EQ(converted->kind, kKindGroup);
    EXPECT_EQ(name_of(*converted), L"g");
    ASSERT_EQ(converted->children.size(), 2u);

    CQB_VemoObject* text = converted->children[0].get();
    EXPECT_EQ(text->kind, kKindGroup);
    EXPECT_EQ(name_of(*text), L"AB");
    ASSERT_EQ(text->children.size(), 2u);
    for (const auto& glyph : text->children) {
        EXPECT_EQ(glyph->kind, kKindShape);
        EXPECT_EQ(glyph->path_list.subPaths.size(), 2u) << "outline and counter";
    }
    CQB_VemoObject* dashed = converted->children[1].get();
    EXPECT_EQ(dashed->kind, kKindShape);
    EXPECT_EQ(dashed->dash_style, nullptr);
    EXPECT_EQ(dashed->path_list.subPaths.size(), 2u) << "the dash pieces";
    EXPECT_EQ(open_count(*dashed), 2);
}

TEST(ConvertToPath, StylesImagesAndRhinestones) {
    auto layer = new_layer();
    auto blackout = line_shape(0, 0, 10, 10);
    blackout->path_list.subPaths[0]->LineTo(0, 10);
    blackout->style = kStyleBlackout;
    auto image = square_shape(0, 0, 5, 5);
    image->kind = kKindImage;
    auto stones = square_shape(0, 0, 30, 30);
    stones->name.Set(L"stones");
    stones->rhinestone_object = new_shape();
    stones->rhinestone_object->path_list.AddEllipse({0, 0, 2, 2});
    stones->rhinestone_object->path_list.AddEllipse({5, 0, 7, 2});
    CQB_VemoObject* image_ptr = image.get();
    std::vector<CQB_VemoObject*> sources{blackout.get(), image_ptr, stones.get()};
    layer->AdoptChild(std::move(blackout));
    layer->AdoptChild(std::move(image));
    layer->AdoptChild(std::move(stones));

    CQB_VemoObjectUtilsPath convert;
    convert.AddObjects(sources, 0);
    convert.ConvertSources();
    ASSERT_EQ(layer->children.size(), 3u);
    EXPECT_EQ(closed_count(*layer->children[0]), 1) << "blackout outlines are closed";
    EXPECT_EQ(layer->children[1].get(), image_ptr) << "images stay";
    CQB_VemoObject* folder = layer->children[2].get();
    EXPECT_EQ(folder->kind, kKindLayer);
    EXPECT_EQ(name_of(*folder), L"stones");
    ASSERT_EQ(folder->children.size(), 1u);
    EXPECT_EQ(folder->children[0]->children.size(), 2u) << "one shape per stone";
    std::uint32_t stroke = 9;
    folder->children[0]->GetStrokeType(&stroke);
    EXPECT_EQ(stroke, kStrokeNone) << "grey stones are not outlined";
}

TEST(ConvertToPath, TextOnAPathKeepsTheGlyphsAndDropsTheGuide) {
    auto layer = new_layer();
    auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
    pair->AdoptChild(convert_to_path_text_of({0, 20, 40}, L"abc"));
    pair->AdoptChild(line_shape(0, 30, 60, 30));
    CQB_VemoObject* pair_ptr = pair.get();
    layer->AdoptChild(std::move(pair));
    CQB_VemoObjectUtilsPath convert;
    convert.AddObject(pair_ptr, 0);
    convert.ConvertSources();
    ASSERT_EQ(layer->children.size(), 1u);
    CQB_VemoObject* made = layer->children[0].get();
    EXPECT_EQ(made->kind, kKindGroup);
    EXPECT_EQ(name_of(*made), L"abc");
    EXPECT_EQ(made->children.size(), 3u);
    ASSERT_EQ(convert.converted.size(), 1u);
    EXPECT_EQ(convert.converted[0], made);
}

TEST(ShapeCopy, CopiesLeavesAsPlainShapes) {
    struct Case {
        const char* what;
        bool group_of_three;
        std::uint8_t folders, keep_group;
        std::uint32_t kind;
        size_t children;
    };
    const Case cases[] = {
        {"single shape: the copy itself", false, 0, 0, kKindShape, 0},
        {"single shape kept in its group", false, 0, 1, kKindGroup, 1},
        {"group of three, flat", true, 0, 0, kKindGroup, 3},
        {"group of three as a folder, the folder alone", true, 1, 0, kKindLayer, 3},
        {"group of three as a folder in the group", true, 1, 1, kKindGroup, 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CQB_VemoObject> source;
        if (c.group_of_three) {
            source = group_of(square_shape(0, 0, 1, 1), square_shape(2, 0, 3, 1));
            source->AdoptChild(square_shape(4, 0, 5, 1));
        } else {
            source = square_shape(0, 0, 1, 1);
        }
        auto image = square_shape(0, 0, 1, 1);
        image->kind = kKindImage;
        CQB_VemoObjectUtilsShapeCopy copy;
        copy.AddObject(source.get(), 0);
        copy.AddObject(image.get(), 0);
        CQB_VemoShapeCopySettings settings;
        settings.folders = c.folders;
        settings.keepGroup = c.keep_group;
        auto result = copy.Run(settings);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->kind, c.kind) << c.what;
        EXPECT_EQ(result->children.size(), c.children) << c.what;
    }
}

TEST(ShapeCopy, FlattenedCopiesAreScaledPolylines) {
    auto circle = circle_shape(10, 10, 5);
    CQB_VemoObjectUtilsShapeCopy copy;
    copy.AddObject(circle.get(), 0);
    CQB_VemoShapeCopySettings settings;
    settings.flatten = 1;
    settings.scale = 100;
    settings.tolerance = 0.03;
    auto result = copy.Run(settings);
    ASSERT_TRUE(result);
    const auto& nodes = result->path_list.subPaths[0]->nodes;
    EXPECT_GT(nodes.size(), 8u);
    for (const auto& node : nodes) {
        EXPECT_EQ(node->kind, kNodePoint);
        EXPECT_NEAR(std::hypot(node->x - 1000, node->y - 1000), 500, 10);
    }
}

}  // namespace
