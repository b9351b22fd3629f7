// Version-1 projects: the page and font records, the file frame, the page conversion into
// program units, the shared outlines element with the version-1 paths and points, and the direct
// shape and glyph readers.
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/xml/xml_writer.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "formats/legacy/v1/cricut_kinds.h"
#include "formats/legacy/v1/cricut_page.h"
#include "formats/legacy/v1/plyx_v1.h"
#include "formats/project/plyx_v5.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/legacy/legacy_xml.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

// The text the writer collects.
class V1TextWriter : public CQB_XmlWriter {
public:
    std::string text;

protected:
    void put(std::string_view bytes) override { text.append(bytes); }
};

// A glyph element: placement, advance width and outline in a 1024-unit em.
std::string v1_glyph(const std::vector<LegacyAttr>& attrs,
                     const std::vector<LegacyContour>& contours) {
    return legacy_element("glyph", attrs, legacy_outlines(1024, 1024, contours));
}

// A file of one page holding `groups`.
std::string v1_page_file(const std::string& groups, const std::vector<LegacyAttr>& mat = {}) {
    return legacy_file(legacy_korrand(1, 0, legacy_cricut_data(mat, groups)));
}

// A group of three glyphs side by side, each a square; `holes` gives each an inner square.
std::string v1_three_glyphs(const char* style, bool holes) {
    std::string glyphs;
    for (int i = 0; i < 3; ++i) {
        std::vector<LegacyContour> contours = {legacy_square(0, 0, 1024)};
        if (holes) {
            contours.push_back(legacy_square(256, 256, 512));
        }
        glyphs += v1_glyph({{"x", std::to_string(i)},
                            {"y", "0"},
                            {"w", "0.5"},
                            {"h", "1"},
                            {"advance_width", "1024"},
                            {"style", style}},
                           contours);
    }
    return legacy_element("group_data", {{"x", "0"}, {"y", "0"}, {"style", style}}, glyphs);
}

// The extremes of the nodes of every shape below `object`: current and base positions.
struct V1NodeSpan {
    double min_x = 1e300, max_x = -1e300;
    double min_x0 = 1e300, max_x0 = -1e300;
    std::size_t nodes = 0;
};

void v1_span_of(const CQB_VemoObject& object, V1NodeSpan& span) {
    for (const auto& slot : object.path_list.subPaths) {
        for (const auto& node : slot->nodes) {
            span.min_x = std::min(span.min_x, node->x);
            span.max_x = std::max(span.max_x, node->x);
            span.min_x0 = std::min(span.min_x0, node->x0);
            span.max_x0 = std::max(span.max_x0, node->x0);
            ++span.nodes;
        }
    }
    for (const auto& child : object.children) {
        v1_span_of(*child, span);
    }
}

class PlyxV1 : public ProjectTest {
protected:
    // A document of two pages "P1", "P2", the second holding a rectangle.
    void two_pages(CQB_VemoDocument& document) {
        document.Reset();
        add_pages(document, 2);
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->GetPathList()->AddRectangle(0, 0, 10, 10);
        document.pages[1]->GetRoot()->AdoptChild(std::move(shape));
        document.current_page = document.pages[1].get();
    }
    // Loads text written as `name` through the dispatch; the version object's code in `code`.
    bool load_text(CQB_VemoDocument& document, const std::string& name, const std::string& text,
                   std::uint32_t flags, std::int32_t* code = nullptr) {
        temp_.write(name, text);
        return load(document, name, flags, code);
    }
};

// ---- the page record ----

struct V1MatCase {
    const char* x;
    const char* y;
    std::int32_t width, height;
    double xmax, ymax;
};

TEST(CricutPage, MatSizesAndTheirCuttingAreas) {
    const V1MatCase cases[] = {
        {"24", "24", 12, 6, 11.714, 4.75},      {"24", "12", 24, 12, 23.714, 10.75},
        {"0x18", "014", 24, 12, 23.714, 10.75}, {"12", "12", 12, 12, 11.714, 10.75},
        {"12", "6", 12, 6, 11.714, 4.75},       {"", "6", 12, 6, 11.714, 4.75},
        {"-12", "6", 12, 6, 11.714, 4.75},
    };
    for (const V1MatCase& c : cases) {
        LegacyParsed parsed(legacy_cricut_data({{"mat_size_x", c.x}, {"mat_size_y", c.y}}));
        CQB_CricutPage page;
        ASSERT_TRUE(page.ReadXml(parsed.root()));
        EXPECT_EQ(page.mat_width, c.width) << c.x << " x " << c.y;
        EXPECT_EQ(page.mat_height, c.height) << c.x << " x " << c.y;
        EXPECT_NEAR(page.xmin, 0.286, 1e-12);
        EXPECT_NEAR(page.ymin, 0.25, 1e-12);
        EXPECT_NEAR(page.xmax, c.xmax, 1e-12) << c.x << " x " << c.y;
        EXPECT_NEAR(page.ymax, c.ymax, 1e-12) << c.x << " x " << c.y;
        EXPECT_TRUE(page.objects.empty());
    }
}

