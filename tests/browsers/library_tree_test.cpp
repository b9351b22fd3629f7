// The library window's folder tree and tree panes on real library trees in a temporary folder:
// labels, the folder menu and buttons by folder type, adding folders and shortcuts, renaming,
// deleting to a test trash, importing files and refreshing; file dialogs answered by the harness.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "library/entries/file_entry.h"
#include "library/managers/library_manager.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/backend.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "library/entries/kind_entries.h"
#include "tests/browsers/trash_home.h"
#include "tests/library/library_folders.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/library/folder_dialogs.h"
#include "ui/library/library_window.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr const char* kTreeSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='8' "
    "height='8'/></svg>";

class TreeTestHost : public CQB_VemoMyLibraryHost {
public:
    CQB_VemoMyLibraryManager* GetLibraryManager(int kind) override {
        return kind == CQB_VemoMyLibraryManager::kProjects ? projects : designs;
    }
    bool ActivateLibraryEntry(CQB_VemoFileEntry&) override { return false; }
    void ResetTools() override { ++tool_resets; }
    HWND CanvasWindow() const override { return canvas; }
    // Each drop as its entries' file names and the screen point.
    bool DropLibraryEntries(const std::vector<CQB_VemoFileEntry*>& entries,
                            POINT screen) override {
        std::wstring names;
        for (const CQB_VemoFileEntry* entry : entries) {
            names += entry->path.GetFileName() + L" ";
        }
        drops.push_back(names + std::to_wstring(screen.x) + L"," + std::to_wstring(screen.y));
        return true;
    }

    CQB_VemoMyLibraryManager* designs = nullptr;
    CQB_VemoMyLibraryManager* projects = nullptr;
    int tool_resets = 0;
    HWND canvas;
    std::vector<std::wstring> drops;
};

class LibraryTree : public LibraryFolders {
protected:
    void SetUp() override {
        LibraryFolders::SetUp();
        ASSERT_TRUE(resources_) << resources_.error;
        temp_.mkdir("trash-home");
        trash_home_.emplace(temp_.at("trash-home"));
        saved_warn_ = GetAppSettings().shortcut_warn;
        GetAppSettings().shortcut_warn = false;
        temp_.mkdir("My Designs/Birds");
        temp_.mkdir("My Designs/Flowers");
        temp_.mkdir("Elsewhere/Cats/Lions");
        temp_.write("Elsewhere/Cats/tabby.svg", kTreeSvg);
        for (const char* name : {"My Designs/Birds/owl.svg", "My Designs/Birds/wren.svg"}) {
            temp_.write(name, kTreeSvg);
        }
        databases_ = CreateLibraryDatabases();
        ASSERT_NE(databases_, nullptr);
        designs_ = std::make_unique<CQB_VemoMyLibraryManager_MyLibrary>(databases_);
        projects_ = std::make_unique<CQB_VemoMyLibraryManager_Projects>(databases_);
        ASSERT_TRUE(designs_->Init());
        ASSERT_TRUE(projects_->Init());
        host_.designs = designs_.get();
        host_.projects = projects_.get();
        ui_.answer_file_dialogs(&file_answer_, &requests_);
        window_ = std::make_unique<CQB_VemoMyLibraryDialog>(&host_);
        ASSERT_TRUE(window_->CreateModeless(
            nullptr, MAKEINTRESOURCEW(CQB_VemoMyLibraryDialog::kResource), HWND(),
            CQB_VemoMyLibraryDialog::kDialogNumber));
        view_ = window_->GetDesignView();
        ASSERT_NE(view_, nullptr);
        ui_.pump();
    }

    void TearDown() override {
        ui_.pump();
        if (window_) {
            window_->DestroyOwnWindow();
            window_.reset();
        }
        designs_.reset();
        projects_.reset();
        GetAppSettings().shortcut_warn = saved_warn_;
        trash_home_.reset();
        LibraryFolders::TearDown();
    }

    CQB_VemoControlMyLibraryTree& tree() { return view_->Tree(); }
    CQB_VemoMyLibraryTreeView& pane() { return view_->TreePane(); }
    CQB_VemoFileEntry* folder(const wchar_t* title_path) { return view_->FindFolder(title_path); }
    std::wstring label(const CQB_VemoFileEntry* entry) {
        return tree().GetItemText(tree().FindItemByEntry(entry, TVI_ROOT));
    }
    // Answers the next message box with `button`, keeping its text.
    void answer_box(int button) {
        ui_.when_active([this, button](HWND box) {
            boxes_.push_back(message_box_text(box));
            ui_.click(GetDlgItem(box, button));
        });
    }
    bool enabled(int button) { return IsWindowEnabled(pane().Button(button).GetHwnd()) != 0; }

    UiHarness ui_;
    ScopedProgramResources resources_;
    CQB_VemoLibraryDatabases* databases_ = nullptr;
    std::unique_ptr<CQB_VemoMyLibraryManager_MyLibrary> designs_;
    std::unique_ptr<CQB_VemoMyLibraryManager_Projects> projects_;
    TreeTestHost host_;
    std::unique_ptr<CQB_VemoMyLibraryDialog> window_;
    CQB_VemoMyLibraryViewUI* view_ = nullptr;
    std::wstring file_answer_;
    std::vector<platform::FileDialogRequest> requests_;
    std::vector<std::wstring> boxes_;
    std::optional<ScopedTrashHome> trash_home_;
    bool saved_warn_ = true;
};

