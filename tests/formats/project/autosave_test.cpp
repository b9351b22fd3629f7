// Autosave: when the history writes, the index and page files, the readers, the scan of ended
// runs and the recovery at start-up.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"
#include "core/xml/xml_reader.h"

#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/instance/app_folders.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "formats/svg/svg_importer.h"
#include "document/undo/autosave.h"
#include "document/undo/object_texts.h"
#include "document/undo/text_undo_items.h"
#include "tests/document/instance_support.h"
#include "tests/document/recovery_support.h"
#include "tests/formats/project/undo_support.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;

// Each object's kind, id, colour and boxes, depth first.
void shared_text_tree(const CQB_VemoObject& object, std::vector<std::string>& out) {
    char line[200];
    std::snprintf(line, sizeof line, "%d %u %06x %.6f %.6f %.6f %.6f", object.GetKind(),
                  object.GetId(), CQB_Color(object.fill_color).ToColorRef(), object.bounds.x1,
                  object.bounds.y1, object.bounds.x2, object.bounds.y2);
    out.push_back(line);
    for (const auto& child : object.children) {
        shared_text_tree(*child, out);
    }
}

class Autosave : public UndoTest {
protected:
    void SetUp() override {
        UndoTest::SetUp();
        g_autosave_action_counter = 0;
        folders_ = GetAppFolders();
        saved_assets_ = folders_->paths[CQB_VemoAppFolders::kAssets];
        saved_recovery_ = folders_->paths[CQB_VemoAppFolders::kRecovery];
        temp_.mkdir("user");
        temp_.mkdir("user/Assets");
        temp_.mkdir("user/Assets/" + narrow(ProcessFolderName()));
        folders_->paths[CQB_VemoAppFolders::kAssets] =
            CQB_FilePath(temp_.wat("user/Assets/" + narrow(ProcessFolderName())));
        folders_->paths[CQB_VemoAppFolders::kRecovery] = CQB_FilePath(temp_.wat("user/Recovery"));
    }
    void TearDown() override {
        folders_->paths[CQB_VemoAppFolders::kAssets] = saved_assets_;
        folders_->paths[CQB_VemoAppFolders::kRecovery] = saved_recovery_;
        UndoTest::TearDown();
    }
    static CQB_FilePath fp(const std::string& path) {
        CQB_WString w;
        w.SetUtf8(path.c_str());
        return CQB_FilePath(w.c_str());
    }
    static std::string narrow(const std::wstring& text) {
        return std::string(text.begin(), text.end());
    }

    // One snapshot-mode edit on the page at `index`, made current.
    void edit(CQB_VemoDocument& document, std::size_t index) {
        document.current_page = document.pages[index].get();
        auto action = begin(document, 1);
        add_shape(*document.current_page, 1, 1);
        end(document, std::move(action), 1);
    }
    static std::string folder_of(CQB_VemoDocument& document) {
        return document.GetUndoManager().GetFolder().GetPathUtf8();
    }
    static std::string page_file(CQB_VemoDocument& document, std::size_t index) {
        return folder_of(document) + "/_sa_" + std::to_string(document.pages[index]->id) + "_0";
    }
    static std::string index_file(CQB_VemoDocument& document) {
        return folder_of(document) + "/_vemoauto_0";
    }
    static std::string text_of(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Removes every autosave file of the document, so that the next write shows what it wrote.
    static void forget_files(CQB_VemoDocument& document) {
        for (const auto& entry : fs::directory_iterator(folder_of(document))) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("_sa_") || name.starts_with("_vemoauto")) {
                fs::remove(entry.path());
            }
        }
    }
    static std::vector<bool> written(CQB_VemoDocument& document) {
        std::vector<bool> out;
        for (std::size_t i = 0; i < document.pages.size(); ++i) {
            out.push_back(fs::exists(page_file(document, i)));
        }
        return out;
    }
    // The id of a process that has ended.
    static pid_t dead_pid() { return ended_process_id(); }

    CQB_VemoAppFolders* folders_ = nullptr;
    CQB_FilePath saved_assets_;
    CQB_FilePath saved_recovery_;
};

