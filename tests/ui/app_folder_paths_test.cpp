// The folders the main window's services read pens, palettes, mats, line styles and cut plug-ins
// from: those of the user's folder record, below the home folder the run has.
#include <gtest/gtest.h>

#include <string>

#include "core/files/file_path.h"
#include "document/instance/app_folders.h"
#include "tests/document/document_support.h"
#include "ui/mainwindow/app_folder_paths.h"

namespace tarnix::test {
namespace {

using AppFolderPaths = DocumentTest;

TEST_F(AppFolderPaths, TheAccessorsAnswerTheRecordsFoldersBelowTheHomeFolder) {
    CQB_VemoAppFolders* folders = GetAppFolders();
    const CQB_VemoAppFolders saved = *folders;
    folders->SetStandardPaths();
    const std::string user = folders->paths[CQB_VemoAppFolders::kUserFolder].GetPathUtf8();
    ASSERT_EQ(user.rfind(temp_.path() + "/", 0), 0u) << user;
    struct Case {
        const CQB_FilePath& (*accessor)();
        const char* folder;
    };
    const Case cases[] = {{&ui::PensFolder, "Pens"},
                          {&ui::PalettesFolder, "Palettes"},
                          {&ui::MatsFolder, "Mats"},
                          {&ui::LineStylesFolder, "Line Styles"},
                          {&ui::CutPluginsFolder, "CutPlugins"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.accessor().GetPathUtf8(), user + "/" + c.folder);
    }
    // The record is the one they read: a moved folder is answered at once.
    folders->paths[CQB_VemoAppFolders::kPens].SetPath(L"/elsewhere/Pens");
    EXPECT_EQ(ui::PensFolder().GetPathUtf8(), "/elsewhere/Pens");
    *folders = saved;
}

}  // namespace
}  // namespace tarnix::test
