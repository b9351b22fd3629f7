// SVG pattern fills: tiles clipped by the element, href chains, and the tiling bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "document/objects/object.h"
#include "formats/svg/svg_importer.h"

namespace {

std::unique_ptr<CQB_VemoObject> svg_import_pattern_import_text(CQB_VemoObjectImporterSvg& importer,
                                                               const std::string& body) {
    const std::string text = "<svg xmlns='http://www.w3.org/2000/svg' "
                             "xmlns:xlink='http://www.w3.org/1999/xlink'>" +
                             body + "</svg>";
    return importer.ImportFromMemory(text.data(), static_cast<int>(text.size()), 0x40 | 0x8);
}

std::uint32_t svg_import_pattern_clip_mode(const CQB_VemoObject& o) {
    std::uint32_t mode = 0;
    o.GetClipMode(&mode);
    return mode;
}

TEST(SvgImportPattern, TilesCoverTheElementAndItClipsThem) {
    CQB_VemoObjectImporterSvg importer;
    auto result = svg_import_pattern_import_text(
        importer,
        "<defs><pattern id='p' width='30' height='30' patternUnits='userSpaceOnUse'>"
        "<rect width='30' height='30' fill='#ff0000'/></pattern></defs>"
        "<rect width='100' height='50' fill='url(#p)'/>");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->children.size(), 1u);
    const CQB_VemoObject& clip = *result->children[0];
    EXPECT_EQ(svg_import_pattern_clip_mode(clip), 1u);
    // Columns -1..3 by rows -1..1, the tiles that only touch the edges included, then the rect.
    ASSERT_EQ(clip.children.size(), 16u);
    const CQB_VemoObject& first = *clip.children.front();
    const_cast<CQB_VemoObject&>(first).UpdateBoundsDeep(true);
    EXPECT_NEAR(first.GetBounds().x1, -30, 1e-9);
    EXPECT_NEAR(first.GetBounds().y1, -30, 1e-9);
    const CQB_VemoObject& last_tile = *clip.children[14];
    const_cast<CQB_VemoObject&>(last_tile).UpdateBoundsDeep(true);
    EXPECT_NEAR(last_tile.GetBounds().x1, 90, 1e-9);
    EXPECT_NEAR(last_tile.GetBounds().y1, 30, 1e-9);
    EXPECT_TRUE(clip.children.back()->children.empty());
    EXPECT_TRUE(importer.GetReport().empty());
}

TEST(SvgImportPattern, BoundingBoxUnitsAndChains) {
    struct Case {
        const char* defs;
        std::size_t children;  // of the clip group, the element included; 0: no clip group
    };
    const Case cases[] = {
        // a quarter of the box each way (25 x 10): columns -1..4 by rows -1..4, and the element
        {"<pattern id='p' width='0.25' height='25%'><rect width='25' height='10'/></pattern>", 37},
        // content from the end of a chain, size and units from the first
        {"<pattern id='p' xlink:href='#q' width='50' height='50' patternUnits='userSpaceOnUse'/>"
         "<pattern id='q' width='1' height='1'><rect width='5' height='5'/></pattern>",
         4 * 2 + 1},
        // two patterns naming each other: no content, the element as it was
        {"<pattern id='p' xlink:href='#q'/><pattern id='q' xlink:href='#p'/>", 0},
        // size and units the referring pattern lacks come from the one it names
        {"<pattern id='p' xlink:href='#q'/><pattern id='q' width='50' height='50' "
         "patternUnits='userSpaceOnUse'><rect width='5' height='5'/></pattern>",
         4 * 2 + 1},
        // a tile of no area, given or inherited, draws nothing
        {"<pattern id='p' width='0' height='10' patternUnits='userSpaceOnUse'><rect "
         "width='5' height='5'/></pattern>",
         0},
        {"<pattern id='p' xlink:href='#q'/><pattern id='q' width='10' height='0'><rect "
         "width='5' height='5'/></pattern>",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defs);
        CQB_VemoObjectImporterSvg importer;
        auto result =
            svg_import_pattern_import_text(importer, std::string("<defs>") + c.defs +
                                                         "</defs><rect width='100' height='40' "
                                                         "fill='url(#p)'/>");
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->children.size(), 1u);
        const CQB_VemoObject& top = *result->children[0];
        EXPECT_EQ(top.children.size(), c.children);
        EXPECT_EQ(svg_import_pattern_clip_mode(top), c.children > 0 ? 1u : 0u);
    }
}

