// The mat-template and pattern browsers' folder trees over real library trees in a temporary
// folder, in a recording pane: the menu's states by folder kind, its commands, the folder
// event, sorting without case, and no dragging.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "library/entries/file_entry.h"
#include "platform/win/input.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/browsers/browser_libraries.h"
#include "tests/support/ui_harness.h"
#include "ui/library/browser_trees.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kBrowserTreePaneResource = 453;
constexpr int kBrowserTreeFrameResource = 460;

struct BrowserTreeCall {
    std::string operation;
    CQB_VemoFileEntry* entry;
    bool operator==(const BrowserTreeCall&) const = default;
};

// A tree pane that only records what its tree asks of it.
template <typename Tree>
class BrowserTreeRecordingPane : public CQB_Dialog, public CQB_VemoBrowserTreePane {
public:
    bool OnInitDialog() override {
        return AttachControl(tree, CQB_VemoMyLibraryTreeView::kTreeItem);
    }
    bool OnNotify(int control_id, void* header) override {
        return tree.HandleNotify(control_id, header);
    }
    bool AddFolder(CQB_VemoFileEntry* entry) override { return note("AddFolder", entry); }
    bool RenameFolder(CQB_VemoFileEntry* entry) override { return note("RenameFolder", entry); }
    bool DeleteFolder(CQB_VemoFileEntry* entry) override { return note("DeleteFolder", entry); }
    bool ImportFiles(CQB_VemoFileEntry* entry) override { return note("ImportFiles", entry); }

    Tree tree{*this};
    std::vector<BrowserTreeCall> calls;

private:
    bool note(const char* operation, CQB_VemoFileEntry* entry) {
        calls.push_back({operation, entry});
        return true;
    }
};

using BrowserTreeStates = CQB_VemoControlBrowserTree::MenuStates;
constexpr BrowserTreeStates kBrowserTreeAllOn{true, true, true, true};
constexpr BrowserTreeStates kBrowserTreeAllGrey{false, false, false, false};

class BrowserTrees : public BrowserLibraries {
protected:
    void SetUp() override {
        BrowserLibraries::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The panes are child dialogs: any top-level dialog holds them.
        ASSERT_TRUE(
            frame_.CreateModeless(nullptr, MAKEINTRESOURCEW(kBrowserTreeFrameResource), HWND(), 0));
        for (CQB_Dialog* pane :
             {static_cast<CQB_Dialog*>(&mat_pane_), static_cast<CQB_Dialog*>(&pattern_pane_)}) {
            ASSERT_TRUE(pane->CreateModeless(nullptr, MAKEINTRESOURCEW(kBrowserTreePaneResource),
                                             frame_.GetHwnd(), 0));
        }
        mat_pane_.tree.Fill(mats_->Root());
        pattern_pane_.tree.Fill(patterns_->Root());
        ui_.pump();
    }

    void TearDown() override {
        ui_.pump();
        mat_pane_.DestroyOwnWindow();
        pattern_pane_.DestroyOwnWindow();
        frame_.DestroyOwnWindow();
        BrowserLibraries::TearDown();
    }

    static CQB_VemoFileEntry* sub_folder(const CQB_VemoFileEntry* parent, const wchar_t* name) {
        for (CQB_VemoFileEntry* folder : parent->folders) {
            if (folder->name.ToStdWString() == name) {
                return folder;
            }
        }
        return nullptr;
    }

    // A right click as the tree reports it: on the selected item.
    static void right_click(CQB_VemoControlBrowserTree& tree) {
        NMHDR header;
        header.hwndFrom = tree.GetHwnd();
        header.idFrom = CQB_VemoMyLibraryTreeView::kTreeItem;
        header.code = NM_RCLICK;
        tree.HandleNotify(CQB_VemoMyLibraryTreeView::kTreeItem, &header);
    }
    // Selects the entry and right-clicks it; `keys` end the popup while it is open. Answers the
    // four states it showed.
    BrowserTreeStates popup_states(CQB_VemoControlBrowserTree& tree, const CQB_VemoFileEntry* entry,
                                   std::vector<int> keys = {VK_ESCAPE}) {
        EXPECT_TRUE(tree.SelectEntry(entry)) << entry->name.c_str();
        BrowserTreeStates shown = kBrowserTreeAllGrey;
        ui_.when_idle([&] {
            const HMENU popup = GetSubMenu(tree.GetMenu(), 0);
            const unsigned commands[] = {CQB_VemoControlMyLibraryTree::kAddFolderCommand,
                                         CQB_VemoControlMyLibraryTree::kRenameFolderCommand,
                                         CQB_VemoControlMyLibraryTree::kDeleteFolderCommand,
                                         CQB_VemoControlMyLibraryTree::kAddFileCommand};
            for (std::size_t i = 0; i < shown.size(); ++i) {
                shown[i] = (GetMenuState(popup, commands[i], MF_BYCOMMAND) & MF_GRAYED) == 0;
            }
            for (int key : keys) {
                ui_.key(key);
            }
        });
        right_click(tree);
        return shown;
    }