TEST(CricutPage, OnlyGroupsWithChildrenAreKept) {
    const std::string glyph = v1_glyph({{"w", "0.5"}, {"h", "1"}, {"advance_width", "1024"}},
                                       {legacy_square(0, 0, 1024)});
    struct Case {
        std::string groups;
        std::size_t kept;
    } cases[] = {
        {"", 0},
        {legacy_element("group_data", {}), 0},
        {legacy_element("group_data", {}, "<font />\n<other />\n"), 0},
        {legacy_element("group_data", {}, glyph) + "<other />\n" +
             legacy_element("group_data", {}, glyph + glyph),
         2},
    };
    for (const Case& c : cases) {
        LegacyParsed parsed(legacy_cricut_data({}, c.groups));
        CQB_CricutPage page;
        page.ReadXml(parsed.root());
        EXPECT_EQ(page.objects.size(), c.kept) << c.groups;
    }
}

TEST(CricutPage, ResetAndAnUnchangedMatLeaveTheCounter) {
    CQB_CricutPage page;
    page.SetMatSize(24, 12);
    const std::uint32_t before = CricutChangeCounter.load();
    page.SetMatSize(24, 12);
    page.SetMatSize(18, 12);
    EXPECT_EQ(CricutChangeCounter.load(), before);
    page.Reset();
    EXPECT_EQ(page.mat_width, 12);
    EXPECT_EQ(page.mat_height, 6);
    EXPECT_NEAR(page.xmax, 11.714, 1e-12);
    EXPECT_EQ(page.font.face_name.ToUtf8StdString(), "Arial");
    EXPECT_EQ(page.font.em_size, 1024);
}

TEST(CricutFont, WritesItsFontElement) {
    CQB_CricutFont font;
    font.Init();
    EXPECT_TRUE(font.face_name.IsEmpty());
    font.Reset();
    font.bold = true;
    V1TextWriter out;
    font.WriteXml(out);
    EXPECT_EQ(out.text, "<font name=\"Arial\" bold=\"true\" italic=\"false\" >\n</font>\n");
    CQB_CricutFont copy;
    copy.CopyFrom(font);
    EXPECT_EQ(copy.face_name.ToUtf8StdString(), "Arial");
    EXPECT_TRUE(copy.bold);
    EXPECT_EQ(copy.em_size, 1024);
}

// ---- the file frame ----

TEST_F(PlyxV1, FramesThatLoadNothingLeaveTheDocument) {
    const std::string page = legacy_cricut_data({}, v1_three_glyphs("normal", false));
    struct Case {
        const char* what;
        std::string text;
        bool answer;
        std::int32_t code;
    } cases[] = {
        {"korrand as the top element", legacy_korrand(1, 0, page), false, kPlyxOk},
        {"no korrand", legacy_file("<other>\n" + page + "</other>\n"), false, kPlyxOk},
        {"korrand without cricut_data", legacy_file(legacy_korrand(1, 0, "<other />\n")), true,
         kPlyxOk},
        {"not XML", "cricut_data, not a file\n", false, kPlyxUnreadable},
        {"cut in the middle", v1_page_file(v1_three_glyphs("normal", false)).substr(0, 200), false,
         kPlyxUnreadable},
        {"empty", "", false, kPlyxUnreadable},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        two_pages(document);
        const std::uint32_t pages_before = document.next_page_id;
        std::int32_t code = -1;
        EXPECT_EQ(load_text(document, "f.plyx", c.text, 0, &code), c.answer) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        ASSERT_EQ(document.pages.size(), 2u) << c.what;
        EXPECT_EQ(document.current_page, document.pages[1].get()) << c.what;
        EXPECT_EQ(document.pages[1]->GetRoot()->children.size(), 1u) << c.what;
        EXPECT_EQ(document.next_page_id, pages_before) << c.what;
        EXPECT_TRUE(document.page_name_suffix.IsEmpty()) << c.what;
    }
}