// A step's undo file writes the design it added; the autosave that step starts copies that text
// instead of writing the design again, and its page file is the one a plain write gives.
TEST_F(Autosave, AStepsAutosaveCopiesTheObjectsItsUndoFileWrote) {
    auto document = make_document(1);
    CQB_VemoPage& page = *document->current_page;
    add_shape(page, 3, 3);
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4in\" height=\"4in\" "
        "viewBox=\"0 0 400 400\"><g><rect x=\"10\" y=\"20\" width=\"30\" height=\"40\"/>"
        "<g transform=\"translate(50 60) rotate(30)\"><circle cx=\"5\" cy=\"5\" r=\"20\" "
        "fill=\"#c03020\" stroke=\"blue\"/><path d=\"M0 0 c10 20 30 -5 40 15z\"/></g></g></svg>";
    CQB_VemoObjectImporterSvg importer;
    std::unique_ptr<CQB_VemoObject> imported =
        importer.ImportFromMemory(svg.data(), static_cast<int>(svg.size()), 0);
    ASSERT_NE(imported, nullptr);
    auto action = begin(*document, 0);
    ASSERT_TRUE(page.AddObject(imported.release(), 0, action.get()));
    ++g_change_counter;
    std::size_t copies = 0;
    {
        tarnix::document::ObjectTextSharing once;
        action->Finish();
        action->SnapshotPageAfter(0);
        // The history's first action writes the autosave at once.
        document->GetUndoManager().AddAction(std::move(action));
        copies = once.Copies();
    }
    EXPECT_EQ(copies, 1u) << "the imported design, once";
    EXPECT_FALSE(tarnix::document::ObjectTextSharingOpen());
    // Paths are written under fresh keys each time, so the two files are compared as read back.
    CQB_VemoAutosave& autosave = document->GetUndoManager().GetAutosave();
    ASSERT_TRUE(autosave.WritePageFile(&page, *document, fp(temp_.at("plain"))));
    std::vector<std::string> shared_tree, plain_tree, live_tree;
    shared_text_tree(*page.GetRoot(), live_tree);
    // Each read puts the page back as its file has it.
    ASSERT_TRUE(autosave.ReadPageFile(fp(page_file(*document, 0)), *document));
    shared_text_tree(*document->pages[0]->GetRoot(), shared_tree);
    ASSERT_TRUE(autosave.ReadPageFile(fp(temp_.at("plain")), *document));
    shared_text_tree(*document->pages[0]->GetRoot(), plain_tree);
    EXPECT_EQ(shared_tree, plain_tree);
    EXPECT_EQ(shared_tree, live_tree);
    EXPECT_EQ(shared_tree.size(), 8u);
}

TEST_F(Autosave, TheFirstActionWritesAndThenEverySixteenth) {
    auto document = make_document(3);
    edit(*document, 0);
    EXPECT_TRUE(fs::exists(index_file(*document)));
    EXPECT_EQ(written(*document), (std::vector<bool>{true, true, true}));

    forget_files(*document);
    for (int i = 0; i < 15; ++i) {
        edit(*document, 0);
    }
    EXPECT_EQ(written(*document), (std::vector<bool>{false, false, false}));
    edit(*document, 0);
    EXPECT_EQ(written(*document), (std::vector<bool>{true, false, false}));
}

TEST_F(Autosave, TypingActionsCountButNeverWrite) {
    auto document = make_document(1);
    edit(*document, 0);
    forget_files(*document);
    for (int i = 0; i < 10; ++i) {
        edit(*document, 0);
    }
    // Typing actions: ten of them pass the sixteenth without writing.
    for (int i = 0; i < 10; ++i) {
        auto action = begin(*document, 1);
        CQB_VemoObject* shape = add_shape(*document->pages[0], 2, 2);
        action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddGlyph>(shape));
        end(*document, std::move(action), 1);
        EXPECT_FALSE(fs::exists(page_file(*document, 0))) << i;
    }
    EXPECT_EQ(g_autosave_action_counter, 20);
    edit(*document, 0);
    EXPECT_TRUE(fs::exists(page_file(*document, 0)));
}

TEST_F(Autosave, OneCounterServesAllDocuments) {
    auto a = make_document(1);
    auto b = make_document(1);
    edit(*a, 0);
    edit(*b, 0);
    g_autosave_action_counter = 0;
    forget_files(*a);
    forget_files(*b);
    for (int i = 0; i < 8; ++i) {
        edit(*a, 0);
    }
    for (int i = 0; i < 7; ++i) {
        edit(*b, 0);
    }
    EXPECT_FALSE(fs::exists(page_file(*b, 0)));
    edit(*b, 0);
    EXPECT_TRUE(fs::exists(page_file(*b, 0)));
    EXPECT_FALSE(fs::exists(page_file(*a, 0)));
}

TEST_F(Autosave, ClearMakesTheNextActionRewriteTheIndex) {
    auto document = make_document(2);
    edit(*document, 0);
    edit(*document, 0);
    document->GetUndoManager().Clear();
    EXPECT_FALSE(fs::exists(index_file(*document)));
    edit(*document, 1);
    EXPECT_TRUE(fs::exists(index_file(*document)));
    // The purge took the page files: the new index names only files that exist.
    EXPECT_EQ(written(*document), (std::vector<bool>{true, true}));
}

