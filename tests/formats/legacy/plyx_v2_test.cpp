// Version-2 project files: the frame, both document layouts, page placing, layers, layer
// folders, groups, selection, fonts, the save frame and the enciphered layer document.
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/streams/base64.h"
#include "document/doc/project_info.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/font_face_cache.h"
#include "formats/legacy/v2/layer_cipher.h"
#include "formats/legacy/v2/plyx_v2.h"
#include "formats/project/plyx_xml.h"
#include "tests/formats/legacy/legacy_xml.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

using namespace tarnix::formats::element_helpers;

// Version 2 with a stand-in for the object elements that come later: an element's "id" and
// "name" are read; "broken" cannot be read; "selfgroup" awaits its own id.
class PlyxV2StandIn : public CQB_VemoPlyxV2 {
public:
    bool ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) override {
        if (xml_is_element(element, "broken")) {
            return false;
        }
        std::int32_t id = 0;
        if (read_int(element, "id", id) && id > 0) {
            object.SetIdFromFile(static_cast<std::uint32_t>(id));
        }
        read_name_text(element, "name", object.name);
        if (xml_is_element(element, "selfgroup")) {
            data.object_ids[id] = &object;
        }
        return true;
    }
};

std::string v2_page_names(const CQB_VemoDocument& document) {
    std::string names;
    for (const auto& page : document.pages) {
        names += (names.empty() ? "" : "|") + page->name.ToUtf8StdString();
    }
    return names;
}

std::string v2_page_ids(const CQB_VemoDocument& document) {
    std::string ids;
    for (const auto& page : document.pages) {
        ids += (ids.empty() ? "" : " ") + std::to_string(page->id);
    }
    return ids;
}

// The children of an object as "id" or "id(children)" in order.
std::string v2_tree(const CQB_VemoObject& object) {
    std::string out;
    for (const auto& child : object.children) {
        out += (out.empty() ? "" : " ") + std::to_string(child->GetId());
        if (!child->children.empty()) {
            out += "(" + v2_tree(*child) + ")";
        }
    }
    return out;
}

std::string v2_shape(int id) {
    return legacy_element("shape", {{"id", std::to_string(id)}});
}

// Layer folders nested `depth` deep.
std::string v2_nested_folders(int depth) {
    std::string text;
    for (int k = 0; k < depth; ++k) {
        text += "<layer_folder><layers>";
    }
    for (int k = 0; k < depth; ++k) {
        text += "</layers></layer_folder>";
    }
    return text;
}

class PlyxV2 : public ProjectTest {
protected:
    // `inner` inside the root, written as "in.plyx2" and loaded.
    bool load_root(CQB_VemoPlyxV2& v2, CQB_VemoDocument& document, const std::string& inner,
                   std::uint32_t flags) {
        return load_file(v2, document, legacy_v2_file(legacy_v2_root(inner)), flags);
    }
    bool load_file(CQB_VemoPlyxV2& v2, CQB_VemoDocument& document, const std::string& text,
                   std::uint32_t flags) {
        temp_.write("in.plyx2", text);
        return v2.Load(path("in.plyx2"), &document, flags);
    }
    bool save_v2(CQB_VemoPlyxV2& v2, CQB_VemoDocument& document, const std::string& name,
                 std::uint32_t flags) {
        const bool ok = v2.Save(path(name), &document, flags);
        if (ok) {
            EXPECT_TRUE(well_formed(name)) << name;
        }
        return ok;
    }
    static void add_object(CQB_VemoPage& page, std::uint32_t id) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->SetIdFromFile(id);
        page.GetRoot()->AdoptChild(std::move(shape));
    }
};

TEST_F(PlyxV2, DispatchReadsAndWritesVersionTwo) {
    for (const char* name : {"a.plyx2", "a.PLYX2"}) {
        std::unique_ptr<CQB_VemoPlyx> version = CreatePlyxVersionForLoad(path(name));
        EXPECT_EQ(version->GetVersion(), 2) << name;
        EXPECT_NE(dynamic_cast<CQB_VemoPlyxV2*>(version.get()), nullptr) << name;
    }
    CQB_VemoDocument document;
    add_pages(document, 1);
    std::int32_t code = -1;
    EXPECT_TRUE(save(document, "a.plyx2", kPlyxSaveNoPreview, &code));
    EXPECT_EQ(code, kPlyxOk);
    EXPECT_TRUE(temp_.exists("a.plyx2"));
    // Through the reader facade a version-2 file is a project now.
    temp_.write("b.plyx2", legacy_v2_file(legacy_v2_root(legacy_v2_document(
                               "vemo2_data", {}, legacy_v2_page({{"id", "2"}, {"name", "B"}})))));
    CQB_VemoDocument read;
    EXPECT_TRUE(load(read, "b.plyx2", 0, &code));
    EXPECT_EQ(code, kPlyxOk);
    EXPECT_EQ(v2_page_names(read), "B");
}

TEST_F(PlyxV2, FrameWrapperRootAndNotes) {
    const std::string data =
        legacy_v2_document("vemo2_data", {}, legacy_v2_page({{"id", "1"}, {"name", "Only"}}));
    const std::string notes = legacy_element(
        "project_notes", {{"title", "T"}, {"author", "A"}, {"notes", "N"}, {"id", "12"}});
    struct Case {
        const char* name;
        std::string text;
        const char* title;  // the notes read, "" none
        std::int32_t major;
    };
    const Case cases[] = {
        {"wrapper named data", legacy_v2_file(legacy_v2_root(notes + data), "data"), "T", 2},
        {"notes after the document", legacy_v2_file(legacy_v2_root(data + notes)), "", 2},
        {"no version attributes", legacy_v2_file(legacy_v2_root(notes + data, {})), "T", 0},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        PlyxV2StandIn v2;
        v2.data.version_major = 9;
        v2.data.version_minor = 9;
        ASSERT_TRUE(load_file(v2, document, c.text, 0)) << c.name;
        EXPECT_EQ(v2.last_error, kPlyxOk) << c.name;
        EXPECT_EQ(v2_page_names(document), "Only") << c.name;
        EXPECT_EQ(document.project_info.title.ToUtf8StdString(), c.title) << c.name;
        EXPECT_EQ(v2.data.version_major, c.major) << c.name;
        EXPECT_EQ(v2.data.version_minor, c.major == 0 ? 0 : 44) << c.name;
        if (*c.title != '\0') {
            EXPECT_EQ(document.project_info.id, 12) << c.name;
            EXPECT_EQ(document.project_info.notes.ToUtf8StdString(), "N") << c.name;
        }
    }
}

