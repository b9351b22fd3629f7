// Version-3 project files: the frame and its undo markers, notes, help and fonts, both document
// layouts, page placing, tiles, layer folders, the dispatch and the save frame.
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/doc/project_info.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/tiling.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/font_face_cache.h"
#include "formats/legacy/v3/plyx_v3.h"
#include "formats/project/plyx_xml.h"
#include "tests/formats/legacy/legacy_xml.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

using namespace tarnix::formats::element_helpers;

// Version 3 with a stand-in for the object readers that come later: an element's "name" is
// read and every element named is noted; "broken" cannot be read.
class PlyxV3StandIn : public CQB_VemoPlyxV3 {
public:
    bool ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) override {
        read_elements += std::string(read_elements.empty() ? "" : " ") +
                         reinterpret_cast<const char*>(element->name);
        read_name_text(element, "name", object.name);
        return !xml_is_element(element, "broken");
    }
    std::string read_elements;
};

// Version 3 whose document element is a stub, for the save frame.
class PlyxV3StubWriter : public CQB_VemoPlyxV3 {
public:
    void WriteDocument(CQB_VemoDocument&, CQB_XmlWriter& writer) override {
        writer.WriteRaw("<vemo3_data stub=\"1\" />\n");
    }

protected:
    bool HasDocumentWriter() const override { return true; }
};

std::string v3_page_names(const CQB_VemoDocument& document) {
    std::string names;
    for (const auto& page : document.pages) {
        names += (names.empty() ? "" : "|") + page->name.ToUtf8StdString();
    }
    return names;
}

std::string v3_elements_of(const std::string& text) {
    LegacyParsed parsed(text);
    std::string names;
    for (_xmlNode* n = parsed.root() != nullptr ? xml_first_element(parsed.root()) : nullptr;
         n != nullptr; n = xml_next_element(n)) {
        names += std::string(names.empty() ? "" : " ") + reinterpret_cast<const char*>(n->name);
        for (_xmlNode* c = xml_first_element(n); c != nullptr; c = xml_next_element(c)) {
            names += std::string(" ") + reinterpret_cast<const char*>(c->name);
        }
    }
    return names;
}

class PlyxV3 : public ProjectTest {
protected:
    bool load_text(CQB_VemoPlyxV3& v3, CQB_VemoDocument& document, const std::string& text,
                   std::uint32_t flags, const std::string& name = "in.plyx3") {
        temp_.write(name, text);
        return v3.Load(path(name), &document, flags);
    }
    bool load_root(CQB_VemoPlyxV3& v3, CQB_VemoDocument& document, const std::string& inner,
                   std::uint32_t flags = 0) {
        return load_text(v3, document, legacy_v2_file(legacy_v3_root(inner)), flags);
    }
    static std::string three_pages() {
        return legacy_v2_page({{"id", "1"}, {"name", "A"}}) +
               legacy_v2_page({{"id", "2"}, {"name", "B"}}) +
               legacy_v2_page({{"id", "3"}, {"name", "C"}});
    }
};

TEST_F(PlyxV3, DocumentElementEndsTheRoot) {
    CQB_VemoDocument document;
    CQB_VemoPlyxV3 v3;
    document.project_info.title.Set(L"Before");
    ASSERT_TRUE(load_root(v3, document,
                          legacy_v3_document({}, three_pages(), {{"current", "1"}}) +
                              legacy_element("project_notes", {{"title", "After"}}) +
                              legacy_v3_document({}, legacy_v2_page({{"name", "Late"}}))));
    EXPECT_EQ(document.project_info.title.ToUtf8StdString(), "Before");
    EXPECT_EQ(v3_page_names(document), "A|B|C");
    EXPECT_EQ(document.GetCurrentPageIndex(), 1);
    EXPECT_TRUE(v3.layout3);
    EXPECT_EQ(v3.data.version_major, 3);
    EXPECT_EQ(v3.data.version_minor, 10);
    EXPECT_EQ(v3.last_error, kPlyxOk);
}