TEST_F(Autosave, AFullWriteGivesTheIndexAndOneFilePerPage) {
    auto document = make_document(3);
    document->current_page = document->pages[1].get();
    document->GetUndoManager().GetAutosave().WriteIndex(*document,
                                                        CQB_VemoAutosave::kWriteAllPages);
    const std::string index = text_of(index_file(*document));
    std::string expected = "<vemo_auto p=\"3\" >\n";
    for (int i = 0; i < 3; ++i) {
        expected += "<page f=\"_sa_" + std::to_string(document->pages[i]->id) + "_0\"" +
                    (i == 1 ? " current=\"true\"" : "") + " />\n";
    }
    expected += "</vemo_auto>\n";
    EXPECT_NE(index.find(expected), std::string::npos) << index;
    EXPECT_TRUE(index.starts_with("<xml")) << index;
    for (int i = 0; i < 3; ++i) {
        const std::string page = text_of(page_file(*document, i));
        EXPECT_NE(page.find("<vemo_auto_page p=\"" + std::to_string(i) + "\">\n<page"),
                  std::string::npos)
            << page.substr(0, 200);
    }
}

TEST_F(Autosave, ATriggerWritesEveryChangedPageAndNoOther) {
    auto document = make_document(3);
    edit(*document, 0);
    forget_files(*document);
    edit(*document, 1);
    g_autosave_action_counter = 15;
    edit(*document, 2);
    EXPECT_EQ(written(*document), (std::vector<bool>{false, true, true}));
}

TEST_F(Autosave, AddingAPageRewritesTheIndexMovingOneDoesNot) {
    auto document = make_document(3);
    CQB_VemoAutosave& autosave = document->GetUndoManager().GetAutosave();
    autosave.WriteIndex(*document, CQB_VemoAutosave::kWriteAllPages);
    const std::string three = text_of(index_file(*document));

    add_pages(*document, 1);
    autosave.WriteIndex(*document, CQB_VemoAutosave::kWriteAllPages);
    const std::string four = text_of(index_file(*document));
    EXPECT_NE(four.find("<vemo_auto p=\"4\" >"), std::string::npos);
    EXPECT_EQ(std::count(four.begin(), four.end(), '\n'),
              std::count(three.begin(), three.end(), '\n') + 1);

    // Page "P3" moves to the front; the index stays, and its first file now holds "P3".
    const std::uint32_t moved = document->pages[2]->id;
    MovePointerInVector(document->pages, 2, 0);
    autosave.WriteIndex(*document, CQB_VemoAutosave::kWriteAllPages);
    EXPECT_EQ(text_of(index_file(*document)), four);

    CQB_VemoDocument restored;
    ASSERT_TRUE(autosave.ReadIndex(restored, fp(index_file(*document))));
    ASSERT_EQ(restored.pages.size(), 4u);
    EXPECT_EQ(restored.pages[0]->name.ToUtf8StdString(), "P3");
    EXPECT_EQ(restored.pages[1]->name.ToUtf8StdString(), "P1");
    (void)moved;
}

struct IndexCase {
    const char* entries;
    std::vector<std::string> names;
};

TEST_F(Autosave, TheIndexReaderFollowsOnlyPageFileNamesInItsFolder) {
    auto document = make_document(2);
    CQB_VemoAutosave& autosave = document->GetUndoManager().GetAutosave();
    autosave.WriteIndex(*document, CQB_VemoAutosave::kWriteAllPages);
    const std::string first = "_sa_" + std::to_string(document->pages[0]->id) + "_0";
    const std::string second = "_sa_" + std::to_string(document->pages[1]->id) + "_0";
    // A page file outside the folder that a climbing name would reach.
    temp_.write("x", text_of(page_file(*document, 0)));
    const std::vector<IndexCase> cases = {
        {"<page f=\"\" /><page f=\"SECOND\" />", {"P2"}},
        {"<page /><page f=\"FIRST\" current=\"true\" />", {"P1"}},
        {"<page f=\"../x\" /><page f=\"/x\" /><page f=\"FIRST\" />", {"P1"}},
        {"<page f=\"_sa_1\" /><page f=\"_sa_x_0\" /><page f=\"SECOND\" /><page f=\"FIRST\" />",
         {"P2", "P1"}},
        {"<other f=\"FIRST\" /><page f=\"missing_sa_\" /><page f=\"_sa_999_0\" />", {}},
    };
    for (const IndexCase& c : cases) {
        std::string entries = c.entries;
        for (auto [key, value] : {std::pair{std::string("FIRST"), first}, {"SECOND", second}}) {
            for (std::size_t at = entries.find(key); at != std::string::npos;
                 at = entries.find(key)) {
                entries.replace(at, key.size(), value);
            }
        }
        const std::string path = folder_of(*document) + "/_vemoauto_9";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << "<xml>\n<vemo_auto p=\"2\" >\n" << entries << "</vemo_auto>\n</xml>\n";
        }
        CQB_VemoDocument restored;
        ASSERT_TRUE(autosave.ReadIndex(restored, fp(path))) << c.entries;
        std::vector<std::string> names;
        for (const auto& page : restored.pages) {
            names.push_back(page->name.ToUtf8StdString());
        }
        EXPECT_EQ(names, c.names) << c.entries;
        fs::remove(path);
    }
    CQB_VemoDocument restored;
    EXPECT_FALSE(autosave.ReadIndex(restored, fp(page_file(*document, 0))));
}