TEST_F(PlyxV2, NotesReadOnlyWhatIsThereAndCutLongTexts) {
    CQB_VemoProjectInfo info;
    info.author.Set(L"kept");
    info.id = 5;
    const std::string long_title(5000, 'x');
    LegacyParsed parsed(legacy_element("project_notes", {{"title", long_title}}));
    CQB_VemoPlyxV2 v2;
    EXPECT_TRUE(v2.ReadProjectNotes(info, parsed.root()));
    EXPECT_EQ(info.id, 0);
    EXPECT_EQ(info.author.ToUtf8StdString(), "kept");
    EXPECT_EQ(info.title.Length(), 4096u);
}

TEST_F(PlyxV2, SnapshotFrameBesideTheRoot) {
    const std::string undo = legacy_element("vemo_undo", {{"page_index", "3"}});
    const std::string marker_with_page =
        legacy_element("vemo_undo", {{"page_index", "3"}, {"page", ""}});
    const std::string beside = legacy_v2_document("vemo2_data", {}, "");
    struct Case {
        const char* name;
        std::string text;
        std::uint32_t flags;
        const char* pages;  // the document's pages after the load
        std::int32_t page_number;
    };
    const Case cases[] = {
        // Restore: reset, the counter from page_index, and the load ends.
        {"restore", legacy_v2_file(undo + beside), kPlyxLoadLegacyUndo, "", 3},
        // A marker with "page" asks for no reset.
        {"marker with page", legacy_v2_file(marker_with_page + beside), kPlyxLoadLegacyUndo,
         "P1|P2", 3},
        // Without restore the visit goes on; with no root the document is left empty.
        {"plain", legacy_v2_file(undo + beside), 0, "", 1},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, 2);
        document.next_page_number = 1;
        PlyxV2StandIn v2;
        EXPECT_TRUE(load_file(v2, document, c.text, c.flags)) << c.name;
        EXPECT_EQ(v2.last_error, kPlyxOk) << c.name;
        EXPECT_EQ(v2_page_names(document), c.pages) << c.name;
        EXPECT_EQ(document.next_page_number, c.page_number) << c.name;
    }
}

// Not a project: false with code 0, and a merge leaves the suffix and the pages alone.
TEST_F(PlyxV2, NoRootNoDocumentAndUnreadableFiles) {
    struct Case {
        const char* name;
        std::string text;
        std::int32_t code;
    };
    const Case cases[] = {
        {"no root", legacy_v2_file(legacy_element("other", {}) + legacy_element("vemo_undo", {})),
         kPlyxOk},
        {"not xml", "korrand", kPlyxUnreadable},
        {"cut", legacy_v2_file(legacy_v2_root("")).substr(0, 20), kPlyxUnreadable},
        {"empty", "", kPlyxUnreadable},
        {"nested past the bound",
         legacy_v2_file(legacy_v2_root(legacy_v2_document(
             "vemo_data", {},
             legacy_v2_page({{"id", "1"}}, legacy_v2_layers(v2_nested_folders(300)))))),
         kPlyxUnreadable},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, 2);
        document.SetMediaSizeThousandths(20000, 20000);
        PlyxV2StandIn v2;
        EXPECT_FALSE(load_file(v2, document, c.text, kPlyxLoadMerge)) << c.name;
        EXPECT_EQ(v2.last_error, c.code) << c.name;
        EXPECT_TRUE(document.page_name_suffix.IsEmpty()) << c.name;
        EXPECT_EQ(v2_page_names(document), "P1|P2") << c.name;
        EXPECT_EQ(document.mat_width, 20000) << c.name;
    }
}

TEST_F(PlyxV2, MatOfBothLayouts) {
    struct Case {
        const char* name;
        const char* element;
        std::vector<LegacyAttr> attrs;
        std::int32_t width;
        std::int32_t height;
        std::int32_t kind;
        std::int32_t material_width;
    };
    const Case cases[] = {
        {"named then width",
         "vemo2_data",
         {{"mat_size", "24x12"}, {"mat_w", "30"}},
         30000,
         12000,
         2,
         30000},
        {"no attributes", "vemo2_data", {}, 12000, 6000, 1, 12000},
        {"named 12x6", "vemo2_data", {{"mat_size", "12x6"}}, 12000, 6000, 0, 12000},
        {"unknown name", "vemo2_data", {{"mat_size", "12X12"}}, 12000, 6000, 1, 12000},
        {"non-finite width",
         "vemo2_data",
         {{"mat_w", "nan"}, {"mat_h", "inf"}},
         12000,
         6000,
         1,
         12000},
        {"width too small", "vemo2_data", {{"mat_w", "0.5"}}, 12000, 12000, 1, 12000},
        {"named, height too large",
         "vemo2_data",
         {{"mat_size", "24x12"}, {"mat_h", "5000"}},
         12000,
         12000,
         1,
         12000},
        {"thousandths",
         "vemo_data",
         {{"mat_wu", "24000"}, {"mat_hu", "12000"}, {"material_wu", "5000"}},
         24000,
         12000,
         1,
         24000},
        {"units", "vemo_data", {{"mat_w", "15.5"}, {"mat_h", "12"}}, 15500, 12000, 1, 15500},
        {"500 refused",
         "vemo_data",
         {{"mat_wu", "500"}, {"material_wu", "5000"}},
         12000,
         12000,
         1,
         5000},
        {"0 refused", "vemo_data", {{"mat_wu", "0"}, {"mat_hu", "24000"}}, 12000, 12000, 1, 12000},
        {"2000000 refused", "vemo_data", {{"mat_wu", "2000000"}}, 12000, 12000, 1, 12000},
        {"inches beyond 32 bits", "vemo_data", {{"mat_w", "1e300"}}, 12000, 12000, 1, 12000},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, 1);
        document.SetMediaSizeThousandths(20000, 20000);
        PlyxV2StandIn v2;
        ASSERT_TRUE(load_root(v2, document, legacy_v2_document(c.element, c.attrs, ""), 0))
            << c.name;
        EXPECT_EQ(document.mat_width, c.width) << c.name;
        EXPECT_EQ(document.mat_height, c.height) << c.name;
        EXPECT_EQ(document.mat_kind, c.kind) << c.name;
        EXPECT_EQ(document.material_width, c.material_width) << c.name;
    }
}