// A pattern with its own view box and a rotation: the content is scaled into each 10 x 4 tile
// (the 10 x 10 view box fits at 0.4, centred across), and the rotated tiles cover the element.
TEST(SvgImportPattern, ViewBoxAndRotationGiveScaledTiles) {
    CQB_VemoObjectImporterSvg importer;
    auto result = svg_import_pattern_import_text(
        importer,
        "<defs><pattern id='p' width='0.1' height='0.1' viewBox='0 0 10 10' "
        "patternTransform='rotate(30)'><circle cx='5' cy='5' r='5' fill='#0000ff'/></pattern>"
        "</defs><rect width='100' height='40' fill='url(#p)'/>");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->children.size(), 1u);
    const CQB_VemoObject& clip = *result->children[0];
    EXPECT_EQ(svg_import_pattern_clip_mode(clip), 1u);
    ASSERT_GT(clip.children.size(), 100u);
    EXPECT_TRUE(importer.GetReport().empty());
    // Each tile's circle is 4 across whatever the rotation.
    for (std::size_t i = 0; i + 1 < clip.children.size(); ++i) {
        CQB_VemoObject& tile = *clip.children[i];
        tile.UpdateBoundsDeep(true);
        ASSERT_NEAR(tile.GetBounds().x2 - tile.GetBounds().x1, 4, 0.01) << i;
        ASSERT_NEAR(tile.GetBounds().y2 - tile.GetBounds().y1, 4, 0.01) << i;
    }
    // Without the rotation, tile (0, 0)'s circle sits in the middle of its 10 x 4 tile.
    CQB_VemoObjectImporterSvg plain;
    auto upright = svg_import_pattern_import_text(
        plain,
        "<defs><pattern id='p' width='0.1' height='0.1' viewBox='0 0 10 10'>"
        "<circle cx='5' cy='5' r='5' fill='#0000ff'/></pattern>"
        "</defs><rect width='100' height='40' fill='url(#p)'/>");
    ASSERT_NE(upright, nullptr);
    bool found = false;
    for (const auto& tile : upright->children[0]->children) {
        tile->UpdateBoundsDeep(true);
        const auto& b = tile->GetBounds();
        found = found || (std::abs(b.x1 - 3) < 1e-6 && std::abs(b.y1) < 1e-6 &&
                          std::abs(b.x2 - 7) < 1e-6 && std::abs(b.y2 - 4) < 1e-6);
    }
    EXPECT_TRUE(found);
}

TEST(SvgImportPattern, ChainsStopAfterSixteenLinks) {
    const auto chain = [](int links) {
        std::string defs;
        for (int i = 0; i < links; ++i) {
            defs += "<pattern id='p" + std::to_string(i) + "' xlink:href='#p" +
                    std::to_string(i + 1) +
                    "' width='10' height='10' patternUnits='userSpaceOnUse'/>";
        }
        return defs;
    };
    const auto with_content = [](int at) {
        return "<pattern id='p" + std::to_string(at) +
               "' width='10' height='10' patternUnits='userSpaceOnUse'><rect width='5' "
               "height='5'/></pattern>";
    };
    for (const auto& [end, tiled] : {std::pair{16, true}, std::pair{17, false}}) {
        CQB_VemoObjectImporterSvg importer;
        auto result =
            svg_import_pattern_import_text(importer, "<defs>" + chain(end) + with_content(end) +
                                                         "</defs><rect width='10' height='10' "
                                                         "fill='url(#p0)'/>");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(svg_import_pattern_clip_mode(*result->children[0]), tiled ? 1u : 0u) << end;
    }
}

TEST(SvgImportPattern, TooFineOrTooManyTilesGiveTheFirstColour) {
    struct Case {
        const char* pattern;
        std::uint32_t fill_type;
    };
    const Case cases[] = {
        {"<pattern id='p'><rect width='0.001' height='0.001' fill='#00ff00'/></pattern>",
         kFillColor},
        {"<pattern id='p' width='1' height='1' patternUnits='userSpaceOnUse'><rect width='1' "
         "height='1' fill='#00ff00'/></pattern>",
         kFillColor},
        {"<pattern id='p' width='1' height='1' patternUnits='userSpaceOnUse'><rect width='1' "
         "height='1' fill='none' stroke='#000'/></pattern>",
         kFillNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        CQB_VemoObjectImporterSvg importer;
        auto result =
            svg_import_pattern_import_text(importer, std::string("<defs>") + c.pattern +
                                                         "</defs><rect width='1000' height='1000' "
                                                         "fill='url(#p)'/>");
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->children.size(), 1u);
        const CQB_VemoObject& rect = *result->children[0];
        EXPECT_TRUE(rect.children.empty());
        std::uint32_t type = 99;
        rect.GetFillType(&type);
        EXPECT_EQ(type, c.fill_type);
        if (c.fill_type == kFillColor) {
            CQB_Color colour;
            rect.GetFillColor(&colour);
            EXPECT_EQ(colour.red, 0);
            EXPECT_EQ(colour.green, 1);
            EXPECT_EQ(colour.blue, 0);
        }
        ASSERT_EQ(importer.GetReport().size(), 1u);
        EXPECT_NE(importer.GetReport()[0].find("\"p\""), std::string::npos);
    }
}

TEST(SvgImportPattern, APatternInsideItselfIsWalkedOnce) {
    CQB_VemoObjectImporterSvg importer;
    auto result = svg_import_pattern_import_text(
        importer,
        "<defs><pattern id='a' width='10' height='10' patternUnits='userSpaceOnUse'>"
        "<rect width='5' height='5' fill='url(#b)'/></pattern>"
        "<pattern id='b' width='10' height='10' patternUnits='userSpaceOnUse'>"
        "<rect width='5' height='5' fill='url(#a)'/></pattern></defs>"
        "<rect width='10' height='10' fill='url(#a)'/>");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(svg_import_pattern_clip_mode(*result->children[0]), 1u);
    ASSERT_EQ(importer.GetReport().size(), 1u);
}

TEST(SvgImportPattern, DashesAndMarksInsideAPatternLeaveNothingBehind) {
    CQB_VemoObjectImporterSvg importer;
    auto result = svg_import_pattern_import_text(
        importer,
        "<defs><pattern id='p' width='10' height='10' patternUnits='userSpaceOnUse'>"
        "<g id='VEMO.REGMARKS'><rect id='a.SCORE' width='5' height='5' "
        "stroke-dasharray='2 1' stroke='#000'/></g></pattern></defs>"
        "<rect width='20' height='10' fill='url(#p)'/>");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(svg_import_pattern_clip_mode(*result->children[0]), 1u);
    EXPECT_EQ(importer.GetRegistrationMarks(), nullptr);
}

}  // namespace
