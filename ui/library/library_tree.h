// The folder tree of a library source view and the pane around it: the tree's folder menu, the
// pane's add, delete, add-files and refresh buttons, and what each does on disk and in the tree.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/controls/menu.h"
#include "framework/controls/scroll_controls.h"
#include "framework/dialogs/dialog.h"
#include "resources/command_ids.h"

class CQB_VemoFileEntry;
class CQB_VemoFileEntrySelection;
struct CQB_FileDialogOptions;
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
        : view_(&view), pane_(&pane) {}
    ~CQB_VemoControlMyLibraryTree() override;

    bool OnAttached() override;
    // Items for the root's folders and, below them, every sub-folder (collapsed).
    void Fill(const CQB_VemoFileEntry* root);
    // Sorted among its siblings unless placed after a given item (TVI_LAST: at the end).
    Item InsertFolderItem(CQB_VemoFileEntry* entry, Item parent, Item after = ::win::TVI_SORT);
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
    // Every item goes; a menu opened before chooses nothing.
    void RemoveAllItems();
    // A menu opened on the entry, which is about to go, chooses nothing.
    void ForgetMenuEntry(const CQB_VemoFileEntry* entry);
    bool SetItemText(Item item, const wchar_t* text);
    // The item's text as shown.
    std::wstring GetItemText(Item item) const;

    // The items below the entry's item go; the item stays.
    virtual bool RemoveSubFolderItems(const CQB_VemoFileEntry* entry);
    // Items for the entry's sub-folders below `parent` (none: the entry's own item).
    virtual bool InsertSubFolderItems(CQB_VemoFileEntry* entry, Item parent, bool recurse);
    // A plain folder moved on disk into a plain folder or a root (never into itself or below
    // it); its item then stands under the target, selected. Else the error box, nothing changed.
    virtual bool MoveFolder(Item dragged_item, CQB_VemoFileEntry* dragged, Item target_item,
                            CQB_VemoFileEntry* target);
    // The item under a point of the tree's client area, or none.
    Item ItemAt(::win::POINT client) const;
    // The item shows as the drop target (none: no item does).
    void SetDropTarget(Item item);
    Item DropTarget() const;

    // The folder menu for the item's entry at a screen point; the choice to OnMenuCommand.
    void ShowContextMenu(Item item, int x, int y);
    // The menu's items enabled by the entry's folder type.
    virtual void PrepareMenu(const CQB_VemoFileEntry* entry);
    virtual bool OnMenuCommand(unsigned command);
    // As a choice in the menu opened on the entry: false for a greyed or unknown command; the
    // command reaches the pane posted, as a menu's does.
    bool PostMenuCommand(CQB_VemoFileEntry* entry, unsigned command);
    ::win::HMENU GetMenu() const { return menu_.GetHandle(); }
    ::win::HIMAGELIST Images() const { return images_; }

    void OnContextMenu(Item item, int screen_x, int screen_y) override;
    // A drag from an item hands the folder to the pane.
    void OnBeginDrag(void* header) override;
    void OnSelChanged(Item item) override;
    void OnDoubleClick(Item item) override;
    int Compare(::win::LPARAM data1, ::win::LPARAM data2) override;
    static int CompareEntries(const CQB_VemoFileEntry* a, const CQB_VemoFileEntry* b);

protected:
    // The browsers' reduced trees share the items and the menu but reach no design library view
    // or pane: they answer the menu and the selection themselves.
    CQB_VemoControlMyLibraryTree() = default;
    CQB_VemoFileEntry* MenuEntry() const { return menu_entry_; }

private:
    void insert_sub_folders(CQB_VemoFileEntry* entry, Item parent, int depth);
    void refresh_labels(const CQB_VemoFileEntry* entry, bool recurse, int depth);

    CQB_VemoMyLibraryViewUI* view_ = nullptr;
    CQB_VemoMyLibraryTreeView* pane_ = nullptr;
    CQB_Menu menu_;
    ::win::HIMAGELIST images_;
    CQB_VemoFileEntry* menu_entry_ = nullptr;
};