TEST_F(PlyxV3, UndoFrameBesideTheRoot) {
    struct Case {
        const char* name;
        std::vector<LegacyAttr> undo;
        std::uint32_t flags;
        bool reset;
        std::int32_t counter;
    };
    const Case cases[] = {
        // The reset for loading starts the counter again at 1.
        {"no page, plain", {{"page_index", "3"}}, 0, true, 1},
        {"restore, index 3", {{"page_index", "3"}}, kPlyxLoadLegacyUndo, true, 3},
        {"restore, index 0", {{"page_index", "0"}}, kPlyxLoadLegacyUndo, true, 1},
        {"page present", {{"page_index", "3"}, {"page", ""}}, kPlyxLoadLegacyUndo, false, 3},
        {"page present, index 0", {{"page_index", "0"}, {"page", "2"}}, kPlyxLoadLegacyUndo,
         false, 7},
        {"page present, plain", {{"page_index", "3"}, {"page", "2"}}, 0, false, 7},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, 2);
        document.next_page_number = 7;
        CQB_VemoPlyxV3 v3;
        const std::string text = legacy_v2_file(
            legacy_element("vemo_undo", c.undo) +
            legacy_v2_document("vemo2_data", {}, legacy_v2_page({{"name", "Unread"}})));
        EXPECT_TRUE(load_text(v3, document, text, c.flags)) << c.name;
        EXPECT_EQ(document.pages.size() != 2, c.reset) << c.name;
        EXPECT_EQ(v3_page_names(document).find("Unread"), std::string::npos) << c.name;
        EXPECT_EQ(document.next_page_number, c.counter) << c.name;
    }
}

TEST_F(PlyxV3, WrapperWithoutKnownNamesChangesNothing) {
    for (const std::uint32_t flags : {0u, kPlyxLoadMerge}) {
        CQB_VemoDocument document;
        add_pages(document, 1);
        document.page_name_suffix.Set(L"kept");
        CQB_VemoPlyxV3 v3;
        EXPECT_FALSE(load_text(v3, document,
                               legacy_v2_file(legacy_element("other", {}, "<vemo3_data />\n")),
                               flags));
        EXPECT_EQ(v3.last_error, kPlyxOk);
        EXPECT_EQ(document.page_name_suffix.ToUtf8StdString(), "kept");
        EXPECT_EQ(v3_page_names(document), "P1");
    }
    CQB_VemoDocument document;
    CQB_VemoPlyxV3 v3;
    EXPECT_FALSE(load_text(v3, document, "<xml><korrand>", 0));
    EXPECT_EQ(v3.last_error, kPlyxUnreadable);
}

TEST_F(PlyxV3, ProjectNotesAndHelp) {
    struct Case {
        const char* name;
        std::vector<LegacyAttr> attrs;
        std::int32_t cut_type;
        std::int32_t help_type;
    };
    const Case cases[] = {
        {"capital keyword", {{"cut_type", "Draw"}, {"help", "text"}}, 0, 1},
        {"draw", {{"cut_type", "draw"}}, 4, 0},
        {"print and cut, html", {{"cut_type", "print2cut"}, {"help", "html"}}, 1, 2},
        {"no attribute", {}, 0, 0},
    };
    for (const Case& c : cases) {
        CQB_VemoProjectInfo info;
        info.title.Set(L"Old");
        info.id = 9;
        info.help_type = CQB_VemoProjectInfo::kHelpHtml;
        CQB_VemoPlyxV3 v3;
        LegacyParsed parsed(legacy_element("project_notes", c.attrs));
        EXPECT_TRUE(v3.ReadProjectNotes(info, parsed.root()));
        EXPECT_EQ(info.cut_type, c.cut_type) << c.name;
        EXPECT_EQ(info.help_type, c.help_type) << c.name;
        EXPECT_TRUE(info.title.IsEmpty()) << c.name;
        EXPECT_EQ(info.id, 0) << c.name;
    }
    CQB_VemoProjectInfo info;
    CQB_VemoPlyxV3 v3;
    LegacyParsed help(legacy_element("project_help", {{"type", "html"}, {"txt", "Read me"}}));
    EXPECT_TRUE(v3.ReadProjectHelp(info, help.root()));
    EXPECT_EQ(info.help_type, CQB_VemoProjectInfo::kHelpHtml);
    EXPECT_EQ(info.help_text.ToUtf8StdString(), "Read me");
}

