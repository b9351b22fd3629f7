// Version-4 project files: the frame, document data, pages, tiles, selection, the layers form,
// the dispatch by extension, and saves that fail without touching the old file.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/streams/base64.h"
#include "document/doc/project_info.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/font_face_cache.h"
#include "formats/legacy/v4/plyx_v4.h"
#include "formats/project/plyx_xml.h"
#include "tests/formats/legacy/plyx_v4_support.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

using namespace tarnix::formats::element_helpers;

// Version 4 with stand-ins for the object elements that come later, so that pages, layers and
// selections can carry objects: an element with an id and the layer attributes; "group_path"
// and "broken" cannot be read.
class PlyxV4StandIn : public CQB_VemoPlyxV4 {
public:
    bool ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) override {
        if (xml_is_element(element, "group_path") || xml_is_element(element, "broken")) {
            return false;
        }
        std::int32_t id = 0;
        if (read_int(element, "id", id) && id > 0) {
            object.SetIdFromFile(static_cast<std::uint32_t>(id));
        }
        ReadNameAttributes(object, element);
        return true;
    }
    void WriteObjectByKind(CQB_VemoObject& object, CQB_XmlWriter& writer) override {
        writer.WriteRaw("<shape id=\"").WriteUInt32(object.id);
        WriteNameAttributes(object, writer);
        writer.WriteRaw("\" />\n");
    }
};

// The names in a folder and its subfolders.
std::set<std::string> v4_folder_names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.insert(entry.path().lexically_relative(folder).string());
    }
    return names;
}

std::string v4_page_names(const CQB_VemoDocument& document) {
    std::string names;
    for (const auto& page : document.pages) {
        names += (names.empty() ? "" : "|") + page->name.ToUtf8StdString();
    }
    return names;
}

class PlyxV4 : public ProjectTest {
protected:
    bool save_v4(CQB_VemoPlyxV4& v4, CQB_VemoDocument& document, const std::string& name,
                 std::uint32_t flags) {
        const bool ok = v4.Save(path(name), &document, flags);
        if (ok) {
            EXPECT_TRUE(well_formed(name)) << name;
        }
        return ok;
    }
    bool load_v4(CQB_VemoPlyxV4& v4, CQB_VemoDocument& document, const std::string& name,
                 std::uint32_t flags) {
        return v4.Load(path(name), &document, flags);
    }
    bool load_fixture(CQB_VemoPlyxV4& v4, CQB_VemoDocument& document, const char* name,
                      std::uint32_t flags) {
        return v4.Load(v4_path_of(v4_fixture(name)), &document, flags);
    }
    // A document with "P1".."Pn" whose current page holds `objects` stand-in objects.
    static void add_objects(CQB_VemoDocument& document, int objects) {
        for (int k = 0; k < objects; ++k) {
            auto shape = std::make_unique<CQB_VemoObjectShape>();
            shape->name.Format(L"own%d", k + 1);
            document.current_page->GetRoot()->AdoptChild(std::move(shape));
        }
    }
};