TEST_F(PlyxV2, OrientationUnitsZoomAndTool) {
    use_cutter();
    int layout = 0;
    queries_.layout = reinterpret_cast<CQB_VemoRegMarksBase*>(&layout);
    struct Case {
        const char* name;
        const char* element;
        std::vector<LegacyAttr> attrs;
        std::int32_t orientation;
        int marked;
        std::int32_t units;
        std::int32_t tool;
    };
    const Case cases[] = {
        {"differs", "vemo_data", {{"mat_orientation", "horizontal"}}, 0, 1, 0, 0},
        {"same", "vemo_data", {{"mat_orientation", "vertical"}}, 1, 0, 0, 0},
        {"unknown", "vemo_data", {{"mat_orientation", "Horizontal"}}, 1, 0, 0, 0},
        {"layout 2",
         "vemo2_data",
         {{"mat_orientation", "horizontal"}, {"mat_units", "cm"}},
         0,
         1,
         2,
         0},
        {"units", "vemo_data", {{"mat_units", "mm"}}, 1, 0, 1, 0},
        {"wrong units", "vemo_data", {{"mat_units", "MM"}}, 1, 0, 0, 0},
        {"text_circle", "vemo_data", {{"tool_type", "text_circle"}}, 1, 0, 0, 5},
        {"draw_bezier", "vemo2_data", {{"tool_type", "draw_bezier"}}, 1, 0, 0, 9},
        {"Text", "vemo_data", {{"tool_type", "Text"}}, 1, 0, 0, 0},
        {"later tool", "vemo_data", {{"tool_type", "shape_star"}}, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, 1);
        queries_.changed_marks = 0;
        PlyxV2StandIn v2;
        ASSERT_TRUE(load_root(v2, document, legacy_v2_document(c.element, c.attrs, ""), 0))
            << c.name;
        EXPECT_EQ(document.orientation, c.orientation) << c.name;
        EXPECT_EQ(queries_.changed_marks, c.marked) << c.name;
        EXPECT_EQ(document.units, c.units) << c.name;
        EXPECT_EQ(document.tool_data.tool_kind, c.tool) << c.name;
    }
    // The zoom of the first layout is the document's, within the zoom range.
    for (const auto& [text, zoom] : {std::pair{"2.5", 2.5}, {"0", 1.5}, {"1e9", 1.5}}) {
        CQB_VemoDocument document;
        document.zoom = 1.5;
        PlyxV2StandIn v2;
        ASSERT_TRUE(
            load_root(v2, document, legacy_v2_document("vemo2_data", {{"mat_zoom", text}}, ""), 0));
        EXPECT_DOUBLE_EQ(document.zoom, zoom) << text;
    }
}

TEST_F(PlyxV2, ToolTableOfVersionsTwoAndThree) {
    const char* const words[] = {"arrow",     "arrow_node",  "text", "text_vert",
                                 "text_path", "text_circle", "zoom", "zoom_out",
                                 "hand",      "draw_bezier"};
    for (std::int32_t kind = 0; kind < 10; ++kind) {
        EXPECT_STREQ(LegacyToolKindName(kind), words[kind]);
        EXPECT_EQ(LegacyToolKindOfName(words[kind]), kind);
    }
    EXPECT_STREQ(LegacyToolKindName(10), "");
    EXPECT_STREQ(LegacyToolKindName(-1), "");
    EXPECT_EQ(LegacyToolKindOfName("distort"), -1);
    EXPECT_EQ(LegacyToolKindOfName(nullptr), -1);
}

// Restoring reads only the tool of "vemo_data"; a merge reads no attribute at all.
TEST_F(PlyxV2, RestoreAndMergeKeepTheMat) {
    const std::vector<LegacyAttr> attrs = {{"mat_wu", "30000"},
                                           {"mat_hu", "24000"},
                                           {"mat_units", "cm"},
                                           {"tool_type", "text_circle"}};
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::int32_t tool;
        const char* pages;
    };
    const Case cases[] = {
        {"restore", kPlyxLoadLegacyUndo, 5, "P1|P2"},
        {"merge", kPlyxLoadMerge, 3, "P1|P2|A (in)|B (in)"},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, 2);
        document.SetMediaSizeThousandths(20000, 20000);
        document.tool_data.tool_kind = 3;
        PlyxV2StandIn v2;
        const std::string pages = legacy_v2_page({{"id", "7"}, {"name", "A"}}) +
                                  legacy_v2_page({{"id", "8"}, {"name", "B"}});
        ASSERT_TRUE(load_root(v2, document, legacy_v2_document("vemo_data", attrs, pages), c.flags))
            << c.name;
        EXPECT_EQ(document.mat_width, 20000) << c.name;
        EXPECT_EQ(document.units, 0) << c.name;
        EXPECT_EQ(document.tool_data.tool_kind, c.tool) << c.name;
        EXPECT_EQ(v2_page_names(document), c.pages) << c.name;
    }
}