class CQB_VemoControlMyLibraryTree_MyLibrary : public CQB_VemoControlMyLibraryTree {
public:
    using CQB_VemoControlMyLibraryTree::CQB_VemoControlMyLibraryTree;
};

class CQB_VemoControlMyLibraryTree_Projects : public CQB_VemoControlMyLibraryTree {
public:
    using CQB_VemoControlMyLibraryTree::CQB_VemoControlMyLibraryTree;
};

// The left side of a source view: four folder buttons over the folder tree. The designs and
// projects panes differ in their button tables, the files they import, the shortcuts their
// trees list and what a refresh selects when the folder is gone.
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

    // Add folder, delete folder, add files; none: the buttons are left as they are.
    using ButtonStates = std::optional<std::array<bool, 3>>;

    // The source view shows the folder (none: nothing); the buttons follow its type.
    virtual void OnFolderSelected(CQB_VemoFileEntry* entry);
    // Sets the three folder buttons by the entry's folder type (none: all off).
    void SetButtons(const CQB_VemoFileEntry* entry);
    virtual ButtonStates ButtonsFor(const CQB_VemoFileEntry* entry) const = 0;
    // The tree's folder menu offers the library imports.
    virtual bool ImportsLibraryFiles() const = 0;
    // A top folder of the library: listed, and its item inserted under `parent`.
    CQB_ControlTree::Item AddRootEntry(CQB_VemoFileEntry* entry, CQB_ControlTree::Item parent);
    // True for no entry; false for one not listed. Otherwise it leaves the list and its parent,
    // the item goes and the entry is deleted.
    bool RemoveRootEntry(CQB_VemoFileEntry* entry, CQB_ControlTree::Item item);
    // Every item goes and the list is emptied; the entries stay with the library.
    virtual void Clear() = 0;
    const std::vector<CQB_VemoFileEntry*>& RootEntries() const { return root_entries_; }
    // A null entry stands for the selected folder's.
    bool AddFolder(CQB_VemoFileEntry* entry);
    bool DeleteFolder(CQB_VemoFileEntry* entry);
    bool RenameFolder(CQB_VemoFileEntry* entry);
    bool AddFiles(CQB_VemoFileEntry* entry);
    bool Refresh();
    bool SetItemText(CQB_ControlTree::Item item, const wchar_t* text);

    // Designs dragged from the grid: the folder under the cursor shows as the drop target.
    virtual void HighlightDropTarget();
    // The grid's selection dropped at the cursor; false when no folder lies under it.
    virtual bool DropOnFolderAt();
    // Favourites take the entries; plain folders and roots take their files on disk.
    virtual void DropEntriesOnFolder(CQB_VemoFileEntrySelection* selection,
                                     CQB_VemoFileEntry* folder);
    // A folder of the tree dragged: its image follows the pointer until the release.
    virtual bool BeginFolderDrag(CQB_ControlTree::Item item, int x, int y);
    void DragFolderMove();
    void EndFolderDrag();
    bool FolderDragging() const { return folder_dragging_; }
    // Posted to the pane after a drop; the target item is selected when it arrives.
    virtual ::win::UINT DropMessage() const { return 0; }
    bool OnMessage(::win::MSG* msg) override;
    bool OnMouseMove(int x, int y, ::win::WPARAM keys) override;
    bool OnLButtonUp(int x, int y, ::win::WPARAM keys) override;

    virtual CQB_VemoControlMyLibraryTree& GetTree() = 0;
    CQB_VemoControlMyLibraryTree& Tree() { return GetTree(); }
    CQB_ControlButton& Button(int item);