TEST_F(LibraryTree, LabelsCountOwnFilesAndNewItemsAreCut) {
    temp_.mkdir("My Designs/Stars");
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        temp_.mkdir(std::string("My Designs/Stars/") + name);
    }
    for (const char* name : {"x.svg", "y.svg", "z.svg"}) {
        temp_.write(std::string("My Designs/Stars/") + name, kTreeSvg);
    }
    ASSERT_TRUE(pane().Refresh());
    CQB_VemoFileEntry* stars = folder(L"My Designs/Stars");
    ASSERT_NE(stars, nullptr);
    ASSERT_TRUE(tree().SelectEntry(stars));
    EXPECT_EQ(label(stars), L"Stars (3)");
    EXPECT_EQ(label(folder(L"My Designs/Flowers")), L"Flowers");

    CQB_VemoFileEntryFolder long_folder;
    const std::wstring name(70, L'n');
    long_folder.title.Set(name.c_str());
    long_folder.name.Set(name.c_str());
    const CQB_ControlTree::Item item = tree().InsertFolderItem(&long_folder, TVI_ROOT);
    EXPECT_EQ(tree().GetItemText(item), name.substr(0, 63));
    // Set again from the name, the label is never cut.
    tree().RefreshLabels(item, &long_folder, false);
    EXPECT_EQ(tree().GetItemText(item), name);
    SendMessageW(tree().GetHwnd(), TVM_DELETEITEM, 0, static_cast<LPARAM>(item.value));
}

TEST_F(LibraryTree, TheMenuAndButtonsFollowTheFolderType) {
    CQB_VemoFileEntryFolder shortcut_like(L"Link", kFolderShortcut);
    CQB_VemoFileEntryFolder type_six(L"Six", 6);
    CQB_VemoFileEntry* birds = folder(L"My Designs/Birds");
    ASSERT_NE(birds, nullptr);
    const unsigned commands[] = {CQB_VemoControlMyLibraryTree::kAddFolderCommand,
                                 CQB_VemoControlMyLibraryTree::kRenameFolderCommand,
                                 CQB_VemoControlMyLibraryTree::kDeleteFolderCommand,
                                 CQB_VemoControlMyLibraryTree::kAddFileCommand};
    const struct {
        const CQB_VemoFileEntry* entry;
        std::vector<bool> menu;
    } menu_cases[] = {
        {designs_->my_library, {true, false, false, true}},
        {designs_->FavoritesFolder(), {false, false, false, false}},
        {birds, {true, true, true, true}},
    };
    const HMENU menu = GetSubMenu(tree().GetMenu(), 0);
    ASSERT_TRUE(menu);
    for (const auto& c : menu_cases) {
        tree().PrepareMenu(c.entry);
        std::vector<bool> on;
        for (unsigned command : commands) {
            on.push_back((GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) == 0);
        }
        EXPECT_EQ(on, c.menu) << c.entry->name.c_str();
    }

    const struct {
        CQB_VemoMyLibraryTreeView* pane;
        const CQB_VemoFileEntry* entry;
        std::vector<bool> buttons;  // add folder, delete folder, add files
    } button_cases[] = {
        {&pane(), designs_->my_library, {true, false, true}},
        {&pane(), &shortcut_like, {true, true, true}},
        {&pane(), designs_->FavoritesFolder(), {false, false, false}},
        {&window_->GetProjectView()->TreePane(), &type_six, {true, false, false}},
        {&pane(), &type_six, {false, false, false}},
    };
    for (const auto& c : button_cases) {
        c.pane->SetButtons(c.entry);
        std::vector<bool> on;
        for (int button : {CQB_VemoMyLibraryTreeView::kAddFolderItem,
                           CQB_VemoMyLibraryTreeView::kDeleteFolderItem,
                           CQB_VemoMyLibraryTreeView::kAddFilesItem}) {
            on.push_back(IsWindowEnabled(c.pane->Button(button).GetHwnd()) != 0);
        }
        EXPECT_EQ(on, c.buttons) << c.entry->name.c_str();
    }
    // Selecting in the tree sets them the same way.
    ASSERT_TRUE(tree().SelectEntry(designs_->my_library));
    EXPECT_TRUE(enabled(CQB_VemoMyLibraryTreeView::kAddFolderItem));
    EXPECT_FALSE(enabled(CQB_VemoMyLibraryTreeView::kDeleteFolderItem));
}

