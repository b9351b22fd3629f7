// A finished store download goes where its file type says: a font is filed into "Font
// Downloads" and can be chosen at once, in the font lists and in the library's Fonts tab.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "document/instance/app_folders.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "library/download/download_manager.h"
#include "tests/library/download_folders.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui/message_box_answers.h"
#include "tests/ui/main_window_test.h"
#include "ui/downloads/download_window.h"
#include "ui/library/font_view.h"
#include "ui/library/library_window.h"
#include "ui/mainwindow/library_window_host.h"

namespace tarnix::test {
namespace {

using Item = CQB_VemoDownloadManagerItem;

// The face as fontconfig names it: family and style.
constexpr const char* kFace = "Tarnix One Outline Regular";

std::string font_file_bytes() {
    std::ifstream in(TARNIX_SOURCE_DIR "/tests/data/fonts/one_outline.ttf", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FontReloadCountingWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    bool ReloadFonts() override {
        ++reloads;
        return CQB_VemoWorkspaceDialog5::ReloadFonts();
    }
    int reloads = 0;
};

class DownloadedFont : public MainWindowTest {
protected:
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        return std::make_unique<FontReloadCountingWindow>(test_document_list());
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        saved_lists_ = g_font_lists;
        g_font_lists = &fonts_;
        CQB_VemoAppFolders* folders = GetAppFolders();
        saved_font_downloads_ = folders->paths[CQB_VemoAppFolders::kFontDownloads];
        folders->paths[CQB_VemoAppFolders::kFontDownloads].SetPath(temp_.wat("Font Downloads"));
        ASSERT_TRUE(ui::CreateLibraryWindow(*window_));
        ui::CreateDownloadWindows(*window_, window_->GetHwnd());
        store_ = dynamic_cast<CQB_VemoDownloadManagerDialog*>(
            window_->GetPart(CQB_VemoWorkspacePartKind::kDownloadWindow));
        ASSERT_NE(store_, nullptr);
        store_->GetManager()->SetFolders(download_folders_in(temp_));
        // A session with its client counts as signed in: the orders here need no sign-in.
        window_->GetOnlineAccount(CQB_VemoOnlineAccount::kStore)->GetSession().GetHttpClient();
    }
    void TearDown() override {
        ui::DestroyLibraryWindow(*window_);
        MainWindowTest::TearDown();
        GetAppFolders()->paths[CQB_VemoAppFolders::kFontDownloads] = saved_font_downloads_;
        g_font_lists = saved_lists_;
    }
    int reloads() const { return static_cast<FontReloadCountingWindow&>(*window_).reloads; }
    // Queues one item of the order and waits until its end has been handed to the main window.
    void download(int id, const std::string& type, const std::string& name,
                  const std::string& address) {
        temp_.write("shop.vemoorder",
                    "<reply><salesorder><file i='" + std::to_string(id) + "' k='1' s='0' ft='" +
                        type + "' c='c' n='" + name + "' u='" + address +
                        "'/></salesorder></reply>");
        window_->OnDropFile(CQB_FilePath(temp_.wat("shop.vemoorder")), 0, 0);
        ASSERT_TRUE(ui_.pump_until([this] {
            store_->DeliverReports();
            return !store_->GetManager()->IsBusy();
        }));
        store_->DeliverReports();
    }
    int listed_faces(const std::string& face) {
        int listed = 0;
        for (const auto& font : fonts_.availableFonts) {
            listed += CQB_WString(font->faceName.c_str()).ToUtf8StdString() == face ? 1 : 0;
        }
        return listed;
    }

    TempFolder temp_;
    CQB_VemoFontCache fonts_;
    CQB_VemoFontCache* saved_lists_ = nullptr;
    CQB_FilePath saved_font_downloads_;
    CQB_VemoDownloadManagerDialog* store_ = nullptr;
    const std::string font_ = font_file_bytes();
    LoopbackHttpServer server_{[this](const HttpTestRequest& request) {
        if (request.target == "/broken") {
            return LoopbackHttpServer::answer(500, "broken");
        }
        return LoopbackHttpServer::answer(
            200, request.target == "/damaged" ? font_.substr(0, 600) : font_);
    }};
};

TEST_F(DownloadedFont, AFinishedFontIsListedAtOnceInTheListsAndTheFontsTab) {
    ASSERT_FALSE(font_.empty());
    const int before = reloads();
    download(1, "vemofont", "one_outline.ttf", server_.url("/font"));
    ASSERT_EQ(store_->GetManager()->ItemAt(0)->GetState(), Item::kFinished);
    EXPECT_EQ(temp_.read("Font Downloads/one_outline.ttf"), font_);
    EXPECT_EQ(reloads() - before, 1);
    EXPECT_EQ(listed_faces(kFace), 1);
    CQB_VemoMyLibraryDialog* library = ui::GetLibraryWindow(*window_);
    ASSERT_NE(library, nullptr);
    ASSERT_NE(library->GetFontView(), nullptr);
    const CQB_VemoControlMyLibraryListView_Fonts& rows = library->GetFontView()->FontPane().FontList();
    int rows_with_face = 0;
    for (int row = 0; row < static_cast<int>(rows.EntryCount()); ++row) {
        rows_with_face += rows.RowText(row).find(L"Tarnix One Outline Regular") != std::wstring::npos;
    }
    EXPECT_EQ(rows_with_face, 1);

    // A second font download reads the folder again: the face is still listed once.
    download(2, "vemofont", "one_outline.ttf", server_.url("/font"));
    EXPECT_EQ(reloads() - before, 2);
    EXPECT_EQ(listed_faces(kFace), 1);
}

TEST_F(DownloadedFont, OnlyFinishedFontsReloadTheLists) {
    struct Case {
        const char* type;
        const char* name;
        const char* path;
        int reloads;
    };
    const Case cases[] = {
        {"VEMOFONT", "Capitals.ttf", "/font", 1},
        {"vemopat", "Dots.vemopat", "/font", 0},
        {"plyx4", "Card.plyx4", "/font", 0},
        {"vemofont", "Failed.ttf", "/broken", 0},
        // Not a readable font: left in the folder, and the other fonts stay.
        {"vemofont", "Damaged.ttf", "/damaged", 1},
    };
    MessageBoxAnswers boxes(ui_);
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = reloads();
        download(id++, c.type, c.name, server_.url(c.path));
        EXPECT_EQ(reloads() - before, c.reloads);
    }
    EXPECT_TRUE(temp_.exists("Font Downloads/Damaged.ttf"));
    EXPECT_EQ(listed_faces(kFace), 1);
    EXPECT_TRUE(boxes.seen.empty());
}

}  // namespace
}  // namespace tarnix::test