TEST_F(PlyxV1, TheFirstKorrandWithAPageIsLoaded) {
    const std::string text =
        legacy_file(legacy_korrand(1, 1, "<other />\n") +
                    legacy_korrand(1, 7, legacy_cricut_data({}, v1_three_glyphs("normal", false))) +
                    legacy_korrand(9, 9,
                                   legacy_cricut_data({}, v1_three_glyphs("normal", false) +
                                                              v1_three_glyphs("normal", false))));
    CQB_VemoDocument document;
    two_pages(document);
    temp_.write("two.plyx", text);
    CQB_VemoPlyxV1 v1;
    ASSERT_TRUE(v1.Load(path("two.plyx"), &document, 0));
    EXPECT_EQ(v1.last_error, kPlyxOk);
    EXPECT_EQ(v1.data.version_major, 1);
    EXPECT_EQ(v1.data.version_minor, 7);
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(document.current_page, document.pages[0].get());
    // One group of three shapes.
    const CQB_VemoObject& root = *document.pages[0]->GetRoot();
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0]->kind, kKindGroup);
    EXPECT_EQ(root.children[0]->children.size(), 3u);
}

TEST_F(PlyxV1, AGlyphPlacedInLegacyUnitsIsScaledIntoProgramUnits) {
    // 0.5 in wide at x = 1 in, its outline spanning its whole advance width.
    const std::string group = legacy_element(
        "group_data", {{"x", "0"}, {"y", "0"}},
        v1_glyph({{"x", "1"}, {"y", "0"}, {"w", "0.5"}, {"h", "1"}, {"advance_width", "1024"}},
                 {legacy_square(0, 0, 1024)}));
    CQB_VemoDocument document;
    ASSERT_TRUE(load_text(document, "one.plyx", v1_page_file(group), 0));
    V1NodeSpan span;
    v1_span_of(*document.pages.at(0)->GetRoot(), span);
    ASSERT_GT(span.nodes, 0u);
    EXPECT_NEAR(span.min_x0, 56, 1e-3);
    EXPECT_NEAR(span.max_x0, 84, 1e-3);
    EXPECT_NEAR(span.min_x, 96.05, 0.01);
    EXPECT_NEAR(span.max_x, 144.08, 0.01);
}

TEST_F(PlyxV1, BlackoutDropsTheHolesOfItsGlyphs) {
    struct Case {
        const char* style;
        std::size_t sub_paths;
    } cases[] = {{"normal", 2}, {"blackout", 1}};
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        ASSERT_TRUE(load_text(document, "b.plyx", v1_page_file(v1_three_glyphs(c.style, true)), 0));
        const CQB_VemoObject& group = *document.pages.at(0)->GetRoot()->children.at(0);
        ASSERT_EQ(group.children.size(), 3u) << c.style;
        for (const auto& shape : group.children) {
            EXPECT_EQ(shape->path_list.subPaths.size(), c.sub_paths) << c.style;
        }
    }
}

TEST_F(PlyxV1, APlainLoadReplacesThePages) {
    CQB_VemoDocument document;
    two_pages(document);
    const std::string groups = v1_three_glyphs("normal", false) + v1_three_glyphs("normal", false);
    ASSERT_TRUE(load_text(document, "plain.plyx",
                          v1_page_file(groups, {{"mat_size_x", "24"}, {"mat_size_y", "12"}}), 0));
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(document.current_page, document.pages[0].get());
    EXPECT_EQ(document.pages[0]->GetRoot()->children.size(), 2u);
    // The legacy mat stays in the legacy page: the reset's 12 x 12 in media.
    EXPECT_EQ(document.mat_width, 12000);
    EXPECT_EQ(document.mat_height, 12000);
}

TEST_F(PlyxV1, AnImportAppendsANamedPage) {
    CQB_VemoDocument document;
    two_pages(document);
    document.mat_width = 24000;
    CQB_VemoPage* first = document.pages[0].get();
    ASSERT_TRUE(load_text(document, "file.plyx", v1_page_file(v1_three_glyphs("normal", false)),
                          kPlyxLoadMerge));
    ASSERT_EQ(document.pages.size(), 3u);
    EXPECT_EQ(document.pages[0].get(), first);
    EXPECT_EQ(document.pages[1]->GetRoot()->children.size(), 1u);
    EXPECT_EQ(document.current_page, document.pages[2].get());
    const std::string name = document.pages[2]->name.ToUtf8StdString();
    EXPECT_GE(name.size(), 7u);
    EXPECT_EQ(name.substr(name.size() - 7), " (file)") << name;
    EXPECT_EQ(document.pages[2]->GetRoot()->children.size(), 1u);
    EXPECT_EQ(document.mat_width, 24000);
}

