// Opening projects into a new or the current design, the questions about what a project lacks,
// closing and switching designs, the window title and the Window menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/undo/undo_action.h"
#include "formats/project/plyx.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/message_box_answers.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/file_texts.h"
#include "tests/ui/main_window_test.h"
#include "tests/ui/step_action.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/drag_math.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;
using namespace ::win;

// Keeps the shared wide-text overload visible beside this one.
using tarnix::test::utf8;

std::string utf8(const CQB_WString& text) {
    return text.ToUtf8StdString();
}

// Stands in for the project reader: `fill` does what a read would and answers the result.
class FakeProjectReader : public CQB_VemoPlyx {
public:
    using Fill = std::function<bool(CQB_VemoPlyx& reader, CQB_VemoDocument& document,
                                    std::uint32_t flags)>;
    explicit FakeProjectReader(Fill fill) : fill_(std::move(fill)) {}
    bool Load(const CQB_FilePath&, CQB_VemoDocument* document, std::uint32_t flags) override {
        return fill_(*this, *document, flags);
    }

private:
    Fill fill_;
};

// The questions and pages that have no dialog yet, answered and recorded.
class OpenWorkspace : public CQB_VemoWorkspaceUI {
public:
    using CQB_VemoWorkspaceUI::CQB_VemoWorkspaceUI;
    std::unique_ptr<CQB_VemoPlyx> MakeProjectReader(const CQB_FilePath& path) override {
        if (fill) {
            return std::make_unique<FakeProjectReader>(fill);
        }
        return CQB_VemoWorkspaceUI::MakeProjectReader(path);
    }
    int AskMissingImage(const CQB_WString& shown, CQB_FilePath&) override {
        images.push_back(utf8(shown));
        return image_answer;
    }
    int AskMissingFont(const CQB_WString& name, CQB_WString&) override {
        fonts.push_back(utf8(name));
        if (close_during_question) {
            // The window went while the question was up (it runs modally), and the design too.
            CQB_VemoDocument* document = GetCurrentDocument();
            test_document_list()->RemoveDocument(document->id);
        }
        return IDCANCEL;
    }
    void ShowWebPage(const CQB_WString& address) override { pages.push_back(utf8(address)); }
    bool ShowWelcomePage(bool show) override {
        welcome = show;
        return true;
    }

    FakeProjectReader::Fill fill;
    int image_answer = IDCANCEL;
    bool close_during_question = false;
    std::vector<std::string> images;
    std::vector<std::string> fonts;
    std::vector<std::string> pages;
    bool welcome = false;
};

class OpenProjects : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        empty_test_document_list();
        workspace_ = std::make_unique<OpenWorkspace>(test_document_list());
    }
    void TearDown() override {
        ui_.pump();
        workspace_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    CQB_VemoDocument* add_design(const char* title) {
        auto document = std::make_unique<CQB_VemoDocument>();
        document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
        document->current_page = document->pages.back().get();
        document->title.SetUtf8(title);
        return add_current_test_document(std::move(document));
    }
    // A real project file of one empty page.
    CQB_FilePath write_project(const std::string& at) {
        CQB_VemoDocument document;
        document.pages.push_back(std::make_unique<CQB_VemoPage>(&document));
        document.current_page = document.pages.back().get();
        const CQB_FilePath path(CQB_WString(at.c_str()).c_str());
        CQB_VemoPlyxWriter writer;
        EXPECT_TRUE(writer.Save(path, &document, 0)) << at;
        return path;
    }
    void answer_boxes(std::vector<int> buttons) { answers_.answer(std::move(buttons)); }
    std::size_t open_count() const { return test_document_list()->documents.size(); }

    UiHarness ui_;
    MessageBoxAnswers answers_{ui_};
    std::vector<SeenBox>& seen_ = answers_.seen;
    std::unique_ptr<OpenWorkspace> workspace_;
};