TEST_F(LibraryTree, EachSourceHasItsOwnPaneAndTreeAndClearsThemAlone) {
    auto* designs = dynamic_cast<CQB_VemoMyLibraryTreeView_MyLibrary*>(&pane());
    CQB_VemoMyLibraryViewUI* project_view = window_->GetProjectView();
    auto* projects = dynamic_cast<CQB_VemoMyLibraryTreeView_Projects*>(&project_view->TreePane());
    ASSERT_NE(designs, nullptr);
    ASSERT_NE(projects, nullptr);
    EXPECT_NE(dynamic_cast<CQB_VemoControlMyLibraryTree_MyLibrary*>(&designs->Tree()), nullptr);
    EXPECT_NE(dynamic_cast<CQB_VemoControlMyLibraryTree_Projects*>(&projects->Tree()), nullptr);
    // Only the designs tree's menu offers the library imports.
    const struct {
        CQB_VemoMyLibraryTreeView* pane;
        CQB_VemoFileEntry* folder;
        bool imports;
    } menus[] = {{designs, designs_->my_library, true}, {projects, projects_->my_projects, false}};
    for (const auto& m : menus) {
        m.pane->Tree().PrepareMenu(m.folder);
        const UINT state = GetMenuState(GetSubMenu(m.pane->Tree().GetMenu(), 0),
                                        CQB_VemoControlMyLibraryTree::kImportShapesCommand,
                                        MF_BYCOMMAND);
        EXPECT_EQ((state & MF_GRAYED) == 0, m.imports);
    }

    // Clearing empties the tree and the list; the entries stay with the library.
    const struct {
        CQB_VemoMyLibraryViewUI* view;
        CQB_VemoMyLibraryTreeView* pane;
        CQB_VemoFileEntry* folder;
    } cases[] = {{view_, designs, folder(L"My Designs/Birds")},
                 {project_view, projects, projects_->my_projects}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.pane->Tree().SelectEntry(c.folder));
        ASSERT_EQ(c.view->ShownFolder(), c.folder);
        ASSERT_FALSE(c.pane->RootEntries().empty());
        c.pane->Clear();
        EXPECT_TRUE(c.pane->RootEntries().empty());
        EXPECT_FALSE(c.pane->Tree().GetChild(TVI_ROOT));
        EXPECT_EQ(c.view->ShownFolder(), c.folder) << "a selection that went tells nothing";
        EXPECT_FALSE(c.folder->name.IsEmpty());
        c.view->Reload();
    }
    EXPECT_FALSE(designs->IsClearing());
}

TEST_F(LibraryTree, ARootEntryLeavesTheListTheTreeAndItsParent) {
    auto owned = std::make_unique<CQB_VemoFileEntryFolder>(L"Extra", kFolderPlain);
    CQB_VemoFileEntry* extra = owned.get();
    designs_->Root()->AddChild(owned.release(), 0);
    const CQB_ControlTree::Item item = pane().AddRootEntry(extra, TVI_ROOT);
    ASSERT_TRUE(item);
    CQB_VemoFileEntryFolder unlisted(L"Unlisted", kFolderPlain);
    const struct {
        CQB_VemoFileEntry* entry;
        bool removed;
    } cases[] = {{nullptr, true}, {&unlisted, false}, {extra, true}};
    const std::size_t listed = pane().RootEntries().size();
    for (const auto& c : cases) {
        const CQB_ControlTree::Item at = c.entry == extra ? item : CQB_ControlTree::Item();
        EXPECT_EQ(pane().RemoveRootEntry(c.entry, at), c.removed);
    }
    EXPECT_EQ(pane().RootEntries().size(), listed - 1);
    EXPECT_EQ(folder(L"Extra"), nullptr);
    for (auto at = tree().GetChild(TVI_ROOT); at; at = tree().GetNextSibling(at)) {
        EXPECT_NE(tree().GetItemText(at), L"Extra");
    }
}

// The add-folder dialog run over a folder with steps on its window.
struct AddFolderRun {
    INT_PTR result = 0;
    std::vector<std::wstring> boxes;
    std::vector<std::wstring> windows;  // captions of the windows that came up over it
};

