// The File menu's project commands: the save question and the action it holds back, Close,
// Close All and the exit document by document, Save and Save As with their dialogs, the save on
// the worker and its failures, Revert, and what counts as unsaved work.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/undo/undo_action.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/limited_child.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/file_texts.h"
#include "tests/ui/step_action.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;
using namespace ::win;

// The workspace with the parts of later issues recorded: opening a project, leaving the
// program, bringing a document forward.
class FileWorkspace : public CQB_VemoWorkspaceUI {
public:
    using CQB_VemoWorkspaceUI::CQB_VemoWorkspaceUI;
    bool CloseMainWindow(bool quit, int, int) override {
        calls.push_back(quit ? "exit" : "close window");
        return true;
    }
    bool OpenProject(const CQB_FilePath& path, std::uint32_t flags) override {
        calls.push_back("open " + name_of(path) + " " + std::to_string(flags));
        return true;
    }
    bool ActivateCurrentDocument(std::uint32_t flags) override {
        calls.push_back("activate " + std::to_string(flags));
        return true;
    }
    void SaveProjectWork(CQB_DialogWorkerThreadParams* params) override {
        if (throw_in_save) {
            throw std::bad_alloc();
        }
        CQB_VemoWorkspaceUI::SaveProjectWork(params);
    }
    bool has(const std::string& call) const {
        for (const std::string& c : calls) {
            if (c == call) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> calls;
    bool throw_in_save = false;
};

// What a message box showed.
struct FileSeenBox {
    std::string caption;
    std::string text;
};

class FileCommands : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        empty_test_document_list();
        workspace_ = std::make_unique<FileWorkspace>(test_document_list());
        ui_.answer_file_dialogs(&file_answer_, &requests_);
    }
    void TearDown() override {
        ui_.pump();
        workspace_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    // A design with one page, current, named `title`, modified unless told otherwise.
    CQB_VemoDocument* add_design(const char* title, bool modified = true) {
        auto document = std::make_unique<CQB_VemoDocument>();
        document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
        document->current_page = document->pages.back().get();
        document->title.SetUtf8(title);
        CQB_VemoDocument* raw = add_current_test_document(std::move(document));
        if (raw != nullptr && modified) {
            MarkDocumentChanged(raw);
        }
        return raw;
    }
    // The design's file: written with `contents` and taken as its path.
    void give_file(CQB_VemoDocument* document, const std::string& name,
                   const std::string& contents = "old project") {
        temp_.write(name, contents);
        document->SetPathAndTitle(CQB_FilePath(temp_.wat(name)));
    }
    // Each message box that comes up gets the next button; what they showed is kept.
    void answer_boxes(std::vector<int> buttons) {
        buttons_ = std::move(buttons);
        arm();
    }
    void arm() {
        ui_.when_active([this](HWND box) {
            // The progress window of a save comes and goes on its own.
            if (message_box_text(box).empty() || buttons_.empty() ||
                !GetDlgItem(box, buttons_.front())) {
                arm();
                return;
            }
            seen_.push_back({utf8(window_text(box)), utf8(message_box_text(box))});
            const int button = buttons_.front();
            buttons_.erase(buttons_.begin());
            if (!buttons_.empty()) {
                arm();
            }
            ui_.click(GetDlgItem(box, button));
        });
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& document : test_document_list()->documents) {
            out.push_back(document->title.ToUtf8StdString());
        }
        return out;
    }
    bool recent_has(const std::string& name) const {
        const CQB_VemoRecentProjects& list = workspace_->GetRecentProjectsMenu().GetList();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list.At(i) != nullptr && name_of(*list.At(i)) == name) {
                return true;
            }
        }
        return false;
    }
    static FileSeenBox question() { return {"Save Changes", "Save changes before closing?"}; }

    UiHarness ui_;
    std::unique_ptr<FileWorkspace> workspace_;
    std::vector<platform::FileDialogRequest> requests_;
    std::wstring file_answer_;
    std::vector<int> buttons_;
    std::vector<FileSeenBox> seen_;
};