class PlyxV3Fonts : public PlyxV3 {
protected:
    void SetUp() override {
        PlyxV3::SetUp();
        ClearFontFaces();
        saved_lists_ = g_font_lists;
        g_font_lists = &lists_;
        auto font = std::make_unique<CQB_VemoFont>();
        font->CreateByName(L"DejaVu Sans");
        font->kind = CQB_VemoFont::kKindInstalled;
        lists_.availableFonts.push_back(std::move(font));
    }
    void TearDown() override {
        g_font_lists = saved_lists_;
        ClearFontFaces();
        PlyxV3::TearDown();
    }
    CQB_VemoFontCache lists_;
    CQB_VemoFontCache* saved_lists_ = nullptr;
};

TEST_F(PlyxV3Fonts, FontRecords) {
    struct Case {
        const char* name;
        const wchar_t* face_before;
        std::vector<LegacyAttr> attrs;
        std::uint32_t kind;
        const char* face;
        std::uint8_t bold;
    };
    const Case cases[] = {
        {"other case", L"Kept", {{"name", "dejavu sans"}}, 0, "Kept", 0},
        {"installed", L"Kept", {{"name", "DejaVu Sans"}}, 1, "DejaVu Sans", 0},
        {"empty name, own face not installed",
         L"DejaVu Serif",
         {{"name", ""}, {"bold", "TRUE"}},
         0,
         "DejaVu Serif",
         1},
        {"empty name, own face installed", L"DejaVu Sans", {{"name", ""}}, 1, "DejaVu Sans", 0},
        {"file of no installed face", L"Kept", {{"src", "file"}, {"name", "Nowhere"}}, 2, "Kept",
         0},
        {"bold after the copy", L"Kept", {{"name", "DejaVu Sans"}, {"bold", "tRuE"}}, 1,
         "DejaVu Sans", 1},
    };
    for (const Case& c : cases) {
        CQB_VemoFont font;
        font.faceName.Set(c.face_before);
        CQB_VemoPlyxV3 v3;
        LegacyParsed parsed(legacy_element("font", c.attrs));
        v3.ReadFont(font, parsed.root());
        EXPECT_EQ(font.kind, c.kind) << c.name;
        EXPECT_EQ(font.faceName.ToUtf8StdString(), c.face) << c.name;
        EXPECT_EQ(font.bold, c.bold) << c.name;
    }
}

TEST_F(PlyxV3, DocumentWithoutPagesGetsOneEmptyPage) {
    CQB_VemoDocument document;
    add_pages(document, 2);
    CQB_VemoPlyxV3 v3;
    ASSERT_TRUE(load_root(v3, document, legacy_element("vemo3_data", {{"mat_wu", "12000"}})));
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(document.current_page, document.pages[0].get());
    EXPECT_TRUE(document.pages[0]->GetRoot()->children.empty());
}

TEST_F(PlyxV3, MatSizesOutOfRangeAreRefused) {
    struct Case {
        const char* width;
        std::int32_t expected;
    };
    const Case cases[] = {{"24000", 24000}, {"999", -1}, {"-5000", -1}, {"99999999999", -1}};
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        const std::int32_t before = document.mat_width;
        CQB_VemoPlyxV3 v3;
        ASSERT_TRUE(load_root(
            v3, document,
            legacy_v3_document({{"mat_wu", c.width}, {"mat_hu", "12000"}}, three_pages())));
        EXPECT_EQ(document.mat_width, c.expected < 0 ? before : c.expected) << c.width;
    }
}

