// The frame of version-5 and version-6 files: what a save writes, what a load reads, the spool
// data, and saves that fail or are cut short leaving the previous project whole.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

using PlyxFrame = ProjectTest;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

bool starts_with(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

TEST_F(PlyxFrame, SaveWritesWrapperRootAndEnd) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    std::int32_t code = -1;
    ASSERT_TRUE(save(document, "d.plyx5", 0, &code));
    EXPECT_EQ(code, kPlyxOk);
    const std::string text = temp_.read("d.plyx5");
    const std::vector<std::string> lines = lines_of(text);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "<xml version=\"1.0\" encoding=\"UTF-8\">");
    EXPECT_EQ(lines[1], "<korrand version_major=\"5\" version_minor=\"30\" product=\"tarnix2\">");
    EXPECT_TRUE(starts_with(lines[2], "<project_notes title=\""));
    EXPECT_TRUE(starts_with(lines[3], "<preview data=\""));
    EXPECT_TRUE(text.size() > 20 && text.substr(text.size() - 19) == "</korrand>\n\n</xml>\n");
    EXPECT_TRUE(well_formed("d.plyx5"));
    EXPECT_EQ(count_pages("d.plyx5"), "1");
}

TEST_F(PlyxFrame, FlagsLeaveOutNotesAndPreview) {
    CQB_VemoDocument document;
    add_pages(document, 2);
    ASSERT_TRUE(save(document, "d.plyx5", kPlyxSaveNoPreview | kPlyxSaveNoNotes));
    const std::vector<std::string> lines = lines_of(temp_.read("d.plyx5"));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(starts_with(lines[2], "<vemo5_data ")) << lines[2];
    for (const std::string& line : lines) {
        EXPECT_FALSE(starts_with(line, "<project_") || starts_with(line, "<preview") ||
                     starts_with(line, "<spool_data"))
            << line;
    }
    EXPECT_TRUE(well_formed("d.plyx5"));
    EXPECT_EQ(count_pages("d.plyx5"), "2");
}

TEST_F(PlyxFrame, SpoolDataAttributesInOrder) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    document.application_text.Set(L"App & Co");
    document.direct_cut = 1;
    ASSERT_TRUE(save(document, "plain.plyx5", kPlyxSaveSpoolData | kPlyxSaveNoPreview));
    const std::vector<std::string> plain = lines_of(temp_.read("plain.plyx5"));
    ASSERT_GE(plain.size(), 3u);
    EXPECT_EQ(plain[2],
              "<spool_data name=\"P1\" app=\"App &amp; Co\" directcut=\"true\" regmark=\"false\" "
              "cutter=\"\" model=\"\" />");

    FakeRegMarksAccess access;
    access.values = {0.5, 0.25, 1, 2, true, 3.5, false, 0};
    SetRegMarksAccess(&access);
    int layout = 0;
    document.regmarks = reinterpret_cast<CQB_VemoRegMarksBase*>(&layout);
    use_cutter();
    ASSERT_TRUE(save(document, "marks.plyx5", kPlyxSaveSpoolData | kPlyxSaveNoPreview));
    const std::vector<std::string> marks = lines_of(temp_.read("marks.plyx5"));
    EXPECT_EQ(marks[2],
              "<spool_data name=\"P1\" app=\"App &amp; Co\" directcut=\"true\" "
              "directcut_regmark_l=\"0.5\" directcut_regmark_t=\"0.25\" directcut_regmark_r=\"1\" "
              "directcut_regmark_b=\"2\" directcut_regmark_segx=\"true\" "
              "directcut_regmark_segx_step=\"3.5\" directcut_regmark_segy=\"false\" "
              "directcut_regmark_segy_step=\"0\" regmark=\"true\" cutter=\"Fake\" "
              "model=\"Model\" />");
    EXPECT_TRUE(well_formed("marks.plyx5"));

    CQB_VemoSpoolData spool;
    CQB_VemoPlyxReader reader;
    ASSERT_TRUE(reader.ReadSpoolData(path("marks.plyx5"), spool));
    EXPECT_STREQ(spool.application.c_str(), L"App & Co");
    EXPECT_STREQ(spool.cutter.c_str(), L"Fake");
    EXPECT_TRUE(spool.registration_marks);
    EXPECT_TRUE(spool.direct_cut_marks_valid);
    EXPECT_EQ(spool.bottom, 2);
    EXPECT_EQ(spool.segment_x_step, 3.5);
    document.regmarks = nullptr;
}