bool operator==(const FileSeenBox& a, const FileSeenBox& b) {
    return a.caption == b.caption && a.text == b.text;
}

void PrintTo(const FileSeenBox& box, std::ostream* out) {
    *out << box.caption << ": " << box.text;
}

TEST_F(FileCommands, CloseAnUnmodifiedProjectAsksNothing) {
    add_design("Quiet", false);
    EXPECT_TRUE(workspace_->OnFileClose());
    EXPECT_TRUE(titles().empty());
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(workspace_->GetPendingAction(), 0);
}

TEST_F(FileCommands, CloseAModifiedProjectFollowsTheAnswer) {
    struct Case {
        const char* name;
        std::vector<int> buttons;
        // The design's project file (saved over in place when it is a ".tx5"), and what the save
        // dialog is answered with (null cancels it).
        const char* file;
        const char* answer;
        bool closed;
        bool error_box;
    };
    const Case cases[] = {
        {"No", {IDNO}, nullptr, nullptr, true, false},
        {"Cancel", {IDCANCEL}, nullptr, nullptr, false, false},
        {"Yes, saved in place", {IDYES}, "kept.tx5", nullptr, true, false},
        {"Yes, saved through the dialog", {IDYES}, nullptr, "new.tx5", true, false},
        {"Yes, dialog cancelled", {IDYES}, nullptr, nullptr, false, false},
        {"Yes, failed", {IDYES, IDOK}, "kept.tx6", "odd.xyz", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_test_document_list();
        seen_.clear();
        requests_.clear();
        CQB_VemoDocument* document = add_design("Work");
        if (c.file != nullptr) {
            give_file(document, c.file);
            MarkDocumentChanged(document);
        }
        file_answer_ = c.answer != nullptr ? temp_.wat(c.answer) : std::wstring();
        answer_boxes(c.buttons);
        EXPECT_TRUE(workspace_->OnFileClose());
        ASSERT_GE(seen_.size(), 1u);
        EXPECT_EQ(seen_[0], question());
        EXPECT_EQ(titles().empty(), c.closed);
        if (c.error_box) {
            ASSERT_EQ(seen_.size(), 2u);
            EXPECT_EQ(seen_[1], (FileSeenBox{"Error", "Unable to write the project file. (8)"}));
            EXPECT_TRUE(document->IsModified());
            EXPECT_EQ(workspace_->GetSaveOutcome(), CQB_VemoWorkspaceUI::kSaveUnsettled);
        } else {
            EXPECT_EQ(seen_.size(), 1u);
        }
        if (c.file != nullptr && c.closed) {
            // Saved in place over the old file, without a dialog.
            EXPECT_TRUE(requests_.empty());
            EXPECT_NE(temp_.read(c.file), "old project");
        }
        if (c.answer != nullptr) {
            EXPECT_EQ(fs::exists(temp_.at(c.answer)), c.closed);
        }
        EXPECT_EQ(workspace_->GetPendingAction(), 0);
        EXPECT_FALSE(ui_.actions_pending());
    }
}

// Enter in the save question saves; in the other questions it keeps to the second button.
TEST_F(FileCommands, EnterSavesBeforeClosingAndAnswersNoElsewhere) {
    CQB_VemoDocument* document = add_design("Work");
    give_file(document, "kept.tx5");
    MarkDocumentChanged(document);
    std::string caption;
    ui_.when_active([&](HWND box) {
        caption = utf8(window_text(box));
        ui_.key(VK_RETURN);
    });
    EXPECT_TRUE(workspace_->OnFileClose());
    EXPECT_EQ(caption, "Save Changes");
    EXPECT_TRUE(titles().empty()) << "saved, then closed";
    EXPECT_NE(temp_.read("kept.tx5"), "old project");

    // Revert's question: Enter is No, the design stays as it is.
    CQB_VemoDocument* other = add_design("Other", false);
    give_file(other, "other.tx5");
    other->GetUndoManager().AddAction(std::make_unique<StepAction>());
    caption.clear();
    workspace_->calls.clear();
    ui_.when_active([&](HWND box) {
        caption = utf8(window_text(box));
        ui_.key(VK_RETURN);
    });
    EXPECT_TRUE(workspace_->OnFileRevert());
    EXPECT_FALSE(caption.empty());
    EXPECT_EQ(workspace_->calls, std::vector<std::string>{"activate 2"});
}

TEST_F(FileCommands, CancelStopsCloseAllAtThatProject) {
    add_design("First");
    add_design("Second");
    add_design("Third");
    answer_boxes({IDNO, IDCANCEL});
    EXPECT_TRUE(workspace_->OnFileCloseAll());
    EXPECT_EQ(seen_.size(), 2u);
    // The current one goes first; the one before it becomes current.
    EXPECT_EQ(titles(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(workspace_->GetSaveOutcome(), CQB_VemoWorkspaceUI::kSaveCancelled);
    // A later save does not run the action the user called off.
    EXPECT_EQ(workspace_->GetPendingAction(), 0);
}

TEST_F(FileCommands, CloseAllWithoutChangesClosesEverything) {
    add_design("First", false);
    add_design("Second", false);
    EXPECT_TRUE(workspace_->OnFileCloseAll());
    EXPECT_TRUE(titles().empty());
    EXPECT_TRUE(seen_.empty());
}

TEST_F(FileCommands, ExitClosesDocumentByDocument) {
    // No documents: the window closes at once.
    EXPECT_FALSE(workspace_->AskSaveChanges(CQB_VemoWorkspaceUI::kPendingExit, nullptr, 0));
    EXPECT_EQ(workspace_->calls, std::vector<std::string>{"exit"});
    workspace_->calls.clear();

    // No for the first, Cancel for the second: the program stays with the second.
    add_design("Left");
    add_design("Right");
    answer_boxes({IDNO, IDCANCEL});
    EXPECT_TRUE(workspace_->AskSaveChanges(CQB_VemoWorkspaceUI::kPendingExit, nullptr, 0));
    EXPECT_EQ(seen_.size(), 2u);
    EXPECT_EQ(titles(), std::vector<std::string>{"Left"});
    EXPECT_FALSE(workspace_->has("exit"));

    // Then No: the last one closes and so does the window.
    answer_boxes({IDNO});
    EXPECT_TRUE(workspace_->AskSaveChanges(CQB_VemoWorkspaceUI::kPendingExit, nullptr, 0));
    EXPECT_TRUE(titles().empty());
    EXPECT_TRUE(workspace_->has("exit"));
}

TEST_F(FileCommands, AnOpenRequestThatAsksFirst) {
    const CQB_FilePath path(temp_.wat("other.tx5"));
    // Nothing open: it opens at once.
    EXPECT_TRUE(workspace_->OpenProjectRequest(path, CQB_VemoWorkspaceUI::kOpenAskFirst));
    EXPECT_EQ(workspace_->calls, std::vector<std::string>{"open other.tx5 4"});
    EXPECT_TRUE(seen_.empty());
    // A modified design: the question first; Cancel opens nothing, No opens it beside.
    workspace_->calls.clear();
    add_design("Busy");
    answer_boxes({IDCANCEL});
    EXPECT_TRUE(workspace_->OpenProjectRequest(path, CQB_VemoWorkspaceUI::kOpenAskFirst));
    EXPECT_TRUE(workspace_->calls.empty());
    answer_boxes({IDNO});
    EXPECT_TRUE(workspace_->OpenProjectRequest(path, CQB_VemoWorkspaceUI::kOpenAskFirst));
    EXPECT_EQ(workspace_->calls, std::vector<std::string>{"open other.tx5 4"});
    EXPECT_EQ(titles(), std::vector<std::string>{"Busy"});
    // Without the flag it is the opener's answer at once.
    workspace_->calls.clear();
    EXPECT_TRUE(workspace_->OpenProjectRequest(path, 0));
    EXPECT_EQ(workspace_->calls, std::vector<std::string>{"open other.tx5 0"});
}

TEST_F(FileCommands, SaveOfANewerVersionsFileGoesThroughTheDialog) {
    CQB_VemoDocument* document = add_design("Design");
    give_file(document, "x.tx6", "version six");
    MarkDocumentChanged(document);
    // The dialog adds its default extension to a name without one.
    file_answer_ = temp_.wat("copy");
    EXPECT_TRUE(workspace_->OnFileSave());
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].kind, platform::FileDialogRequest::Kind::Save);
    EXPECT_EQ(utf8(requests_[0].file_name), "x.tx5");
    ASSERT_EQ(requests_[0].filters.size(), 1u);
    EXPECT_EQ(requests_[0].filters[0].second, std::vector<std::wstring>{L"*.tx5"});
    EXPECT_EQ(temp_.read("x.tx6"), "version six");
    ASSERT_TRUE(fs::exists(temp_.at("copy.tx5")));
    // The document now is that file, saved, and the newest recent project.
    EXPECT_EQ(name_of(document->file_path), "copy.tx5");
    EXPECT_EQ(document->title.ToUtf8StdString(), "copy");
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(recent_has("copy.tx5"));
    EXPECT_EQ(workspace_->GetSaveOutcome(), CQB_VemoWorkspaceUI::kSaveGoOn);
}

TEST_F(FileCommands, SaveAsProposesTheFileNameUnlessItIsTooLong) {
    struct Case {
        std::size_t length;
        bool file_exists;
        std::string proposed;
    };
    const std::string fitting = std::string(57, 'a') + ".tx5";
    const std::string too_long = std::string(58, 'a') + ".tx5";
    const Case cases[] = {
        {fitting.size(), true, fitting},
        {too_long.size(), true, "Untitled.tx5"},
        // The file is gone: the title the tab shows.
        {fitting.size(), false, fitting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        empty_test_document_list();
        requests_.clear();
        CQB_VemoDocument* document = add_design("Named");
        const std::string name = std::string(c.length - 4, 'a') + ".tx5";
        if (c.file_exists) {
            give_file(document, name);
        } else {
            document->SetPathAndTitle(CQB_FilePath(temp_.wat("gone/" + name)));
        }
        EXPECT_TRUE(workspace_->OnFileSaveAs());
        ASSERT_EQ(requests_.size(), 1u);
        EXPECT_EQ(utf8(requests_[0].file_name), c.proposed);
        // Cancelled: nothing changed.
        EXPECT_EQ(name_of(document->file_path), name);
        EXPECT_EQ(workspace_->GetSaveOutcome(), CQB_VemoWorkspaceUI::kSaveCancelled);
    }
}

// A new design is proposed under its tab's title, in the documents folder at first and then in
// the folder the user last chose.
TEST_F(FileCommands, SaveAsProposesTheTitleInTheLastFolderUsed) {
    add_design("Untitled-1");
    EXPECT_TRUE(workspace_->OnFileSaveAs());
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(utf8(requests_[0].file_name), "Untitled-1.tx5");
    CQB_FilePath documents;
    documents.SetInSpecialFolder(L"", kCsidlPersonal, 0);
    EXPECT_EQ(requests_[0].folder, documents.GetPath());

    fs::create_directories(temp_.at("chosen"));
    file_answer_ = temp_.wat("chosen/first.tx5");
    add_design("Second");
    EXPECT_TRUE(workspace_->OnFileSaveAs());
    file_answer_.clear();
    add_design("Third");
    EXPECT_TRUE(workspace_->OnFileSaveAs());
    ASSERT_EQ(requests_.size(), 3u);
    EXPECT_EQ(utf8(requests_[2].file_name), "Third.tx5");
    EXPECT_EQ(utf8(requests_[2].folder), temp_.at("chosen"));
}

TEST_F(FileCommands, AFailedSaveChangesNothingOfTheDocument) {
    struct Case {
        const char* name;
        bool throws;
    };
    const Case cases[] = {{"no writer for the name", false}, {"the writer throws", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_test_document_list();
        seen_.clear();
        CQB_VemoDocument* document = add_design("Untitled-1");
        const std::size_t recent_before = workspace_->GetRecentProjectsMenu().GetList().size();
        workspace_->throw_in_save = c.throws;
        file_answer_ = temp_.wat(c.throws ? "thrown.tx5" : "odd.xyz");
        answer_boxes({IDOK});
        EXPECT_TRUE(workspace_->OnFileSave());
        ASSERT_EQ(seen_.size(), 1u);
        EXPECT_EQ(seen_[0], (FileSeenBox{"Error", "Unable to write the project file. (8)"}));
        EXPECT_TRUE(document->file_path.IsEmpty());
        EXPECT_EQ(document->title.ToUtf8StdString(), "Untitled-1");
        EXPECT_TRUE(document->IsModified());
        EXPECT_EQ(workspace_->GetRecentProjectsMenu().GetList().size(), recent_before);
        EXPECT_EQ(workspace_->GetSaveOutcome(), CQB_VemoWorkspaceUI::kSaveUnsettled);
        EXPECT_FALSE(fs::exists(temp_.at("thrown.tx5")));
        EXPECT_FALSE(fs::exists(temp_.at("odd.xyz")));
    }
}

TEST_F(FileCommands, AWriterThatFailsHalfWayKeepsTheOldProject) {
    CQB_VemoDocument* document = add_design("Full");
    give_file(document, "full.tx5", "the old project, byte for byte");
    MarkDocumentChanged(document);
    const CQB_FilePath path(document->file_path);
    // A disk that fills after a few hundred bytes, in a child process of its own.
    const int code = run_with_file_size_limit(256, [&] {
        answer_boxes({IDOK});
        const bool saved = workspace_->SaveProjectTo(path, 0);
        const bool told = seen_.size() == 1 &&
                          seen_[0] == FileSeenBox{"Error", "Unable to write the project file. (7)"};
        return !saved && told && document->IsModified() &&
                       name_of(document->file_path) == "full.tx5"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(temp_.read("full.tx5"), "the old project, byte for byte");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp_.at("."))) {
        if (entry.path().filename().string().find("full") != std::string::npos) {
            left.push_back(entry.path().filename().string());
        }
    }
    EXPECT_EQ(left, std::vector<std::string>{"full.tx5"});
}

TEST_F(FileCommands, SaveModesFollowTheFlagsAndTheImageSetting) {
    CQB_VemoDocument* document = add_design("Modes");
    give_file(document, "modes.tx5");
    const CQB_FilePath path(document->file_path);
    EXPECT_TRUE(workspace_->SaveProjectTo(path, 3));
    EXPECT_EQ(workspace_->GetSaveMode(), 1u);
    GetAppSettings().embed_image_plyx = false;
    EXPECT_TRUE(workspace_->SaveProjectTo(path, 0));
    EXPECT_EQ(workspace_->GetSaveMode(), 9u);
    GetAppSettings().embed_image_plyx = true;
    // Only answers: nothing runs.
    temp_.write("modes.tx5", "untouched");
    EXPECT_TRUE(workspace_->SaveProjectTo(path, CQB_VemoWorkspaceUI::kSaveSkipWrite));
    EXPECT_EQ(temp_.read("modes.tx5"), "untouched");
    empty_test_document_list();
    EXPECT_FALSE(workspace_->SaveProjectTo(path, 0));
}

TEST_F(FileCommands, ChangesOutsideTheHistoryAndUndoPastASaveAreAskedAbout) {
    struct Case {
        const char* name;
        // "a" records a step, "u" undoes one, "s" saves, "h" hides (no step).
        const char* steps;
        bool asked;
    };
    const Case cases[] = {
        {"hidden without a step", "h", true},
        {"saved, one step, undone", "sau", false},
        {"a saved step undone", "asu", true},
        {"saved after hiding", "hs", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_test_document_list();
        seen_.clear();
        CQB_VemoDocument* document = add_design("Steps", false);
        for (const char* step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
                case 'a':
                    document->GetUndoManager().AddAction(std::make_unique<StepAction>());
                    break;
                case 'u':
                    EXPECT_TRUE(document->GetUndoManager().Undo());
                    break;
                case 's':
                    document->MarkSaved();
                    break;
                case 'h':
                    MarkDocumentChanged(document);
                    break;
                default:
                    break;
            }
        }
        if (c.asked) {
            answer_boxes({IDCANCEL});
        }
        workspace_->OnFileClose();
        EXPECT_EQ(seen_.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(titles().empty(), !c.asked);
    }
}

TEST_F(FileCommands, RevertBringsForwardOrReloads) {
    CQB_VemoDocument* document = add_design("Revert", false);
    give_file(document, "revert.tx5");
    EXPECT_TRUE(workspace_->OnFileRevert());
    EXPECT_EQ(workspace_->calls, std::vector<std::string>{"activate 2"});
    EXPECT_TRUE(seen_.empty());

    workspace_->calls.clear();
    document->GetUndoManager().AddAction(std::make_unique<StepAction>());
    document->GetUndoManager().AddAction(std::make_unique<StepAction>());
    document->MarkSaved();
    answer_boxes({IDYES});
    EXPECT_TRUE(workspace_->OnFileRevert());
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].caption, "Project already open");
    EXPECT_EQ(seen_[0].text,
              "This project is already open. Would you like to revert this project to the last "
              "saved version?");
    EXPECT_EQ(workspace_->calls, std::vector<std::string>{"open revert.tx5 16"});
    EXPECT_EQ(titles(), std::vector<std::string>{"revert"})
        << "the design stays until the opener has read the file again";

    // No answer needed without a file.
    workspace_->calls.clear();
    add_design("Unsaved");
    EXPECT_TRUE(workspace_->OnFileRevert());
    EXPECT_TRUE(workspace_->calls.empty());
}

TEST_F(FileCommands, APathStandingForAByteBlockIsSavedThroughTheDialog) {
    CQB_VemoDocument* document = add_design("Block");
    temp_.write("block.tx5", "the block's file");
    CQB_FilePath path(temp_.wat("block.tx5"));
    const std::uint8_t bytes[] = {1, 2, 3};
    path.SetByteBlock(bytes, sizeof bytes);
    document->file_path.Assign(path);
    EXPECT_TRUE(workspace_->OnFileSave());
    EXPECT_EQ(requests_.size(), 1u);
    CQB_FilePath in_temp;
    ASSERT_TRUE(in_temp.SetInTempFolder(L"block.tx5", false));
    EXPECT_FALSE(in_temp.Exists());
    EXPECT_EQ(temp_.read("block.tx5"), "the block's file");
    EXPECT_TRUE(document->IsModified());
}

TEST_F(FileCommands, NewRunsItsDialogOnlyWhenThereIsOne) {
    EXPECT_TRUE(workspace_->OnFileNew());
    EXPECT_TRUE(workspace_->OnFileOpen());
    EXPECT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].kind, platform::FileDialogRequest::Kind::Open);
    EXPECT_EQ(workspace_->GetPendingAction(), 0);
}

}  // namespace
}  // namespace tarnix::test