TEST_F(PlyxV3, MergePlacesPages) {
    const std::string two = legacy_v2_page({{"id", "1"}, {"name", "A"}}) +
                            legacy_v2_page({{"id", "2"}, {"name", "B"}});
    for (const bool holds_object : {false, true}) {
        CQB_VemoDocument document;
        add_pages(document, 1);
        if (holds_object) {
            document.pages[0]->GetRoot()->AdoptChild(std::make_unique<CQB_VemoObjectShape>());
        }
        const std::int32_t next_id = document.next_page_id;
        CQB_VemoPlyxV3 v3;
        temp_.write("Other.plyx3", legacy_v2_file(legacy_v3_root(legacy_v3_document({}, two))));
        ASSERT_TRUE(v3.Load(path("Other.plyx3"), &document, kPlyxLoadMerge));
        EXPECT_EQ(v3_page_names(document), holds_object ? "P1|A (Other)|B (Other)"
                                                        : "A (Other)|B (Other)");
        EXPECT_EQ(document.current_page, document.pages.back().get());
        EXPECT_GE(document.next_page_id, next_id);
    }
}

TEST_F(PlyxV3, CurrentPageOutOfRangeKeepsTheLast) {
    CQB_VemoDocument document;
    CQB_VemoPlyxV3 v3;
    ASSERT_TRUE(load_root(v3, document,
                          legacy_v3_document({},
                                             legacy_v2_page({{"id", "1"}, {"name", "A"}}) +
                                                 legacy_v2_page({{"id", "2"}, {"name", "B"}}),
                                             {{"current", "5"}})));
    ASSERT_EQ(document.pages.size(), 2u);
    EXPECT_EQ(document.GetCurrentPageIndex(), 1);
}

TEST_F(PlyxV3, LayerObjectsEndAtGroupPath) {
    CQB_VemoDocument document;
    PlyxV3StandIn v3;
    const std::string layer = legacy_v2_layer(
        {{"name", "Cut"}},
        legacy_element("shape", {{"name", "s"}}) + legacy_element("group_path", {}) +
            legacy_element("image", {}));
    ASSERT_TRUE(load_root(v3, document,
                          legacy_v2_document("vemo2_data", {},
                                             legacy_v2_page({{"id", "1"}},
                                                            legacy_v2_layers(layer)))));
    EXPECT_FALSE(v3.layout3);
    EXPECT_EQ(v3.read_elements, "shape");
    const CQB_VemoObject& root = *document.pages[0]->GetRoot();
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0]->name.ToUtf8StdString(), "Cut");
}

TEST_F(PlyxV3, ObjectsOfTheVersionTwoLayoutAreRead) {
    CQB_VemoDocument document;
    CQB_VemoPlyxV3 v3;
    // An element name without a kind of its own makes a shape.
    const std::string layer =
        legacy_v2_layer({}, legacy_element("shape", {}) + legacy_element("text", {}));
    ASSERT_TRUE(load_root(v3, document,
                          legacy_v2_document("vemo2_data", {},
                                             legacy_v2_page({}, legacy_v2_layers(layer)))));
    EXPECT_EQ(document.pages[0]->GetRoot()->children.size(), 2u);
    v3.layout3 = false;
    EXPECT_EQ(v3.CreateObjectForElement("shape", nullptr), nullptr);
    LegacyParsed parsed("<group_path />");
    EXPECT_NE(v3.CreateObjectForElement("group_path", parsed.root()), nullptr);
    CQB_VemoObjectShape root;
    EXPECT_FALSE(v3.ReadRootObjects(root, nullptr));
}