TEST_F(OpenProjects, ADesignClosedWhileAFontIsAskedForEndsTheOpening) {
    workspace_->fill = [](CQB_VemoPlyx& reader, CQB_VemoDocument&, std::uint32_t) {
        reader.data.missing_fonts = {L"Gone One", L"Gone Two"};
        return true;
    };
    workspace_->close_during_question = true;
    const CQB_FilePath path = write_project(temp_.at("closed.tx5"));
    EXPECT_FALSE(workspace_->OpenProject(path, 0));
    EXPECT_EQ(workspace_->fonts, std::vector<std::string>{"Gone One"}) << "asked once, then over";
    EXPECT_EQ(open_count(), 0u);
}

TEST_F(OpenProjects, AProjectReadsIntoANewCurrentDesign) {
    CQB_VemoDocument* before = add_design("Before");
    const CQB_FilePath path = write_project(temp_.at("first.tx5"));
    ASSERT_TRUE(workspace_->OpenProject(path, 0));
    ASSERT_EQ(open_count(), 2u);
    CQB_VemoDocument* opened = workspace_->GetCurrentDocument();
    ASSERT_NE(opened, before);
    EXPECT_EQ(utf8(opened->title), "first");
    EXPECT_FALSE(opened->IsModified());
    EXPECT_EQ(utf8(workspace_->GetWindowTitleText()),
              "Tarnix - Vivev Design and Vinyl Cutting Software from ZORVEL: first");
    const CQB_VemoRecentProjects& recent = workspace_->GetRecentProjectsMenu().GetList();
    ASSERT_GE(recent.size(), 1u);
    EXPECT_TRUE(workspace_->welcome == false);
}

TEST_F(OpenProjects, AnOpenProjectIsBroughtForwardOrReloaded) {
    const CQB_FilePath path = write_project(temp_.at("twice.tx5"));
    ASSERT_TRUE(workspace_->OpenProject(path, 0));
    CQB_VemoDocument* first = workspace_->GetCurrentDocument();
    add_design("Other");

    // Nothing recorded: only brought forward.
    EXPECT_TRUE(workspace_->OpenProject(path, 0));
    EXPECT_EQ(workspace_->GetCurrentDocument(), first);
    EXPECT_EQ(open_count(), 2u);
    EXPECT_TRUE(seen_.empty());

    // Recorded actions, also after a save: asked, and Yes reads the file again.
    first->GetUndoManager().AddAction(std::make_unique<StepAction>());
    first->MarkSaved();
    add_design("Third");
    answer_boxes({IDYES});
    EXPECT_TRUE(workspace_->OpenProject(path, 0));
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].caption, "Project already open");
    EXPECT_EQ(seen_[0].text,
              "This project is already open. Would you like to revert this project to the last "
              "saved version?");
    EXPECT_EQ(open_count(), 3u);
    CQB_VemoDocument* reread = workspace_->GetCurrentDocument();
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(utf8(reread->title), "twice");
    EXPECT_EQ(reread->GetUndoManager().GetPosition(), 0);
}