class LibraryAddFolder : public LibraryTree {
protected:
    // With `refused`, the error box after OK is answered and the dialog, still open, cancelled.
    AddFolderRun run(CQB_VemoMyLibraryAddFolderDialog& dialog, std::function<void(HWND)> steps,
                     bool refused = false) {
        AddFolderRun out;
        std::function<void(HWND)> answer = [&](HWND box) {
            if (CQB_Dialog::FromHandle(box) == &dialog) {
                ui_.when_active(answer);
                return;
            }
            out.boxes.push_back(message_box_text(box));
            ui_.click(GetDlgItem(box, IDOK));
            PostMessageW(dialog.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
        };
        ui_.when_active([&, steps](HWND window) {
            steps(window);
            ui_.click(GetDlgItem(window, IDOK));
            if (refused) {
                ui_.when_active(answer);
            }
        });
        out.result = dialog.DoModal(nullptr,
                                    MAKEINTRESOURCEW(CQB_VemoMyLibraryAddFolderDialog::kResource),
                                    HWND(), CQB_VemoMyLibraryAddFolderDialog::kResource);
        return out;
    }
    // Ticks or unticks the shortcut box as a click would, answered before it returns.
    static void set_shortcut(HWND dialog, bool on) {
        const HWND box = GetDlgItem(dialog, CQB_VemoMyLibraryAddFolderDialog::kShortcutCheck);
        SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        SendMessageW(dialog, WM_COMMAND, CQB_VemoMyLibraryAddFolderDialog::kShortcutCheck, 0);
    }
    void type_name(HWND dialog, const std::wstring& name) {
        SetWindowTextW(GetDlgItem(dialog, CQB_VemoMyLibraryAddFolderDialog::kNameEdit),
                       name.c_str());
    }
};

TEST_F(LibraryAddFolder, RefusedNamesKeepTheDialogOpenAndCreateNothing) {
    temp_.write("My Designs/Owls", "a file");
    const struct {
        std::wstring name;
        const wchar_t* box;
    } cases[] = {
        {L"Owls", L"A folder with that name already exists. Please choose a different name."},
        {L"", L"Please enter a folder name."},
        // Mend: a typed name is one name in the folder, never a way out of it.
        {L"../Out", L"Unable to create the folder."},
        {L"..", L"Unable to create the folder."},
        {L".", L"Unable to create the folder."},
    };
    for (const auto& c : cases) {
        CQB_VemoMyLibraryAddFolderDialog dialog(designs_->my_library);
        const AddFolderRun r =
            run(dialog, [&](HWND window) { type_name(window, c.name); }, true);
        EXPECT_EQ(r.result, IDCANCEL);
        EXPECT_EQ(r.boxes, std::vector<std::wstring>{c.box});
        EXPECT_TRUE(dialog.resultPath.IsEmpty());
    }
    EXPECT_FALSE(temp_.exists("Out"));
}

TEST_F(LibraryAddFolder, RenamingToTheSameNameInOtherCaseChangesNothing) {
    CQB_VemoFileEntry* birds = folder(L"My Designs/Birds");
    ASSERT_NE(birds, nullptr);
    CQB_VemoMyLibraryAddFolderDialog dialog(birds);
    dialog.renameMode = true;
    std::wstring shown;
    const AddFolderRun r = run(dialog, [&](HWND window) {
        shown = window_text(GetDlgItem(window, CQB_VemoMyLibraryAddFolderDialog::kNameEdit));
        type_name(window, L"BIRDS");
    });
    EXPECT_EQ(shown, L"Birds");
    EXPECT_EQ(r.result, IDOK);
    EXPECT_TRUE(temp_.exists("My Designs/Birds/owl.svg"));
    EXPECT_EQ(birds->path.GetPathUtf8(), temp_.at("My Designs/Birds"));
}

TEST_F(LibraryAddFolder, AShortcutUntickedMakesAPlainFolderWithoutAWarning) {
    file_answer_ = temp_.wat("Elsewhere/Cats");
    GetAppSettings().shortcut_warn = false;
    CQB_VemoMyLibraryAddFolderDialog dialog(designs_->my_library);
    const AddFolderRun r = run(dialog, [&](HWND window) {
        set_shortcut(window, true);
        EXPECT_TRUE(IsWindowEnabled(
            GetDlgItem(window, CQB_VemoMyLibraryAddFolderDialog::kChooseButton)));
        SendMessageW(window, WM_COMMAND, CQB_VemoMyLibraryAddFolderDialog::kChooseButton, 0);
        ASSERT_FALSE(requests_.empty());
        EXPECT_EQ(requests_.back().kind, platform::FileDialogRequest::Kind::Folder);
        EXPECT_EQ(requests_.back().title, L"Choose Folder") << "named after its button";
        EXPECT_EQ(window_text(GetDlgItem(window, CQB_VemoMyLibraryAddFolderDialog::kChosenText)),
                  temp_.wat("Elsewhere/Cats"));
        EXPECT_EQ(window_text(GetDlgItem(window, CQB_VemoMyLibraryAddFolderDialog::kNameEdit)),
                  L"Cats");
        set_shortcut(window, false);
        EXPECT_FALSE(IsWindowEnabled(
            GetDlgItem(window, CQB_VemoMyLibraryAddFolderDialog::kChooseButton)));
    });
    EXPECT_EQ(r.result, IDOK);
    EXPECT_FALSE(GetAppSettings().shortcut_warn);
    EXPECT_FALSE(dialog.isShortcut);
    EXPECT_EQ(dialog.resultPath.GetPathUtf8(), temp_.at("My Designs/Cats"));
    EXPECT_TRUE(temp_.exists("My Designs/Cats"));
    EXPECT_FALSE(CQB_FilePath(temp_.wat("My Designs/Cats")).IsShortcut());
}

TEST_F(LibraryAddFolder, DoNotShowAgainTurnsTheWarningOff) {
    GetAppSettings().shortcut_warn = true;
    CQB_VemoMyLibraryAddFolderDialog dialog(designs_->my_library);
    std::vector<std::wstring> shown;
    ui_.run_steps({
        [&](HWND window) {
            ui_.when_active([&](HWND warning) {
                shown.push_back(window_text(warning));
                ui_.click(GetDlgItem(warning, CQB_VemoShortcutWarningDialog::kDoNotShowAgain));
                ui_.click(GetDlgItem(warning, IDOK));
            });
            const HWND box = GetDlgItem(window, CQB_VemoMyLibraryAddFolderDialog::kShortcutCheck);
            PostMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
            PostMessageW(window, WM_COMMAND, CQB_VemoMyLibraryAddFolderDialog::kShortcutCheck, 0);
        },
        [&](HWND window) {
            // Ticked again with the setting off: no second warning.
            set_shortcut(window, false);
            set_shortcut(window, true);
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        },
    });
    EXPECT_EQ(dialog.DoModal(nullptr,
                             MAKEINTRESOURCEW(CQB_VemoMyLibraryAddFolderDialog::kResource), HWND(),
                             CQB_VemoMyLibraryAddFolderDialog::kResource),
              IDCANCEL);
    EXPECT_EQ(shown, std::vector<std::wstring>{L"Shortcut Warning"});
    EXPECT_FALSE(GetAppSettings().shortcut_warn);
}

TEST_F(LibraryTree, AShortcutToAFolderElsewhereListsItsFoldersAndDesigns) {
    file_answer_ = temp_.wat("Elsewhere/Cats");
    ASSERT_TRUE(tree().SelectEntry(designs_->my_library));
    ui_.when_active([&](HWND window) {
        SendMessageW(GetDlgItem(window, CQB_VemoMyLibraryAddFolderDialog::kShortcutCheck),
                     BM_SETCHECK, BST_CHECKED, 0);
        SendMessageW(window, WM_COMMAND, CQB_VemoMyLibraryAddFolderDialog::kShortcutCheck, 0);
        SendMessageW(window, WM_COMMAND, CQB_VemoMyLibraryAddFolderDialog::kChooseButton, 0);
        ui_.click(GetDlgItem(window, IDOK));
    });
    ASSERT_TRUE(pane().AddFolder(nullptr));
    const CQB_FilePath link(temp_.wat("My Designs/Cats"));
    EXPECT_TRUE(link.IsShortcut());
    ASSERT_TRUE(pane().Refresh());
    CQB_VemoFileEntry* cats = folder(L"My Designs/Cats");
    ASSERT_NE(cats, nullptr);
    EXPECT_EQ(cats->folder_kind, kFolderShortcut);
    EXPECT_TRUE(tree().FindItemByEntry(folder(L"My Designs/Cats/Lions"), TVI_ROOT));
    ASSERT_TRUE(tree().SelectEntry(cats));
    ASSERT_EQ(cats->files.size(), 1u);
    EXPECT_EQ(cats->files[0]->path.GetPathUtf8(), temp_.at("Elsewhere/Cats/tabby.svg"));

    // Deleting it takes the link only.
    answer_box(IDYES);
    ASSERT_TRUE(pane().DeleteFolder(cats));
    EXPECT_FALSE(link.IsShortcut());
    EXPECT_TRUE(temp_.exists("Elsewhere/Cats/tabby.svg"));
    EXPECT_EQ(folder(L"My Designs/Cats"), nullptr);
}

TEST_F(LibraryTree, RenamingAFolderReadsItsFilesFromTheNewName) {
    CQB_VemoFileEntry* birds = folder(L"My Designs/Birds");
    ASSERT_NE(birds, nullptr);
    ASSERT_TRUE(tree().SelectEntry(birds));
    ui_.when_active([&](HWND window) {
        SetWindowTextW(GetDlgItem(window, CQB_VemoSvgAddFolderDialog::kNameBox), L"Owls");
        ui_.click(GetDlgItem(window, IDOK));
    });
    ASSERT_TRUE(pane().RenameFolder(nullptr));
    EXPECT_TRUE(temp_.exists("My Designs/Owls/owl.svg"));
    EXPECT_FALSE(temp_.exists("My Designs/Birds"));
    EXPECT_EQ(label(birds), L"Owls");
    ASSERT_TRUE(tree().SelectEntry(designs_->my_library));
    ASSERT_TRUE(tree().SelectEntry(birds));
    ASSERT_EQ(birds->files.size(), 2u);
    for (const CQB_VemoFileEntry* file : birds->files) {
        EXPECT_EQ(file->path.GetPathUtf8().rfind(temp_.at("My Designs/Owls/"), 0), 0u)
            << file->path.GetPathUtf8();
    }
}

TEST_F(LibraryTree, DeletingAFolderThatHoldsFilesAsksTwiceAndTrashesIt) {
    CQB_VemoFileEntry* birds = folder(L"My Designs/Birds");
    ASSERT_NE(birds, nullptr);
    // No to the second question keeps everything.
    answer_box(IDYES);
    answer_box(IDNO);
    EXPECT_FALSE(pane().DeleteFolder(birds));
    EXPECT_TRUE(temp_.exists("My Designs/Birds/owl.svg"));
    EXPECT_EQ(boxes_, (std::vector<std::wstring>{
                          L"Are you sure you want to delete the folder \"Birds\"?",
                          L"The folder holds 2 files. Move it to the trash?"}));
    answer_box(IDYES);
    answer_box(IDYES);
    ASSERT_TRUE(pane().DeleteFolder(birds));
    EXPECT_FALSE(temp_.exists("My Designs/Birds"));
    EXPECT_TRUE(temp_.exists("trash-home/Trash/files/Birds/owl.svg"));
    EXPECT_EQ(folder(L"My Designs/Birds"), nullptr);
    EXPECT_FALSE(tree().FindItemByPath(CQB_FilePath(temp_.wat("My Designs/Birds")), TVI_ROOT,
                                       nullptr));
}

TEST_F(LibraryTree, AddingFilesCopiesNewNamesAndNamesTheOnesLeftOut) {
    temp_.mkdir("In");
    for (const char* name : {"In/owl.svg", "In/robin.svg", "In/lark.svg"}) {
        temp_.write(name, kTreeSvg);
    }
    ui_.backend().set_file_responder(
        [this](const platform::FileDialogRequest& q, platform::FileDialogAnswer& a) {
            requests_.push_back(q);
            for (const char* name : {"In/owl.svg", "In/robin.svg", "In/lark.svg"}) {
                a.paths.push_back(temp_.wat(name));
            }
            return true;
        });
    CQB_VemoFileEntry* birds = folder(L"My Designs/Birds");
    ASSERT_TRUE(tree().SelectEntry(birds));
    answer_box(IDOK);
    ASSERT_TRUE(pane().AddFiles(nullptr));
    EXPECT_EQ(host_.tool_resets, 1);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_TRUE(requests_[0].multiple);
    EXPECT_EQ(requests_[0].title, L"Choose a SVG file to import");
    ASSERT_EQ(requests_[0].filters.size(), 2u);
    EXPECT_EQ(requests_[0].filters[0].first, L"All Readable Files");
    EXPECT_EQ(requests_[0].filters[0].second, (std::vector<std::wstring>{L"*.svg", L"*.svgz"}));
    EXPECT_EQ(boxes_, (std::vector<std::wstring>{
                          L"1 files were not added: a file of that name is already in the "
                          L"folder."}));
    EXPECT_TRUE(temp_.exists("My Designs/Birds/robin.svg"));
    EXPECT_TRUE(temp_.exists("My Designs/Birds/lark.svg"));
    // The refresh selected Birds again, its files read again.
    birds = folder(L"My Designs/Birds");
    ASSERT_NE(birds, nullptr);
    EXPECT_EQ(tree().GetItemEntry(tree().GetSelection()), birds);
    EXPECT_EQ(label(birds), L"Birds (4)");
}

TEST_F(LibraryTree, RefreshSelectsTheFolderAgainAndCommandsNeedOne) {
    ASSERT_TRUE(tree().SelectEntry(folder(L"My Designs/Birds")));
    temp_.write("My Designs/Birds/finch.svg", kTreeSvg);
    SendMessageW(pane().GetHwnd(), WM_COMMAND, CQB_VemoMyLibraryTreeView::kRefreshItem, 0);
    CQB_VemoFileEntry* birds = folder(L"My Designs/Birds");
    ASSERT_NE(birds, nullptr);
    EXPECT_EQ(tree().GetItemEntry(tree().GetSelection()), birds);
    EXPECT_EQ(label(birds), L"Birds (3)");

    CQB_VemoMyLibraryTreeView& projects = window_->GetProjectView()->TreePane();
    ASSERT_FALSE(projects.Tree().GetSelection());
    answer_box(IDOK);
    EXPECT_FALSE(projects.AddFolder(nullptr));
    EXPECT_EQ(boxes_, std::vector<std::wstring>{L"Please select a folder"});
}

// ---- dragging designs and folders ------------------------------------------------------------

class LibraryDrag : public LibraryTree {
protected:
    void SetUp() override {
        LibraryTree::SetUp();
        window_->ShowLibrary(true);
        RECT library{};
        GetWindowRect(window_->GetHwnd(), &library);
        // The stand-in canvas lies right of the library window.
        canvas_rect_ = RECT{library.right + 20, library.top, library.right + 220, library.top + 200};
        host_.canvas = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE,
                                       canvas_rect_.left, canvas_rect_.top, 200, 200, HWND(),
                                       HMENU(), HINSTANCE(), nullptr);
        birds_ = folder(L"My Designs/Birds");
        ASSERT_NE(birds_, nullptr);
        view_->ShowFolder(birds_);
        ASSERT_EQ(birds_->files.size(), 2u);
        ui_.pump();
    }
    void TearDown() override {
        DestroyWindow(host_.canvas);
        LibraryTree::TearDown();
    }
    HWND grid() { return view_->Thumbnails().GetHwnd(); }
    // A screen point in the grid's client coordinates.
    POINT in_grid(POINT screen) {
        ScreenToClient(grid(), &screen);
        return screen;
    }
    // The middle of the entry's tree item on the screen.
    POINT item_on_screen(CQB_VemoControlMyLibraryTree& tree, const CQB_VemoFileEntry* entry) {
        RECT r{};
        tree.GetItemRect(tree.FindItemByEntry(entry, TVI_ROOT), &r);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(tree.GetHwnd(), &p);
        return p;
    }
    // Presses the grid's first cell and moves 21 pixels: the drag has begun.
    void begin_design_drag() {
        // Not the second press of a double click.
        ui_.advance(GetDoubleClickTime() + 1);
        ui_.press(grid(), POINT{25, 25});
        ui_.move(grid(), POINT{45, 25});
        EXPECT_FALSE(ImageList_DragWindow()) << "20 pixels keep the click";
        ui_.move(grid(), POINT{46, 25});
        EXPECT_TRUE(ImageList_DragWindow());
        EXPECT_EQ(view_->Thumbnails().MouseMode(), 3);
    }