TEST_F(PlyxV4, DispatchReadsAndWritesVersionFour) {
    struct Case {
        const char* name;
        int read_by;
    };
    const Case cases[] = {{"a.TX4", 4}, {"a.plyx4", 4}, {"a.PLYX4", 4}, {"a.tx4", 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(CreatePlyxVersionForLoad(path(c.name))->GetVersion(), c.read_by) << c.name;
        EXPECT_NE(dynamic_cast<CQB_VemoPlyxV4*>(CreatePlyxVersionForLoad(path(c.name)).get()),
                  nullptr)
            << c.name;
    }
    // A save onto a version-4 name writes a version-4 file.
    CQB_VemoDocument document;
    add_pages(document, 1);
    std::int32_t code = -1;
    EXPECT_TRUE(save(document, "a.plyx4", kPlyxSaveNoPreview, &code));
    EXPECT_EQ(code, kPlyxOk);
    EXPECT_NE(temp_.read("a.plyx4").find("<vemo4_data"), std::string::npos);
}

TEST_F(PlyxV4, ThreePagesRoundTrip) {
    CQB_VemoDocument document;
    add_pages(document, 3);
    document.SetMediaSizeThousandths(15000, 30000);
    document.orientation = CQB_VemoDocument::kHorizontal;
    document.units = CQB_VemoDocument::kCentimetres;
    document.tool_data.tool_kind = 22;
    document.zoom = 3;
    const std::uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int i = 0; i < 3; ++i) {
        CQB_VemoPage& page = *document.pages[i];
        page.color = CQB_Color::FromColorRef(colours[i]);
        page.regmark_kind = i;
    }
    CQB_VemoPage& second = *document.pages[1];
    const double margins[4] = {0.5, 0.75, 1e-05, 1.5e+06};
    std::copy(std::begin(margins), std::end(margins), second.rect_margins);
    for (int k = 0; k < 8; ++k) {
        document.pages[2]->four_point_marks[k] = k + 0.5;
    }
    second.tiling.col_type = CQB_VemoTilingSettings::kFixed;
    second.tiling.col_fixed = 2.5;
    second.tiling.row_overlap = true;
    second.tiling.row_overlap_inch = 0.125;
    second.tiling.tiles.clear();
    for (int k = 0; k < 2; ++k) {
        auto tile = std::make_unique<CQB_VemoTilingData_Tile>();
        tile->l = 10 * k;
        tile->r = 10 * k + 10;
        tile->b = 7;
        tile->active = k == 0;
        second.tiling.tiles.push_back(std::move(tile));
    }
    document.current_page = &second;
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->name.Set(std::wstring(200, L'n').c_str());
    CQB_VemoObject* selected = shape.get();
    second.GetRoot()->AdoptChild(std::move(shape));
    second.GetRoot()->AdoptChild(std::make_unique<CQB_VemoObjectShape>());
    second.selection.Add(selected, false, true);

    PlyxV4StandIn writer;
    ASSERT_TRUE(save_v4(writer, document, "three.plyx4", kPlyxSaveNoPreview));
    EXPECT_EQ(writer.last_error, kPlyxOk);
    CQB_VemoDocument loaded;
    PlyxV4StandIn reader;
    ASSERT_TRUE(load_v4(reader, loaded, "three.plyx4", 0));
    ASSERT_EQ(loaded.pages.size(), 3u);
    EXPECT_EQ(loaded.mat_width, 15000);
    EXPECT_EQ(loaded.mat_height, 30000);
    EXPECT_EQ(loaded.orientation, CQB_VemoDocument::kHorizontal);
    EXPECT_EQ(loaded.units, CQB_VemoDocument::kCentimetres);
    EXPECT_EQ(loaded.tool_data.tool_kind, 22);
    // The zoom is written and not read back.
    EXPECT_EQ(loaded.zoom, 1.0);
    EXPECT_EQ(loaded.GetCurrentPageIndex(), 1);
    for (int i = 0; i < 3; ++i) {
        const CQB_VemoPage& was = *document.pages[i];
        const CQB_VemoPage& now = *loaded.pages[i];
        EXPECT_EQ(now.id, was.id) << i;
        EXPECT_EQ(now.name.ToUtf8StdString(), was.name.ToUtf8StdString()) << i;
        EXPECT_EQ(CQB_Color(now.color).ToColorRef(), colours[i]) << i;
        EXPECT_EQ(now.regmark_kind, i) << i;
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(loaded.pages[1]->rect_margins[k], margins[k]) << k;
    }
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(loaded.pages[2]->four_point_marks[k], k + 0.5) << k;
    }
    const CQB_VemoTilingSettings& tiling = loaded.pages[1]->tiling;
    EXPECT_EQ(tiling.col_type, CQB_VemoTilingSettings::kFixed);
    EXPECT_EQ(tiling.col_fixed, 2.5);
    EXPECT_TRUE(tiling.row_overlap);
    EXPECT_EQ(tiling.row_overlap_inch, 0.125);
    ASSERT_EQ(tiling.tiles.size(), 2u);
    EXPECT_EQ(tiling.tiles[1]->l, 10);
    EXPECT_EQ(tiling.tiles[1]->r, 20);
    EXPECT_EQ(tiling.tiles[1]->b, 7);
    EXPECT_TRUE(tiling.tiles[0]->active);
    EXPECT_FALSE(tiling.tiles[1]->active);
    // The 200-character name is written whole and read back; the selection follows its object.
    const CQB_VemoPage& page = *loaded.pages[1];
    ASSERT_EQ(page.GetRoot()->children.size(), 2u);
    EXPECT_EQ(page.GetRoot()->children[0]->name.Length(), 200u);
    ASSERT_EQ(page.selection.objects.size(), 1u);
    EXPECT_EQ(page.selection.objects[0], page.GetRoot()->children[0].get());
}

