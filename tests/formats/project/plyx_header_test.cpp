// The document header element: mat, material, orientation, units, zoom, cutter and tool, and the
// page list's start tag.
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

using PlyxHeader = ProjectTest;

std::string header_line(const std::string& text) {
    const std::size_t start = text.find("<vemo5_data ");
    return start == std::string::npos ? "" : text.substr(start, text.find('\n', start) - start);
}

std::string pages_tag(const std::string& text) {
    const std::size_t start = text.find("<pages");
    return start == std::string::npos ? "" : text.substr(start, text.find('>', start) - start + 1);
}

TEST_F(PlyxHeader, WrittenAttributesAndPagesTag) {
    CQB_VemoDocument document;
    add_pages(document, 2);
    document.current_page = document.pages[1].get();
    document.orientation = CQB_VemoDocument::kHorizontal;
    document.units = CQB_VemoDocument::kMillimetres;
    document.zoom = 1.5;
    document.tool_data.tool_kind = 9;
    ASSERT_TRUE(save(document, "d.plyx5", kPlyxSaveNoPreview));
    const std::string text = temp_.read("d.plyx5");
    EXPECT_EQ(header_line(text),
              "<vemo5_data mat_wu=\"12000\" mat_hu=\"12000\" material_wu=\"12000\" "
              "material_hu=\"12000\" mat_orientation=\"horizontal\" mat_units=\"mm\" "
              "mat_zoom=\"1.5\" tool_type=\"draw_bezier\" >");
    EXPECT_EQ(pages_tag(text), "<pages current=\"1\">");
    EXPECT_EQ(text.find("<regmark"), std::string::npos);

    document.current_page = nullptr;
    ASSERT_TRUE(save(document, "none.plyx5", kPlyxSaveNoPreview));
    EXPECT_EQ(pages_tag(temp_.read("none.plyx5")), "<pages >");
    EXPECT_TRUE(well_formed("none.plyx5"));
}

TEST_F(PlyxHeader, ActiveCutterNamesAndLayout) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    int layout = 0;
    queries_.layout = reinterpret_cast<CQB_VemoRegMarksBase*>(&layout);
    FakeRegMarksAccess access;
    SetRegMarksAccess(&access);
    use_cutter();
    ASSERT_TRUE(save(document, "d.plyx5", kPlyxSaveNoPreview));
    const std::string text = temp_.read("d.plyx5");
    EXPECT_NE(
        header_line(text).find(" cut_machine=\"Fake\" cut_model=\"Model\" tool_type=\"arrow\" >"),
        std::string::npos)
        << header_line(text);
    EXPECT_NE(text.find("\n<regmark ty=\"1\" mg=\"0.5\" ></regmark><pages current=\"0\">\n"),
              std::string::npos);
    EXPECT_TRUE(well_formed("d.plyx5"));
    queries_.layout = nullptr;
}

struct MatCase {
    const char* attributes;
    std::int32_t width;
    std::int32_t height;
    std::int32_t material_width;
};

TEST_F(PlyxHeader, MatSizesReadAndRefused) {
    const MatCase cases[] = {
        {"mat_w=\"8.5\" mat_h=\"11\"", 8500, 11000, 8500},
        {"mat_wu=\"9000\" mat_w=\"8.5\"", 9000, 12000, 9000},
        {"mat_wu=\"24000\" material_wu=\"5000\" material_hu=\"6000\"", 24000, 12000, 24000},
        {"mat_wu=\"0\"", 12000, 12000, 12000},
        {"mat_wu=\"-5\"", 12000, 12000, 12000},
        {"mat_wu=\"500\"", 12000, 12000, 12000},
        {"mat_wu=\"2000000\"", 12000, 12000, 12000},
        {"mat_hu=\"0x3E80\"", 12000, 16000, 12000},
        {"mat_w=\"1e300\"", 12000, 12000, 12000},
    };
    int n = 0;
    for (const MatCase& c : cases) {
        const std::string name = "m" + std::to_string(n++) + ".plyx5";
        write_project(
            name, std::string("<korrand><vemo5_data ") + c.attributes + "></vemo5_data></korrand>");
        CQB_VemoDocument document;
        ASSERT_TRUE(load(document, name, 0)) << c.attributes;
        EXPECT_EQ(document.mat_width, c.width) << c.attributes;
        EXPECT_EQ(document.mat_height, c.height) << c.attributes;
        EXPECT_EQ(document.material_width, c.material_width) << c.attributes;
        EXPECT_GT(document.cut_right, 0) << c.attributes;
    }
}

TEST_F(PlyxHeader, EnumerationsZoomAndEmptyPageList) {
    write_project("e.plyx5",
                  "<korrand><vemo5_data mat_orientation=\"horizontal\" mat_units=\"cm\" "
                  "mat_zoom=\"2\"><pages></pages></vemo5_data></korrand>");
    write_project("caps.plyx5",
                  "<korrand><vemo5_data mat_orientation=\"Vertical\" mat_units=\"MM\">"
                  "</vemo5_data></korrand>");
    CQB_VemoDocument document;
    document.zoom = 0.75;
    ASSERT_TRUE(load(document, "e.plyx5", 0));
    EXPECT_EQ(document.orientation, CQB_VemoDocument::kHorizontal);
    EXPECT_EQ(document.units, CQB_VemoDocument::kCentimetres);
    EXPECT_EQ(document.zoom, 0.75);
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(document.current_page, document.pages[0].get());
    EXPECT_TRUE(document.pages[0]->GetRoot()->children.empty());

    ASSERT_TRUE(load(document, "caps.plyx5", 0));
    EXPECT_EQ(document.orientation, CQB_VemoDocument::kVertical) << "reset, not read";
    EXPECT_EQ(document.units, CQB_VemoDocument::kInches);
}