    RECT canvas_rect_{};
    CQB_VemoFileEntry* birds_ = nullptr;
};

TEST_F(LibraryDrag, DesignsDropOnTheCanvasOnlyOverIt) {
    enum Target { kCanvas, kOutside, kTreeBelowItems, kCaptureLost };
    const POINT on_canvas{canvas_rect_.left + 50, canvas_rect_.top + 40};
    const std::wstring at_canvas =
        std::to_wstring(on_canvas.x) + L"," + std::to_wstring(on_canvas.y);
    const struct {
        bool both;
        Target target;
        std::vector<std::wstring> drops;
    } cases[] = {
        {false, kCanvas, {L"owl.svg " + at_canvas}},
        {true, kCanvas, {L"owl.svg wren.svg " + at_canvas}},
        {false, kOutside, {}},
        {false, kTreeBelowItems, {}},
        {true, kCaptureLost, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target));
        host_.drops.clear();
        if (c.both) {
            for (const int x : {25, 75}) {
                SendMessageW(grid(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(x, 25));
                SendMessageW(grid(), WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(x, 25));
            }
        }
        begin_design_drag();
        EXPECT_EQ(view_->GetSelection().Count(), c.both ? 2u : 1u) << "a selected cell drags all";
        POINT target = on_canvas;
        if (c.target == kOutside) {
            target = POINT{canvas_rect_.left, canvas_rect_.bottom + 300};
        } else if (c.target == kTreeBelowItems) {
            RECT tree{};
            GetWindowRect(view_->Tree().GetHwnd(), &tree);
            target = POINT{tree.left + 10, tree.bottom - 5};
        }
        ui_.move(grid(), in_grid(target));
        if (c.target == kCaptureLost) {
            SetCapture(host_.canvas);
            EXPECT_FALSE(ImageList_DragWindow()) << "the image goes with the capture";
            ReleaseCapture();
        }
        ui_.release(grid(), in_grid(target));
        EXPECT_EQ(host_.drops, c.drops);
        EXPECT_FALSE(ImageList_DragWindow());
        EXPECT_EQ(view_->GetSelection().Count(), 0u);
        EXPECT_EQ(view_->Thumbnails().MouseMode(), 0);
    }
}