TEST_F(PlyxV3, LayerFolders) {
    struct Case {
        const char* name;
        std::string folder;
        const char* kinds;  // the page root's children by kind, nested in brackets
    };
    const std::string group = legacy_element("group", {{"id", "4"}}, "<obj id=\"1\" />\n");
    const std::string layer = legacy_v2_layer({}, legacy_element("shape", {}));
    auto kinds_of = [](const CQB_VemoObject& object, auto& self) -> std::string {
        std::string out;
        for (const auto& child : object.children) {
            out += (out.empty() ? "" : " ") + std::to_string(child->GetKind());
            if (!child->children.empty()) {
                out += "(" + self(*child, self) + ")";
            }
        }
        return out;
    };
    const Case cases[] = {
        {"objects without layers", legacy_v2_folder({}, group.c_str(), nullptr), "1"},
        {"empty objects", legacy_v2_folder({}, "", nullptr), "16"},
        {"objects and layers", legacy_v2_folder({}, group.c_str(), layer.c_str()), "1(2)"},
        {"layers only", legacy_v2_folder({}, nullptr, layer.c_str()), "16(2)"},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        PlyxV3StandIn v3;
        ASSERT_TRUE(load_root(v3, document,
                              legacy_v2_document("vemo2_data", {},
                                                 legacy_v2_page({}, legacy_v2_layers(c.folder)))))
            << c.name;
        EXPECT_EQ(kinds_of(*document.pages[0]->GetRoot(), kinds_of), c.kinds) << c.name;
    }
}

TEST_F(PlyxV3, TilesAndPageColours) {
    struct Case {
        const char* layout;
        const char* color;
        double red, green, blue;
    };
    const Case cases[] = {
        {"vemo2_data", "255", 1, 0, 0},
        {"vemo2_data", "16711680", 0, 0, 1},
        {"vemo3_data", "255", 1, 0, 0},
        {"vemo3_data", "16711680", 0, 0, 1},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        CQB_VemoPlyxV3 v3;
        const std::string tiles = legacy_v3_tiles(
            {{"col_type", "even"}, {"col_even", "3"}, {"col_overlap", "TRUE"}},
            {{0, 0, 100, 50, "false"}, {100, 0, 200, 50}});
        ASSERT_TRUE(load_root(
            v3, document,
            legacy_v2_document(c.layout, {},
                               legacy_v2_page({{"id", "1"}, {"color", c.color}}, tiles))));
        const CQB_VemoPage& page = *document.pages[0];
        ASSERT_EQ(page.tiling.tiles.size(), 2u) << c.layout;
        EXPECT_FALSE(page.tiling.tiles[0]->active);
        EXPECT_TRUE(page.tiling.tiles[1]->active);
        EXPECT_EQ(page.tiling.tiles[1]->r, 200);
        EXPECT_TRUE(page.tiling.col_overlap);
        EXPECT_DOUBLE_EQ(page.color.red, c.red) << c.layout << c.color;
        EXPECT_DOUBLE_EQ(page.color.green, c.green) << c.layout << c.color;
        EXPECT_DOUBLE_EQ(page.color.blue, c.blue) << c.layout << c.color;
    }
}

TEST_F(PlyxV3, DispatchAndSave) {
    for (const char* name : {"x.tx9", "x", "x.PLYX3"}) {
        std::unique_ptr<CQB_VemoPlyx> version = CreatePlyxVersionForLoad(path(name));
        EXPECT_EQ(version->GetVersion(), 3) << name;
        EXPECT_NE(dynamic_cast<CQB_VemoPlyxV3*>(version.get()), nullptr) << name;
    }
    CQB_VemoDocument document;
    add_pages(document, 1);
    std::int32_t code = -1;
    EXPECT_TRUE(save(document, "a.plyx3", kPlyxSaveNoPreview, &code));
    EXPECT_EQ(code, kPlyxOk);
    EXPECT_NE(temp_.read("a.plyx3").find("<vemo3_data "), std::string::npos);
    // The version-2 layout of this class has no writer.
    CQB_VemoPlyxV3 v2_layout;
    v2_layout.layout3 = false;
    EXPECT_FALSE(v2_layout.Save(path("b.plyx3"), &document, kPlyxSaveNoPreview));
    EXPECT_EQ(v2_layout.last_error, kPlyxNoWriter);
    EXPECT_FALSE(temp_.exists("b.plyx3"));
    // An unknown extension opens through the reader facade.
    temp_.write("b.tx9", legacy_v2_file(legacy_v3_root(legacy_v3_document({}, three_pages()))));
    CQB_VemoDocument read;
    EXPECT_TRUE(load(read, "b.tx9", 0, &code));
    EXPECT_EQ(v3_page_names(read), "A|B|C");
}