TEST_F(PlyxV2, PagesPlacedByTheReadMode) {
    const std::string three = legacy_v2_page({{"id", "1"}, {"name", "A"}}) +
                              legacy_v2_page({{"id", "2"}, {"name", "B"}}) +
                              legacy_v2_page({{"id", "3"}, {"name", "C"}});
    struct Case {
        const char* name;
        int pages_before;
        bool with_objects;
        std::string pages;
        std::vector<LegacyAttr> pages_attrs;
        std::uint32_t flags;
        const char* names;
        const char* current;
    };
    const Case cases[] = {
        {"merge into an empty page",
         1,
         false,
         three,
         {},
         kPlyxLoadMerge,
         "A (in)|B (in)|C (in)",
         "C (in)"},
        {"merge into a page with objects",
         1,
         true,
         three,
         {},
         kPlyxLoadMerge,
         "P1|A (in)|B (in)|C (in)",
         "C (in)"},
        {"merge into two pages",
         2,
         false,
         three,
         {},
         kPlyxLoadMerge,
         "P1|P2|A (in)|B (in)|C (in)",
         "C (in)"},
        {"restore of a missing id",
         2,
         false,
         legacy_v2_page({{"id", "9"}, {"name", "X"}}),
         {},
         kPlyxLoadLegacyUndo,
         "P1|P2",
         "P1"},
        {"restore of id 2",
         2,
         false,
         legacy_v2_page({{"id", "2"}, {"name", "Y"}}),
         {},
         kPlyxLoadLegacyUndo,
         "P1|Y",
         "P1"},
        {"append, current 5 of two",
         0,
         false,
         legacy_v2_page({{"id", "1"}, {"name", "A"}}) +
             legacy_v2_page({{"id", "2"}, {"name", "B"}}),
         {{"current", "5"}},
         kPlyxLoadAppendPages,
         "A|B",
         "B"},
        {"plain, current 0", 0, false, three, {{"current", "0"}}, 0, "A|B|C", "A"},
        {"plain, current 1", 0, false, three, {{"current", "1"}}, 0, "A|B|C", "B"},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, c.pages_before);
        if (c.with_objects) {
            add_object(*document.pages[0], 900);
        }
        PlyxV2StandIn v2;
        ASSERT_TRUE(load_root(v2, document,
                              legacy_v2_document("vemo_data", {}, c.pages, c.pages_attrs), c.flags))
            << c.name;
        EXPECT_EQ(v2_page_names(document), c.names) << c.name;
        ASSERT_NE(document.current_page, nullptr) << c.name;
        EXPECT_EQ(document.current_page->name.ToUtf8StdString(), c.current) << c.name;
    }
}

// The next page id continues above the ids read, never below one in use; a merged page whose
// file id is in use keeps its constructor's id.
TEST_F(PlyxV2, PageIdsOnlyRise) {
    {
        CQB_VemoDocument document;
        PlyxV2StandIn v2;
        ASSERT_TRUE(load_root(v2, document,
                              legacy_v2_document("vemo2_data", {},
                                                 legacy_v2_page({{"id", "3"}, {"name", "A"}}) +
                                                     legacy_v2_page({{"id", "7"}, {"name", "B"}})),
                              0));
        EXPECT_EQ(v2_page_ids(document), "3 7");
        EXPECT_EQ(document.next_page_id, 8);
        EXPECT_EQ(document.current_page, document.pages.back().get());
    }
    for (const char* element : {"vemo2_data", "vemo_data"}) {
        CQB_VemoDocument document;
        add_pages(document, 2);
        ASSERT_EQ(v2_page_ids(document), "1 2");
        PlyxV2StandIn v2;
        ASSERT_TRUE(load_root(v2, document,
                              legacy_v2_document(element, {},
                                                 legacy_v2_page({{"id", "1"}, {"name", "A"}}) +
                                                     legacy_v2_page({{"id", "2"}, {"name", "B"}})),
                              kPlyxLoadMerge));
        EXPECT_EQ(v2_page_ids(document), "1 2 3 4") << element;
        EXPECT_EQ(document.next_page_id, 5) << element;
    }
}

TEST_F(PlyxV2, PageNameAndColour) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    CQB_VemoPage& page = *document.pages[0];
    page.color.alpha = 0.5;
    page.color.cyan = 0.25;
    PlyxV2StandIn v2;
    v2.data.document = &document;
    LegacyParsed parsed(
        legacy_v2_page({{"id", "4"}, {"name", "Cut &amp; Draw"}, {"color", "16744703"}}));
    ASSERT_TRUE(v2.ReadPage(page, parsed.root()));
    EXPECT_EQ(page.id, 4u);
    EXPECT_EQ(page.name.ToUtf8StdString(), "Cut & Draw");
    // 0x00FF80FF: red 1, green 128/255, blue 1; the "vemo_data" page keeps alpha and CMYK.
    EXPECT_DOUBLE_EQ(page.color.red, 1.0);
    EXPECT_DOUBLE_EQ(page.color.green, 128 / 255.0);
    EXPECT_DOUBLE_EQ(page.color.blue, 1.0);
    EXPECT_DOUBLE_EQ(page.color.alpha, 0.5);
    ASSERT_TRUE(v2.ReadPage2(page, parsed.root()));
    EXPECT_DOUBLE_EQ(page.color.alpha, 1.0);
    EXPECT_DOUBLE_EQ(page.color.cyan, 0.0);
}

// Groups await members within their own page: an object of a later page stays in its layer,
// also when its page replaces the page of the group.
TEST_F(PlyxV2, ReplacedPagesLeaveNoAwaitingGroups) {
    CQB_VemoDocument document;
    add_pages(document, 2);
    const std::string first = legacy_v2_page(
        {{"id", "2"}, {"name", "First"}},
        legacy_v2_layers(legacy_v2_folder({{"name", "F"}}, legacy_v2_group(76, {77}).c_str(),
                                          legacy_v2_layer({{"name", "L"}}, v2_shape(78)).c_str())));
    const std::string second =
        legacy_v2_page({{"id", "2"}, {"name", "Second"}},
                       legacy_v2_layers(legacy_v2_layer({{"name", "L"}}, v2_shape(77))));
    const std::string dropped = legacy_v2_page(
        {{"id", "9"}, {"name", "Dropped"}},
        legacy_v2_layers(legacy_v2_folder({{"name", "F"}}, legacy_v2_group(79, {80}).c_str(), "")));
    const std::string third =
        legacy_v2_page({{"id", "1"}, {"name", "Third"}},
                       legacy_v2_layers(legacy_v2_layer({{"name", "L"}}, v2_shape(80))));
    PlyxV2StandIn v2;
    ASSERT_TRUE(load_root(v2, document,
                          legacy_v2_document("vemo_data", {}, first + second + dropped + third),
                          kPlyxLoadLegacyUndo));
    EXPECT_EQ(v2_page_names(document), "Third|Second");
    EXPECT_EQ(v2_tree(*document.pages[1]->GetRoot()), "77");
    EXPECT_EQ(v2_tree(*document.pages[0]->GetRoot()), "80");
    EXPECT_TRUE(v2.data.object_ids.empty());
}

