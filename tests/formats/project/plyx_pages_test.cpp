// Pages, the page list and the selection: round trips, placement by read mode, ids in merges.
#include "document/objects/containers.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

using PlyxPages = ProjectTest;

std::string page_element(const std::string& attributes) {
    return "<page " + attributes + " ><selection></selection><objects>\n</objects></page>\n";
}

std::string project_of(const std::string& pages_attributes, const std::string& pages) {
    return "<korrand><vemo5_data><pages " + pages_attributes + ">\n" + pages +
           "</pages></vemo5_data></korrand>";
}

TEST_F(PlyxPages, ThreePagesRoundTrip) {
    CQB_VemoDocument document;
    add_pages(document, 3);
    CQB_VemoPage& a = *document.pages[0];
    CQB_VemoPage& b = *document.pages[1];
    CQB_VemoPage& c = *document.pages[2];
    a.name.Set(L"Fl\u00e4che <1>");
    a.color = CQB_Color::FromColorRef(0x00336699);
    b.regmark_kind = 1;
    const double margins[4] = {0.5, 0.25, 1.125, 2};
    std::copy(std::begin(margins), std::end(margins), b.rect_margins);
    b.color = CQB_Color::FromColorRef(0x000000FF);
    c.regmark_kind = 2;
    for (int i = 0; i < 8; ++i) {
        c.four_point_marks[i] = 0.1 * (i + 1);
    }
    c.guides_flag = 0;
    c.canvas_flag = 1;
    document.current_page = &b;
    ASSERT_TRUE(save(document, "three.plyx5", kPlyxSaveNoPreview));
    EXPECT_TRUE(well_formed("three.plyx5"));
    EXPECT_EQ(count_pages("three.plyx5"), "3");

    CQB_VemoDocument loaded;
    ASSERT_TRUE(load(loaded, "three.plyx5", 0));
    ASSERT_EQ(loaded.pages.size(), 3u);
    EXPECT_EQ(loaded.current_page, loaded.pages[1].get());
    for (std::size_t i = 0; i < 3; ++i) {
        const CQB_VemoPage& in = *document.pages[i];
        const CQB_VemoPage& out = *loaded.pages[i];
        EXPECT_EQ(out.id, in.id) << i;
        EXPECT_STREQ(out.name.c_str(), in.name.c_str()) << i;
        CQB_Color in_color = in.color;
        CQB_Color out_color = out.color;
        EXPECT_EQ(out_color.ToColorRef(), in_color.ToColorRef()) << i;
        EXPECT_EQ(out.regmark_kind, in.regmark_kind) << i;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(out.rect_margins[k], in.rect_margins[k]) << i << " " << k;
        }
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(out.four_point_marks[k], in.four_point_marks[k]) << i << " " << k;
        }
        EXPECT_EQ(out.guides_flag, in.guides_flag) << i;
        EXPECT_EQ(out.canvas_flag, in.canvas_flag) << i;
    }
    EXPECT_EQ(loaded.next_page_id, 4);
}

TEST_F(PlyxPages, CurrentPageIndex) {
    const std::string pages = page_element("id=\"1\" name=\"A\"") +
                              page_element("id=\"2\" name=\"B\"") +
                              page_element("id=\"3\" name=\"C\"");
    struct Case {
        const char* attributes;
        int current;
    };
    const Case cases[] = {
        {"", 0}, {"current=\"2\"", 2}, {"current=\"7\"", 2}, {"current=\"1\"", 1}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "c" + std::to_string(n++) + ".plyx5";
        write_project(name, project_of(c.attributes, pages));
        CQB_VemoDocument document;
        ASSERT_TRUE(load(document, name, 0));
        ASSERT_EQ(document.pages.size(), 3u);
        EXPECT_EQ(document.current_page, document.pages[c.current].get()) << c.attributes;
    }
}