protected:
    // The folder's sub-folders read from disk by the rules of this library's tree.
    virtual void LoadFolderTree(CQB_VemoFileEntry* folder) = 0;
    // The file types the add-files dialog offers.
    virtual void AddFileTypes(CQB_FileDialogOptions& options) const = 0;
    // A refresh found no folder at the path selected before.
    virtual void OnRefreshedWithout() = 0;

    CQB_VemoMyLibraryViewUI& view_;
    std::vector<CQB_VemoFileEntry*> root_entries_;

private:
    // The entry a command works on, or null after "Please select a folder".
    CQB_VemoFileEntry* command_entry(CQB_VemoFileEntry* entry);
    void copy_chosen_files(const std::vector<CQB_FilePath>& files, CQB_VemoFileEntry* folder);
    // Moves the entries' files into the folder; the names of those that stayed.
    std::vector<std::wstring> move_files_into(const std::vector<CQB_VemoFileEntry*>& entries,
                                              CQB_VemoFileEntry* folder);
    // The tree item under the cursor, or none.
    CQB_ControlTree::Item item_under_cursor();
    void post_drop_message(CQB_ControlTree::Item item);
    void end_folder_image();

    CQB_ControlButton add_folder_;
    CQB_ControlButton delete_folder_;
    CQB_ControlButton add_files_;
    CQB_ControlButton refresh_;
    CQB_DialogAnchorList anchors_;
    ::win::RECT initial_client_{};
    bool folder_dragging_ = false;
    CQB_ControlTree::Item dragged_item_;
    CQB_VemoFileEntry* dragged_entry_ = nullptr;
    ::win::HIMAGELIST folder_drag_images_;
};

// The designs pane (resource 453): SVG files are imported; while it clears, the tree's selection
// changes are not passed on.
class CQB_VemoMyLibraryTreeView_MyLibrary : public CQB_VemoMyLibraryTreeView {
public:
    static constexpr int kResource = 453;
    static constexpr int kDialogNumber = 2166;
    explicit CQB_VemoMyLibraryTreeView_MyLibrary(CQB_VemoMyLibraryViewUI& view)
        : CQB_VemoMyLibraryTreeView(view), tree_(view, *this) {}
    void OnFolderSelected(CQB_VemoFileEntry* entry) override;
    ButtonStates ButtonsFor(const CQB_VemoFileEntry* entry) const override;
    bool ImportsLibraryFiles() const override { return true; }
    void Clear() override;
    CQB_VemoControlMyLibraryTree& GetTree() override { return tree_; }
    bool IsClearing() const { return clearing_; }
    ::win::UINT DropMessage() const override { return ::win::WM_APP + 1; }

protected:
    void LoadFolderTree(CQB_VemoFileEntry* folder) override;
    void AddFileTypes(CQB_FileDialogOptions& options) const override;
    void OnRefreshedWithout() override;

private:
    CQB_VemoControlMyLibraryTree_MyLibrary tree_;
    bool clearing_ = false;
};

// The projects pane (resource 472): project files of every version are imported.
class CQB_VemoMyLibraryTreeView_Projects : public CQB_VemoMyLibraryTreeView {
public:
    static constexpr int kResource = 472;
    static constexpr int kDialogNumber = 2185;
    explicit CQB_VemoMyLibraryTreeView_Projects(CQB_VemoMyLibraryViewUI& view)
        : CQB_VemoMyLibraryTreeView(view), tree_(view, *this) {}
    ButtonStates ButtonsFor(const CQB_VemoFileEntry* entry) const override;
    bool ImportsLibraryFiles() const override { return false; }
    void Clear() override;
    CQB_VemoControlMyLibraryTree& GetTree() override { return tree_; }
    ::win::UINT DropMessage() const override { return ::win::WM_APP + 2; }

protected:
    void LoadFolderTree(CQB_VemoFileEntry* folder) override;
    void AddFileTypes(CQB_FileDialogOptions& options) const override;
    void OnRefreshedWithout() override;

private:
    CQB_VemoControlMyLibraryTree_Projects tree_;
};