TEST_F(PlyxV1, TheDispatchReadsVersionOneAndWritesNone) {
    CQB_VemoDocument document;
    temp_.write("a.PLYX", legacy_file(legacy_korrand(1, 3, legacy_cricut_data({}))));
    CQB_VemoPlyxReader reader;
    ASSERT_TRUE(reader.Load(path("a.PLYX"), &document, 0));
    ASSERT_NE(reader.GetVersion(), nullptr);
    EXPECT_EQ(reader.GetVersion()->GetVersion(), 1);
    EXPECT_EQ(reader.GetVersion()->data.version_major, 1);
    EXPECT_EQ(reader.GetVersion()->data.version_minor, 3);
    // A page without objects.
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_TRUE(document.pages[0]->GetRoot()->children.empty());
    EXPECT_EQ(CreatePlyxVersionForSave(path("a.plyx")), nullptr);
}

TEST_F(PlyxV1, SaveWritesNothing) {
    CQB_VemoDocument document;
    two_pages(document);
    CQB_VemoPlyxV1 v1;
    v1.last_error = kPlyxNotCreated;
    EXPECT_TRUE(v1.Save(path("saved.plyx"), &document, 0));
    EXPECT_EQ(v1.last_error, kPlyxOk);
    EXPECT_FALSE(temp_.exists("saved.plyx"));
}

TEST_F(PlyxV1, TheFixturesOpen) {
    const std::string folder = TARNIX_SOURCE_DIR "/tests/data/project/legacy/v1/";
    CQB_VemoDocument document;
    CQB_VemoPlyxReader reader;
    CQB_WString letters;
    letters.SetUtf8((folder + "letters.plyx").c_str());
    ASSERT_TRUE(reader.Load(CQB_FilePath(letters.c_str()), &document, 0));
    const CQB_VemoObject& root = *document.pages.at(0)->GetRoot();
    ASSERT_EQ(root.children.size(), 1u);
    const CQB_VemoObject& word = *root.children[0];
    ASSERT_EQ(word.children.size(), 3u);
    // "A" keeps its hole; "B" is one outline of two cubics and lines, "C" one polygon.
    const std::size_t sub_paths[] = {2, 1, 1};
    // Their left and right in inches: 0.8 in glyphs from x = 1 in, 0.1 in apart, "B" and "C"
    // 900 of the 1024 units wide.
    const double left[] = {1.0, 1.9, 2.8};
    const double right[] = {1.8, 1.9 + 0.8 * 900 / 1024, 2.8 + 0.8 * 900 / 1024};
    for (std::size_t i = 0; i < 3; ++i) {
        const CQB_VemoObject& shape = *word.children[i];
        EXPECT_EQ(shape.path_list.subPaths.size(), sub_paths[i]) << i;
        V1NodeSpan span;
        v1_span_of(shape, span);
        EXPECT_NEAR(span.min_x / (56 * CQB_VemoPlyxV1::kLegacyToProgram), left[i], 0.02) << i;
        EXPECT_NEAR(span.max_x / (56 * CQB_VemoPlyxV1::kLegacyToProgram), right[i], 0.02) << i;
    }
    CQB_WString styles;
    styles.SetUtf8((folder + "styles.plyx").c_str());
    ASSERT_TRUE(reader.Load(CQB_FilePath(styles.c_str()), &document, 0));
    const CQB_VemoObject& page = *document.pages.at(0)->GetRoot();
    ASSERT_EQ(page.children.size(), 2u);
    // The shadow: each ring grown outward past its left edge (1 in and 2.2 in) by 3 % of its
    // em, about 1.7 legacy units.
    const auto& shadows = page.children[0]->children;
    ASSERT_EQ(shadows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        V1NodeSpan span;
        v1_span_of(*shadows[i], span);
        // The first point of a contour is cut to whole units.
        EXPECT_NEAR(span.min_x0, 56 * (1 + 1.2 * i) - 1.7, 1.0) << i;
    }
    for (const auto& shape : page.children[1]->children) {
        EXPECT_EQ(shape->path_list.subPaths.size(), 1u);
    }
}