TEST_F(PlyxV2, LayerObjectsTakeTheLayer) {
    struct Case {
        const char* name;
        std::string objects;
        const char* tree;
    };
    const Case cases[] = {
        {"two objects", v2_shape(11) + v2_shape(12), "11 12"},
        {"a group path ends the list",
         v2_shape(11) + legacy_v2_group(5, {}, "group_path") + v2_shape(12), "11"},
        {"a broken object ends the list",
         v2_shape(11) + legacy_element("broken", {}) + v2_shape(12), "11"},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, 1);
        PlyxV2StandIn v2;
        LegacyParsed parsed(legacy_v2_layers(legacy_v2_layer(
            {{"name", "Cut"}, {"color", "255"}, {"visible", "false"}, {"locked", "TRUE"}},
            c.objects)));
        ASSERT_TRUE(v2.ReadLayers(*document.pages[0], parsed.root())) << c.name;
        const CQB_VemoObject& root = *document.pages[0]->GetRoot();
        EXPECT_EQ(v2_tree(root), c.tree) << c.name;
        for (const auto& object : root.children) {
            EXPECT_EQ(object->name.ToUtf8StdString(), "Cut") << c.name;
            EXPECT_DOUBLE_EQ(object->layer_color.red, 1.0) << c.name;
            EXPECT_DOUBLE_EQ(object->layer_color.green, 0.0) << c.name;
            EXPECT_FALSE(object->IsVisible()) << c.name;
            EXPECT_EQ(object->locked, 1) << c.name;
        }
    }
}

TEST_F(PlyxV2, LayerAttributesAndTheirDefaults) {
    CQB_VemoPlyxV2 v2;
    CQB_VemoPlyxLayerRecord record;
    record.selected = true;
    LegacyParsed bare(legacy_element("layer", {}));
    v2.ReadLayerAttributes(record, bare.root());
    EXPECT_TRUE(record.selected);
    EXPECT_TRUE(record.visible);
    EXPECT_FALSE(record.locked);
    LegacyParsed full(legacy_element("layer", {{"name", "N"},
                                               {"selected", "true"},
                                               {"visible", "False"},
                                               {"locked", "true"},
                                               {"expanded", "TRUE"}}));
    v2.ReadLayerAttributes(record, full.root());
    EXPECT_EQ(record.name.ToUtf8StdString(), "N");
    EXPECT_FALSE(record.selected);
    EXPECT_FALSE(record.visible);
    EXPECT_TRUE(record.locked);
    EXPECT_TRUE(record.expanded);
}

TEST_F(PlyxV2, PageGroupsTakeTheirMembers) {
    CQB_VemoDocument document;
    PlyxV2StandIn v2;
    const std::string page = legacy_v2_page(
        {{"id", "1"}, {"name", "G"}},
        legacy_v2_layers(legacy_v2_layer({{"name", "L"}}, v2_shape(4) + v2_shape(5))) +
            legacy_element("groups", {}, legacy_v2_group(20, {4, 9})));
    ASSERT_TRUE(load_root(v2, document, legacy_v2_document("vemo_data", {}, page), 0));
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(v2_tree(*document.pages[0]->GetRoot()), "5 20(4)");
    EXPECT_EQ(document.pages[0]->GetRoot()->children.back()->GetKind(),
              static_cast<std::uint32_t>(kKindGroup));
}

TEST_F(PlyxV2, FolderGroupsAwaitTheirMembers) {
    const std::string folder = legacy_v2_folder(
        {{"name", "F"}, {"locked", "true"}, {"expanded", "true"}},
        legacy_v2_group(30, {6, 7}).c_str(),
        legacy_v2_layer({{"name", "In"}}, v2_shape(6) + v2_shape(8) + v2_shape(7)).c_str());
    CQB_VemoDocument document;
    add_pages(document, 1);
    PlyxV2StandIn v2;
    LegacyParsed parsed(legacy_v2_layers(folder));
    ASSERT_TRUE(v2.ReadLayers(*document.pages[0], parsed.root()));
    const CQB_VemoObject& root = *document.pages[0]->GetRoot();
    ASSERT_EQ(root.children.size(), 1u);
    const CQB_VemoObject& made = *root.children[0];
    EXPECT_EQ(made.GetKind(), static_cast<std::uint32_t>(kKindLayer));
    EXPECT_EQ(made.name.ToUtf8StdString(), "F");
    EXPECT_EQ(made.locked, 1);
    EXPECT_EQ(made.expanded, 1);
    EXPECT_EQ(v2_tree(made), "30(6 7) 8");
}

// An object awaited by itself or by a group inside it stays with its own parent.
TEST_F(PlyxV2, AwaitingGroupsMakeNoCycles) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    PlyxV2StandIn v2;
    LegacyParsed self(legacy_v2_layers(legacy_v2_layer(
        {{"name", "L"}}, legacy_element("selfgroup", {{"id", "40"}}) + v2_shape(41))));
    ASSERT_TRUE(v2.ReadLayers(*document.pages[0], self.root()));
    EXPECT_EQ(v2_tree(*document.pages[0]->GetRoot()), "40 41");

    // The folder made next takes the next object id; its own group names it as a member.
    CQB_VemoDocument second;
    add_pages(second, 1);
    const auto probe = std::make_unique<CQB_VemoObject>();
    const int folder_id = static_cast<int>(probe->GetId()) + 1;
    LegacyParsed inside(legacy_v2_layers(
        legacy_v2_folder({{"name", "F"}}, legacy_v2_group(50, {folder_id}).c_str(), "")));
    ASSERT_TRUE(v2.ReadLayers(*second.pages[0], inside.root()));
    const CQB_VemoObject& root = *second.pages[0]->GetRoot();
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(static_cast<int>(root.children[0]->GetId()), folder_id);
    EXPECT_EQ(v2_tree(root), std::to_string(folder_id) + "(50)");
}