class CountingAutosaveReporter : public document::AutosaveFailureReporter {
public:
    void ReportAutosaveFailure(const CQB_VemoDocument&) override { ++reports; }
    int reports = 0;
};

TEST_F(Autosave, AFailedWriteKeepsTheFilesIsReportedOnceAndIsTriedAgain) {
    CountingAutosaveReporter reporter;
    document::set_autosave_failure_reporter(&reporter);
    auto document = make_document(2);
    CQB_VemoAutosave& autosave = document->GetUndoManager().GetAutosave();
    autosave.WriteIndex(*document, CQB_VemoAutosave::kWriteAllPages);
    const std::string page = text_of(page_file(*document, 1));
    add_shape(*document->pages[1], 3, 3);
    autosave.NotePageChanged(document->pages[1]->id);

    // Without the project writer no page can be written.
    document::set_undo_codec(nullptr);
    autosave.WriteIndex(*document, CQB_VemoAutosave::kWriteCurrentPage);
    autosave.WriteIndex(*document, CQB_VemoAutosave::kWriteCurrentPage);
    EXPECT_EQ(reporter.reports, 1);
    EXPECT_EQ(text_of(page_file(*document, 1)), page);

    formats::install_undo_codec();
    autosave.WriteIndex(*document, CQB_VemoAutosave::kWriteCurrentPage);
    EXPECT_NE(text_of(page_file(*document, 1)), page);
    document::set_undo_codec(nullptr);
    autosave.WriteIndex(*document, CQB_VemoAutosave::kWriteCurrentPage);
    EXPECT_EQ(reporter.reports, 2);
    formats::install_undo_codec();
    document::set_autosave_failure_reporter(nullptr);
}

// The fuzz corpus of the readers: run with TARNIX_WRITE_AUTOSAVE_CORPUS=1 to write it anew.
TEST_F(Autosave, CorpusOfTheReaders) {
    auto document = make_document(1);
    add_shape(*document->pages[0], 0, 0)->cutdraw_type = kScore;
    document->GetUndoManager().GetAutosave().WriteIndex(*document,
                                                        CQB_VemoAutosave::kWriteAllPages);
    const std::string index = text_of(index_file(*document));
    const std::string page = text_of(page_file(*document, 0));
    ASSERT_FALSE(index.empty());
    ASSERT_FALSE(page.empty());
    if (std::getenv("TARNIX_WRITE_AUTOSAVE_CORPUS") == nullptr) {
        return;
    }
    const std::string folder = std::string(TARNIX_SOURCE_DIR) + "/fuzz/corpus/autosave_files/";
    std::ofstream(folder + "index.xml", std::ios::binary) << index;
    std::ofstream(folder + "page.xml", std::ios::binary) << page;
    std::ofstream(folder + "index_climbing.xml", std::ios::binary)
        << "<xml>\n<vemo_auto p=\"3\" >\n<page f=\"../_sa_1_0\" />\n<page f=\"\" />\n"
           "<page />\n<page f=\"_sa_1_0\" current=\"true\" />\n</vemo_auto>\n</xml>\n";
    std::ofstream(folder + "page_twice.xml", std::ios::binary)
        << "<xml>\n<vemo_auto_page p=\"0\">\n<page />\n<page />\n</vemo_auto_page>\n</xml>\n";
}