// Revert reads the saved file beside the open design; only a good read replaces it.
TEST_F(OpenProjects, RevertReplacesTheDesignOnlyWhenTheFileReads) {
    struct Case {
        const char* name;
        double kept;  // share of the saved bytes left in the file
        bool replaced;
    };
    const Case cases[] = {
        {"whole", 1.0, true},
        {"cut short", 0.5, false},
        {"emptied", 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_test_document_list();
        seen_.clear();
        add_design("Before");
        const std::string at = temp_.at("revert.tx5");
        const CQB_FilePath path = write_project(at);
        ASSERT_TRUE(workspace_->OpenProject(path, 0));
        CQB_VemoDocument* design = workspace_->GetCurrentDocument();
        add_design("After");
        test_document_list()->SetCurrentDocument(design);
        design->GetUndoManager().AddAction(std::make_unique<StepAction>());
        MarkDocumentChanged(design);
        fs::resize_file(at, static_cast<std::uintmax_t>(
                                static_cast<double>(fs::file_size(at)) * c.kept));

        answer_boxes({IDYES, IDOK});
        EXPECT_TRUE(workspace_->OnFileRevert());
        ASSERT_EQ(open_count(), 3u);
        CQB_VemoDocument* now = workspace_->GetCurrentDocument();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(test_document_list()->documents[1].get(), now) << "keeps its place in the list";
        EXPECT_EQ(utf8(now->title), "revert");
        if (c.replaced) {
            EXPECT_EQ(seen_.size(), 1u);
            EXPECT_NE(now, design);
            EXPECT_FALSE(now->IsModified());
            EXPECT_EQ(now->GetUndoManager().GetPosition(), 0);
        } else {
            ASSERT_EQ(seen_.size(), 2u);
            EXPECT_EQ(seen_[1].text,
                      "Unable to read the project file. The project file may be invalid or "
                      "corrupt.");
            EXPECT_EQ(now, design);
            EXPECT_TRUE(design->IsModified());
            EXPECT_EQ(design->GetUndoManager().GetPosition(), 1);
        }
        ui_.pump();
    }
}

TEST_F(OpenProjects, ImageQuestionsStopAtIgnoreAllFontQuestionsStill) {
    add_design("Before");
    workspace_->fill = [](CQB_VemoPlyx& reader, CQB_VemoDocument&, std::uint32_t) {
        // A text of the project brought its font in.
        auto known = std::make_unique<CQB_VemoFont>();
        known->faceName.Set(L"Known Face");
        EXPECT_NE(g_font_lists, nullptr);
        // And one is installed: the reader notes every face its glyphs were saved with.
        auto installed = std::make_unique<CQB_VemoFont>();
        installed->faceName.Set(L"Installed Face");
        if (g_font_lists != nullptr) {
            g_font_lists->documentFonts.push_back(std::move(known));
            g_font_lists->availableFonts.push_back(std::move(installed));
        }
        for (const wchar_t* name : {L"a.png", L"b.png", L"c.png"}) {
            reader.data.missing_images[name] = std::make_unique<CQB_VemoPlyxMissingImage>();
        }
        reader.data.missing_fonts = {L"Gone One", L"Installed Face", L"Gone Two", L"Known Face",
                                     L""};
        return true;
    };
    workspace_->image_answer = CQB_VemoWorkspaceUI::kAnswerIgnoreAll;
    const CQB_FilePath path = write_project(temp_.at("lacking.tx5"));
    ASSERT_TRUE(workspace_->OpenProject(path, 0));
    EXPECT_EQ(workspace_->images, std::vector<std::string>{"a.png"});
    EXPECT_EQ(workspace_->fonts, (std::vector<std::string>{"Gone One", "Gone Two"}));
    EXPECT_EQ(open_count(), 2u);
}

TEST_F(OpenProjects, AMaterialLargerThanTheMatIsCutDownUnlessASideFallsBelowAUnit) {
    struct Case {
        std::int32_t width, height, want_width, want_height;
    };
    for (const Case c : {Case{30000, 30000, 12000, 12000}, Case{30000, 500, 30000, 500}}) {
        workspace_->fill = [c](CQB_VemoPlyx&, CQB_VemoDocument& document, std::uint32_t) {
            document.mat_width = 12000;
            document.mat_height = 12000;
            document.material_width = c.width;
            document.material_height = c.height;
            return true;
        };
        const CQB_FilePath path =
            write_project(temp_.at("material" + std::to_string(c.height) + ".tx5"));
        ASSERT_TRUE(workspace_->OpenProject(path, 0));
        const CQB_VemoDocument* document = workspace_->GetCurrentDocument();
        EXPECT_EQ(document->material_width, c.want_width) << c.height;
        EXPECT_EQ(document->material_height, c.want_height) << c.height;
    }
}

TEST_F(OpenProjects, IntoTheCurrentDesignKeepsItsPathAndTitle) {
    CQB_VemoDocument* current = add_design("Kept");
    current->file_path.SetPath(temp_.wat("kept.tx5").c_str());
    const CQB_FilePath path = write_project(temp_.at("merged.tx5"));
    struct Case {
        std::uint32_t open_flags, read_flags;
    };
    for (const Case c : {Case{2, 1}, Case{2 | 8, 9}}) {
        std::uint32_t seen = 0xFFFF;
        workspace_->fill = [&seen](CQB_VemoPlyx&, CQB_VemoDocument&, std::uint32_t flags) {
            seen = flags;
            return true;
        };
        ASSERT_TRUE(workspace_->OpenProject(path, c.open_flags));
        // Without a cutter the reader also keeps texts without glyphs.
        EXPECT_EQ(seen & ~0x10u, c.read_flags);
        EXPECT_EQ(workspace_->GetCurrentDocument(), current);
        EXPECT_EQ(utf8(current->title), "Kept");
        EXPECT_EQ(fs::path(current->file_path.GetPathUtf8()).filename(), "kept.tx5");
        EXPECT_EQ(open_count(), 1u);
    }
}

TEST_F(OpenProjects, MissingStoreDesignsOfferTheirPageAndTheProjectOpensAnyway) {
    add_design("Before");
    workspace_->fill = [](CQB_VemoPlyx& reader, CQB_VemoDocument&, std::uint32_t) {
        reader.last_error = kPlyxDesignsMissing;
        reader.data.project_id = 7;
        reader.data.required_designs = {11, 12};
        return false;
    };
    const CQB_FilePath path = write_project(temp_.at("needs.tx5"));
    answer_boxes({IDYES});
    EXPECT_TRUE(workspace_->OpenProject(path, 0));
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].text,
              "You do not have all files required for this project. Would you like to view the "
              "required files?");
    EXPECT_EQ(workspace_->pages,
              std::vector<std::string>{"https://store.example.com/projects/"
                                       "project_requirements.php?p=7&d=2&d1=11&d2=12"});
    EXPECT_EQ(open_count(), 2u);
    EXPECT_EQ(utf8(workspace_->GetCurrentDocument()->title), "needs");
}