TEST_F(PlyxV2, FoldersWithoutObjectsOrWithLayersFirst) {
    struct Case {
        const char* name;
        std::string folder;
        const char* rows;  // kind:name of the root's children and their children
    };
    const Case cases[] = {
        {"layers only",
         legacy_v2_folder({{"name", "F"}}, nullptr,
                          legacy_v2_layer({{"name", "In"}}, v2_shape(61)).c_str()),
         "F[In]"},
        {"layers before objects",
         legacy_element("layer_folder", {{"name", "F"}},
                        legacy_v2_layers(legacy_v2_layer({{"name", "In"}}, v2_shape(62))) +
                            legacy_element("objects", {}, legacy_v2_group(63, {}))),
         "F[In] F[]"},
        {"objects only",
         legacy_v2_folder({{"name", "F"}}, legacy_v2_group(64, {}).c_str(), nullptr), "F[]"},
        {"nested folders",
         legacy_v2_folder({{"name", "Outer"}}, "",
                          legacy_v2_folder({{"name", "Inner"}}, "",
                                           legacy_v2_layer({{"name", "In"}}, v2_shape(65)).c_str())
                              .c_str()),
         "Outer[Inner]"},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, 1);
        PlyxV2StandIn v2;
        LegacyParsed parsed(legacy_v2_layers(c.folder));
        ASSERT_NE(parsed.root(), nullptr) << c.name;
        ASSERT_TRUE(v2.ReadLayers(*document.pages[0], parsed.root())) << c.name;
        std::string rows;
        for (const auto& child : document.pages[0]->GetRoot()->children) {
            rows += (rows.empty() ? "" : " ") + child->name.ToUtf8StdString() + "[";
            std::string inner;
            for (const auto& grandchild : child->children) {
                if (grandchild->GetKind() != static_cast<std::uint32_t>(kKindGroup)) {
                    inner += (inner.empty() ? "" : " ") + grandchild->name.ToUtf8StdString();
                }
            }
            rows += inner + "]";
        }
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

TEST_F(PlyxV2, SelectionIsNotRestored) {
    CQB_VemoDocument document;
    PlyxV2StandIn v2;
    const std::string page = legacy_v2_page(
        {{"id", "1"}, {"name", "S"}},
        legacy_v2_selection({4}) + legacy_v2_layers(legacy_v2_layer({{"name", "L"}}, v2_shape(4))));
    ASSERT_TRUE(load_root(v2, document, legacy_v2_document("vemo_data", {}, page), 0));
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_TRUE(document.pages[0]->selection.objects.empty());
    EXPECT_FALSE(document.pages[0]->GetRoot()->children.at(0)->IsSelected());
    EXPECT_TRUE(v2.data.selection_records.empty());
}

class PlyxV2Fonts : public PlyxV2 {
protected:
    void SetUp() override {
        PlyxV2::SetUp();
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
        PlyxV2::TearDown();
    }
    CQB_VemoFontCache lists_;
    CQB_VemoFontCache* saved_lists_ = nullptr;
};

TEST_F(PlyxV2Fonts, FontRecords) {
    struct Case {
        const char* name;
        std::vector<LegacyAttr> attrs;
        std::uint32_t kind;
        const char* face;
        std::uint8_t bold;
        bool answer;
    };
    const Case cases[] = {
        {"file of no installed face",
         {{"src", "file"}, {"name", "Nowhere Sans"}},
         2,
         "Kept",
         0,
         false},
        {"installed, then bold",
         {{"name", "DejaVu Sans"}, {"bold", "TRUE"}},
         1,
         "DejaVu Sans",
         1,
         false},
        {"other case", {{"name", "dejavu sans"}}, 0, "Kept", 0, false},
        {"digi, no name", {{"src", "digi"}, {"italic", "true"}}, 3, "Kept", 0, true},
        {"unknown src", {{"src", "SYS"}}, 0, "Kept", 0, true},
    };
    for (const Case& c : cases) {
        CQB_VemoFont font;
        font.faceName.Set(L"Kept");
        CQB_VemoPlyxV2 v2;
        LegacyParsed parsed(legacy_element("font", c.attrs));
        EXPECT_EQ(v2.ReadFont(font, parsed.root()), c.answer) << c.name;
        EXPECT_EQ(font.kind, c.kind) << c.name;
        EXPECT_EQ(font.faceName.ToUtf8StdString(), c.face) << c.name;
        EXPECT_EQ(font.bold, c.bold) << c.name;
    }
}

TEST_F(PlyxV2, SaveLeavesTheZoom) {
    for (const double zoom : {0.0, 2.0, 0.005}) {
        CQB_VemoDocument document;
        add_pages(document, 1);
        document.zoom = zoom;
        CQB_VemoPlyxV2 v2;
        ASSERT_TRUE(save_v2(v2, document, "z.plyx2", 0)) << zoom;
        EXPECT_EQ(document.zoom, zoom);
        EXPECT_NE(temp_.read("z.plyx2").find("<preview data=\""), std::string::npos) << zoom;
    }
}

TEST_F(PlyxV2, SaveFlagsAndTheFrame) {
    CQB_VemoDocument document;
    add_pages(document, 2);
    document.project_info.title.Set(L"A <b> & \"c\"");
    document.tool_data.tool_kind = 5;
    document.pages[1]->color.green = 0.0;
    document.pages[1]->color.blue = 0.0;
    struct Case {
        std::uint32_t flags;
        bool preview;
        bool notes;
    };
    const Case cases[] = {{kPlyxSaveNoPreview, false, true},
                          {kPlyxSaveNoNotes, true, false},
                          {kPlyxSaveRenderedPreview, true, true}};
    for (const Case& c : cases) {
        CQB_VemoPlyxV2 v2;
        ASSERT_TRUE(save_v2(v2, document, "s.plyx2", c.flags)) << c.flags;
        EXPECT_EQ(v2.last_error, kPlyxOk);
        const std::string text = temp_.read("s.plyx2");
        EXPECT_EQ(text.rfind("<xml version=\"1.0\" encoding=\"UTF-8\">\n", 0), 0u) << c.flags;
        EXPECT_EQ(text.substr(text.size() - 8), "\n</xml>\n") << c.flags;
        EXPECT_NE(text.find(">\n<korrand version_major=\"5\" version_minor=\"30\" "
                            "product=\"tarnix2\">\n"),
                  std::string::npos)
            << c.flags;
        EXPECT_EQ(text.find("<preview ") != std::string::npos, c.preview) << c.flags;
        EXPECT_EQ(text.find("<project_notes title=\"A &lt;b&gt; &amp; &quot;c&quot;\" author=\"\" "
                            "email=\"\" website=\"\" notes=\"\" />\n") != std::string::npos,
                  c.notes)
            << c.flags;
        EXPECT_NE(
            text.find("<vemo2_data mat_wu=\"12000\" mat_hu=\"12000\" mat_w=\"12\" mat_h=\"12\" "
                      "material_wu=\"12000\" material_hu=\"12000\" mat_orientation=\"vertical\" "
                      "mat_units=\"in\" mat_zoom=\"1\" tool_type=\"text_circle\" >\n"
                      "<pages current=\"0\">\n<page id=\"1\" name=\"P1\" color=\"16777215\" >\n"
                      "<selection></selection><layers >\n</layers>\n</page>\n"
                      "<page id=\"2\" name=\"P2\" color=\"255\" >\n"),
            std::string::npos)
            << text;
        EXPECT_NE(text.find("</pages>\n</vemo2_data>\n</korrand>\n"), std::string::npos);
        if ((c.flags & kPlyxSaveRenderedPreview) != 0) {
            const std::size_t at = text.find("<preview data=\"") + 15;
            CQB_Base64Buffer png;
            png.Decode(text.data() + at, text.find('"', at) - at);
            DecodedPng decoded;
            ASSERT_TRUE(decode_png(png.Bytes(), decoded));
            EXPECT_EQ(decoded.width, 240u);
            EXPECT_EQ(decoded.height, 240u);
        }
    }
}

// Opened again, the written "vemo2_data" gives the mat through its size in units, and the pages
// come back with their ids, names and colours.
TEST_F(PlyxV2, WrittenFileReadsBack) {
    CQB_VemoDocument document;
    add_pages(document, 2);
    document.SetMediaSizeThousandths(24000, 12000);
    document.pages[0]->id = 5;
    document.pages[1]->color.blue = 1.0;
    document.current_page = document.pages[1].get();
    CQB_VemoPlyxV2 writer;
    ASSERT_TRUE(save_v2(writer, document, "r.plyx2", kPlyxSaveNoPreview));
    CQB_VemoDocument read;
    CQB_VemoPlyxV2 reader;
    ASSERT_TRUE(reader.Load(path("r.plyx2"), &read, 0));
    EXPECT_EQ(read.mat_width, 24000);
    EXPECT_EQ(read.mat_height, 12000);
    EXPECT_EQ(v2_page_names(read), "P1|P2");
    EXPECT_EQ(v2_page_ids(read), "5 2");
    EXPECT_DOUBLE_EQ(read.pages[1]->color.blue, 1.0);
    EXPECT_EQ(read.next_page_id, 6);
}

TEST_F(PlyxV2, WrittenSelectionAndSnapshotMarker) {
    CQB_VemoDocument document;
    add_pages(document, 2);
    CQB_VemoPage& page = *document.pages[0];
    add_object(page, 71);
    add_object(page, 72);
    page.selection.Add(page.GetRoot()->children[1].get(), false, false);
    page.selection.Add(page.GetRoot()->children[0].get(), false, false);
    CQB_VemoPlyxV2 v2;
    tarnix::formats::ProjectTextWriter selection;
    v2.WriteSelection(page, selection);
    EXPECT_EQ(selection.Text(),
              "<selection><select id=\"72\" />\n<select id=\"71\" />\n</selection>");

    document.next_page_number = 4;
    document.current_page = document.pages[1].get();
    v2.data.write_mode = CQB_VemoPlyxV2::kWriteUndoMarker | CQB_VemoPlyxV2::kWriteCurrentPageOnly;
    tarnix::formats::ProjectTextWriter marked;
    v2.WriteDocument(document, marked);
    EXPECT_EQ(marked.Text().rfind("<vemo_undo page_index=\"4\" page=\"2\" />\n<vemo2_data ", 0), 0u)
        << marked.Text();
    EXPECT_EQ(marked.Text().find("name=\"P1\""), std::string::npos);
    EXPECT_NE(marked.Text().find("name=\"P2\""), std::string::npos);
}

TEST_F(PlyxV2, FailedSavesKeepTheOldFile) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    CQB_VemoPlyxV2 missing;
    EXPECT_FALSE(missing.Save(path("nowhere/d.plyx2"), &document, kPlyxSaveNoPreview));
    EXPECT_EQ(missing.last_error, kPlyxNotCreated);
    EXPECT_FALSE(temp_.exists("nowhere"));

    CQB_VemoPlyxV2 first;
    ASSERT_TRUE(save_v2(first, document, "d.plyx2", kPlyxSaveNoPreview));
    const std::string previous = temp_.read("d.plyx2");
    add_pages(document, 80);
    const CQB_FilePath p = path("d.plyx2");
    const int code = tarnix::test::run_with_file_size_limit(previous.size() + 10, [&] {
        CQB_VemoPlyxV2 v2;
        return v2.Save(p, &document, kPlyxSaveNoPreview) ? 100 : v2.last_error;
    });
    EXPECT_EQ(code, kPlyxNotCreated);
    EXPECT_EQ(temp_.read("d.plyx2"), previous);
}