TEST_F(Autosave, RecoveredScoreLinesStayScore) {
    auto document = make_document(1);
    CQB_VemoObject* score = add_shape(*document->pages[0], 0, 0);
    score->cutdraw_type = kScore;
    CQB_VemoAutosave& autosave = document->GetUndoManager().GetAutosave();
    autosave.WriteIndex(*document, CQB_VemoAutosave::kWriteAllPages);
    CQB_VemoDocument restored;
    ASSERT_TRUE(autosave.ReadIndex(restored, fp(index_file(*document))));
    ASSERT_EQ(restored.pages.size(), 1u);
    ASSERT_EQ(restored.pages[0]->GetRoot()->children.size(), 1u);
    EXPECT_EQ(restored.pages[0]->GetRoot()->children[0]->cutdraw_type, kScore);
}

// The start-up question answered by the test, with a set clock.
class FakeHost : public document::RecoveryHost {
public:
    Answer AskRecover(const std::wstring& caption, const std::wstring& text) override {
        ++asked;
        this->caption = caption;
        this->text = text;
        return answer;
    }
    void ReportRecoveryFailure(const CQB_FilePath&) override { ++failures; }
    std::tm LocalTime() override { return recovery_test_time(); }
    Answer answer = Answer::kYes;
    int asked = 0;
    int failures = 0;
    std::wstring caption;
    std::wstring text;
};

class Recovery : public Autosave {
protected:
    // A document folder of the ended run `pid` holding a copy of a one-page document's files
    // (with `index`) or a stray undo file (without).
    void make_folder(pid_t pid, const std::string& document_name, bool index) {
        const std::string folder = in_root(std::to_string(pid) + "/" + document_name);
        fs::create_directories(folder);
        if (!index) {
            std::ofstream(folder + "/_undo1") << "x";
            return;
        }
        auto document = make_document(1);
        add_shape(*document->pages[0], 0, 0);
        document->GetUndoManager().GetAutosave().WriteIndex(*document,
                                                            CQB_VemoAutosave::kWriteAllPages);
        for (const auto& entry : fs::directory_iterator(folder_of(*document))) {
            fs::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
        }
    }
    std::vector<std::string> recovered() const {
        return file_names_in(temp_.at("user") + "/Recovery");
    }
    std::string assets_of(pid_t pid) const {
        return temp_.at("user/Assets") + "/" + std::to_string(pid);
    }
};

TEST_F(Recovery, AFolderWithoutIndexGoesBeforeOneWithIt) {
    const pid_t pid = dead_pid();
    make_folder(pid, "1", false);
    make_folder(pid, "2", true);
    fs::create_directories(assets_of(pid));
    FakeHost host;
    const document::RecoveryResult result = document::RunStartupRecovery(host);
    EXPECT_TRUE(result.found);
    EXPECT_EQ(host.asked, 1);
    EXPECT_EQ(result.recovered, 1);
    EXPECT_EQ(recovered(), (std::vector<std::string>{"2025_03_07_09_05_02.plyx5"}));
    EXPECT_FALSE(fs::exists(in_root(std::to_string(pid))));
    EXPECT_FALSE(fs::exists(assets_of(pid)));

    CQB_VemoDocument loaded;
    CQB_VemoPlyxReader reader;
    ASSERT_TRUE(reader.Load(CQB_FilePath(temp_.wat("user/Recovery/2025_03_07_09_05_02.plyx5")),
                            &loaded, 0));
    EXPECT_EQ(loaded.pages.size(), 1u);
}

TEST_F(Recovery, TheDebugLogTellsTheScanAndTheRecovery) {
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(fp(temp_.at("user") + "/debug.log")));
    SetDebugLog(&log);
    FakeHost host;
    document::RunStartupRecovery(host);
    make_folder(dead_pid(), "1", true);
    document::RunStartupRecovery(host);
    SetDebugLog(nullptr);
    const std::string text = text_of(temp_.at("user") + "/debug.log");
    const std::size_t none = text.find("Check Has Rec 0");
    const std::size_t some = text.find("Check Has Rec 1");
    ASSERT_NE(none, std::string::npos) << text;
    ASSERT_NE(some, std::string::npos) << text;
    EXPECT_LT(none, some);
    EXPECT_NE(text.find("Build Rec", some), std::string::npos) << text;
}

TEST_F(Recovery, AFolderWithoutIndexAfterOneWithItWaitsForTheNextStart) {
    const pid_t pid = dead_pid();
    make_folder(pid, "1", true);
    make_folder(pid, "2", false);
    fs::create_directories(assets_of(pid));
    FakeHost host;
    EXPECT_EQ(document::RunStartupRecovery(host).recovered, 1);
    EXPECT_TRUE(fs::exists(in_root(std::to_string(pid) + "/2")));
    EXPECT_FALSE(fs::exists(in_root(std::to_string(pid) + "/1")));
    EXPECT_TRUE(fs::exists(assets_of(pid)));
    const document::RecoveryResult next = document::RunStartupRecovery(host);
    EXPECT_FALSE(next.found);
    EXPECT_EQ(host.asked, 1);
    EXPECT_FALSE(fs::exists(in_root(std::to_string(pid))));
    EXPECT_FALSE(fs::exists(assets_of(pid)));
}