TEST_F(PlyxV4, SavedFrame) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    document.project_info.title.Set(L"T");
    document.project_info.id = 77;
    document.project_info.help_type = CQB_VemoProjectInfo::kHelpText;
    document.project_info.help_text.Set(L"read me");
    document.tool_data.tool_kind = 12;
    CQB_VemoPlyxV4 v4;
    ASSERT_TRUE(save_v4(v4, document, "f.plyx4", kPlyxSaveNoPreview));
    const std::string text = temp_.read("f.plyx4");
    EXPECT_EQ(text.rfind("<xml version=\"1.0\" encoding=\"UTF-8\">\n", 0), 0u) << text;
    EXPECT_NE(text.find("<korrand version_major=\"5\" version_minor=\"30\" product=\"tarnix2\">\n"),
              std::string::npos);
    // Version 4 knows no project id, no guides, no canvas and no version-5 data.
    struct Case {
        const char* part;
        bool present;
    };
    const Case cases[] = {{"<vemo4_data ", true},
                          {"tool_type=\"\"", true},
                          {"<project_help type=\"text\" txt=\"read me\"", true},
                          {"<project_notes title=\"T\"", true},
                          {"<pages current=\"0\">\n", true},
                          {"vemo5_data", false},
                          {" id=\"77\"", false},
                          {"guides", false},
                          {"canvas", false},
                          {"<preview", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(text.find(c.part) != std::string::npos, c.present) << c.part;
    }
}

TEST_F(PlyxV4, SaveFlags) {
    struct Case {
        std::uint32_t flags;
        bool preview;
        bool notes;
        double zoom;
    };
    const Case cases[] = {{kPlyxSaveNoPreview, false, true, 2},
                          {kPlyxSaveNoNotes, true, false, 2},
                          {kPlyxSaveNoNotes, true, false, 500},
                          {kPlyxSaveRenderedPreview, true, true, 2}};
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, 1);
        document.project_info.help_type = CQB_VemoProjectInfo::kHelpText;
        document.zoom = c.zoom;
        std::set<std::string> before = v4_folder_names(temp_.at(""));
        before.erase("s.plyx4");
        CQB_VemoPlyxV4 v4;
        ASSERT_TRUE(save_v4(v4, document, "s.plyx4", c.flags)) << c.flags;
        EXPECT_EQ(document.zoom, c.zoom) << c.flags;
        const std::string text = temp_.read("s.plyx4");
        EXPECT_EQ(text.find("<preview") != std::string::npos, c.preview) << c.flags;
        EXPECT_EQ(text.find("<project_notes") != std::string::npos, c.notes) << c.flags;
        EXPECT_EQ(text.find("<project_help") != std::string::npos, c.notes) << c.flags;
        // Nothing but the project is added: no preview file, no temporary file.
        std::set<std::string> after = v4_folder_names(temp_.at(""));
        after.erase("s.plyx4");
        EXPECT_EQ(after, before) << c.flags;
        if (c.flags == kPlyxSaveRenderedPreview) {
            const std::size_t start = text.find("<preview data=\"") + 15;
            const std::string b64 = text.substr(start, text.find('"', start) - start);
            CQB_Base64Buffer decoded;
            decoded.Decode(b64.data(), b64.size());
            DecodedPng png;
            ASSERT_TRUE(decode_png(decoded.Bytes(), png));
            EXPECT_EQ(png.width, 240u);
            EXPECT_EQ(png.height, 240u);
        }
    }
}