    CQB_Dialog frame_;
    BrowserTreeRecordingPane<CQB_VemoControlMyCanvasTree_MyCanvas> mat_pane_;
    BrowserTreeRecordingPane<CQB_VemoControlMyPatternsTree_MyPatterns> pattern_pane_;
    // Items of kinds the library does not make here; they outlive the trees.
    CQB_VemoFileEntryFolder shortcut_{L"Linked", kFolderShortcut};
    CQB_VemoFileEntryFolder bundle_{L"Bundle", kFolderVemoBundleCanvas};
    CQB_VemoFileEntry file_;
};

TEST_F(BrowserTrees, TheMatTemplateMenuFollowsTheFolderKindAndLeavesNothingBehind) {
    CQB_VemoControlBrowserTree& tree = mat_pane_.tree;
    CQB_VemoFileEntry* cards = sub_folder(mats_->my_canvas, L"Cards");
    ASSERT_NE(cards, nullptr);
    file_.name.Set(L"card.vemomat");
    for (CQB_VemoFileEntry* extra : {static_cast<CQB_VemoFileEntry*>(&shortcut_),
                                     static_cast<CQB_VemoFileEntry*>(&bundle_), &file_}) {
        ASSERT_TRUE(tree.InsertFolderItem(extra, TVI_ROOT));
    }
    ASSERT_EQ(mats_->my_canvas->folder_kind, kFolderMyCanvas);
    ASSERT_EQ(mats_->built_in->folder_kind, kFolderVemoLibrary);
    const struct {
        const CQB_VemoFileEntry* entry;
        BrowserTreeStates expected;
    } cases[] = {
        {mats_->my_canvas, {true, false, false, true}},
        {mats_->FavoritesFolder(), kBrowserTreeAllGrey},
        {cards, kBrowserTreeAllOn},
        // Mend: every state is set for every popup, so the shortcut's leave no trace.
        {&shortcut_, kBrowserTreeAllOn},
        {mats_->built_in, kBrowserTreeAllGrey},
        {&bundle_, kBrowserTreeAllGrey},
        {&shortcut_, kBrowserTreeAllOn},
        {&file_, kBrowserTreeAllGrey},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(popup_states(tree, c.entry), c.expected) << c.entry->name.c_str();
    }
    // The design library's import commands are not the browser's.
    const HMENU popup = GetSubMenu(tree.GetMenu(), 0);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        ids.push_back(GetMenuItemID(popup, i));
    }
    EXPECT_EQ(ids, (std::vector<UINT>{33041, 33042, 33043, 0, 33044}));
    EXPECT_TRUE(mat_pane_.calls.empty());
}