TEST_F(Recovery, FoldersOfLiveOrUnnamedRunsAreNeverTouched) {
    for (const std::string& name :
         {std::string("notes"), std::to_string(::getpid()), std::to_string(::getpid()) + "-1"}) {
        fs::create_directories(in_root(name + "/1"));
        std::ofstream(in_root(name + "/1/_vemoauto_0")) << "<xml></xml>";
    }
    FakeHost host;
    EXPECT_FALSE(document::RunStartupRecovery(host).found);
    EXPECT_EQ(host.asked, 0);
    EXPECT_TRUE(fs::exists(in_root("notes/1/_vemoauto_0")));
    EXPECT_TRUE(fs::exists(in_root(std::to_string(::getpid()) + "/1/_vemoauto_0")));
}

TEST_F(Recovery, AFolderWithASuffixIsReadAsItsProcessId) {
    const pid_t pid = dead_pid();
    const std::string name = std::to_string(pid) + "-1";
    fs::create_directories(in_root(name));
    make_folder(pid, "3", true);
    fs::rename(in_root(std::to_string(pid) + "/3"), in_root(name + "/3"));
    fs::remove(in_root(std::to_string(pid)));
    FakeHost host;
    EXPECT_EQ(document::RunStartupRecovery(host).recovered, 1);
    EXPECT_FALSE(fs::exists(in_root(name)));
}

TEST_F(Recovery, TwoDocumentsInOneSecondGetTwoNames) {
    const pid_t pid = dead_pid();
    make_folder(pid, "1", true);
    make_folder(pid, "2", true);
    FakeHost host;
    EXPECT_EQ(document::RunStartupRecovery(host).recovered, 2);
    EXPECT_EQ(recovered(), (std::vector<std::string>{"2025_03_07_09_05_02-2.plyx5",
                                                     "2025_03_07_09_05_02.plyx5"}));
    EXPECT_FALSE(fs::exists(in_root(std::to_string(pid))));
}

TEST_F(Recovery, PicturesComeBackFromTheEndedRunsAssets) {
    const auto registry = CreateMediaImporterRegistry();
    tarnix::imaging::install_picture_services(registry.get());
    const std::string pictures = std::string(TARNIX_SOURCE_DIR) + "/tests/data/pictures/";
    temp_.mkdir("src");
    fs::copy_file(pictures + "small.png", temp_.at("src/small.png"));
    fs::copy_file(pictures + "small.jpg", temp_.at("src/small.jpg"));
    const pid_t pid = dead_pid();
    fs::create_directories(assets_of(pid));
    const CQB_FilePath own_assets = folders_->paths[CQB_VemoAppFolders::kAssets];
    // The ended run: its pictures in its own assets folder, the sources since deleted.
    folders_->paths[CQB_VemoAppFolders::kAssets] = fp(assets_of(pid));
    auto document = make_document(1);
    auto image = std::make_unique<CQB_VemoObjectImage>();
    ASSERT_TRUE(image->LoadFromFile(fp(temp_.at("src/small.png")), nullptr));
    document->pages[0]->AddObject(image.release(), 0, nullptr);
    CQB_VemoObject* shape = add_shape(*document->pages[0], 2, 0);
    CQB_VemoPatternFill pattern;
    ASSERT_TRUE(pattern.SetSourceFile(fp(temp_.at("src/small.jpg"))));
    shape->SetFillType(2);
    shape->SetPatternObject(&pattern);
    document->GetUndoManager().GetAutosave().WriteIndex(*document,
                                                        CQB_VemoAutosave::kWriteAllPages);
    const std::string folder = in_root(std::to_string(pid) + "/1");
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(folder_of(*document))) {
        fs::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
    }
    fs::remove_all(temp_.at("src"));
    folders_->paths[CQB_VemoAppFolders::kAssets] = own_assets;

    FakeHost host;
    EXPECT_EQ(document::RunStartupRecovery(host).recovered, 1);
    EXPECT_FALSE(fs::exists(assets_of(pid)));
    CQB_VemoDocument loaded;
    CQB_VemoPlyxReader reader;
    ASSERT_TRUE(reader.Load(fp(temp_.at("user/Recovery/2025_03_07_09_05_02.plyx5")), &loaded, 0));
    ASSERT_EQ(loaded.pages.size(), 1u);
    const auto& objects = loaded.pages[0]->GetRoot()->children;
    ASSERT_EQ(objects.size(), 2u);
    const auto* restored = dynamic_cast<CQB_VemoObjectImage*>(objects[0].get());
    ASSERT_NE(restored, nullptr);
    std::ifstream a(restored->stored_path.GetPathUtf8(), std::ios::binary);
    const std::vector<std::uint8_t> stored((std::istreambuf_iterator<char>(a)), {});
    std::ifstream b(pictures + "small.png", std::ios::binary);
    const std::vector<std::uint8_t> original((std::istreambuf_iterator<char>(b)), {});
    DecodedPng got, want;
    ASSERT_TRUE(decode_png(stored, got));
    ASSERT_TRUE(decode_png(original, want));
    EXPECT_EQ(got.rgba, want.rgba);
    CQB_VemoPatternFill* fill = nullptr;
    ASSERT_EQ(objects[1]->GetPatternFill(&fill), 0);
    EXPECT_EQ(fill->stored_kind, 1u);
    EXPECT_EQ(text_of(fill->stored_path.GetPathUtf8()), text_of(pictures + "small.jpg"));
    tarnix::imaging::install_picture_services(nullptr);
}