// An exported file: its layer document sealed inside "vemo2_data" beside the page data.
std::string v2_exported_file(const std::string& layer_document, bool damage) {
    const tarnix::formats::LayerPageData page = tarnix::formats::MixLayerPageData(4321, 8765, 3, 1);
    std::string sealed = tarnix::formats::SealLayersData(layer_document, page);
    if (damage) {
        const std::size_t at = sealed.size() / 2;
        sealed[at] = sealed[at] == 'A' ? 'B' : 'A';
    }
    const std::string data = legacy_element(
        "vemo2_data",
        {{"mat_w", "12"},
         {"mat_h", "12"},
         {"mat_f", "4321"},
         {"mat_c", "8765"},
         {"tool_type", "arrow"}},
        legacy_element("page_data", {{"name", "Cut"},
                                     {"i", std::to_string(page.i)},
                                     {"j", std::to_string(page.j)},
                                     {"x", std::to_string(page.x)},
                                     {"y", std::to_string(page.y)}}) +
            legacy_element("layers_data",
                           {{"d1", std::to_string(layer_document.size())}, {"d2", sealed}}));
    return legacy_v2_file(legacy_v2_root(data));
}

TEST_F(PlyxV2, ExportedLayerDocument) {
    const std::string layer_document = legacy_v2_file(legacy_element(
        "pages", {{"current", "0"}},
        legacy_v2_page(
            {{"id", "1"}, {"name", "Cut"}, {"color", "65280"}},
            legacy_v2_layers(legacy_v2_layer({{"name", "Star"}, {"locked", "true"}}, v2_shape(1)) +
                             legacy_v2_layer({{"name", "Moon"}}, v2_shape(2))))));
    {
        CQB_VemoDocument document;
        PlyxV2StandIn v2;
        ASSERT_TRUE(load_file(v2, document, v2_exported_file(layer_document, false), 0));
        EXPECT_EQ(v2_page_names(document), "Cut");
        EXPECT_EQ(document.mat_height, 12000);
        const CQB_VemoObject& root = *document.pages.at(0)->GetRoot();
        ASSERT_EQ(root.children.size(), 2u);
        EXPECT_EQ(root.children[0]->name.ToUtf8StdString(), "Star");
        EXPECT_EQ(root.children[0]->locked, 1);
        EXPECT_EQ(root.children[1]->name.ToUtf8StdString(), "Moon");
    }
    {
        CQB_VemoDocument document;
        PlyxV2StandIn v2;
        ASSERT_TRUE(load_file(v2, document, v2_exported_file(layer_document, true), 0));
        EXPECT_EQ(v2.last_error, kPlyxOk);
        ASSERT_EQ(document.pages.size(), 1u);
        EXPECT_NE(document.pages[0]->name.ToUtf8StdString(), "Cut");
        EXPECT_TRUE(document.pages[0]->GetRoot()->children.empty());
    }
}

