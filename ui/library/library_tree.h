// The folder tree of a library source view and the pane around it: the tree's folder menu, the
// pane's add, delete, add-files and refresh buttons, and what each does on disk and in the tree.
#pragma once

#include <memory>
#include <string>

#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/controls/menu.h"
#include "framework/controls/scroll_controls.h"
#include "framework/dialogs/dialog.h"
#include "resources/command_ids.h"

class CQB_VemoFileEntry;
class CQB_VemoMyLibraryTreeView;
class CQB_VemoMyLibraryViewUI;

// The folder tree of a source view: one item per folder, labelled with its own file count.
class CQB_VemoControlMyLibraryTree : public CQB_ControlTree {
public:
    static constexpr int kMenu = 356;
    static constexpr unsigned kClosedFolderIcon = 348;
    static constexpr unsigned kOpenFolderIcon = 349;
    static constexpr unsigned kAddFolderCommand = tarnix::cmd::kLibraryTreeAddFolder;
    static constexpr unsigned kRenameFolderCommand = tarnix::cmd::kLibraryTreeRenameFolder;
    static constexpr unsigned kDeleteFolderCommand = tarnix::cmd::kLibraryTreeDeleteFolder;
    static constexpr unsigned kAddFileCommand = tarnix::cmd::kLibraryTreeAddFile;
    static constexpr unsigned kImportShapesCommand = tarnix::cmd::kLibraryImportShapes;
    static constexpr unsigned kImportPatternsCommand = tarnix::cmd::kLibraryImportPatterns;

    CQB_VemoControlMyLibraryTree(CQB_VemoMyLibraryViewUI& view, CQB_VemoMyLibraryTreeView& pane)
        : view_(view), pane_(pane) {}
    ~CQB_VemoControlMyLibraryTree() override;

    bool OnAttached() override;
    // Items for the root's folders and, below them, every sub-folder (collapsed).
    void Fill(const CQB_VemoFileEntry* root);
    Item InsertFolderItem(CQB_VemoFileEntry* entry, Item parent);
    // The folder's item with its sub-folders below it; the children of a program library
    // folder are left out.
    Item InsertFolderTree(CQB_VemoFileEntry* entry, Item parent);
    CQB_VemoFileEntry* GetItemEntry(Item item) const;
    Item FindItemByEntry(const CQB_VemoFileEntry* entry, Item start) const;
    Item FindItemByPath(const CQB_FilePath& path, Item start, CQB_VemoFileEntry** entry) const;
    // The label of the entry's item from its current file count.
    void RefreshLabel(const CQB_VemoFileEntry* entry);
    // As RefreshLabel without the length cut; with `recurse` every sub-folder's item too.
    void RefreshLabels(Item item, const CQB_VemoFileEntry* entry, bool recurse);
    bool SelectEntry(const CQB_VemoFileEntry* entry);
    bool SetItemText(Item item, const wchar_t* text);
    // The item's text as shown.
    std::wstring GetItemText(Item item) const;

    // The items below the entry's item go; the item stays.
    virtual bool RemoveSubFolderItems(const CQB_VemoFileEntry* entry);
    // Items for the entry's sub-folders below `parent` (none: the entry's own item).
    virtual bool InsertSubFolderItems(CQB_VemoFileEntry* entry, Item parent, bool recurse);

    // The folder menu for the item's entry at a screen point; the choice to OnMenuCommand.
    void ShowContextMenu(Item item, int x, int y);
    // The menu's items enabled by the entry's folder type.
    void PrepareMenu(const CQB_VemoFileEntry* entry);
    bool OnMenuCommand(unsigned command);
    // As a choice in the menu opened on the entry: false for a greyed or unknown command; the
    // command reaches the pane posted, as a menu's does.
    bool PostMenuCommand(CQB_VemoFileEntry* entry, unsigned command);
    ::win::HMENU GetMenu() const { return menu_.GetHandle(); }
    ::win::HIMAGELIST Images() const { return images_; }

    void OnContextMenu(Item item, int screen_x, int screen_y) override;
    void OnSelChanged(Item item) override;
    void OnDoubleClick(Item item) override;
    int Compare(::win::LPARAM data1, ::win::LPARAM data2) override;
    static int CompareEntries(const CQB_VemoFileEntry* a, const CQB_VemoFileEntry* b);

private:
    void insert_sub_folders(CQB_VemoFileEntry* entry, Item parent, int depth);
    void refresh_labels(const CQB_VemoFileEntry* entry, bool recurse, int depth);

    CQB_VemoMyLibraryViewUI& view_;
    CQB_VemoMyLibraryTreeView& pane_;
    CQB_Menu menu_;
    ::win::HIMAGELIST images_;
    CQB_VemoFileEntry* menu_entry_ = nullptr;
};

class CQB_VemoControlMyLibraryTree_MyLibrary : public CQB_VemoControlMyLibraryTree {
public:
    using CQB_VemoControlMyLibraryTree::CQB_VemoControlMyLibraryTree;
};

// The left side of a source view: four folder buttons over the folder tree. The designs and
// projects panes differ in their button tables and in the files they import.
class CQB_VemoMyLibraryTreeView : public CQB_Dialog {
public:
    static constexpr int kTreeItem = 1209;
    static constexpr int kAddFolderItem = 1220;
    static constexpr int kDeleteFolderItem = 1096;
    static constexpr int kAddFilesItem = 1097;
    static constexpr int kRefreshItem = 1098;
    static constexpr unsigned kAddFolderIcon = 361;
    static constexpr unsigned kDeleteFolderIcon = 362;
    static constexpr unsigned kAddFilesIcon = 363;
    static constexpr unsigned kRefreshIcon = 364;
    static constexpr std::size_t kMaxItemText = 511;

    explicit CQB_VemoMyLibraryTreeView(CQB_VemoMyLibraryViewUI& view);
    ~CQB_VemoMyLibraryTreeView() override;

    bool OnInitDialog() override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;

    // The source view shows the folder; the buttons follow its type.
    void OnFolderSelected(CQB_VemoFileEntry* entry);
    // Sets the three folder buttons by the entry's folder type (none: all off).
    void SetButtons(const CQB_VemoFileEntry* entry);
    // A null entry stands for the selected folder's.
    bool AddFolder(CQB_VemoFileEntry* entry);
    bool DeleteFolder(CQB_VemoFileEntry* entry);
    bool RenameFolder(CQB_VemoFileEntry* entry);
    bool AddFiles(CQB_VemoFileEntry* entry);
    bool Refresh();
    bool SetItemText(CQB_ControlTree::Item item, const wchar_t* text);
    bool IsProjects() const;

    CQB_VemoControlMyLibraryTree& Tree() { return tree_; }
    CQB_ControlButton& Button(int item);

private:
    // The entry a command works on, or null after "Please select a folder".
    CQB_VemoFileEntry* command_entry(CQB_VemoFileEntry* entry);
    void reread_folders();
    void copy_chosen_files(const std::vector<CQB_FilePath>& files, CQB_VemoFileEntry* folder);

    CQB_VemoMyLibraryViewUI& view_;
    CQB_VemoControlMyLibraryTree_MyLibrary tree_;
    CQB_ControlButton add_folder_;
    CQB_ControlButton delete_folder_;
    CQB_ControlButton add_files_;
    CQB_ControlButton refresh_;
    CQB_DialogAnchorList anchors_;
    ::win::RECT initial_client_{};
};