TEST_F(PlyxPages, PageAttributeForms) {
    struct Case {
        const char* file;
        std::string attributes;
        std::uint8_t use_x;
        double seg_x;
        std::uint8_t use_y;
        double seg_y;
        double left;
    };
    const Case cases[] = {
        {"a.plyx6", "id=\"1\" regmark=\"r\" rreg_l=\"1\"", 0, 0, 0, 0, 1},
        {"b.plyx6", "id=\"1\" regmark=\"r\" reg_usesegx=\"false\" reg_segx=\"0.5\"", 0, 0, 0, 0, 0},
        {"c.plyx6",
         "id=\"1\" regmark=\"r\" reg_usesegx=\"TRUE\" reg_segx=\"0.5\" "
         "reg_usesegy=\"true\" reg_segy=\"2\"",
         1, 0.5, 1, 2, 0},
        {"d.plyx5", "id=\"1\" regmark=\"r\" reg_usesegx=\"true\" reg_segx=\"0.5\"", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        write_project(c.file, project_of("", page_element(c.attributes)));
        CQB_VemoDocument document;
        ASSERT_TRUE(load(document, c.file, 0));
        const CQB_VemoPage& page = *document.pages.at(0);
        EXPECT_EQ(page.regmark_kind, 1) << c.file;
        EXPECT_EQ(page.use_segments[0], c.use_x) << c.file;
        EXPECT_EQ(page.segment_sizes[0], c.seg_x) << c.file;
        EXPECT_EQ(page.use_segments[1], c.use_y) << c.file;
        EXPECT_EQ(page.segment_sizes[1], c.seg_y) << c.file;
        EXPECT_EQ(page.rect_margins[0], c.left) << c.file;
    }
    write_project("red.plyx5",
                  project_of("", page_element("id=\"1\" color=\"255\" regmark=\"x\"")));
    CQB_VemoDocument document;
    ASSERT_TRUE(load(document, "red.plyx5", 0));
    const CQB_Color& red = document.pages.at(0)->color;
    EXPECT_EQ(red.model, CQB_Color::kModelRgb);
    EXPECT_EQ(red.red, 1.0);
    EXPECT_EQ(red.green, 0.0);
    EXPECT_EQ(red.blue, 0.0);
    EXPECT_EQ(red.alpha, 1.0);
    EXPECT_EQ(document.pages.at(0)->regmark_kind, 0);
}

TEST_F(PlyxPages, SelectionElement) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    ASSERT_TRUE(save(document, "empty.plyx5", kPlyxSaveNoPreview));
    EXPECT_NE(temp_.read("empty.plyx5")
                  .find("\" >\n<guides></guides>\n<tiles col_type=\"even\" row_type=\"even\" "
                        "col_even=\"1\" row_even=\"1\" col_fixed=\"1\" row_fixed=\"1\" "
                        "col_overlap=\"false\" col_overlap_inch=\"0\" row_overlap=\"false\" "
                        "row_overlap_inch=\"0\" >\n</tiles><selection></selection><objects>\n"
                        "</objects></page>\n"),
              std::string::npos);
    CQB_VemoPage& page = *document.pages[0];
    auto* layer = new CQB_VemoObjectGroupFolder();
    ASSERT_TRUE(page.GetRoot()->AdoptChild(std::unique_ptr<CQB_VemoObject>(layer)));
    page.selection.objects.push_back(layer);
    ASSERT_TRUE(save(document, "one.plyx5", kPlyxSaveNoPreview));
    EXPECT_NE(temp_.read("one.plyx5")
                  .find("<selection><select id=\"" + std::to_string(layer->GetId()) +
                        "\" />\n</selection>"),
              std::string::npos);
    EXPECT_TRUE(well_formed("one.plyx5"));
    page.selection.objects.clear();
}

TEST_F(PlyxPages, AnImportOfNoDocumentKeepsTheSuffix) {
    const char* const frames[] = {"<korrand version_major=\"5\"></korrand>", "<other />"};
    for (const char* frame : frames) {
        write_project("Empty.plyx5", frame);
        CQB_VemoDocument document;
        add_pages(document, 1);
        document.page_name_suffix.Set(L" (before)");
        load(document, "Empty.plyx5", kPlyxLoadMerge);
        EXPECT_STREQ(document.page_name_suffix.c_str(), L" (before)") << frame;
        EXPECT_EQ(document.pages.size(), 1u) << frame;
    }
}

TEST_F(PlyxPages, MergedPagesTakeTheSuffix) {
    write_project("Extra.plyx5", project_of("", page_element("id=\"1\" name=\"A\"") +
                                                    page_element("id=\"2\" name=\"B\"")));
    CQB_VemoDocument document;
    add_pages(document, 1);
    document.title.Set(L"Mine");
    ASSERT_TRUE(load(document, "Extra.plyx5", kPlyxLoadMerge));
    EXPECT_STREQ(document.page_name_suffix.c_str(), L" (Extra)");
    ASSERT_EQ(document.pages.size(), 2u) << "the first page's layers join the current page";
    EXPECT_STREQ(document.pages[1]->name.c_str(), L"B (Extra)");
    EXPECT_EQ(document.current_page, document.pages[1].get());
    const auto& root_children = document.pages[0]->GetRoot()->children;
    ASSERT_EQ(root_children.size(), 1u);
    EXPECT_STREQ(root_children[0]->name.c_str(), L"Mine");
}

TEST_F(PlyxPages, AddedAsPagesReplaceOneEmptyPage) {
    write_project("p.plyx5", project_of("", page_element("id=\"1\" name=\"A\"") +
                                                page_element("id=\"2\" name=\"B\"")));
    CQB_VemoDocument document;
    add_pages(document, 1);
    ASSERT_TRUE(load(document, "p.plyx5", kPlyxLoadMerge | kPlyxLoadAsPages));
    ASSERT_EQ(document.pages.size(), 2u);
    EXPECT_STREQ(document.pages[0]->name.c_str(), L"A (p)");
    EXPECT_STREQ(document.pages[1]->name.c_str(), L"B (p)");
    EXPECT_EQ(document.current_page, document.pages[1].get());
}