// A file sealed outside the program, from the format alone, opens with the same page data.
TEST_F(PlyxV2, ExportMadeElsewhereOpens) {
    const tarnix::formats::LayerPageData page = tarnix::formats::MixLayerPageData(2718, 3141, 4, 1);
    EXPECT_EQ(page.i, 86604u);
    EXPECT_EQ(page.j, 402049u);
    EXPECT_EQ(page.x, 45216u);
    EXPECT_EQ(page.y, 327366u);
    CQB_VemoDocument document;
    PlyxV2StandIn v2;
    const std::string fixture =
        std::string(TARNIX_SOURCE_DIR) + "/tests/data/project/legacy/v2/exported.plyx2";
    CQB_WString name;
    name.SetUtf8(fixture.c_str());
    ASSERT_TRUE(v2.Load(CQB_FilePath(name.c_str()), &document, 0));
    EXPECT_EQ(v2_page_names(document), "Star");
    const CQB_VemoObject& root = *document.pages.at(0)->GetRoot();
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0]->name.ToUtf8StdString(), "Star");
    EXPECT_EQ(root.children[0]->locked, 1);
    EXPECT_EQ(document.mat_width, 12000);
    EXPECT_EQ(document.mat_height, 12000);
}

// A deciphered layer document is parsed with the file's bounds: nested too deep, no page of it
// is read.
TEST_F(PlyxV2, DeepLayerDocumentIsNotRead) {
    const std::string deep = legacy_v2_file(legacy_element(
        "pages", {},
        legacy_v2_page({{"id", "1"}, {"name", "Deep"}}, legacy_v2_layers(v2_nested_folders(300)))));
    CQB_VemoDocument document;
    PlyxV2StandIn v2;
    ASSERT_TRUE(load_file(v2, document, v2_exported_file(deep, false), 0));
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_NE(document.pages[0]->name.ToUtf8StdString(), "Deep");
    const std::string shallow = legacy_v2_file(legacy_element(
        "pages", {},
        legacy_v2_page({{"id", "1"}, {"name", "Deep"}}, legacy_v2_layers(v2_nested_folders(40)))));
    CQB_VemoDocument read;
    ASSERT_TRUE(load_file(v2, read, v2_exported_file(shallow, false), 0));
    EXPECT_EQ(v2_page_names(read), "Deep");
}

TEST(LayerCipher, SealAndOpen) {
    using namespace tarnix::formats;
    const LayerPageData page = MixLayerPageData(1000, 9999, 12, 40);
    const std::string document = "<xml><pages current=\"0\"></pages></xml>\n";
    const std::string a = SealLayersData(document, page);
    const std::string b = SealLayersData(document, page);
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    for (const std::string* sealed : {&a, &b}) {
        const std::optional<std::string> opened = OpenLayersData(*sealed, document.size(), page);
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(*opened, document);
    }
    // The padding of (length mod 256) bytes follows the document inside the block.
    CQB_Base64Buffer block;
    block.Decode(a.data(), a.size());
    EXPECT_EQ(block.Size(), document.size() * 2 + 48);
    struct Case {
        const char* name;
        LayerPageData page;
        std::uint64_t length;
        std::string text;
    };
    LayerPageData other_i = page;
    ++other_i.i;
    LayerPageData other_y = page;
    ++other_y.y;
    const Case refused[] = {
        {"other i", other_i, document.size(), a},
        {"other y", other_y, document.size(), a},
        {"other mat", MixLayerPageData(1001, 9999, 12, 40), document.size(), a},
        {"longer than the block", page, document.size() * 2 + 1, a},
        {"past the bound", page, kMaxLayerDocumentBytes + 1, a},
        {"not base64 of a block", page, 3, "abc"},
        {"empty", page, 0, ""},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(OpenLayersData(c.text, c.length, c.page).has_value()) << c.name;
    }
    // The mixing is fixed: the same numbers give the same page data, others differ.
    const LayerPageData again = MixLayerPageData(1000, 9999, 12, 40);
    EXPECT_EQ(again.i, page.i);
    EXPECT_EQ(again.x, page.x);
    EXPECT_NE(MixLayerPageData(1000, 9999, 13, 40).y, page.y);
}

}  // namespace
}  // namespace tarnix::test