TEST_F(PlyxV4, DocumentData) {
    struct Case {
        std::string attributes;
        std::int32_t width;
        std::int32_t height;
        std::int32_t material_width;
        std::int32_t tool;
    };
    // Sizes out of range are refused: the mat stays as the reset left it, 12000 x 12000.
    const Case cases[] = {
        {"mat_w=\"12.5\"", 12500, 12000, 12500, 0},
        {"mat_w=\"1.25e1\" mat_h=\"13\"", 12500, 13000, 12500, 0},
        {"mat_wu=\"20000\" mat_w=\"3\"", 20000, 12000, 20000, 0},
        {"mat_w=\"0.9999\"", 12000, 12000, 12000, 0},
        {"mat_wu=\"0\"", 12000, 12000, 12000, 0},
        {"mat_wu=\"-5\"", 12000, 12000, 12000, 0},
        {"mat_wu=\"2000000\"", 12000, 12000, 12000, 0},
        {"mat_wu=\"20000\" mat_hu=\"0x3A98\" material_wu=\"5000\" material_hu=\"5000\"", 20000,
         15000, 20000, 0},
        {"tool_type=\"text_circle\"", 12000, 12000, 12000, 0},
        {"tool_type=\"shape_spiral\"", 12000, 12000, 12000, 30},
        {"tool_type=\"shape_arrow\"", 12000, 12000, 12000, 0},
        {"tool_type=\"Shape_star\"", 12000, 12000, 12000, 0},
    };
    for (const Case& c : cases) {
        write_project("d.plyx4", "<korrand><vemo4_data " + c.attributes + " /></korrand>");
        CQB_VemoDocument document;
        CQB_VemoPlyxV4 v4;
        ASSERT_TRUE(load_v4(v4, document, "d.plyx4", 0)) << c.attributes;
        EXPECT_EQ(document.mat_width, c.width) << c.attributes;
        EXPECT_EQ(document.mat_height, c.height) << c.attributes;
        EXPECT_EQ(document.material_width, c.material_width) << c.attributes;
        EXPECT_EQ(document.material_height, c.height) << c.attributes;
        EXPECT_EQ(document.tool_data.tool_kind, c.tool) << c.attributes;
        // No "pages": one new empty page, current.
        ASSERT_EQ(document.pages.size(), 1u) << c.attributes;
        EXPECT_EQ(document.current_page, document.pages[0].get());
        EXPECT_TRUE(document.pages[0]->GetRoot()->children.empty());
    }
}

TEST_F(PlyxV4, FixtureWithOddKeywords) {
    CQB_VemoDocument document;
    CQB_VemoPlyxV4 v4;
    ASSERT_TRUE(load_fixture(v4, document, "mat_inches.plyx4", 0));
    EXPECT_EQ(document.mat_width, 12500);
    EXPECT_EQ(document.mat_height, 12000);
    // The material follows the accepted mat.
    EXPECT_EQ(document.material_width, 12500);
    EXPECT_EQ(document.material_height, 12000);
    // "Horizontal", "IN" and "text_circle" name nothing: the reset's values stay.
    EXPECT_EQ(document.orientation, CQB_VemoDocument::kVertical);
    EXPECT_EQ(document.units, CQB_VemoDocument::kInches);
    EXPECT_EQ(document.tool_data.tool_kind, 0);
    EXPECT_EQ(document.pages.size(), 1u);
}