// ---- outlines, paths and points ----

// Records the keys ReadOutlines hands the path reader.
class V1KeySpy : public CQB_VemoPlyxV1 {
public:
    bool ReadOutlinePath(CQB_VemoObject& object, _xmlNode* element, std::uint32_t key) override {
        keys.push_back(key);
        return CQB_VemoPlyxV1::ReadOutlinePath(object, element, key);
    }
    std::vector<std::uint32_t> keys;
};

TEST(PlyxV1Outlines, KeysAndEmSizes) {
    struct Case {
        std::vector<LegacyAttr> attrs;
        std::uint32_t key;
        double em_width, em_height;
    } cases[] = {
        {{{"emw", "300"}, {"emh", "200"}}, 0, 300, 200},
        {{{"emh", "200"}, {"emx", "77"}}, 77, 7, 200},
        {{{"emw", "nan"}, {"emx", "0x10"}}, 16, 7, 9},
    };
    for (const Case& c : cases) {
        const std::string pts = legacy_element("pt", {{"x", "1"}, {"y", "2"}}) +
                                legacy_element("pt", {{"x", "3"}, {"y", "4"}});
        LegacyParsed parsed(legacy_element(
            "outlines", c.attrs,
            legacy_element("path", {}, pts) + "<other />\n" + legacy_element("path", {}, pts)));
        CQB_VemoObjectShape shape;
        shape.em_width = 7;
        shape.em_height = 9;
        V1KeySpy spy;
        EXPECT_TRUE(spy.ReadOutlines(shape, parsed.root()));
        EXPECT_EQ(spy.keys, std::vector<std::uint32_t>(2, c.key));
        EXPECT_DOUBLE_EQ(shape.em_width, c.em_width);
        EXPECT_DOUBLE_EQ(shape.em_height, c.em_height);
        EXPECT_EQ(shape.path_list.subPaths.size(), 2u);
    }
}

TEST(PlyxV1Outlines, PointSequencesMakeLinesAndCubics) {
    struct Case {
        std::vector<const char*> kinds;
        std::vector<std::int32_t> nodes;
    } cases[] = {
        {{"l", "l"}, {kNodePoint, kNodePoint}},
        {{"l", "co", "co", "c"}, {kNodePoint, kNodeControl, kNodeControl, kNodePoint}},
        {{"l", "co", "l"}, {kNodePoint}},
        {{"l", "co", "co", "co", "l", "l"}, {kNodePoint, kNodePoint}},
        {{"c", "l", "co", "co", "l"},
         {kNodePoint, kNodePoint, kNodeControl, kNodeControl, kNodePoint}},
    };
    for (const Case& c : cases) {
        std::string pts;
        double x = 0;
        for (const char* kind : c.kinds) {
            pts += legacy_element("pt", {{"x", legacy_number(x)}, {"y", "5"}, {"t", kind}});
            x += 10;
        }
        LegacyParsed parsed(legacy_element("path", {{"t", "i"}}, pts));
        CQB_VemoObjectShape shape;
        CQB_VemoPlyxV1 v1;
        EXPECT_TRUE(v1.ReadOutlinePath(shape, parsed.root(), 0));
        ASSERT_EQ(shape.path_list.subPaths.size(), 1u);
        EXPECT_EQ(shape.path_list.openSubPath, nullptr);
        const CQB_VemoSubPath& sub = *shape.path_list.subPaths[0];
        EXPECT_EQ(sub.nestingState, kNestingInner);
        std::vector<std::int32_t> kinds;
        for (const auto& node : sub.nodes) {
            kinds.push_back(node->kind);
        }
        EXPECT_EQ(kinds, c.nodes) << pts;
    }
}