TEST_F(PlyxV3, SaveFrame) {
    struct Case {
        std::uint32_t flags;
        const char* elements;
    };
    const Case cases[] = {
        {kPlyxSaveNoNotes | kPlyxSaveNoPreview, "korrand vemo3_data"},
        {kPlyxSaveNoPreview, "korrand project_notes project_help vemo3_data"},
        {kPlyxSaveNoNotes, "korrand preview vemo3_data"},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, 1);
        document.project_info.help_type = CQB_VemoProjectInfo::kHelpText;
        document.zoom = 150;
        PlyxV3StubWriter v3;
        ASSERT_TRUE(v3.Save(path("s.plyx3"), &document, c.flags)) << c.flags;
        EXPECT_EQ(document.zoom, 150) << c.flags;
        const std::string text = temp_.read("s.plyx3");
        EXPECT_EQ(v3_elements_of(text), c.elements) << c.flags;
        EXPECT_NE(text.find("version_major=\"5\" version_minor=\"30\" product=\"tarnix2\""),
                  std::string::npos);
    }
    // A file that cannot be made keeps the old one.
    CQB_VemoDocument document;
    add_pages(document, 1);
    PlyxV3StubWriter v3;
    EXPECT_FALSE(v3.Save(path("missing/s.plyx3"), &document, kPlyxSaveNoPreview));
    EXPECT_EQ(v3.last_error, kPlyxNotCreated);
}

TEST_F(PlyxV3, PageColourModelByLayout) {
    struct Case {
        bool layout3;
        double alpha;
    };
    for (const Case c : {Case{false, 1.0}, Case{true, 0.5}}) {
        CQB_VemoDocument document;
        CQB_VemoPage page(&document);
        page.color.alpha = 0.5;
        CQB_VemoPlyxV3 v3;
        v3.layout3 = c.layout3;
        LegacyParsed parsed(legacy_v2_page({{"color", "65280"}}));
        EXPECT_TRUE(v3.ReadPage(page, parsed.root()));
        EXPECT_DOUBLE_EQ(page.color.green, 1.0) << c.layout3;
        EXPECT_DOUBLE_EQ(page.color.alpha, c.alpha) << c.layout3;
    }
}

TEST_F(PlyxV3, HandMadeFixturesOpen) {
    for (const char* name : {"pages.plyx3", "other.tx9"}) {
        const std::string file =
            std::string(TARNIX_SOURCE_DIR "/tests/data/project/legacy/v3/") + name;
        CQB_WString w;
        w.SetUtf8(file.c_str());
        CQB_VemoDocument document;
        CQB_VemoPlyxReader reader;
        ASSERT_TRUE(reader.Load(CQB_FilePath(w.c_str()), &document, 0)) << name;
        EXPECT_EQ(reader.GetVersion()->GetVersion(), 3) << name;
        EXPECT_EQ(v3_page_names(document), "Front|Back|Side") << name;
        EXPECT_EQ(document.GetCurrentPageIndex(), 0) << name;
        EXPECT_EQ(document.project_info.cut_type, 4) << name;
        EXPECT_TRUE(document.IsVertical()) << name;
        const CQB_VemoTilingSettings& tiling = document.pages[0]->tiling;
        EXPECT_EQ(tiling.col_even, 2) << name;
        ASSERT_EQ(tiling.tiles.size(), 2u) << name;
        EXPECT_FALSE(tiling.tiles[1]->active) << name;
        EXPECT_EQ(tiling.tiles[1]->l, 6000) << name;
        EXPECT_EQ(document.pages[1]->tiling.col_type, 1) << name;
    }
}

}  // namespace
}  // namespace tarnix::test