TEST_F(PlyxV4, ThreePagesFixture) {
    CQB_VemoDocument document;
    CQB_VemoPlyxV4 v4;
    ASSERT_TRUE(load_fixture(v4, document, "three_pages.plyx4", 0));
    EXPECT_EQ(v4.last_error, kPlyxOk);
    EXPECT_EQ(v4_page_names(document), "Front|Back|Side");
    EXPECT_EQ(document.GetCurrentPageIndex(), 1);
    EXPECT_EQ(document.mat_height, 24000);
    EXPECT_EQ(document.units, CQB_VemoDocument::kMillimetres);
    EXPECT_EQ(document.tool_data.tool_kind, 23);
    EXPECT_EQ(document.project_info.title.ToUtf8StdString(), "Three");
    struct Case {
        std::uint32_t id;
        std::uint32_t colour;
        std::int32_t regmark;
        std::size_t tiles;
    };
    const Case cases[] = {{1, 0x0000FF, 0, 2}, {2, 0x00FF00, 1, 1}, {3, 0xFF0000, 2, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        const CQB_VemoPage& page = *document.pages[i];
        EXPECT_EQ(page.id, cases[i].id) << i;
        EXPECT_EQ(CQB_Color(page.color).ToColorRef(), cases[i].colour) << i;
        EXPECT_EQ(page.regmark_kind, cases[i].regmark) << i;
        // The third page has no "tiles": it keeps the empty list a page starts with.
        EXPECT_EQ(page.tiling.tiles.size(), cases[i].tiles) << i;
    }
    const CQB_VemoTilingSettings& front = document.pages[0]->tiling;
    EXPECT_EQ(front.col_even, 2);
    EXPECT_EQ(front.row_even, 3);
    EXPECT_TRUE(front.col_overlap);
    EXPECT_FALSE(front.tiles[0]->active);
    // A "tile" without "active" is active.
    EXPECT_TRUE(front.tiles[1]->active);
    EXPECT_EQ(document.pages[1]->rect_margins[1], 0.75);
    EXPECT_EQ(document.pages[2]->four_point_marks[7], 8);
    EXPECT_EQ(document.next_page_id, 4);
}

TEST_F(PlyxV4, CurrentPageIndex) {
    struct Case {
        const char* current;
        int expected;
    };
    // An index outside the pages leaves the last appended page current.
    const Case cases[] = {{"0", 0}, {"2", 2}, {"5", 2}, {"-1", 2}, {"", 0}};
    for (const Case& c : cases) {
        write_project("c.plyx4", std::string("<korrand><vemo4_data><pages current=\"") + c.current +
                                     "\"><page id=\"1\"/><page id=\"2\"/><page id=\"3\"/>"
                                     "</pages></vemo4_data></korrand>");
        CQB_VemoDocument document;
        CQB_VemoPlyxV4 v4;
        ASSERT_TRUE(load_v4(v4, document, "c.plyx4", 0));
        EXPECT_EQ(document.GetCurrentPageIndex(), c.expected) << c.current;
    }
}

TEST_F(PlyxV4, ImportJoinsTheFirstPageToTheCurrentOne) {
    const std::string file =
        "<korrand><vemo4_data mat_wu=\"30000\"><pages current=\"0\">"
        "<page id=\"1\" name=\"A\"><objects><shape name=\"a1\"/><shape name=\"a2\"/></objects>"
        "</page><page id=\"2\" name=\"B\"/><page id=\"3\" name=\"C\"/>"
        "</pages></vemo4_data></korrand>";
    write_project("file.plyx4", file);
    CQB_VemoDocument document;
    add_pages(document, 1);
    add_objects(document, 2);
    PlyxV4StandIn v4;
    ASSERT_TRUE(load_v4(v4, document, "file.plyx4", kPlyxLoadMerge));
    EXPECT_EQ(v4_page_names(document), "P1|B (file)|C (file)");
    std::vector<std::string> names;
    for (const auto& child : document.pages[0]->GetRoot()->children) {
        names.push_back(child->name.ToUtf8StdString());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"own1", "own2", "a1", "a2"}));
    EXPECT_EQ(document.GetCurrentPageIndex(), 2);
    // An import keeps the document's mat.
    EXPECT_EQ(document.mat_width, 12000);
}

TEST_F(PlyxV4, ImportPlacement) {
    struct Case {
        std::uint32_t flags;
        int pages;  // of the document before the import
        int own_objects;
        bool current;
        const char* names;
        std::vector<std::uint32_t> ids;
        int current_index;
        std::int32_t next_page_id;
    };
    const Case cases[] = {
        // The only page, empty, gives way to the first page read.
        {kPlyxLoadMerge | kPlyxLoadAsPages, 1, 0, true, "A (p)|B (p)", {2, 3}, 1, 4},
        // A page with objects stays; file ids the document uses are not taken over.
        {kPlyxLoadMerge | kPlyxLoadAsPages, 1, 1, true, "P1|A (p)|B (p)", {1, 2, 3}, 2, 4},
        {kPlyxLoadMerge | kPlyxLoadAsPages, 2, 0, true, "P1|P2|A (p)|B (p)", {1, 2, 3, 4}, 3, 5},
        // Without a current page there is nothing to join: the first page is added too.
        {kPlyxLoadMerge, 1, 0, false, "P1|A (p)|B (p)", {1, 2, 3}, 2, 4},
        // Appended pages leave the file's current index, 0, to choose.
        {kPlyxLoadMerge | kPlyxLoadAppendPages, 1, 0, true, "P1|A (p)|B (p)", {1, 2, 3}, 0, 4},
    };
    write_project("p.plyx4",
                  "<korrand><vemo4_data><pages><page id=\"1\" name=\"A\"/>"
                  "<page id=\"2\" name=\"B\"/></pages></vemo4_data></korrand>");
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, c.pages);
        add_objects(document, c.own_objects);
        if (!c.current) {
            document.current_page = nullptr;
        }
        PlyxV4StandIn v4;
        ASSERT_TRUE(load_v4(v4, document, "p.plyx4", c.flags)) << c.names;
        EXPECT_EQ(v4_page_names(document), c.names);
        std::vector<std::uint32_t> ids;
        for (const auto& page : document.pages) {
            ids.push_back(page->id);
        }
        EXPECT_EQ(ids, c.ids) << c.names;
        EXPECT_EQ(document.GetCurrentPageIndex(), c.current_index) << c.names;
        EXPECT_EQ(document.next_page_id, c.next_page_id) << c.names;
    }
}