TEST(PlyxV1Outlines, PointKindsTagsAndPositions) {
    struct Case {
        std::vector<LegacyAttr> attrs;
        std::int32_t kind, tag;
        double x, y;
    } cases[] = {
        {{{"t", "c"}, {"a", "y"}, {"x", "1.5"}, {"y", "-2"}}, kNodePoint, kJoinSymmetric, 1.5, -2},
        {{{"t", "co"}, {"a", "s"}, {"i", "4"}}, kNodeControl, kJoinSmooth, 0, 0},
        {{{"t", "l"}, {"a", "c"}, {"x", "inf"}}, kNodePoint, kJoinCorner, 0, 0},
        {{{"t", "CO"}, {"a", "q"}, {"y", "1e300"}}, kNodePoint, kJoinCusp, 0, 1e8},
        {{}, kNodePoint, kJoinCusp, 0, 0},
    };
    for (const Case& c : cases) {
        LegacyParsed parsed(legacy_element("pt", c.attrs));
        CQB_VemoObjectShape shape;
        CQB_VemoPlyxV1 v1;
        const auto node = v1.ReadOutlinePoint(shape, parsed.root(), 0, 0, 0);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->kind, c.kind);
        EXPECT_EQ(node->joinType, c.tag);
        EXPECT_DOUBLE_EQ(node->x, c.x);
        EXPECT_DOUBLE_EQ(node->y, c.y);
        EXPECT_DOUBLE_EQ(node->x0, c.x);
        EXPECT_DOUBLE_EQ(node->y0, c.y);
        EXPECT_EQ(node->flags[3], 1);
        EXPECT_EQ(node->prev, nullptr);
    }
    CQB_VemoObjectShape shape;
    CQB_VemoPlyxV1 v1;
    EXPECT_EQ(v1.ReadOutlinePoint(shape, nullptr, 0, 0, 0), nullptr);
}

// ---- direct shape and glyph readers ----

TEST(PlyxV1Direct, GlyphsWithoutAUsableAdvanceStayFinite) {
    const char* const advances[] = {"0", "-5", "nan", "1e-320", "", nullptr};
    for (const char* advance : advances) {
        std::vector<LegacyAttr> attrs = {{"x", "1"}, {"y", "2"}, {"w", "0.5"}, {"h", "1"}};
        if (advance != nullptr) {
            attrs.push_back({"advance_width", advance});
        }
        LegacyParsed parsed(v1_glyph(attrs, {legacy_square(0, 0, 1024)}));
        CQB_VemoObjectShape shape;
        CQB_VemoPlyxV1 v1;
        EXPECT_TRUE(v1.ReadGlyph(shape, parsed.root()));
        double x = 0, y = 0, w = 0, h = 0;
        shape.GetPosition(&x, &y);
        shape.GetSize(&w, &h);
        for (const double v : {x, y, w, h}) {
            EXPECT_TRUE(std::isfinite(v)) << (advance != nullptr ? advance : "absent");
        }
        EXPECT_EQ(shape.keep_aspect_ratio, 0);
    }
}

TEST(PlyxV1Direct, AGlyphTakesItsShareOfTheEm) {
    // Twice an em of advance for 1 in: the em box is 0.5 in wide, and the outline fills it.
    LegacyParsed parsed(
        v1_glyph({{"x", "1"}, {"y", "2"}, {"w", "1"}, {"h", "3"}, {"advance_width", "2048"}},
                 {legacy_square(0, 0, 1024)}));
    CQB_VemoObjectShape shape;
    CQB_VemoPlyxV1 v1;
    ASSERT_TRUE(v1.ReadGlyph(shape, parsed.root()));
    double x = 0, y = 0, w = 0, h = 0;
    shape.GetPosition(&x, &y);
    shape.GetSize(&w, &h);
    EXPECT_NEAR(w, 0.5, 1e-9);
    EXPECT_NEAR(h, 3, 1e-9);
    EXPECT_NEAR(x, 1, 1e-9);
    EXPECT_NEAR(y, 2, 1e-9);
}

TEST(PlyxV1Direct, ShapesTakeWeldAndTheirOutlines) {
    LegacyParsed parsed(
        legacy_element("shape", {{"x", "1"}, {"y", "2"}, {"w", "3"}, {"h", "4"}, {"weld", "TRUE"}},
                       "<font />\n" + legacy_outlines(100, 50, {legacy_square(0, 0, 100)})));
    CQB_VemoObjectShape shape;
    CQB_VemoPlyxV1 v1;
    EXPECT_TRUE(v1.ReadShape(shape, parsed.root()));
    EXPECT_EQ(shape.weld, 1);
    EXPECT_DOUBLE_EQ(shape.em_width, 100);
    EXPECT_DOUBLE_EQ(shape.em_height, 50);
    EXPECT_EQ(shape.path_list.subPaths.size(), 1u);
    EXPECT_EQ(shape.keep_aspect_ratio, 0);
}

}  // namespace
}  // namespace tarnix::test