TEST_F(PlyxPages, AddedPagesNeverReuseIds) {
    write_project("p.plyx5", project_of("", page_element("id=\"1\" name=\"A\"") +
                                                page_element("id=\"2\" name=\"B\"")));
    CQB_VemoDocument document;
    add_pages(document, 2);
    ASSERT_EQ(document.pages[0]->id, 1u);
    ASSERT_EQ(document.pages[1]->id, 2u);
    ASSERT_TRUE(load(document, "p.plyx5", kPlyxLoadMerge | kPlyxLoadAsPages));
    ASSERT_EQ(document.pages.size(), 4u);
    EXPECT_EQ(document.pages[2]->id, 3u);
    EXPECT_EQ(document.pages[3]->id, 4u);
    EXPECT_EQ(document.next_page_id, 5);
}

TEST_F(PlyxPages, LoadedIdsRaiseTheCounterOnly) {
    write_project("high.plyx5", project_of("", page_element("id=\"40\" name=\"A\"")));
    CQB_VemoDocument document;
    ASSERT_TRUE(load(document, "high.plyx5", 0));
    EXPECT_EQ(document.pages.at(0)->id, 40u);
    EXPECT_EQ(document.next_page_id, 41);
    g_next_object_id = 900;
    ASSERT_TRUE(load(document, "high.plyx5", 0));
    EXPECT_GE(g_next_object_id, 900u) << "never lowered to the highest id read";
}

}  // namespace
}  // namespace tarnix::test

namespace tarnix::test {
namespace {

std::string plyx_pages_fixture(const char* name) {
    return std::string(TARNIX_SOURCE_DIR) + "/tests/data/project/" + name;
}

TEST_F(PlyxPages, FixtureFiles) {
    CQB_VemoDocument document;
    CQB_VemoPlyxReader reader;
    CQB_WString w;
    w.SetUtf8(plyx_pages_fixture("three_pages.plyx5").c_str());
    ASSERT_TRUE(reader.Load(CQB_FilePath(w.c_str()), &document, 0));
    ASSERT_EQ(document.pages.size(), 3u);
    EXPECT_EQ(document.current_page, document.pages[2].get());
    EXPECT_EQ(document.mat_width, 24000);
    EXPECT_EQ(document.orientation, CQB_VemoDocument::kHorizontal);
    EXPECT_EQ(document.units, CQB_VemoDocument::kMillimetres);
    EXPECT_EQ(document.tool_data.tool_kind, 23);
    EXPECT_EQ(document.project_info.id, 17);
    EXPECT_EQ(document.project_info.cut_type, 1);
    EXPECT_STREQ(document.project_info.notes.c_str(), L"A <small> test");
    EXPECT_STREQ(document.project_info.help_text.c_str(), L"Cut slowly.");
    EXPECT_EQ(document.pages[1]->rect_margins[2], 1.125);
    EXPECT_EQ(document.pages[2]->id, 5u);
    EXPECT_EQ(document.pages[2]->color.green, 1.0);
    EXPECT_EQ(document.pages[2]->four_point_marks[7], 0.8);
    EXPECT_EQ(document.pages[2]->canvas_flag, 1);
    EXPECT_EQ(document.next_page_id, 6);

    CQB_VemoSpoolData spool;
    ASSERT_TRUE(reader.ReadSpoolData(CQB_FilePath(w.c_str()), spool));
    EXPECT_STREQ(spool.model.c_str(), L"M1");
    EXPECT_TRUE(spool.segments_y);
    EXPECT_EQ(spool.segment_y_step, 1.5);

    w.SetUtf8(plyx_pages_fixture("segments.plyx6").c_str());
    CQB_VemoDocument six;
    ASSERT_TRUE(reader.Load(CQB_FilePath(w.c_str()), &six, 0));
    EXPECT_EQ(reader.GetVersion()->GetVersion(), 6);
    EXPECT_EQ(six.mat_width, 8500);
    EXPECT_EQ(six.mat_height, 11000);
    EXPECT_EQ(six.tool_data.tool_kind, kToolShapeArrow);
    ASSERT_EQ(six.pages.size(), 1u);
    EXPECT_EQ(six.pages[0]->use_segments[0], 1);
    EXPECT_EQ(six.pages[0]->segment_sizes[0], 0.5);
    EXPECT_EQ(six.pages[0]->use_segments[1], 0);
    EXPECT_EQ(six.pages[0]->segment_sizes[1], 0);
}

}  // namespace
}  // namespace tarnix::test