TEST_F(LibraryDrag, DesignsDroppedOnFoldersMoveOrBecomeFavourites) {
    temp_.write("My Designs/Birds/robin.svg", kTreeSvg);
    temp_.write("My Designs/Flowers/owl.svg", kTreeSvg);
    std::filesystem::copy_file(TARNIX_SOURCE_DIR "/tests/data/designs/shape_bundle.vemo",
                               temp_.at("My Designs/Birds/shape_bundle.vemo"));
    ASSERT_TRUE(pane().Refresh());
    birds_ = folder(L"My Designs/Birds");
    CQB_VemoFileEntry* flowers = folder(L"My Designs/Flowers");
    CQB_VemoFileEntry* favorites = designs_->FavoritesFolder();
    ASSERT_TRUE(birds_ && flowers && favorites);
    view_->ShowFolder(birds_);
    ASSERT_EQ(birds_->files.size(), 3u);

    // Two designs dragged onto Favorites: both listed, the item counts them, then selected.
    for (const int x : {25, 75}) {
        SendMessageW(grid(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(x, 25));
        SendMessageW(grid(), WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(x, 25));
    }
    begin_design_drag();
    const POINT favorites_item = item_on_screen(tree(), favorites);
    ui_.move(grid(), in_grid(favorites_item));
    EXPECT_EQ(tree().DropTarget(), tree().FindItemByEntry(favorites, TVI_ROOT));
    ui_.release(grid(), in_grid(favorites_item));
    ASSERT_EQ(favorites->files.size(), 2u);
    EXPECT_EQ(favorites->files[0]->path.GetFileName(), L"owl.svg");
    EXPECT_EQ(favorites->files[1]->path.GetFileName(), L"robin.svg");
    EXPECT_EQ(label(favorites), L"Favorites (2)");
    EXPECT_TRUE(host_.drops.empty());
    EXPECT_EQ(tree().GetItemEntry(tree().GetSelection()), favorites) << "after the posted message";
    EXPECT_FALSE(tree().DropTarget());

    // Onto a plain folder: SVG files move, a bundle's design and a name already there stay.
    view_->ShowFolder(birds_);
    CQB_VemoFileEntry* bundle = nullptr;
    for (CQB_VemoFileEntry* sub : birds_->folders) {
        bundle = sub->ListsBundleFile() ? sub : bundle;
    }
    ASSERT_TRUE(bundle != nullptr && !bundle->files.empty());
    const auto entry_named = [this](const wchar_t* name) -> CQB_VemoFileEntry* {
        for (CQB_VemoFileEntry* entry : birds_->files) {
            if (entry->path.GetFileName() == name) {
                return entry;
            }
        }
        return nullptr;
    };
    const struct {
        std::vector<CQB_VemoFileEntry*> entries;
        std::vector<const char*> moved;
        std::wstring box;
    } cases[] = {
        {{entry_named(L"robin.svg"), entry_named(L"wren.svg"), bundle->files[0]},
         {"robin.svg", "wren.svg"},
         L"Some of the files cannot be moved.\n\nshape_bundle.vemo"},
        {{entry_named(L"owl.svg")}, {}, L"Some of the files cannot be moved.\n\nowl.svg"},
    };
    for (const auto& c : cases) {
        boxes_.clear();
        CQB_VemoFileEntrySelection selection;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            ASSERT_NE(c.entries[i], nullptr);
            selection.InsertEntry(static_cast<std::int32_t>(i), c.entries[i]);
        }
        answer_box(IDOK);
        pane().DropEntriesOnFolder(&selection, flowers);
        EXPECT_EQ(boxes_, std::vector<std::wstring>{c.box});
        for (const char* name : c.moved) {
            EXPECT_TRUE(temp_.exists(std::string("My Designs/Flowers/") + name)) << name;
            EXPECT_FALSE(temp_.exists(std::string("My Designs/Birds/") + name)) << name;
        }
    }
    EXPECT_TRUE(temp_.exists("My Designs/Birds/owl.svg")) << "never over a file of its name";
    EXPECT_TRUE(temp_.exists("My Designs/Birds/shape_bundle.vemo"));
    EXPECT_EQ(flowers->files.size(), 2u);
    EXPECT_EQ(label(flowers), L"Flowers (2)");
    EXPECT_EQ(view_->Thumbnails().GetEntry(1), nullptr) << "the grid lists only owl.svg now";
}