TEST_F(Recovery, NoDeletesEveryFoundFolderAndTheAssets) {
    const pid_t pid = dead_pid();
    make_folder(pid, "1", true);
    make_folder(pid, "2", true);
    fs::create_directories(assets_of(pid));
    FakeHost host;
    host.answer = FakeHost::Answer::kNo;
    const document::RecoveryResult result = document::RunStartupRecovery(host);
    EXPECT_TRUE(result.asked);
    EXPECT_EQ(result.recovered, 0);
    EXPECT_EQ(host.caption, L"Recover Last Project");
    EXPECT_EQ(host.text,
              L"This software did not previously close down properly. Would you like to continue "
              L"from your previous session?");
    EXPECT_TRUE(recovered().empty());
    EXPECT_FALSE(fs::exists(in_root(std::to_string(pid))));
    EXPECT_FALSE(fs::exists(assets_of(pid)));
}

TEST_F(Recovery, FoldersOfARunningInstanceAreNeverARecord) {
    ChildProcess live;
    ASSERT_TRUE(live.start_locked("Tarnix"));
    const std::string folder = in_root(std::to_string(live.pid()) + "/1");
    fs::create_directories(folder);
    std::ofstream(folder + "/_vemoauto_0") << "<xml></xml>";
    FakeHost host;
    host.answer = FakeHost::Answer::kNo;
    EXPECT_FALSE(document::RunStartupRecovery(host).found);
    EXPECT_EQ(host.asked, 0);
    EXPECT_TRUE(fs::exists(folder + "/_vemoauto_0"));
    // Once that instance has ended, what it left is offered.
    live.stop();
    EXPECT_TRUE(document::RunStartupRecovery(host).found);
    EXPECT_EQ(host.asked, 1);
}