TEST_F(PlyxV4, FramesThatHoldNoDocument) {
    struct Case {
        const char* fixture;
        std::uint32_t flags;
        bool result;
    };
    const Case cases[] = {{"no_root.plyx4", kPlyxLoadMerge, false},
                          {"no_root.plyx4", 0, false},
                          {"undo_frame.plyx4", kPlyxLoadLegacyUndo, true}};
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, 2);
        document.page_name_suffix.Set(L" (before)");
        document.next_page_number = 9;
        CQB_VemoPlyxV4 v4;
        EXPECT_EQ(load_fixture(v4, document, c.fixture, c.flags), c.result) << c.fixture;
        EXPECT_EQ(v4.last_error, kPlyxOk) << c.fixture;
        EXPECT_EQ(document.page_name_suffix.ToUtf8StdString(), " (before)") << c.fixture;
        EXPECT_EQ(v4_page_names(document), "P1|P2") << c.fixture;
        EXPECT_EQ(document.mat_width, 12000) << c.fixture;
        // The undo frame's page index is taken.
        EXPECT_EQ(document.next_page_number, c.result ? 2 : 9) << c.fixture;
    }
}

TEST_F(PlyxV4, DamagedFilesChangeNothing) {
    struct Case {
        std::string name;
        std::string text;
    };
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "<g>";
    }
    for (int i = 0; i < 300; ++i) {
        deep += "</g>";
    }
    const std::string whole =
        "<xml><korrand><vemo4_data mat_wu=\"30000\"><pages><page id=\"7\"/>"
        "</pages></vemo4_data></korrand></xml>";
    const Case cases[] = {
        {"cut", whole.substr(0, whole.size() / 2)},
        {"not xml", "this is not a project"},
        {"nested",
         "<xml><korrand><vemo4_data mat_wu=\"30000\">" + deep + "</vemo4_data></korrand></xml>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        temp_.write("bad.plyx4", c.text);
        CQB_VemoDocument document;
        add_pages(document, 2);
        document.SetMediaSizeThousandths(20000, 20000);
        CQB_VemoPlyxV4 v4;
        EXPECT_FALSE(load_v4(v4, document, "bad.plyx4", kPlyxLoadMerge)) << c.name;
        EXPECT_EQ(v4.last_error, kPlyxUnreadable) << c.name;
        EXPECT_EQ(v4_page_names(document), "P1|P2") << c.name;
        EXPECT_EQ(document.mat_width, 20000) << c.name;
        EXPECT_TRUE(document.page_name_suffix.IsEmpty()) << c.name;
    }
}

TEST_F(PlyxV4, FailedSavesKeepTheOldFile) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    CQB_VemoPlyxV4 missing;
    EXPECT_FALSE(missing.Save(path("nowhere/d.plyx4"), &document, kPlyxSaveNoPreview));
    EXPECT_EQ(missing.last_error, kPlyxNotCreated);
    EXPECT_FALSE(temp_.exists("nowhere"));

    CQB_VemoPlyxV4 first;
    ASSERT_TRUE(save_v4(first, document, "d.plyx4", kPlyxSaveNoPreview));
    const std::string previous = temp_.read("d.plyx4");
    add_pages(document, 60);
    const CQB_FilePath p = path("d.plyx4");
    const int code = tarnix::test::run_with_file_size_limit(previous.size() + 10, [&] {
        CQB_VemoPlyxV4 v4;
        return v4.Save(p, &document, kPlyxSaveNoPreview) ? 100 : v4.last_error;
    });
    EXPECT_EQ(code, kPlyxNotCreated);
    EXPECT_EQ(temp_.read("d.plyx4"), previous);
}