TEST_F(LibraryDrag, FoldersDragOntoPlainFoldersOnly) {
    temp_.mkdir("My Designs/Flowers/Roses");
    ASSERT_TRUE(pane().Refresh());
    CQB_VemoFileEntry* birds = folder(L"My Designs/Birds");
    CQB_VemoFileEntry* flowers = folder(L"My Designs/Flowers");
    CQB_VemoFileEntry* roses = folder(L"My Designs/Flowers/Roses");
    ASSERT_TRUE(birds && flowers && roses);
    CQB_VemoFileEntryFolder shortcut(L"Link", kFolderShortcut);
    CQB_VemoFileEntryFolder bundle(L"Bundle", kFolderVemoBundle);
    shortcut.path.SetPath(CQB_WString(temp_.at("Elsewhere/Cats").c_str()).c_str());
    bundle.path = shortcut.path;
    const struct {
        CQB_VemoFileEntry* dragged;
        CQB_VemoFileEntry* target;
    } refused[] = {
        {&shortcut, birds},
        {&bundle, birds},
        {designs_->my_library, birds},
        {flowers, designs_->FavoritesFolder()},
        {flowers, roses},
    };
    for (const auto& c : refused) {
        boxes_.clear();
        answer_box(IDOK);
        EXPECT_FALSE(tree().MoveFolder(CQB_ControlTree::Item(), c.dragged,
                                       tree().FindItemByEntry(c.target, TVI_ROOT), c.target));
        EXPECT_EQ(boxes_,
                  std::vector<std::wstring>{L"The folder cannot be moved to this location."});
    }
    EXPECT_TRUE(temp_.exists("My Designs/Flowers/Roses"));
    EXPECT_TRUE(temp_.exists("Elsewhere/Cats/tabby.svg"));

    // A drag in the tree: Flowers into Birds, on disk and in the tree, then selected.
    boxes_.clear();
    SendMessageW(tree().GetHwnd(), TVM_EXPAND, TVE_EXPAND,
                 static_cast<LPARAM>(tree().FindItemByEntry(designs_->my_library, TVI_ROOT).value));
    const POINT from = item_on_screen(tree(), flowers);
    const POINT to = item_on_screen(tree(), birds);
    POINT a = from;
    POINT b = to;
    ScreenToClient(tree().GetHwnd(), &a);
    ScreenToClient(tree().GetHwnd(), &b);
    ui_.press(tree().GetHwnd(), a);
    ui_.move(tree().GetHwnd(), POINT{a.x, a.y + 6});
    EXPECT_TRUE(pane().FolderDragging());
    EXPECT_TRUE(ImageList_DragWindow());
    ui_.move(tree().GetHwnd(), b);
    ui_.release(tree().GetHwnd(), b);
    EXPECT_FALSE(pane().FolderDragging());
    EXPECT_FALSE(ImageList_DragWindow());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(temp_.exists("My Designs/Birds/Flowers/Roses"));
    EXPECT_FALSE(temp_.exists("My Designs/Flowers"));
    EXPECT_EQ(flowers->parent, birds);
    EXPECT_EQ(roses->path.GetPathUtf8(), temp_.at("My Designs/Birds/Flowers/Roses"))
        << "the folders below follow";
    const CQB_ControlTree::Item moved = tree().FindItemByEntry(flowers, TVI_ROOT);
    EXPECT_TRUE(moved);
    EXPECT_EQ(handle_cast<CQB_ControlTree::Item>(SendMessageW(
                  tree().GetHwnd(), TVM_GETNEXTITEM, TVGN_PARENT, static_cast<LPARAM>(moved.value))),
              tree().FindItemByEntry(birds, TVI_ROOT));
    EXPECT_EQ(tree().GetSelection(), moved);
}

}  // namespace
}  // namespace tarnix::test