bool present(const std::string& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

TEST_F(Recovery, NoRemovesLinksInARecordAsLinksAndTheNextStartAsksNothing) {
    const pid_t pid = dead_pid();
    make_folder(pid, "1", true);
    temp_.mkdir("outside/inner");
    temp_.write("outside/keep.txt", "keep");
    const std::string record = in_root(std::to_string(pid) + "/1");
    fs::create_directory_symlink(temp_.at("outside"), record + "/folder_link");
    fs::create_symlink(temp_.at("outside/keep.txt"), record + "/file_link");
    FakeHost host;
    host.answer = FakeHost::Answer::kNo;
    EXPECT_TRUE(document::RunStartupRecovery(host).asked);
    EXPECT_FALSE(present(in_root(std::to_string(pid))));
    EXPECT_EQ(temp_.read("outside/keep.txt"), "keep");
    EXPECT_TRUE(fs::is_directory(temp_.at("outside/inner")));
    EXPECT_FALSE(document::RunStartupRecovery(host).found);
    EXPECT_EQ(host.asked, 1);
}

TEST_F(Recovery, ALinkedRunOrDocumentFolderIsNeitherReadNorEmptied) {
    // Outside the undo root: what looks like a run with a record and a stray document folder.
    temp_.mkdir("outside/1");
    temp_.write("outside/1/_vemoauto_0", "<xml></xml>");
    temp_.mkdir("outside/2");
    temp_.write("outside/2/_undo1", "x");
    const pid_t linked = dead_pid();
    fs::create_directories(undo_root());
    fs::create_directory_symlink(temp_.at("outside"), in_root(std::to_string(linked)));
    // A run's folder whose only document folder is a link.
    const pid_t pid = dead_pid();
    fs::create_directories(in_root(std::to_string(pid)));
    fs::create_directory_symlink(temp_.at("outside/2"), in_root(std::to_string(pid) + "/5"));
    FakeHost host;
    EXPECT_FALSE(document::RunStartupRecovery(host).found);
    EXPECT_EQ(host.asked, 0);
    EXPECT_EQ(temp_.read("outside/1/_vemoauto_0"), "<xml></xml>");
    EXPECT_EQ(temp_.read("outside/2/_undo1"), "x");
    // The run's folder went with its link; the link named as a run is no run's folder.
    EXPECT_FALSE(present(in_root(std::to_string(pid))));
    EXPECT_TRUE(present(in_root(std::to_string(linked))));
}

TEST_F(Recovery, AFailedSaveLeavesTheFoldersForTheNextStart) {
    const pid_t pid = dead_pid();
    make_folder(pid, "1", true);
    temp_.write("user/Recovery", "not a folder");
    FakeHost host;
    // Only saved projects count as recovered.
    EXPECT_EQ(document::RunStartupRecovery(host).recovered, 0);
    EXPECT_EQ(host.failures, 1);
    EXPECT_TRUE(fs::exists(in_root(std::to_string(pid) + "/1/_vemoauto_0")));
    fs::remove(temp_.at("user/Recovery"));
    EXPECT_EQ(document::RunStartupRecovery(host).recovered, 1);
    EXPECT_EQ(host.asked, 2);
}

// The child's page model: "name objects scores" per page.
std::string page_model(const CQB_VemoDocument& document) {
    std::string model;
    for (const auto& page : document.pages) {
        int scores = 0;
        for (const auto& child : page->GetRoot()->children) {
            scores += child->cutdraw_type == kScore ? 1 : 0;
        }
        model += page->name.ToUtf8StdString() + " " +
                 std::to_string(page->GetRoot()->children.size()) + " " + std::to_string(scores) +
                 "\n";
    }
    return model;
}

pid_t start_child(const std::string& side, const char* mode) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(TARNIX_AUTOSAVE_CHILD, TARNIX_AUTOSAVE_CHILD, side.c_str(), mode,
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

void kill_child(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST_F(Recovery, AKilledRunIsRecoveredWithEveryEditedPage) {
    const std::string side = temp_.at("user") + "/model.txt";
    const pid_t pid = start_child(side, "once");
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 6000 && !fs::exists(side); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(side));
    kill_child(pid);
    const std::string expected = text_of(side);
    EXPECT_EQ(expected, "P1 1 1\nP2 8 0\nP3 8 0\n");

    FakeHost host;
    ASSERT_EQ(document::RunStartupRecovery(host).recovered, 1);
    ASSERT_EQ(recovered().size(), 1u);
    CQB_VemoDocument loaded;
    CQB_VemoPlyxReader reader;
    ASSERT_TRUE(reader.Load(fp(temp_.at("user/Recovery") + "/" + recovered()[0]), &loaded, 0));
    EXPECT_EQ(page_model(loaded), expected);
    EXPECT_FALSE(fs::exists(in_root(std::to_string(pid))));
}

TEST_F(Recovery, AChildKilledWhileWritingLeavesOnlyWholeFiles) {
    std::mt19937 random(35);
    for (int round = 0; round < 4; ++round) {
        const pid_t pid = start_child(temp_.at("user") + "/unused", "loop");
        ASSERT_GT(pid, 0);
        const std::string folder = in_root(std::to_string(pid));
        // Until the first write is complete, then a while longer.
        for (int i = 0; i < 6000; ++i) {
            std::error_code error;
            if (fs::exists(folder, error)) {
                bool indexed = false;
                for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
                    indexed = indexed || entry.path().filename() == "_vemoauto_0";
                }
                if (indexed) {
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300));
        kill_child(pid);
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("_sa_") || name.starts_with("_vemoauto")) {
                CQB_XmlReader reader;
                EXPECT_TRUE(reader.Load(fp(entry.path().string()))) << name << " round " << round;
            }
        }
        FakeHost host;
        ASSERT_EQ(document::RunStartupRecovery(host).recovered, 1) << round;
        const std::vector<std::string> names = recovered();
        CQB_VemoDocument loaded;
        CQB_VemoPlyxReader reader;
        ASSERT_TRUE(reader.Load(fp(temp_.at("user/Recovery") + "/" + names.back()), &loaded, 0));
        ASSERT_EQ(loaded.pages.size(), 3u) << round;
        EXPECT_EQ(loaded.pages[0]->name.ToUtf8StdString(), "P1");
        fs::remove_all(temp_.at("user/Recovery"));
    }
}

}  // namespace
}  // namespace tarnix::test
