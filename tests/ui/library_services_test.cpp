// The main window's library services: the database questions on the program's index databases,
// the store account's library synchronisation check, the missing-designs run and the list of
// designs a project uses without owning them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "document/instance/app_folders.h"
#include "formats/project/designs_not_purchased.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "library/db/library_db.h"
#include "tests/library/query_rows.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/project/designs_not_purchased_dialog.h"

namespace tarnix::test {
namespace {

namespace library = tarnix::library;
using Launcher = CQB_VemoWorkspaceUI::Launcher;

constexpr const char* kSyncPath = "/account/share/share_sync_check.php";

// Records the dialogs the window's launchers are handed instead of running them.
class LauncherRecordingWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    ::win::INT_PTR RunLauncher(Launcher launcher, std::unique_ptr<CQB_Dialog> dialog) override {
        launchers.push_back(launcher);
        if (auto* list = dynamic_cast<CQB_VemoDesignsNotPurchasedDialog*>(dialog.get())) {
            shown_titles = list->Titles();
        }
        return ::win::IDOK;
    }
    std::vector<Launcher> launchers;
    std::vector<std::wstring> shown_titles;
};

// A dialog that tells when it is deleted.
class DeletionWatchedDialog : public CQB_Dialog {
public:
    explicit DeletionWatchedDialog(bool* deleted) : deleted_(deleted) {}
    ~DeletionWatchedDialog() override { *deleted_ = true; }

private:
    bool* deleted_;
};

class LibraryServices : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        using Folder = CQB_VemoAppFolders;
        for (const auto& [item, name] : {std::pair<int, const char*>{Folder::kData, "Data"},
                                         {Folder::kFavorites, "Data/Favorites"},
                                         {Folder::kProgramFolder, "Program"}}) {
            CQB_FilePath& path = GetAppFolders()->paths[item];
            saved_folders_.emplace_back(item, path.GetPath());
            temp_.mkdir(name);
            path.SetPath(temp_.wat(name));
        }
        temp_.mkdir("My Designs");
        temp_.mkdir("My Projects");
        ClearLibraryDatabases();
        library::SetAccountServerOrigin(server_.url(""));
    }
    void TearDown() override {
        library::SetAccountServerOrigin("");
        formats::ClearDesignsNotPurchased();
        ClearLibraryDatabases();
        for (const auto& [item, text] : saved_folders_) {
            GetAppFolders()->paths[item].SetPath(text);
        }
        MainWindowTest::TearDown();
    }
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        auto window = std::make_unique<LauncherRecordingWindow>(test_document_list());
        recording_ = window.get();
        return window;
    }

    // The program's databases, opened, with three designs and a font in "Designs" and "Fonts"
    // and two projects in "Projects"; every file exists.
    CQB_VemoLibraryDatabases& filled_databases() {
        CQB_VemoLibraryDatabases* set = CreateLibraryDatabases();
        EXPECT_NE(set, nullptr);
        EXPECT_TRUE(set->OpenAll());
        add_row(set->Get(CQB_VemoLibraryDatabases::kDesigns), "My Designs", "rose.vemo", 11, "vemo");
        add_row(set->Get(CQB_VemoLibraryDatabases::kDesigns), "My Designs", "tulip.vemo", 12, "vemo");
        add_row(set->Get(CQB_VemoLibraryDatabases::kDesigns), "My Designs", "lily.vemo", 13, "vemo");
        add_row(set->Get(CQB_VemoLibraryDatabases::kFonts), "My Designs", "script.ttf", 21,
                "vemofont");
        add_row(set->Get(CQB_VemoLibraryDatabases::kProjects), "My Projects", "card.plyx", 31,
                "plyx");
        add_row(set->Get(CQB_VemoLibraryDatabases::kProjects), "My Projects", "tag.plyx", 32,
                "plyx");
        return *set;
    }
    void add_row(CQB_VemoLibraryIndexDb& db, const std::string& folder, const std::string& fname,
                 int id, const std::string& type) {
        temp_.write(folder + "/" + fname, "x");
        const std::string sql =
            "INSERT INTO files (fname, path, flags, file_id, title, category, keywords, type) "
            "VALUES ('" + fname + "', '" + temp_.at(folder) + "', 0, " + std::to_string(id) +
            ", '" + fname + "', '', '', '" + type + "')";
        ASSERT_EQ(sqlite3_exec(db.connection.get(), sql.c_str(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    CQB_VemoOnlineAccount& store_account() {
        return *window_->GetOnlineAccount(CQB_VemoOnlineAccount::kStore);
    }
    bool sign_in_store() {
        auto request = InitOnlineRequestData();
        request->runAsync = 0;
        return store_account().GetSession().SignIn(CQB_WString(L"ann"), CQB_WString(L"pw"),
                                                    request.get()) &&
               request->result == 0;
    }
    std::vector<HttpTestRequest> sync_requests() const {
        std::vector<HttpTestRequest> out;
        for (const HttpTestRequest& request : server_.requests()) {
            if (request.target == kSyncPath) {
                out.push_back(request);
            }
        }
        return out;
    }

    TempFolder temp_;
    LauncherRecordingWindow* recording_ = nullptr;
    LoopbackHttpServer server_{[](const HttpTestRequest& request) {
        return request.target == "/account/share/share_login.php"
                   ? LoopbackHttpServer::answer(200, "uid=ann-7;num=42;key=QUJDRA==;exp=AQAB")
                   : LoopbackHttpServer::answer(
                         200, "<order><salesorder><file i=\"40\" k=\"1\" s=\"10\" ft=\"vemo\" "
                              "c=\"c\" n=\"daisy.vemo\"/></salesorder></order>");
    }};

private:
    std::vector<std::pair<int, std::wstring>> saved_folders_;
};

TEST_F(LibraryServices, SelectionsEmptyTheVectorAndAnswerTheDatabases) {
    filled_databases();
    struct Case {
        bool index;
        std::uint32_t kinds;
        bool answer;
        std::vector<std::int64_t> ids;
    };
    const Case cases[] = {
        {false, library::kKindDesigns, true, {11, 12, 13}},
        {false, library::kKindFonts, true, {21}},
        {false, library::kKindDesigns | library::kKindFonts, true, {11, 12, 13, 21}},
        // Mat templates have no type to select by.
        {false, library::kKindMats, false, {}},
        {true, library::kKindProjects, true, {31, 32}},
        {true, library::kKindDesigns, true, {}},
        {true, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " kinds " << c.kinds);
        std::vector<std::int64_t> ids{99, 98};
        const bool answer = c.index ? window_->SelectIndexFileIds(ids, c.kinds)
                                    : window_->SelectLibraryFileIds(ids, c.kinds);
        EXPECT_EQ(answer, c.answer);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(LibraryServices, WithoutTheDatabasesEveryQueryFails) {
    std::vector<std::int64_t> ids{5};
    EXPECT_FALSE(window_->SelectLibraryFileIds(ids, library::kKindDesigns));
    EXPECT_TRUE(ids.empty());
    ids = {5};
    EXPECT_FALSE(window_->SelectIndexFileIds(ids, library::kKindProjects));
    EXPECT_TRUE(ids.empty());
    EXPECT_FALSE(window_->RemoveMissingLibraryFiles(library::kKindDesigns));
    EXPECT_EQ(window_->RemoveMissingIndexFiles(), 0);
    EXPECT_FALSE(window_->StartLibrarySync());
    EXPECT_TRUE(sync_requests().empty());
}

TEST_F(LibraryServices, RowsOfDeletedFilesGoAndTheOthersStay) {
    CQB_VemoLibraryDatabases& set = filled_databases();
    ASSERT_TRUE(std::filesystem::remove(temp_.at("My Designs/tulip.vemo")));
    ASSERT_TRUE(std::filesystem::remove(temp_.at("My Projects/tag.plyx")));
    EXPECT_TRUE(window_->RemoveMissingLibraryFiles(library::kKindDesigns | library::kKindFonts));
    EXPECT_EQ(query_rows(set.Get(CQB_VemoLibraryDatabases::kDesigns).connection.get(),
                         "SELECT fname FROM files ORDER BY file_id"),
              (std::vector<std::string>{"rose.vemo", "lily.vemo"}));
    EXPECT_EQ(query_rows(set.Get(CQB_VemoLibraryDatabases::kFonts).connection.get(),
                         "SELECT fname FROM files"),
              (std::vector<std::string>{"script.ttf"}));
    // The projects index is the second database's own call.
    EXPECT_EQ(query_rows(set.Get(CQB_VemoLibraryDatabases::kProjects).connection.get(),
                         "SELECT fname FROM files ORDER BY file_id"),
              (std::vector<std::string>{"card.plyx", "tag.plyx"}));
    EXPECT_EQ(window_->RemoveMissingIndexFiles(), 1);
    EXPECT_EQ(query_rows(set.Get(CQB_VemoLibraryDatabases::kProjects).connection.get(),
                         "SELECT fname FROM files"),
              (std::vector<std::string>{"card.plyx"}));
}

// The session sends the first list (the library databases' ids); the request and the manager
// reading the answer are freed when the request ends.
TEST_F(LibraryServices, TheSyncCheckSendsTheLibraryIdsAndEndsItsRecord) {
    filled_databases();
    ASSERT_TRUE(sign_in_store());
    CQB_VemoOnlineAccountSession& session = store_account().GetSession();
    std::atomic<int> ended{0};
    std::atomic<std::int32_t> result{-1};
    session.EventSync.Subscribe([&](REQUEST_DATA* request) {
        // The service's own handler ran first and freed the request.
        (void)request;
        result = session.GetResultCode();
        ++ended;
    });
    ASSERT_TRUE(window_->StartLibrarySync());
    for (int i = 0; i < 1000 && ended.load() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(ended.load(), 1);
    // The store's order was read into the check's own manager.
    EXPECT_EQ(result.load(), library::kAccountOk);
    const std::vector<HttpTestRequest> sent = sync_requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "v1=4&v2=11;12;13;21");
    EXPECT_EQ(session.EventSync.HandlerCount(), 1u);
}

TEST_F(LibraryServices, ARefusedSyncCheckLeavesNoHandlerAndSendsNothing) {
    filled_databases();
    // Signed out: the session has no client and refuses before sending.
    CQB_VemoOnlineAccountSession& session = store_account().GetSession();
    EXPECT_FALSE(window_->StartLibrarySync());
    EXPECT_EQ(session.EventSync.HandlerCount(), 0u);
    EXPECT_TRUE(sync_requests().empty());
}

TEST_F(LibraryServices, TheMissingDesignsRunNeedsADialogAndDeletesIt) {
    EXPECT_FALSE(window_->RunMissingDesignsDialog(nullptr));
    bool deleted = false;
    // The dialog runs from its resource until it is ended.
    ui_.run_steps({[](::win::HWND dialog) { ::win::EndDialog(dialog, ::win::IDCANCEL); }});
    EXPECT_TRUE(
        window_->RunMissingDesignsDialog(std::make_unique<DeletionWatchedDialog>(&deleted)));
    EXPECT_TRUE(deleted);
}

TEST_F(LibraryServices, DesignsNotPurchasedShowOnceAndAnEmptyListShowsNothing) {
    window_->ShowDesignsNotPurchased();
    EXPECT_TRUE(recording_->launchers.empty());
    formats::AddDesignNotPurchased(L"Rose Frame");
    formats::AddDesignNotPurchased(L"Daisy");
    window_->ShowDesignsNotPurchased();
    ASSERT_EQ(recording_->launchers.size(), 1u);
    EXPECT_EQ(recording_->launchers[0], Launcher::kNotPurchased);
    EXPECT_EQ(recording_->shown_titles, (std::vector<std::wstring>{L"Rose Frame", L"Daisy"}));
    EXPECT_FALSE(formats::HasDesignsNotPurchased());
    window_->ShowDesignsNotPurchased();
    EXPECT_EQ(recording_->launchers.size(), 1u);
}

}  // namespace
}  // namespace tarnix::test
