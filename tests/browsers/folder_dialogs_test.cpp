// The library browsers' folder dialogs run modally with typed names: folders added and renamed,
// files renamed, each refusal with its message while the dialog stays open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "library/entries/file_entry.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/library/folder_dialogs.h"

namespace tarnix::test {
namespace {

using namespace ::win;

struct DialogRun {
    INT_PTR result = 0;
    std::vector<std::string> errors;
    std::wstring shown;  // what the name box showed first
    std::wstring title;
};

class FolderDialogs : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        temp_.mkdir("Stars");
        temp_.mkdir("Birds");
        temp_.write("Stars/rose.svg", "<svg/>");
        temp_.write("Stars/lily.svg", "<svg/>");
        root_.path = CQB_FilePath(temp_.wpath());
        stars_.path = CQB_FilePath(temp_.wat("Stars"));
        stars_.name.Set(L"Stars");
        rose_.path = CQB_FilePath(temp_.wat("Stars/rose.svg"));
        rose_.name.Set(L"rose.svg");
    }

    // Types `name` and presses OK; with `refused`, the error box that follows is answered and
    // the dialog, still open, is cancelled.
    DialogRun run(CQB_Dialog& dialog, int resource, int box, const std::wstring& name,
                  bool refused) {
        DialogRun out;
        // The dialog stays active until its error box comes up.
        std::function<void(HWND)> answer = [&](HWND active) {
            if (CQB_Dialog::FromHandle(active) == &dialog) {
                ui_.when_active(answer);
                return;
            }
            out.errors.push_back(CQB_WString(message_box_text(active).c_str()).ToUtf8StdString());
            ui_.click(GetDlgItem(active, IDOK));
            // The dialog is still open behind the box: cancel it.
            PostMessageW(dialog.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
        };
        ui_.when_active([&](HWND window) {
            out.title = window_text(window);
            out.shown = window_text(GetDlgItem(window, box));
            SetWindowTextW(GetDlgItem(window, box), name.c_str());
            ui_.click(GetDlgItem(window, IDOK));
            if (refused) {
                ui_.when_active(answer);
            }
        });
        out.result = dialog.DoModal(nullptr, MAKEINTRESOURCEW(resource), HWND(), resource);
        return out;
    }

    TempFolder temp_;
    CQB_VemoFileEntryFolder root_;
    CQB_VemoFileEntryFolder stars_;
    CQB_VemoFileEntry rose_;
};

const char* const kFolderExists =
    "A folder with that name already exists. Please choose a different name.";
const char* const kFileExists =
    "A file with that name already exists. Please choose a different name.";

TEST_F(FolderDialogs, AddingAFolder) {
    struct Case {
        std::wstring name;
        INT_PTR result;
        const char* error;
        const char* created;
    };
    const Case cases[] = {
        {L"Moons", IDOK, nullptr, "Moons"},
        {L"Stars", IDCANCEL, kFolderExists, nullptr},
        {L"", IDCANCEL, "Please enter a folder name.", nullptr},
        // Mend: a typed name never reaches outside the folder.
        {L"../Outside", IDCANCEL, "Unable to create the folder.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CQB_WString(c.name.c_str()).ToUtf8StdString());
        CQB_VemoSvgAddFolderDialog dialog(&root_, CQB_VemoSvgAddFolderDialog::kAddMode);
        const DialogRun r = run(dialog, CQB_VemoSvgAddFolderDialog::kResource,
                          CQB_VemoSvgAddFolderDialog::kNameBox, c.name,
                          c.error != nullptr);
        EXPECT_EQ(r.title, L"Add Folder");
        EXPECT_EQ(r.shown, L"");
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.errors, c.error ? std::vector<std::string>{c.error}
                                    : std::vector<std::string>{});
        if (c.created) {
            EXPECT_TRUE(temp_.exists(c.created));
            EXPECT_EQ(dialog.GetCreatedFolder().GetPathUtf8(), temp_.at(c.created));
        } else {
            EXPECT_TRUE(dialog.GetCreatedFolder().IsEmpty());
        }
    }
    EXPECT_FALSE(temp_.exists("../Outside"));
}

TEST_F(FolderDialogs, RenamingAFolder) {
    struct Case {
        std::wstring name;
        INT_PTR result;
        const char* error;
        const char* folder;  // where the folder is afterwards
    };
    const Case cases[] = {
        {L"stars", IDOK, nullptr, "Stars"},  // its own name in other letter case: unchanged
        {L"Birds", IDCANCEL, kFolderExists, "Stars"},
        {L"Comets", IDOK, nullptr, "Comets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CQB_WString(c.name.c_str()).ToUtf8StdString());
        CQB_VemoSvgAddFolderDialog dialog(&stars_, CQB_VemoSvgAddFolderDialog::kRenameMode);
        const DialogRun r = run(dialog, CQB_VemoSvgAddFolderDialog::kResource,
                          CQB_VemoSvgAddFolderDialog::kNameBox, c.name,
                          c.error != nullptr);
        EXPECT_EQ(r.title, L"Rename Folder");
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.errors, c.error ? std::vector<std::string>{c.error}
                                    : std::vector<std::string>{});
        EXPECT_TRUE(temp_.exists(c.folder));
        EXPECT_EQ(stars_.path.GetPathUtf8(), temp_.at(c.folder));
    }
    EXPECT_FALSE(temp_.exists("Stars"));
    EXPECT_TRUE(temp_.exists("Comets/rose.svg"));
}

TEST_F(FolderDialogs, RenamingAFile) {
    struct Case {
        std::wstring name;
        INT_PTR result;
        const char* error;
        const char* file;
    };
    const Case cases[] = {
        {L"ROSE.svg", IDOK, nullptr, "Stars/rose.svg"},
        {L"lily.svg", IDCANCEL, kFileExists, "Stars/rose.svg"},
        {L"", IDCANCEL, kFileExists, "Stars/rose.svg"},  // the folder itself is there
        {L"a/b.svg", IDCANCEL, "Unable to rename the file.", "Stars/rose.svg"},
        {L"tulip.svg", IDOK, nullptr, "Stars/tulip.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CQB_WString(c.name.c_str()).ToUtf8StdString());
        CQB_VemoSvgRenameFileDialog dialog(&rose_);
        const DialogRun r = run(dialog, CQB_VemoSvgRenameFileDialog::kResource,
                          CQB_VemoSvgRenameFileDialog::kNameBox, c.name,
                          c.error != nullptr);
        EXPECT_EQ(r.shown, L"rose.svg");
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.errors, c.error ? std::vector<std::string>{c.error}
                                    : std::vector<std::string>{});
        EXPECT_TRUE(temp_.exists(c.file));
        EXPECT_EQ(rose_.path.GetPathUtf8(), temp_.at(c.file));
    }
}

}  // namespace
}  // namespace tarnix::test