TEST_F(PlyxFrame, SpoolDataReaderCases) {
    struct Case {
        const char* element;
        bool answer;
        const wchar_t* model;
        bool direct_cut;
        bool marks_valid;
        double left;
        double right;
    };
    const Case cases[] = {
        {"<spool_data name=\"n\" cutter=\"c\" model=\"m\" />", false, L"m", false, false, 0, 0},
        {"<spool_data name=\"n\" cutter=\"c\" model=\"m\" app=\"a\" directcut=\"TRUE\" "
         "directcut_regmark_l=\"1.5\" directcut_regmark_r=\"2\" directcut_regmark_t=\"3\" "
         "directcut_regmark_b=\"4\" />",
         true, L"m", true, true, 1.5, 2},
        {"<spool_data name=\"n\" cutter=\"c\" model=\"m\" app=\"a\" directcut=\"true\" "
         "directcut_regmark_l=\"1.5\" directcut_regmark_t=\"3\" directcut_regmark_b=\"4\" />",
         true, L"m", true, false, 1.5, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "s" + std::to_string(n++) + ".plyx5";
        write_project(name, std::string("<korrand>") + c.element + "</korrand>");
        CQB_VemoSpoolData spool;
        CQB_VemoPlyxV5 plyx;
        EXPECT_EQ(plyx.ReadSpoolData(path(name), spool), c.answer) << c.element;
        EXPECT_STREQ(spool.name.c_str(), L"n");
        EXPECT_STREQ(spool.model.c_str(), c.model);
        EXPECT_EQ(spool.direct_cut, c.direct_cut) << c.element;
        EXPECT_EQ(spool.direct_cut_marks_valid, c.marks_valid) << c.element;
        EXPECT_EQ(spool.left, c.left) << c.element;
        EXPECT_EQ(spool.right, c.right) << c.element;
        EXPECT_EQ(spool.top, c.answer ? (c.marks_valid ? 3 : 0) : 0) << c.element;
    }
    write_project("none.plyx5", "<korrand/>");
    CQB_VemoSpoolData spool;
    CQB_VemoPlyxV5 plyx;
    EXPECT_FALSE(plyx.ReadSpoolData(path("none.plyx5"), spool));
}

TEST_F(PlyxFrame, LoadWalksTheFrame) {
    const std::string notes = "<project_notes title=\"T\" author=\"A\" />";
    const std::string header =
        "<vemo5_data mat_wu=\"24000\" mat_hu=\"12000\"><pages><page id=\"1\" name=\"N\" >"
        "</page></pages></vemo5_data>";
    struct Case {
        const char* label;
        std::string inner;
        bool answer;
        std::int32_t code;
        const wchar_t* title;
        std::int32_t mat_width;
    };
    const Case cases[] = {
        {"header before notes", "<korrand>" + header + notes + "</korrand>", true, 0, L"", 24000},
        {"notes then header", "<korrand>" + notes + header + "</korrand>", true, 0, L"T", 24000},
        {"second root read", "<korrand>" + notes + "</korrand><korrand>" + header + "</korrand>",
         true, 0, L"T", 24000},
        {"no header", "<korrand>" + notes + "</korrand>", true, 0, L"T", 12000},
        {"no root", "<other/>", false, 0, L"", 12000},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "f" + std::to_string(n++) + ".plyx5";
        write_project(name, c.inner);
        CQB_VemoDocument document;
        std::int32_t code = -1;
        EXPECT_EQ(load(document, name, 0, &code), c.answer) << c.label;
        EXPECT_EQ(code, c.code) << c.label;
        EXPECT_STREQ(document.project_info.title.c_str(), c.title) << c.label;
        EXPECT_EQ(document.mat_width, c.mat_width) << c.label;
    }
    temp_.write("bare.plyx5", "<korrand>" + notes + header + "</korrand>");
    CQB_VemoDocument document;
    std::int32_t code = -1;
    EXPECT_FALSE(load(document, "bare.plyx5", 0, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(PlyxFrame, OlderVersionNumberInAVersionFiveFile) {
    write_project("old.plyx5",
                  "<korrand version_major=\"4\" version_minor=\"1\"><vemo5_data mat_wu=\"13000\">"
                  "</vemo5_data></korrand>");
    CQB_VemoDocument document;
    CQB_VemoPlyxReader reader;
    ASSERT_TRUE(reader.Load(path("old.plyx5"), &document, 0));
    EXPECT_EQ(reader.GetVersion()->GetVersion(), 5);
    EXPECT_EQ(reader.GetVersion()->data.version_major, 4);
    EXPECT_EQ(document.mat_width, 13000);
}

TEST_F(PlyxFrame, DamagedFileLeavesTheDocumentAlone) {
    CQB_VemoDocument source;
    add_pages(source, 3);
    ASSERT_TRUE(source.SetMediaSizeThousandths(24000, 12000));
    ASSERT_TRUE(save(source, "whole.plyx5", kPlyxSaveNoPreview));
    const std::string text = temp_.read("whole.plyx5");
    temp_.write("cut.plyx5", text.substr(0, text.size() / 2));

    CQB_VemoDocument document;
    add_pages(document, 2);
    ASSERT_TRUE(document.SetMediaSizeThousandths(15000, 16000));
    CQB_VemoPage* current = document.current_page;
    std::int32_t code = -1;
    EXPECT_FALSE(load(document, "cut.plyx5", 0, &code));
    EXPECT_EQ(code, kPlyxUnreadable);
    EXPECT_EQ(document.pages.size(), 2u);
    EXPECT_EQ(document.current_page, current);
    EXPECT_EQ(document.mat_width, 15000);
    EXPECT_EQ(document.mat_height, 16000);
    EXPECT_FALSE(load(document, "missing.plyx5", 0, &code));
    EXPECT_EQ(code, kPlyxUnreadable);
}

// Pages of one layer holding `shapes` triangles each.
void add_layered_pages(CQB_VemoDocument& document, int pages, int shapes) {
    for (int p = 0; p < pages; ++p) {
        auto page = std::make_unique<CQB_VemoPage>(&document);
        auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
        for (int s = 0; s < shapes; ++s) {
            auto shape = std::make_unique<CQB_VemoObjectShape>();
            shape->path_list.BeginSubPathWithNode(tarnix::geometry::make_node(s, p), 0);
            shape->path_list.AddNode(tarnix::geometry::make_node(s + 1, p));
            shape->path_list.AddNode(tarnix::geometry::make_node(s, p + 1));
            shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
            layer->AdoptChild(std::move(shape));
        }
        page->GetRoot()->AdoptChild(std::move(layer));
        document.pages.push_back(std::move(page));
    }
    document.current_page = document.pages.front().get();
}

TEST_F(PlyxFrame, FileCutInsideItsSecondPageChangesNothing) {
    CQB_VemoDocument source;
    add_layered_pages(source, 3, 20);
    source.project_info.title.Set(L"From the file");
    source.units = CQB_VemoDocument::kMillimetres;
    source.orientation = CQB_VemoDocument::kHorizontal;
    ASSERT_TRUE(source.SetMediaSizeThousandths(24000, 12000));
    ASSERT_TRUE(save(source, "whole.plyx5", kPlyxSaveNoPreview));
    const std::string text = temp_.read("whole.plyx5");
    const std::size_t second = text.find("<page ", text.find("<page ") + 1);
    const std::size_t third = text.find("<page ", second + 1);
    ASSERT_NE(third, std::string::npos);
    temp_.write("cut.plyx5", text.substr(0, (second + third) / 2));

    // Each read mode the stream serves, and the merge the tree serves.
    for (const std::uint32_t flags :
         {0u, kPlyxLoadAppendPages, kPlyxLoadLegacyUndo, kPlyxLoadMerge}) {
        SCOPED_TRACE(flags);
        CQB_VemoDocument document;
        add_layered_pages(document, 2, 1);
        ASSERT_TRUE(document.SetMediaSizeThousandths(15000, 16000));
        document.project_info.title.Set(L"Kept");
        document.tool_data.tool_kind = 3;
        const std::vector<CQB_VemoPage*> pages = {document.pages[0].get(),
                                                  document.pages[1].get()};
        const std::int32_t next_page_id = document.next_page_id;
        const std::int32_t next_page_number = document.next_page_number;
        const std::int32_t page_color_index = document.page_color_index;
        std::int32_t code = -1;
        EXPECT_FALSE(load(document, "cut.plyx5", flags, &code));
        EXPECT_EQ(code, kPlyxUnreadable);
        ASSERT_EQ(document.pages.size(), 2u);
        EXPECT_EQ(document.pages[0].get(), pages[0]);
        EXPECT_EQ(document.pages[1].get(), pages[1]);
        EXPECT_EQ(document.pages[0]->GetRoot()->children.size(), 1u);
        EXPECT_EQ(document.current_page, pages[0]);
        EXPECT_EQ(document.mat_width, 15000);
        EXPECT_EQ(document.mat_height, 16000);
        EXPECT_EQ(document.units, CQB_VemoDocument::kInches);
        EXPECT_EQ(document.orientation, CQB_VemoDocument::kVertical);
        EXPECT_EQ(document.tool_data.tool_kind, 3);
        EXPECT_EQ(document.project_info.title.ToStdWString(), L"Kept");
        EXPECT_EQ(document.next_page_id, next_page_id);
        EXPECT_EQ(document.next_page_number, next_page_number);
        EXPECT_EQ(document.page_color_index, page_color_index);
    }

    // The whole file reads, every shape of every page in its layer.
    CQB_VemoDocument document;
    ASSERT_TRUE(load(document, "whole.plyx5", 0));
    ASSERT_EQ(document.pages.size(), 3u);
    for (const auto& page : document.pages) {
        ASSERT_EQ(page->GetRoot()->children.size(), 1u);
        EXPECT_EQ(page->GetRoot()->children.front()->children.size(), 20u);
    }
    EXPECT_EQ(document.mat_width, 24000);
    EXPECT_EQ(document.units, CQB_VemoDocument::kMillimetres);
    EXPECT_EQ(document.project_info.title.ToStdWString(), L"From the file");
}

// The whole-tree route, which merges and the legacy frames take.
template <typename Version>
class TreeLoad : public Version {
public:
    TreeLoad() { this->stream_loads_ = false; }
};

TEST_F(PlyxFrame, StreamedLoadsEqualTreeLoads) {
    std::vector<std::string> files;
    for (const char* name :
         {"objects.plyx5", "three_pages.plyx5", "background.plyx5", "segments.plyx6"}) {
        files.push_back(std::string(TARNIX_SOURCE_DIR) + "/tests/data/project/" + name);
    }
    for (const char* name :
         {"deep.plyx5", "entities.plyx5", "images.plyx5", "images.plyx6", "legacy_frame.plyx5",
          "odd_values.plyx5", "page_settings.plyx5", "patterns.plyx5", "rhinestone_shape.plyx6",
          "segments.plyx6", "texts.plyx5", "three_pages.plyx5", "truncated.plyx5"}) {
        files.push_back(std::string(TARNIX_SOURCE_DIR) + "/fuzz/corpus/project_loader/" + name);
    }
    CQB_VemoDocument layered;
    add_layered_pages(layered, 2, 5);
    ASSERT_TRUE(save(layered, "layered.plyx5", kPlyxSaveNoPreview));
    files.push_back(temp_.at("layered.plyx5"));

    // Loads into a document of two pages with fixed object ids, then saves what it holds.
    auto load_and_save = [&](CQB_VemoPlyxV5& version, const std::string& file,
                             std::uint32_t flags, const std::string& out) {
        CQB_VemoDocument document;
        add_pages(document, 2);
        // The counters and the random offsets a save masks path data with start alike.
        g_next_object_id = 5000;
        g_next_pattern_serial = 1;
        g_next_image_serial = 1;
        std::srand(7);
        CQB_WString name;
        name.SetUtf8(file.c_str());
        const bool ok = version.Load(CQB_FilePath(name.c_str()), &document, flags);
        std::string answer = std::to_string(ok) + " " + std::to_string(version.last_error) + " " +
                             std::to_string(document.pages.size()) + " " +
                             std::to_string(document.GetCurrentPageIndex()) + " " +
                             std::to_string(document.next_page_id) + " " +
                             std::to_string(document.next_page_number);
        // A failed streamed load has made objects, so the id counter has risen; nothing else.
        if (ok) {
            answer += " " + std::to_string(g_next_object_id);
        }
        CQB_VemoPlyxV5 writer;
        EXPECT_TRUE(writer.Save(path(out), &document, kPlyxSaveNoPreview));
        return answer + "\n" + temp_.read(out);
    };
    // One load of each first: what is set up once on first use does not fall on one route.
    for (const std::string& file : files) {
        TreeLoad<CQB_VemoPlyxV6> version;
        load_and_save(version, file, 0, "warm.plyx5");
    }
    for (const std::string& file : files) {
        const bool six = file.back() == '6';
        for (const std::uint32_t flags : {0u, kPlyxLoadAppendPages, kPlyxLoadLegacyUndo}) {
            SCOPED_TRACE(file + " flags " + std::to_string(flags));
            std::unique_ptr<CQB_VemoPlyxV5> streamed;
            std::unique_ptr<CQB_VemoPlyxV5> tree;
            if (six) {
                streamed = std::make_unique<CQB_VemoPlyxV6>();
                tree = std::make_unique<TreeLoad<CQB_VemoPlyxV6>>();
            } else {
                streamed = std::make_unique<CQB_VemoPlyxV5>();
                tree = std::make_unique<TreeLoad<CQB_VemoPlyxV5>>();
            }
            const std::string by_stream = load_and_save(*streamed, file, flags, "streamed.plyx5");
            EXPECT_EQ(by_stream, load_and_save(*tree, file, flags, "tree.plyx5"));
        }
    }
}

TEST_F(PlyxFrame, SaveIntoMissingFolderFailsWithCodeSeven) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    std::int32_t code = 0;
    EXPECT_FALSE(save(document, "nowhere/d.plyx5", 0, &code));
    EXPECT_EQ(code, kPlyxNotCreated);
    EXPECT_FALSE(temp_.exists("nowhere"));
    EXPECT_FALSE(temp_.exists("nowhere/d.plyx5"));
}

TEST_F(PlyxFrame, SaveBeyondTheFileSizeLimitKeepsThePreviousProject) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    ASSERT_TRUE(save(document, "d.plyx5", kPlyxSaveNoPreview));
    const std::string previous = temp_.read("d.plyx5");
    add_pages(document, 40);
    const CQB_FilePath p = path("d.plyx5");
    const int code = tarnix::test::run_with_file_size_limit(previous.size() + 10, [&] {
        CQB_VemoPlyxWriter writer;
        const bool ok = writer.Save(p, &document, kPlyxSaveNoPreview);
        return ok ? 100 : writer.GetVersion()->last_error;
    });
    EXPECT_EQ(code, kPlyxNotCreated);
    EXPECT_EQ(temp_.read("d.plyx5"), previous);
}

TEST_F(PlyxFrame, SaveKilledAtAnyMomentLeavesOldOrNew) {
    CQB_VemoDocument old_document;
    add_pages(old_document, 1);
    ASSERT_TRUE(save(old_document, "d.plyx5", kPlyxSaveNoPreview));
    const std::string old_text = temp_.read("d.plyx5");
    CQB_VemoDocument new_document;
    add_pages(new_document, 1);
    new_document.project_info.help_type = CQB_VemoProjectInfo::kHelpText;
    new_document.project_info.help_text.Set(std::wstring(4'000'000, L'x').c_str());
    ASSERT_TRUE(save(new_document, "new.plyx5", kPlyxSaveNoPreview));
    const std::string new_text = temp_.read("new.plyx5");
    const CQB_FilePath p = path("d.plyx5");
    std::mt19937 random(29);
    for (int round = 0; round < 6; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            CQB_VemoPlyxWriter writer;
            for (;;) {
                writer.Save(p, &new_document, kPlyxSaveNoPreview);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string now = temp_.read("d.plyx5");
        EXPECT_TRUE(now == old_text || now == new_text) << "round " << round;
        CQB_VemoDocument loaded;
        EXPECT_TRUE(load(loaded, "d.plyx5", 0)) << "round " << round;
    }
}

TEST_F(PlyxFrame, ExistingModeIsKept) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    ASSERT_TRUE(save(document, "d.plyx5", kPlyxSaveNoPreview));
    struct stat st {};
    ASSERT_EQ(::stat(temp_.at("d.plyx5").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(::chmod(temp_.at("d.plyx5").c_str(), 0600), 0);
    ASSERT_TRUE(save(document, "d.plyx5", kPlyxSaveNoPreview));
    ASSERT_EQ(::stat(temp_.at("d.plyx5").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace tarnix::test
