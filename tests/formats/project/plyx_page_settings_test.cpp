// The page's guide lines, canvas and tiles in project files.
#include <cmath>
#include <string>

#include "document/objects/canvas_object.h"
#include "document/objects/canvas_size.h"
#include "document/objects/containers.h"
#include "document/page/guide_lines.h"
#include "document/page/page.h"
#include "document/page/tiling.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

class PlyxPageSettings : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        v5.data.cut_type_conversion = false;
        add_pages(document, 1);
    }
    CQB_VemoPage& page() { return *document.pages[0]; }
    void read_guides(const std::string& xml) {
        ParsedElement parsed(xml);
        ASSERT_NE(parsed.root(), nullptr);
        EXPECT_TRUE(v5.ReadGuides(page(), parsed.root()));
    }
    void read_canvas(const std::string& xml) {
        ParsedElement parsed(xml);
        ASSERT_NE(parsed.root(), nullptr);
        EXPECT_TRUE(v5.ReadPageCanvas(page(), parsed.root()));
    }
    void read_tiles(const std::string& xml) {
        ParsedElement parsed(xml);
        ASSERT_NE(parsed.root(), nullptr);
        EXPECT_TRUE(v5.ReadTiles(page(), parsed.root()));
    }
    const CQB_VemoCanvasSize* canvas_size() {
        auto* canvas = dynamic_cast<CQB_VemoObjectCanvas*>(page().canvas_object.get());
        return canvas != nullptr ? &canvas->canvas_size : nullptr;
    }
    static std::string canvas_with(const std::string& attributes) {
        return "<canvas id=\"4\" " + attributes +
               "><objects><group_canvas srcpath=\"\"><objects /></group_canvas></objects>"
               "</canvas>";
    }
    std::string written(void (CQB_VemoPlyxV5::*write)(CQB_VemoPage&, CQB_XmlWriter&)) {
        formats::ProjectTextWriter writer;
        (v5.*write)(page(), writer);
        return writer.Text();
    }
    CQB_VemoDocument document;
    CQB_VemoPlyxV5 v5;
};

TEST_F(PlyxPageSettings, GuideOrientationAndDuplicates) {
    read_guides(
        "<guides><guide d=\"v\" x=\"1\" y=\"2\" /><guide d=\"v\" x=\"1\" y=\"2\" />"
        "<guide d=\"H\" x=\"3\" /><guide y=\"4\" /><guide d=\"h\" y=\"5\" /><other /></guides>");
    ASSERT_EQ(page().guides->vertical.size(), 2u);
    EXPECT_EQ(page().guides->vertical[0]->x, 1.0);
    EXPECT_EQ(page().guides->vertical[1]->x, 3.0) << "\"H\" is not \"h\"";
    ASSERT_EQ(page().guides->horizontal.size(), 2u);
    EXPECT_EQ(page().guides->horizontal[0]->y, 4.0);
    EXPECT_EQ(page().guides->horizontal[1]->y, 5.0);
    // Lines already there stay.
    read_guides("<guides><guide d=\"h\" y=\"6\" /></guides>");
    EXPECT_EQ(page().guides->horizontal.size(), 3u);
}