TEST_F(BrowserTrees, MenuCommandsReachThePaneWithTheirEntryOnlyWhenOffered) {
    CQB_VemoFileEntry* cards = sub_folder(mats_->my_canvas, L"Cards");
    CQB_VemoFileEntry* stripes = sub_folder(patterns_->my_patterns, L"Stripes");
    ASSERT_NE(cards, nullptr);
    ASSERT_NE(stripes, nullptr);
    // The third item down is "Delete Folder", the second "Rename Folder...".
    popup_states(mat_pane_.tree, cards, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(mat_pane_.calls, (std::vector<BrowserTreeCall>{{"DeleteFolder", cards}}));
    popup_states(pattern_pane_.tree, stripes, {VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(pattern_pane_.calls, (std::vector<BrowserTreeCall>{{"RenameFolder", stripes}}));

    // A command the entry greys does nothing, however it arrives.
    pattern_pane_.calls.clear();
    popup_states(pattern_pane_.tree, patterns_->my_patterns);
    for (unsigned command : {33042u, 33043u, 33044u}) {
        EXPECT_FALSE(pattern_pane_.tree.OnMenuCommand(command)) << command;
    }
    EXPECT_TRUE(pattern_pane_.tree.OnMenuCommand(33041));
    EXPECT_EQ(pattern_pane_.calls,
              (std::vector<BrowserTreeCall>{{"AddFolder", patterns_->my_patterns}}));
}

TEST_F(BrowserTrees, ThePatternMenuKeepsTheRootsAndHasNoAddFile) {
    CQB_VemoFileEntry* stripes = sub_folder(patterns_->my_patterns, L"Stripes");
    ASSERT_NE(stripes, nullptr);
    ASSERT_EQ(patterns_->built_in->folder_kind, kFolderVemoLibrary);
    const struct {
        const CQB_VemoFileEntry* entry;
        BrowserTreeStates expected;
    } cases[] = {
        {patterns_->my_patterns, {true, false, false, false}},
        {patterns_->built_in, kBrowserTreeAllGrey},
        {patterns_->FavoritesFolder(), kBrowserTreeAllGrey},
        {stripes, {true, true, true, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(popup_states(pattern_pane_.tree, c.entry), c.expected) << c.entry->name.c_str();
    }
}

TEST_F(BrowserTrees, SelectionAndDoubleClickFireTheFolderEvent) {
    CQB_VemoControlBrowserTree& tree = mat_pane_.tree;
    CQB_VemoFileEntry* cards = sub_folder(mats_->my_canvas, L"Cards");
    ASSERT_NE(cards, nullptr);
    std::vector<CQB_VemoFileEntry*> fired;
    tree.FolderEvent().Subscribe([&](CQB_VemoFileEntry* entry) { fired.push_back(entry); });
    ASSERT_TRUE(tree.SelectEntry(cards));
    NMHDR header;
    header.hwndFrom = tree.GetHwnd();
    header.idFrom = CQB_VemoMyLibraryTreeView::kTreeItem;
    header.code = NM_DBLCLK;
    tree.HandleNotify(CQB_VemoMyLibraryTreeView::kTreeItem, &header);
    const CQB_ControlTree::Item bare = tree.InsertItem(TVI_ROOT, L"bare", 0);
    ASSERT_TRUE(bare);
    SendMessageW(tree.GetHwnd(), TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(bare.value));
    EXPECT_EQ(fired, (std::vector<CQB_VemoFileEntry*>{cards, cards, nullptr}));
}

TEST_F(BrowserTrees, NamesSortWithoutCaseAndNoFolderDrags) {
    CQB_VemoFileEntryFolder apple(L"apple", kFolderPlain);
    CQB_VemoFileEntryFolder banana(L"Banana", kFolderPlain);
    CQB_VemoFileEntryFolder upper(L"APPLE", kFolderPlain);
    const struct {
        const CQB_VemoFileEntry* a;
        const CQB_VemoFileEntry* b;
        int sign;
    } cases[] = {{&apple, &banana, -1}, {&banana, &upper, 1}, {&apple, &upper, 0}};
    for (const auto& c : cases) {
        const int got = CQB_VemoControlMyLibraryTree::CompareEntries(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a->name.c_str() << c.b->name.c_str();
    }

    for (CQB_VemoControlBrowserTree* tree :
         {static_cast<CQB_VemoControlBrowserTree*>(&mat_pane_.tree),
          static_cast<CQB_VemoControlBrowserTree*>(&pattern_pane_.tree)}) {
        CQB_VemoFileEntry* root =
            tree == &mat_pane_.tree ? mats_->my_canvas : patterns_->my_patterns;
        const CQB_ControlTree::Item root_item = tree->FindItemByEntry(root, TVI_ROOT);
        const CQB_ControlTree::Item child = tree->GetChild(root_item);
        ASSERT_TRUE(child);
        CQB_VemoFileEntry* moved = tree->GetItemEntry(child);
        NMTREEVIEWW drag{};
        drag.hdr.hwndFrom = tree->GetHwnd();
        drag.hdr.idFrom = CQB_VemoMyLibraryTreeView::kTreeItem;
        drag.hdr.code = TVN_BEGINDRAGW;
        drag.itemNew.hItem = child;
        drag.itemNew.lParam = reinterpret_cast<LPARAM>(moved);
        tree->HandleNotify(CQB_VemoMyLibraryTreeView::kTreeItem, &drag);
        ui_.pump();
        EXPECT_FALSE(GetCapture());
        EXPECT_EQ(tree->GetChild(root_item), child);
        EXPECT_EQ(moved->parent, root);
    }
    EXPECT_TRUE(mat_pane_.calls.empty());
    EXPECT_TRUE(pattern_pane_.calls.empty());
}

}  // namespace
}  // namespace tarnix::test