TEST_F(PlyxV4, LayersForm) {
    CQB_XmlReader reader;
    ASSERT_TRUE(reader.Load(v4_path_of(v4_fixture("layers.plyx4"))));
    _xmlNode* layers = v4_find(reader.GetRootElement(), "layers");
    ASSERT_NE(layers, nullptr);
    CQB_VemoDocument document;
    add_pages(document, 1);
    PlyxV4StandIn v4;
    ASSERT_TRUE(v4.ReadLayers(*document.pages[0], layers));
    EXPECT_EQ(v4.current_layer, 1);
    struct Case {
        std::uint32_t id;
        const char* layer;
        std::uint32_t colour;
        bool visible;
        bool locked;
    };
    // The group path cannot be read: it is left out and the shape after it read.
    const Case cases[] = {{11, "Red", 0x0000FF, false, false},
                          {12, "Red", 0x0000FF, false, false},
                          {21, "Blue", 0xFF0000, true, true},
                          {23, "Blue", 0xFF0000, true, true}};
    const auto& children = document.pages[0]->GetRoot()->children;
    ASSERT_EQ(children.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const CQB_VemoObject& object = *children[i];
        EXPECT_EQ(object.id, cases[i].id) << i;
        EXPECT_EQ(object.name.ToUtf8StdString(), cases[i].layer) << i;
        EXPECT_EQ(CQB_Color(object.layer_color).ToColorRef(), cases[i].colour) << i;
        EXPECT_EQ(object.visible != 0, cases[i].visible) << i;
        EXPECT_EQ(object.locked != 0, cases[i].locked) << i;
    }
}

TEST_F(PlyxV4, LayerRecordsAndFolders) {
    struct Case {
        std::string xml;
        bool result;
        std::size_t objects;
        std::size_t name_length;
        std::int32_t status;
    };
    const std::string long_name(200, 'L');
    const std::string too_long(5000, 'M');
    const Case cases[] = {
        {"<layers><layer name=\"" + long_name + "\"><objects><shape/></objects></layer></layers>",
         true, 1, 200, 0},
        {"<layers><layer name=\"" + too_long + "\"><objects><shape/></objects></layer></layers>",
         true, 1, formats::kMaxNameChars, 0},
        // An object that cannot be read ends the layer's list with the error flag set.
        {"<layers><layer><objects><shape/><broken/><shape/></objects></layer>"
         "<layer><objects><shape/></objects></layer></layers>",
         false, 1, 0, 1},
        {"<layers><layer_folder name=\"F\"><objects><group/></objects><layers>"
         "<layer name=\"In\"><objects><shape/></objects></layer></layers></layer_folder></layers>",
         true, 1, 1, 0},
    };
    for (const Case& c : cases) {
        ParsedElement parsed(c.xml);
        CQB_VemoDocument document;
        add_pages(document, 1);
        PlyxV4StandIn v4;
        EXPECT_EQ(v4.ReadLayers(*document.pages[0], parsed.root()), c.result);
        const auto& children = document.pages[0]->GetRoot()->children;
        ASSERT_EQ(children.size(), c.objects) << c.xml.substr(0, 60);
        EXPECT_EQ(children[0]->name.Length(), c.name_length) << c.xml.substr(0, 60);
        EXPECT_EQ(v4.data.status_code, c.status);
    }
    // Plain version 4 reads the layer's objects, an empty group path among them; a text
    // without glyphs fails the list.
    ParsedElement parsed(
        "<layers><layer><objects><shape/><object/><group_path/><shape/></objects></layer>"
        "</layers>");
    CQB_VemoDocument document;
    add_pages(document, 1);
    CQB_VemoPlyxV4 plain;
    EXPECT_TRUE(plain.ReadLayers(*document.pages[0], parsed.root()));
    EXPECT_EQ(document.pages[0]->GetRoot()->children.size(), 4u);
    ParsedElement broken(
        "<layers><layer><objects><shape/><group_text/><shape/></objects></layer></layers>");
    CQB_VemoDocument other;
    add_pages(other, 1);
    CQB_VemoPlyxV4 second;
    EXPECT_FALSE(second.ReadLayers(*other.pages[0], broken.root()));
    EXPECT_EQ(second.data.status_code, 1);
    EXPECT_EQ(other.pages[0]->GetRoot()->children.size(), 1u);
}