TEST_F(PlyxPageSettings, GuidesRoundTripInListOrder) {
    struct Line {
        std::int32_t orientation;
        const wchar_t* name;
        double x, y, a;
        bool cmyk;
        std::uint8_t locked, visible;
    };
    const Line lines[] = {
        {0, L"top & <edge>", 0, 1.25, 0, false, 1, 1},
        {0, L"", 0, -3.5, 2, true, 0, 0},
        {1, L"left \"one\"", 0.75, 0, 0, true, 0, 1},
        {1, L"right", 10.5, 4, 0.5, false, 1, 0},
    };
    for (const Line& l : lines) {
        auto line = std::make_unique<CQB_VemoGuideline>();
        line->orientation = l.orientation;
        line->name.Set(l.name);
        line->x = l.x;
        line->y = l.y;
        line->a = l.a;
        if (l.cmyk) {
            line->color.SetCmyk(0.1, 0.2, 0.3, 0.4);
            line->color.model = CQB_Color::kModelCmyk;
        } else {
            line->color.SetRgb(0.5, 0.25, 1);
        }
        line->locked = l.locked;
        line->visible = l.visible;
        ASSERT_TRUE(page().guides->Add(line));
    }
    const std::string text = written(&CQB_VemoPlyxV5::WriteGuides);
    EXPECT_EQ(text.rfind("<guides><guide d=\"h\" n=\"top &amp; &lt;edge&gt;\" c=\"rgb;0.5000;"
                         "0.2500;1.0000\" x=\"0\" y=\"1.25\" a=\"0\" l=\"true\" v=\"true\"/>\n",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.substr(text.size() - 10), "</guides>\n");
    CQB_VemoDocument other;
    add_pages(other, 1);
    ParsedElement parsed(text);
    ASSERT_NE(parsed.root(), nullptr) << text;
    v5.ReadGuides(*other.pages[0], parsed.root());
    const CQB_VemoGuidelineList& back = *other.pages[0]->guides;
    ASSERT_EQ(back.horizontal.size(), 2u);
    ASSERT_EQ(back.vertical.size(), 2u);
    const CQB_VemoGuideline* read[] = {back.horizontal[0].get(), back.horizontal[1].get(),
                                       back.vertical[0].get(), back.vertical[1].get()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(read[i]->orientation, lines[i].orientation) << i;
        EXPECT_STREQ(read[i]->name.c_str(), lines[i].name) << i;
        EXPECT_EQ(read[i]->x, lines[i].x) << i;
        EXPECT_EQ(read[i]->y, lines[i].y) << i;
        EXPECT_EQ(read[i]->a, lines[i].a) << i;
        EXPECT_EQ(read[i]->locked, lines[i].locked) << i;
        EXPECT_EQ(read[i]->visible, lines[i].visible) << i;
        EXPECT_EQ(read[i]->color.model,
                  lines[i].cmyk ? CQB_Color::kModelCmyk : CQB_Color::kModelRgb)
            << i;
    }
    EXPECT_NEAR(read[1]->color.yellow, 0.3, 1e-9);
    EXPECT_NEAR(read[0]->color.green, 0.25, 1e-9);
    // No lines: the start and end tags.
    CQB_VemoDocument bare;
    add_pages(bare, 1);
    formats::ProjectTextWriter writer;
    v5.WriteGuides(*bare.pages[0], writer);
    EXPECT_EQ(writer.Text(), "<guides></guides>\n");
}

TEST_F(PlyxPageSettings, CanvasValues) {
    struct Case {
        std::string attributes;
        double angle, width, height;
    };
    const Case cases[] = {
        {"a=\"-30\"", 330, 1, 1},
        {"a=\"720\"", 0, 1, 1},
        {"a=\"inf\"", 0, 1, 1},
        {"a=\"nan\"", 0, 1, 1},
        {"a=\"45\" w=\"0.05\" h=\"3\"", 45, 1, 3},
        {"w=\"inf\" h=\"nan\"", 0, 1, 1},
        {"w=\"12\" h=\"0.1\"", 0, 12, 0.1},
    };
    for (const Case& c : cases) {
        read_canvas(canvas_with(c.attributes));
        const CQB_VemoCanvasSize* size = canvas_size();
        ASSERT_NE(size, nullptr) << c.attributes;
        EXPECT_EQ(size->angle, c.angle) << c.attributes;
        EXPECT_EQ(size->width, c.width) << c.attributes;
        EXPECT_EQ(size->height, c.height) << c.attributes;
    }
    read_canvas(canvas_with("a=\"1e300\""));
    ASSERT_NE(canvas_size(), nullptr);
    EXPECT_GE(canvas_size()->angle, 0.0);
    EXPECT_LT(canvas_size()->angle, 360.0);

    read_canvas(canvas_with("fc=\"none\""));
    const CQB_Color& black = canvas_size()->fill_color;
    EXPECT_EQ(black.model, CQB_Color::kModelRgb);
    EXPECT_EQ(black.red + black.green + black.blue, 0.0);
    read_canvas(canvas_with("st=\"F\" kr=\"true\""));
    EXPECT_EQ(canvas_size()->size_type, 0) << "\"F\" is not \"f\"";
    EXPECT_TRUE(canvas_size()->keep_ratio);
}

TEST_F(PlyxPageSettings, CanvasNeedsACanvasGroup) {
    // No canvas group: nothing written; no "canvas" element read: the canvas stays.
    EXPECT_EQ(written(&CQB_VemoPlyxV5::WritePageCanvas), "");
    read_canvas("<canvas w=\"5\"><objects><group><objects /></group></objects></canvas>");
    EXPECT_EQ(page().canvas_object, nullptr);
    read_canvas(canvas_with("w=\"5\""));
    CQB_VemoObject* kept = page().canvas_object.get();
    ASSERT_NE(kept, nullptr);
    read_canvas("<canvas w=\"7\"><objects><group /></objects><other /></canvas>");
    EXPECT_EQ(page().canvas_object.get(), kept);
    EXPECT_EQ(canvas_size()->width, 5.0);
}

TEST_F(PlyxPageSettings, CanvasRoundTrip) {
    auto canvas = std::make_unique<CQB_VemoObjectCanvas>();
    CQB_VemoCanvasSize size;
    size.size_type = 1;
    size.x = 1.5;
    size.y = -2.25;
    size.width = 24;
    size.height = 12.5;
    size.keep_ratio = true;
    size.angle = 45;
    size.flip_horizontal = true;
    size.flip_vertical = true;
    size.use_fill_color = true;
    size.fill_color.SetCmyk(0.2, 0.4, 0.6, 0.1);
    size.fill_color.model = CQB_Color::kModelCmyk;
    size.variant_name.Set(L"Standard <grip>");
    size.size_name.Set(L"24 x 12");
    canvas->ApplyCanvasSize(size);
    page().SetCanvasObject(std::move(canvas));
    const std::string text = written(&CQB_VemoPlyxV5::WritePageCanvas);
    EXPECT_NE(
        text.find(" st=\"f\" x=\"1.5\" y=\"-2.25\" w=\"24\" h=\"12.5\" kr=\"true\" a=\"45\" "
                  "fh=\"true\" fv=\"true\" ufc=\"true\" fc=\"cmyk;0.2000;0.4000;0.6000;"
                  "0.1000\" vn=\"Standard &lt;grip&gt;\" sn=\"24 x 12\">\n<objects><group_canvas"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.substr(text.size() - 19), "</objects></canvas>");

    CQB_VemoDocument other;
    add_pages(other, 1);
    ParsedElement parsed(text);
    ASSERT_NE(parsed.root(), nullptr) << text;
    v5.ReadPageCanvas(*other.pages[0], parsed.root());
    auto* back = dynamic_cast<CQB_VemoObjectCanvas*>(other.pages[0]->canvas_object.get());
    ASSERT_NE(back, nullptr);
    const CQB_VemoCanvasSize& b = back->canvas_size;
    EXPECT_EQ(b.size_type, 1);
    EXPECT_EQ(b.x, 1.5);
    EXPECT_EQ(b.y, -2.25);
    EXPECT_EQ(b.width, 24.0);
    EXPECT_EQ(b.height, 12.5);
    EXPECT_TRUE(b.keep_ratio);
    EXPECT_EQ(b.angle, 45.0);
    EXPECT_TRUE(b.flip_horizontal);
    EXPECT_TRUE(b.flip_vertical);
    EXPECT_TRUE(b.use_fill_color);
    EXPECT_EQ(b.fill_color.model, CQB_Color::kModelCmyk);
    EXPECT_NEAR(b.fill_color.cyan, 0.2, 1e-9);
    EXPECT_NEAR(b.fill_color.magenta, 0.4, 1e-9);
    EXPECT_NEAR(b.fill_color.yellow, 0.6, 1e-9);
    EXPECT_NEAR(b.fill_color.black, 0.1, 1e-9);
    EXPECT_STREQ(b.variant_name.c_str(), L"Standard <grip>");
    EXPECT_STREQ(b.size_name.c_str(), L"24 x 12");
}

TEST_F(PlyxPageSettings, TilesReadExactlyAsStored) {
    read_tiles(
        "<tiles col_type=\"fixed\" row_type=\"even\" col_even=\"3\" row_even=\"4\" "
        "col_fixed=\"2\" row_fixed=\"3\" col_overlap=\"true\" col_overlap_inch=\"0.25\" "
        "row_overlap=\"false\" row_overlap_inch=\"0.5\" >\n"
        "<tile l=\"10\" t=\"20\" r=\"30\" b=\"40\" active=\"false\" />\n"
        "<other />"
        "<tile l=\"-5\" t=\"0\" r=\"0x10\" b=\"7\" />\n"
        "<tile l=\"1\" t=\"2\" r=\"3\" b=\"4\" active=\"TRUE\" />\n</tiles>");
    const CQB_VemoTilingSettings& t = page().tiling;
    EXPECT_EQ(t.col_type, 1);
    EXPECT_EQ(t.row_type, 0);
    EXPECT_EQ(t.col_even, 3);
    EXPECT_EQ(t.row_even, 4);
    EXPECT_EQ(t.col_fixed, 2.0);
    EXPECT_EQ(t.row_fixed, 3.0);
    EXPECT_TRUE(t.col_overlap);
    EXPECT_EQ(t.col_overlap_inch, 0.25);
    EXPECT_FALSE(t.row_overlap);
    EXPECT_EQ(t.row_overlap_inch, 0.5);
    struct Rect {
        std::int32_t l, t, r, b;
        bool active;
    };
    const Rect expected[] = {{10, 20, 30, 40, false}, {-5, 0, 16, 7, true}, {1, 2, 3, 4, true}};
    ASSERT_EQ(t.tiles.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.tiles[i]->l, expected[i].l) << i;
        EXPECT_EQ(t.tiles[i]->t, expected[i].t) << i;
        EXPECT_EQ(t.tiles[i]->r, expected[i].r) << i;
        EXPECT_EQ(t.tiles[i]->b, expected[i].b) << i;
        EXPECT_EQ(t.tiles[i]->active, expected[i].active) << i;
        EXPECT_EQ(t.tiles[i]->owner, &t) << i;
    }
    // Written back in the same order and form.
    const std::string text = written(&CQB_VemoPlyxV5::WriteTiles);
    EXPECT_EQ(text,
              "<tiles col_type=\"fixed\" row_type=\"even\" col_even=\"3\" row_even=\"4\" "
              "col_fixed=\"2\" row_fixed=\"3\" col_overlap=\"true\" col_overlap_inch=\"0.25\" "
              "row_overlap=\"false\" row_overlap_inch=\"0.5\" >\n"
              "<tile l=\"10\" t=\"20\" r=\"30\" b=\"40\" active=\"false\" />\n"
              "<tile l=\"-5\" t=\"0\" r=\"16\" b=\"7\" active=\"true\" />\n"
              "<tile l=\"1\" t=\"2\" r=\"3\" b=\"4\" active=\"true\" />\n</tiles>");
}

TEST_F(PlyxPageSettings, TileSettingsThatAreIgnored) {
    struct Case {
        std::string attributes;
        std::int32_t col_type, col_even, row_even;
        double col_fixed, row_fixed;
    };
    const Case cases[] = {
        {"col_type=\"Fixed\"", 0, 1, 1, 1, 1},
        {"col_type=\"custom\" row_type=\"odd\"", 2, 1, 1, 1, 1},
        {"col_even=\"1000000\" row_even=\"0\"", 0, 1, 1, 1, 1},
        {"col_even=\"-3\" row_even=\"1000\"", 0, 1, 1000, 1, 1},
        {"col_fixed=\"0\" row_fixed=\"nan\"", 0, 1, 1, 1, 1},
        {"col_fixed=\"0.001\" row_fixed=\"inf\"", 0, 1, 1, 1, 1},
        {"col_fixed=\"0.0105\" row_fixed=\"1e300\"", 0, 1, 1, 0.0105, 1},
    };
    for (const Case& c : cases) {
        page().tiling.Reset();
        read_tiles("<tiles " + c.attributes + " />");
        const CQB_VemoTilingSettings& t = page().tiling;
        EXPECT_EQ(t.col_type, c.col_type) << c.attributes;
        EXPECT_EQ(t.col_even, c.col_even) << c.attributes;
        EXPECT_EQ(t.row_even, c.row_even) << c.attributes;
        EXPECT_EQ(t.col_fixed, c.col_fixed) << c.attributes;
        EXPECT_EQ(t.row_fixed, c.row_fixed) << c.attributes;
        EXPECT_TRUE(t.tiles.empty()) << "settings without tiles leave none: " << c.attributes;
    }
}

TEST_F(PlyxPageSettings, PageCarriesItsSettingsThroughASave) {
    auto line = std::make_unique<CQB_VemoGuideline>();
    line->orientation = 1;
    line->x = 2.5;
    page().guides->Add(line);
    page().tiling.col_even = 2;
    page().tiling.AddTile(0, 0, 96, 48);
    page().tiling.tiles[0]->active = false;
    page().SetCanvasObject(std::make_unique<CQB_VemoObjectCanvas>());
    ASSERT_TRUE(save(document, "settings.plyx5", kPlyxSaveNoPreview));
    CQB_VemoDocument loaded;
    ASSERT_TRUE(load(loaded, "settings.plyx5", 0));
    const CQB_VemoPage& back = *loaded.pages.at(0);
    ASSERT_EQ(back.guides->vertical.size(), 1u);
    EXPECT_EQ(back.guides->vertical[0]->x, 2.5);
    EXPECT_EQ(back.tiling.col_even, 2);
    ASSERT_EQ(back.tiling.tiles.size(), 1u);
    EXPECT_EQ(back.tiling.tiles[0]->r, 96);
    EXPECT_FALSE(back.tiling.tiles[0]->active);
    EXPECT_NE(dynamic_cast<CQB_VemoObjectCanvas*>(back.canvas_object.get()), nullptr);
}

}  // namespace
}  // namespace tarnix::test
