// The crash-recovery question of the start-up: the message box the workspace asks with, what each
// answer leaves in the undo and recovery folders, and the one error box for projects that could
// not be rebuilt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/system/debug_log.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "document/page/page.h"
#include "document/undo/autosave.h"
#include "document/undo/undo_manager.h"
#include "formats/project/plyx.h"
#include "formats/project/undo_codec.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/document/recovery_support.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;
using namespace ::win;

// What a message box showed and which button was the default.
struct RecoverySeenBox {
    std::wstring caption;
    std::wstring text;
    bool yes = false;
    bool no = false;
    bool ok = false;
    int default_button = 0;
};

RecoverySeenBox look_at(HWND box) {
    RecoverySeenBox seen;
    seen.caption = window_text(box);
    seen.text = message_box_text(box);
    seen.yes = static_cast<bool>(GetDlgItem(box, IDYES));
    seen.no = static_cast<bool>(GetDlgItem(box, IDNO));
    seen.ok = static_cast<bool>(GetDlgItem(box, IDOK));
    const auto id = static_cast<std::uintptr_t>(SendMessageW(box, DM_GETDEFID, 0, 0));
    seen.default_button = HIWORD(id) == DC_HASDEFID ? LOWORD(id) : 0;
    return seen;
}

class StartupRecovery : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        formats::install_undo_codec();
        saved_recovery_ = GetAppFolders()->paths[CQB_VemoAppFolders::kRecovery];
        temp_.mkdir("user");
        GetAppFolders()->paths[CQB_VemoAppFolders::kRecovery] =
            CQB_FilePath(temp_.wat("user/Recovery"));
        document::set_recovery_clock({});
    }
    void TearDown() override {
        SetStartupLog(nullptr);
        GetAppFolders()->paths[CQB_VemoAppFolders::kRecovery] = saved_recovery_;
        ui_.pump();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    void make_record(pid_t pid, const std::string& name, bool readable) {
        ASSERT_TRUE(write_recovery_record(in_root(std::to_string(pid) + "/" + name), readable));
    }
    std::vector<std::string> recovered() const {
        return file_names_in(temp_.at("user/Recovery"));
    }

    UiHarness ui_;
    CQB_FilePath saved_recovery_;
};

// The workspace with a set clock: 7 March 2025, 09:05:02.
class ClockedWorkspace : public CQB_VemoWorkspaceUI {
public:
    using CQB_VemoWorkspaceUI::CQB_VemoWorkspaceUI;
    std::tm LocalTime() override { return recovery_test_time(); }
};

TEST_F(StartupRecovery, TheQuestionIsAWarningWithNoAsItsDefault) {
    EXPECT_EQ(document::kRecoverQuestionType, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    const pid_t pid = ended_process_id();
    make_record(pid, "1", true);
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(temp_.wat("user/startup.log"))));
    SetStartupLog(&log);
    ClockedWorkspace w(test_document_list());
    RecoverySeenBox seen;
    int boxes = 0;
    ui_.when_active([&](HWND box) {
        ++boxes;
        seen = look_at(box);
        // Enter answers with the default button.
        ui_.key(VK_RETURN);
    });
    EXPECT_TRUE(w.CheckRecovery());
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(seen.caption, L"Recover Last Project");
    EXPECT_EQ(seen.text,
              L"This software did not previously close down properly. Would you like to continue "
              L"from your previous session?");
    EXPECT_TRUE(seen.yes);
    EXPECT_TRUE(seen.no);
    EXPECT_FALSE(seen.ok);
    EXPECT_EQ(seen.default_button, IDNO);
    SetStartupLog(nullptr);
    EXPECT_NE(temp_.read("user/startup.log").find("Check Has Rec 1"), std::string::npos);
    // No: the record and its run's folder are gone, and nothing is recovered.
    EXPECT_EQ(w.GetRecoveredDocumentCount(), 0);
    EXPECT_FALSE(fs::exists(in_root(std::to_string(pid))));
    EXPECT_TRUE(recovered().empty());
    // The next check finds nothing and asks nothing.
    EXPECT_FALSE(w.CheckRecovery());
    EXPECT_FALSE(ui_.actions_pending());
}

TEST_F(StartupRecovery, YesRebuildsWhatItCanAndTellsTheRestInOneBox) {
    const pid_t pid = ended_process_id();
    make_record(pid, "1", true);
    make_record(pid, "2", false);
    make_record(pid, "3", true);
    ClockedWorkspace w(test_document_list());
    std::vector<RecoverySeenBox> boxes;
    ui_.when_active([&](HWND box) {
        boxes.push_back(look_at(box));
        // The error box is queued from here, so it waits for a window other than this one.
        ui_.when_active([&](HWND error) {
            boxes.push_back(look_at(error));
            ui_.key(VK_RETURN);
        });
        ui_.click(GetDlgItem(box, IDYES));
    });
    EXPECT_TRUE(w.CheckRecovery());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, L"Recover Last Project");
    EXPECT_EQ(boxes[1].text,
              L"1 of the previous session's projects could not be recovered. They will be offered "
              L"again at the next start.");
    EXPECT_TRUE(boxes[1].ok);
    EXPECT_FALSE(boxes[1].yes);
    // Only what was rebuilt counts; neither project overwrote the other.
    EXPECT_EQ(w.GetRecoveredDocumentCount(), 2);
    EXPECT_EQ(recovered(), (std::vector<std::string>{"2025_03_07_09_05_02-2.plyx5",
                                                     "2025_03_07_09_05_02.plyx5"}));
    // Each carries the picture the Recovered Projects window shows.
    for (const std::string& name : recovered()) {
        CQB_Image preview;
        CQB_VemoPlyx reader;
        EXPECT_TRUE(reader.ReadPreviewImage(CQB_FilePath(temp_.wat("user/Recovery/" + name)),
                                            preview))
            << name;
        EXPECT_GT(preview.width, 0u) << name;
    }
    // The record that failed waits for the next start; the rebuilt ones are gone.
    EXPECT_TRUE(fs::exists(in_root(std::to_string(pid) + "/2/_vemoauto_0")));
    EXPECT_FALSE(fs::exists(in_root(std::to_string(pid) + "/1")));
    EXPECT_FALSE(fs::exists(in_root(std::to_string(pid) + "/3")));
}

TEST_F(StartupRecovery, NothingLeftBehindAsksNothing) {
    // A run that left only empty document folders is removed without a question.
    const pid_t pid = ended_process_id();
    fs::create_directories(in_root(std::to_string(pid) + "/1"));
    fs::create_directories(in_root(std::to_string(pid) + "/2"));
    ClockedWorkspace w(test_document_list());
    EXPECT_FALSE(w.CheckRecovery());
    EXPECT_EQ(w.GetRecoveredDocumentCount(), 0);
    EXPECT_FALSE(fs::exists(in_root(std::to_string(pid))));
}

}  // namespace
}  // namespace tarnix::test