TEST_F(OpenProjects, AMissingOrCorruptFileLeavesThePreviousDesignCurrent) {
    CQB_VemoDocument* before = add_design("Before");
    temp_.write("corrupt.tx5", "<not a project");
    struct Case {
        std::string path;
        std::string text;
    };
    for (const Case& c :
         {Case{temp_.at("absent.tx5"), "Invalid project file"},
          Case{temp_.at("corrupt.tx5"),
               "Unable to read the project file. The project file may be invalid or corrupt."}}) {
        seen_.clear();
        answer_boxes({IDOK});
        EXPECT_FALSE(workspace_->OpenProject(CQB_FilePath(CQB_WString(c.path.c_str()).c_str()), 0));
        ASSERT_EQ(seen_.size(), 1u) << c.path;
        EXPECT_EQ(seen_[0].caption, "Error");
        EXPECT_EQ(seen_[0].text, c.text);
        EXPECT_EQ(workspace_->GetCurrentDocument(), before);
        EXPECT_EQ(open_count(), 1u);
    }
}

TEST_F(OpenProjects, ClosingTheLastDesignShowsTheWelcomePageAndKeepsItsSizes) {
    CQB_VemoDocument* document = add_design("Last");
    document->mat_width = 24000;
    document->mat_height = 12000;
    document->material_width = 11500;
    document->material_height = 10250;
    document->orientation = CQB_VemoDocument::kHorizontal;
    document->units = 2;
    EXPECT_TRUE(workspace_->CloseCurrentDocument());
    EXPECT_EQ(open_count(), 0u);
    EXPECT_TRUE(workspace_->welcome);
    const CQB_AppSettings& settings = GetAppSettings();
    EXPECT_EQ(settings.last_mat_xu, 2400);
    EXPECT_EQ(settings.last_mat_yu, 1200);
    EXPECT_EQ(settings.last_material_wu, 11500);
    EXPECT_EQ(settings.last_material_hu, 10250);
    EXPECT_TRUE(settings.last_mat_orientation);
    EXPECT_EQ(settings.last_mat_units, 2);
    EXPECT_EQ(utf8(workspace_->GetWindowTitleText()),
              "Tarnix - Vivev Design and Vinyl Cutting Software from ZORVEL")
        << "no separator without a design";
}