TEST_F(PlyxV4, FolderNesting) {
    ParsedElement parsed(
        "<layers><layer_folder name=\"F\" locked=\"true\"><objects><group/></objects><layers>"
        "<layer name=\"In\"><objects><shape id=\"5\"/></objects></layer></layers>"
        "</layer_folder></layers>");
    CQB_VemoDocument document;
    add_pages(document, 1);
    PlyxV4StandIn v4;
    ASSERT_TRUE(v4.ReadLayers(*document.pages[0], parsed.root()));
    const auto& top = document.pages[0]->GetRoot()->children;
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]->GetKind(), kKindLayer);
    EXPECT_EQ(top[0]->name.ToUtf8StdString(), "F");
    EXPECT_NE(top[0]->locked, 0);
    ASSERT_EQ(top[0]->children.size(), 1u);
    EXPECT_EQ(top[0]->children[0]->name.ToUtf8StdString(), "In");
    EXPECT_EQ(top[0]->children[0]->id, 5u);
}

TEST_F(PlyxV4, PlainVersionFourReadsItsObjects) {
    write_project("o.plyx4",
                  "<korrand><vemo4_data><pages><page id=\"1\"><selection><select id=\"4\"/>"
                  "</selection><objects><shape id=\"4\"/><group_folder id=\"5\"/><object/>"
                  "<group_canvas/><image/></objects></page></pages></vemo4_data></korrand>");
    CQB_VemoDocument document;
    CQB_VemoPlyxV4 v4;
    ASSERT_TRUE(load_v4(v4, document, "o.plyx4", 0));
    ASSERT_EQ(document.pages.size(), 1u);
    const auto& children = document.pages[0]->GetRoot()->children;
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[0]->id, 4u);
    EXPECT_EQ(children[1]->GetKind(), kKindLayer);
    ASSERT_EQ(document.pages[0]->selection.objects.size(), 1u);
    EXPECT_EQ(children[4]->GetKind(), kKindImage);
    // Shapes and images are written in this version's elements.
    document.pages[0]->GetRoot()->AdoptChild(std::make_unique<CQB_VemoObjectImage>());
    ASSERT_TRUE(save_v4(v4, document, "o3.plyx4", kPlyxSaveNoPreview));
    const std::string text = temp_.read("o3.plyx4");
    EXPECT_NE(text.find("<shape  id=\"4\""), std::string::npos);
    EXPECT_NE(text.find("<image img_src2="), std::string::npos);
    EXPECT_EQ(text.find("img_crop"), std::string::npos);
}

class PlyxV4Fonts : public PlyxV4 {
protected:
    void SetUp() override {
        PlyxV4::SetUp();
        ClearFontFaces();
        saved_ = g_font_lists;
        g_font_lists = &lists_;
    }
    void TearDown() override {
        g_font_lists = saved_;
        ClearFontFaces();
        PlyxV4::TearDown();
    }
    CQB_VemoFontCache lists_;
    CQB_VemoFontCache* saved_ = nullptr;
};

TEST_F(PlyxV4Fonts, MissingFaceFallsBack) {
    struct Case {
        std::vector<const wchar_t*> installed;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {{L"DejaVu Sans", L"Helvetica", L"Arial"}, L"Arial"},
        {{L"DejaVu Sans", L"Helvetica", L"Liberation Serif"}, L"Helvetica"},
        {{L"DejaVu Sans", L"Liberation Serif"}, L"Liberation Serif"},
        {{L"DejaVu Sans"}, L""},
    };
    for (const Case& c : cases) {
        lists_.availableFonts.clear();
        for (const wchar_t* face : c.installed) {
            auto font = std::make_unique<CQB_VemoFont>();
            font->CreateByName(face);
            lists_.availableFonts.push_back(std::move(font));
        }
        ParsedElement element("<font src=\"sys\" name=\"Not Installed\" italic=\"TRUE\" />");
        CQB_VemoFont font;
        CQB_VemoPlyxV4 v4;
        EXPECT_TRUE(v4.ReadFont(font, element.root()));
        EXPECT_STREQ(font.faceName.c_str(), c.expected);
        EXPECT_EQ(font.italic, 1);
    }
}

}  // namespace
}  // namespace tarnix::test