TEST_F(PlyxHeader, ToolNamesRoundTrip) {
    for (std::int32_t code = 0; code < kToolKindCount; ++code) {
        CQB_VemoDocument document;
        add_pages(document, 1);
        document.tool_data.tool_kind = code;
        ASSERT_TRUE(save(document, "t.plyx5", kPlyxSaveNoPreview | kPlyxSaveNoNotes));
        const std::string header = header_line(temp_.read("t.plyx5"));
        const char* name = ToolKindName(code, false);
        EXPECT_NE(header.find(std::string("tool_type=\"") + (name ? name : "") + "\""),
                  std::string::npos)
            << code;
        CQB_VemoDocument loaded;
        loaded.tool_data.tool_kind = 8;
        ASSERT_TRUE(load(loaded, "t.plyx5", 0));
        EXPECT_EQ(loaded.tool_data.tool_kind, name != nullptr ? code : 0) << code;
    }
    EXPECT_EQ(ToolKindName(5, true), nullptr);
    EXPECT_EQ(ToolKindName(12, true), nullptr);
    EXPECT_EQ(ToolKindName(31, true), nullptr);
    EXPECT_EQ(ToolKindName(-1, true), nullptr);
}

TEST_F(PlyxHeader, ArrowShapeToolOnlyInVersionSix) {
    const std::string inner =
        "<korrand><vemo5_data tool_type=\"shape_arrow\"></vemo5_data></korrand>";
    write_project("a.plyx6", inner);
    write_project("a.plyx5", inner);
    CQB_VemoDocument six;
    ASSERT_TRUE(load(six, "a.plyx6", 0));
    EXPECT_EQ(six.tool_data.tool_kind, kToolShapeArrow);
    CQB_VemoDocument five;
    ASSERT_TRUE(load(five, "a.plyx5", 0));
    EXPECT_EQ(five.tool_data.tool_kind, 0);
    ASSERT_TRUE(save(six, "back.plyx5", kPlyxSaveNoPreview));
    EXPECT_NE(header_line(temp_.read("back.plyx5")).find("tool_type=\"\" >"), std::string::npos);
}

TEST_F(PlyxHeader, MergeKeepsTheMatAndTool) {
    write_project("m.plyx5",
                  "<korrand><vemo5_data mat_wu=\"24000\" tool_type=\"zoom\"><pages><page id=\"1\" "
                  "name=\"X\" ></page></pages></vemo5_data></korrand>");
    CQB_VemoDocument document;
    add_pages(document, 1);
    ASSERT_TRUE(load(document, "m.plyx5", kPlyxLoadMerge));
    EXPECT_EQ(document.mat_width, 12000);
    EXPECT_EQ(document.tool_data.tool_kind, 0);
}

}  // namespace
}  // namespace tarnix::test

namespace tarnix::test {
namespace {

TEST_F(PlyxHeader, OrientationChangeMarksTheCutterLayout) {
    int layout = 0;
    queries_.layout = reinterpret_cast<CQB_VemoRegMarksBase*>(&layout);
    use_cutter();
    write_project("h.plyx5",
                  "<korrand><vemo5_data mat_orientation=\"horizontal\"></vemo5_data>"
                  "</korrand>");
    write_project("v.plyx5",
                  "<korrand><vemo5_data mat_orientation=\"vertical\"></vemo5_data>"
                  "</korrand>");
    CQB_VemoDocument document;
    ASSERT_TRUE(load(document, "v.plyx5", 0));
    EXPECT_EQ(queries_.changed_marks, 0);
    ASSERT_TRUE(load(document, "h.plyx5", 0));
    EXPECT_EQ(queries_.changed_marks, 1);
    queries_.layout = nullptr;
}

TEST_F(PlyxHeader, LegacyUndoFrame) {
    write_project("u.plyx5", "<vemo_undo page_index=\"2\"/><vemo2_data/>");
    CQB_VemoDocument document;
    add_pages(document, 2);
    document.project_info.title.Set(L"kept?");
    EXPECT_TRUE(load(document, "u.plyx5", 0));
    EXPECT_TRUE(document.pages.empty()) << "a vemo_undo without page resets the document";
    EXPECT_TRUE(document.project_info.title.IsEmpty());

    write_project("p.plyx5", "<vemo_undo page=\"1\"/><vemo2_data/>");
    CQB_VemoDocument other;
    add_pages(other, 2);
    EXPECT_TRUE(load(other, "p.plyx5", kPlyxLoadLegacyUndo));
    EXPECT_EQ(other.pages.size(), 2u);

    // With the restore flag the legacy frame only hands over its page counter (when above 0).
    struct Case {
        const char* frame;
        std::int32_t counter;
    };
    const Case cases[] = {{"<vemo_undo page_index=\"7\"/><vemo2_data/>", 7},
                          {"<vemo_undo page_index=\"0\"/><vemo2_data/>", 1},
                          {"<vemo2_data/>", 1}};
    for (const Case& c : cases) {
        write_project("r.plyx5", c.frame);
        CQB_VemoDocument restored;
        add_pages(restored, 1);
        restored.next_page_number = 1;
        EXPECT_TRUE(load(restored, "r.plyx5", kPlyxLoadLegacyUndo)) << c.frame;
        EXPECT_EQ(restored.next_page_number, c.counter) << c.frame;
    }
}

}  // namespace
}  // namespace tarnix::test