TEST_F(OpenProjects, ACopyReadWithFlagOneIsDeletedOnlyFromTheProgramsFoldersOnceClosed) {
    CQB_FilePath temp;
    ASSERT_TRUE(temp.SetToTempFolder());
    const std::string restored = temp.GetPathUtf8() + "/restored.tx5";
    const CQB_FilePath inside = write_project(restored);
    const CQB_FilePath outside = write_project(temp_.at("elsewhere.tx5"));

    ASSERT_TRUE(workspace_->OpenProject(inside, CQB_VemoWorkspaceUI::kOpenCopy));
    CQB_VemoDocument* copy = workspace_->GetCurrentDocument();
    EXPECT_EQ(utf8(copy->title), "Untitled");
    EXPECT_TRUE(copy->file_path.IsEmpty());
    EXPECT_TRUE(copy->IsModified());
    // A stop before the user saves keeps the file.
    EXPECT_TRUE(fs::exists(restored));

    ASSERT_TRUE(workspace_->OpenProject(outside, CQB_VemoWorkspaceUI::kOpenCopy));
    EXPECT_TRUE(workspace_->CloseCurrentDocument());
    EXPECT_TRUE(fs::exists(temp_.at("elsewhere.tx5"))) << "never a file of the user's";

    EXPECT_TRUE(workspace_->CloseCurrentDocument());
    EXPECT_FALSE(fs::exists(restored));
}

// A canvas that counts its document renders.
class OpenCountingCanvas : public CQB_VemoControlMat {
public:
    using CQB_VemoControlMat::CQB_VemoControlMat;
    void RenderDocument(CQB_DrawContext& context, std::uint32_t mask) override {
        ++renders;
        CQB_VemoControlMat::RenderDocument(context, mask);
    }
    int renders = 0;
};

// The main window's canvas steps of an opening and a closing, each asking for its repaint as
// the window's do: the tool, the zoom, the mat and the redraw.
class OpenCanvasWorkspace : public OpenWorkspace {
public:
    explicit OpenCanvasWorkspace(CQB_VemoDataList* documents) : OpenWorkspace(documents) {
        canvas = std::make_unique<OpenCountingCanvas>(this);
        canvas->set_mat_size(12, 12, tarnix::ui::kMatLandscape);
        canvas->OnSize(400, 300);
    }
    CQB_VemoControlMatUI* GetCanvas() override { return canvas.get(); }
    void SelectTool(int tool_id) override { canvas->SetTool(tool_id, true); }
    void ShowDocumentOnCanvas(bool) override {
        canvas->SetZoom(2, true);
        canvas->ReapplyMatAndMaterialSize(tarnix::ui::kMatDrawNow);
        canvas->Redraw(1);
    }
    bool CloseMainWindow(bool, int, int) override {
        ++closes;
        return true;
    }
    void exit() { AskSaveChanges(kPendingExit, nullptr, 0); }

    std::unique_ptr<OpenCountingCanvas> canvas;
    int closes = 0;
};

TEST_F(OpenProjects, OpeningAProjectDrawsTheDesignOnceAndClosingTheLastDrawsNothing) {
    const CQB_FilePath path = write_project(temp_.at("drawn once.tx5"));
    OpenCanvasWorkspace workspace(test_document_list());
    ASSERT_TRUE(workspace.OpenProject(path, 0));
    EXPECT_EQ(workspace.canvas->renders, 1);
    workspace.canvas->Redraw(0);
    EXPECT_EQ(workspace.canvas->renders, 2) << "the canvas draws again afterwards";

    workspace.canvas->renders = 0;
    workspace.exit();
    EXPECT_EQ(workspace.closes, 1);
    EXPECT_EQ(open_count(), 0u);
    EXPECT_EQ(workspace.canvas->renders, 0);
}

// Held repaints nest; only the last release repaints, and only when one was asked for.
TEST_F(OpenProjects, HeldRepaintsGiveOneRepaintAtTheLastRelease) {
    add_design("Held");
    OpenCanvasWorkspace workspace(test_document_list());
    OpenCountingCanvas& canvas = *workspace.canvas;
    canvas.HoldRepaints();
    canvas.ReleaseRepaints();
    EXPECT_EQ(canvas.renders, 0);
    canvas.HoldRepaints();
    canvas.HoldRepaints();
    canvas.SetTool(0, true);
    canvas.Redraw(1);
    canvas.Refresh();
    canvas.RefreshIfWindow();
    canvas.SetZoom(3, true);
    canvas.ReleaseRepaints();
    EXPECT_EQ(canvas.renders, 0);
    canvas.ReleaseRepaints();
    EXPECT_EQ(canvas.renders, 1);
    canvas.ReleaseRepaints();
    canvas.Redraw(0);
    EXPECT_EQ(canvas.renders, 2) << "a release too many holds nothing";
}

// The window's own title and Window menu.
class OpenProjectWindow : public MainWindowTest {};

TEST_F(OpenProjectWindow, TheWindowMenuListsTheDesignsAndChecksTheCurrentOne) {
    document_->title.Set(L"a");
    window_->ActivateCurrentDocument(2);
    EXPECT_EQ(utf8(window_text(window_->GetHwnd())),
              "Tarnix - Vivev Design and Vinyl Cutting Software from ZORVEL: a");

    auto second = std::make_unique<CQB_VemoDocument>();
    second->pages.push_back(std::make_unique<CQB_VemoPage>(second.get()));
    second->current_page = second->pages.back().get();
    second->title.Set(L"b");
    add_current_test_document(std::move(second));
    window_->ActivateCurrentDocument(2);

    const HMENU menu = window_->GetMenuObject(kWindowMenuObject)->GetHandle();
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(menu, count - 2), 4000u);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), 4001u);
    EXPECT_EQ(GetMenuState(menu, 4001, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuState(menu, 4000, MF_BYCOMMAND) & MF_CHECKED, 0u);

    // The menu item makes its design current.
    window_->OnDocumentCommand(4000);
    EXPECT_EQ(window_->GetCurrentDocument(), document_);
    EXPECT_EQ(GetMenuState(menu, 4000, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);

    EXPECT_TRUE(window_->CloseCurrentDocument());
    EXPECT_TRUE(window_->CloseCurrentDocument());
    EXPECT_EQ(window_->GetCurrentDocument(), nullptr);
    const int left = GetMenuItemCount(menu);
    ASSERT_GT(left, 0);
    EXPECT_LT(GetMenuItemID(menu, left - 1), 4000u) << "no design items are left";
    document_ = nullptr;
}

TEST_F(OpenProjectWindow, ADesignBroughtBackShowsTheViewItWasLeftWith) {
    GetAppSettings().auto_scale_mat_to_fit_window = true;
    document_->title.Set(L"a");
    window_->ActivateCurrentDocument(2);
    CQB_VemoControlMatUI* canvas = window_->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    window_->SetZoom(3.0, 5.0, 4.0);
    double x = 0;
    double y = 0;
    canvas->GetVisibleCenter(&x, &y);
    window_->SaveViewCenter();  // as opening or making another design does first

    auto second = std::make_unique<CQB_VemoDocument>();
    second->pages.push_back(std::make_unique<CQB_VemoPage>(second.get()));
    second->current_page = second->pages.back().get();
    second->title.Set(L"b");
    add_current_test_document(std::move(second));
    window_->ActivateCurrentDocument(0);  // shown as a new design is: fitted
    window_->OnDocumentCommand(4000);  // back to a: stored when left, shown again
    EXPECT_DOUBLE_EQ(canvas->zoom, 3.0);
    double back_x = 0;
    double back_y = 0;
    canvas->GetVisibleCenter(&back_x, &back_y);
    EXPECT_NEAR(back_x, x, 0.05);
    EXPECT_NEAR(back_y, y, 0.05);

    window_->OnDocumentCommand(4001);  // b: the fit it was left with
    const double shown = canvas->zoom;  // read first: asking for the fit sets the zoom
    EXPECT_DOUBLE_EQ(shown, canvas->GetFitZoom(1));
    EXPECT_TRUE(window_->CloseCurrentDocument());
}

}  // namespace
}  // namespace tarnix::test
