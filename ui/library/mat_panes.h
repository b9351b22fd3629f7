// The two panes of the mat-template browser's source view: the folder tree with its folder
// buttons, and the templates of the chosen folder as a grid or a list with the search box and
// the size slider.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/library/browser_grids.h"
#include "ui/library/browser_trees.h"

class CQB_VemoFileEntry;
struct CQB_FileDialogOptions;
class CQB_VemoMyCanvasViewUI;
class CQB_VemoObject;

// The left pane: add, delete, import and refresh over the folder tree.
class CQB_VemoMyCanvasTreeView : public CQB_Dialog,
                                 public CQB_VemoBrowserTreePane,
                                 public CQB_VemoBrowserFolderTree {
public:
    static constexpr int kTreeItem = 1209;
    static constexpr int kAddFolderItem = 1220;
    static constexpr int kDeleteFolderItem = 1096;
    static constexpr int kImportItem = 1097;
    static constexpr int kRefreshItem = 1098;
    static constexpr int kAddFolderNumber = 2950;
    static constexpr int kRenameNumber = 2124;
    static constexpr std::size_t kMaxItemText = 511;
    // Add, delete, import.
    using ButtonStates = std::array<bool, 3>;

    explicit CQB_VemoMyCanvasTreeView(CQB_VemoMyCanvasViewUI& view);
    ~CQB_VemoMyCanvasTreeView() override;

    bool OnInitDialog() override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;

    // Every folder kind sets all three buttons: nothing is left from the previous selection.
    static ButtonStates ButtonsFor(const CQB_VemoFileEntry* entry);
    virtual void OnFolderSelected(CQB_VemoFileEntry* entry);
    bool AddFolder(CQB_VemoFileEntry* folder) override;
    bool DeleteFolder(CQB_VemoFileEntry* folder) override;
    bool RenameFolder(CQB_VemoFileEntry* folder) override;
    bool ImportFiles(CQB_VemoFileEntry* folder) override;
    // The chosen SVG files built into templates and copied into the folder; false when none
    // was written. Files whose template name the folder already holds are counted in a box.
    virtual bool ImportChosenFiles(const std::vector<CQB_FilePath>& files,
                                   CQB_VemoFileEntry* folder);
    // The packages' category: the account's user name, or this when none is signed in.
    static constexpr const wchar_t* kFallbackCategory = L"Miscellaneous";
    // The library read again and the folder of the same path selected and shown again.
    bool Refresh();
    void Refresh(CQB_VemoFileEntry*) override { Refresh(); }
    CQB_ControlTree::Item AddRootItem(CQB_VemoFileEntry* folder, CQB_ControlTree::Item parent,
                                      CQB_ControlTree::Item after = ::win::TVI_SORT);
    // The folder and its item go; the folder is deleted unless its owner keeps it.
    bool RemoveRootItem(CQB_VemoFileEntry* folder, CQB_ControlTree::Item item,
                        bool delete_folder = true);
    // The items go and the list is forgotten; the entries stay with the library.
    void ClearTree();
    CQB_VemoControlMyCanvasTree_MyCanvas& GetTree() { return tree_; }
    bool SetItemText(CQB_ControlTree::Item item, const wchar_t* text);
    CQB_VemoFileEntry* SelectedFolder() const { return selected_; }
    // How many selections were handled: a caller learns whether the tree's event ran.
    int SelectionCount() const { return selections_; }
    const std::vector<CQB_VemoFileEntry*>& RootItems() const { return roots_; }
    CQB_ControlButton& Button(int item);

protected:
    // The folder a command works on, or null after "Please select a folder".
    CQB_VemoFileEntry* command_folder(CQB_VemoFileEntry* folder);
    // The canvas's tools reset, the files chosen in a several-file open dialog and imported.
    bool import_through_dialog(std::unique_ptr<CQB_FileDialogOptions> options,
                               CQB_VemoFileEntry* target);

    CQB_VemoMyCanvasViewUI& view_;
    // While items go, the selection they move passes nothing on.
    bool clearing_ = false;

private:

    CQB_ControlButton add_folder_;
    CQB_ControlButton delete_folder_;
    CQB_ControlButton import_;
    CQB_ControlButton refresh_;
    CQB_VemoControlMyCanvasTree_MyCanvas tree_;
    std::vector<CQB_VemoFileEntry*> roots_;
    CQB_VemoFileEntry* selected_ = nullptr;
    int selections_ = 0;
    CQB_DialogAnchorList anchors_;
    ::win::RECT initial_client_{};
};

class CQB_VemoMyCanvasTreeView_MyCanvas : public CQB_VemoMyCanvasTreeView {
public:
    static constexpr int kResource = 964;
    static constexpr int kDialogNumber = 2223;
    using CQB_VemoMyCanvasTreeView::CQB_VemoMyCanvasTreeView;
};

// The right pane: a press on a thumbnail or a list row chooses that template for the window.
class CQB_VemoMyCanvasThumbView : public CQB_Dialog, public CQB_VemoBrowserThumbPane {
public:
    static constexpr int kStatusItem = 1472;
    static constexpr int kSearchBoxItem = 1443;
    static constexpr int kSearchButtonItem = 1444;
    static constexpr int kListModeItem = 1445;
    static constexpr int kGridModeItem = 1446;
    static constexpr int kListItem = 1447;
    static constexpr int kGridItem = 1211;
    static constexpr int kZoomItem = 1213;
    static constexpr int kScrollItem = 1691;
    static constexpr int kEntryMenu = 358;
    static constexpr int kFavoritesMenu = 421;
    static constexpr int kZoomLow = 4;
    static constexpr int kZoomHigh = 9;
    static constexpr int kZoomStart = 5;
    static constexpr std::size_t kMaxSearchText = 511;
    // Placing a group: a copy at the placement point for new objects.
    static constexpr unsigned kPlaceFlags = 65;
    enum ViewMode { kGridMode = 0, kListMode = 1 };

    explicit CQB_VemoMyCanvasThumbView(CQB_VemoMyCanvasViewUI& view);
    ~CQB_VemoMyCanvasThumbView() override;

    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;

    void ShowEntryName(const CQB_VemoFileEntry* entry) override;
    int GetScrollPos() const override;
    void ResetScrollBar(int upper) override;
    void Redraw(unsigned flags);
    // Grid cell INDEX scrolled wholly into view and its centre in the grid's client
    // coordinates; false in the list form or past the folder's end.
    bool RevealCell(int index, ::win::POINT* centre);
    void ShowFolder(CQB_VemoFileEntry* folder);
    CQB_VemoControlMyCanvasThumbnails_MyCanvas& GetGrid() { return grid_; }
    bool PlaceGroup(CQB_VemoObject* group);
    bool ActivateEntry(CQB_VemoFileEntry* entry) override;
    bool RunSearch();
    void SetViewMode(int mode, bool show_again);
    int GetViewMode() const { return mode_; }
    void SetZoomPosition(int position);
    CQB_VemoFileEntry* Folder() const { return folder_; }

    CQB_VemoControlMyCanvasThumbListView& List() { return list_; }
    CQB_ControlStaticText& StatusLine() { return status_; }
    CQB_ControlEditBox& SearchBox() { return search_box_; }
    CQB_ControlSlider& ZoomSlider() { return zoom_; }

protected:
    // Binds what the dialog holds; a pane without search, modes or list does without them.
    // The entry menus are loaded into the view's only when asked.
    bool init_pane(bool entry_menus);

    CQB_VemoMyCanvasViewUI& view_;

private:
    CQB_ControlStaticText status_;
    CQB_ControlEditBox search_box_;
    CQB_ControlButton search_button_;
    CQB_ControlSlider zoom_;
    CQB_ControlScrollBar2 scroll_;
    CQB_ControlRadioButton list_radio_;
    CQB_ControlRadioButton grid_radio_;
    CQB_VemoControlMyCanvasThumbListView list_;
    CQB_VemoControlMyCanvasThumbnails_MyCanvas grid_;
    CQB_DialogAnchorList anchors_;
    ::win::RECT initial_client_{};
    CQB_VemoFileEntry* folder_ = nullptr;
    int mode_ = kGridMode;
};

class CQB_VemoMyCanvasThumbView_MyCanvas : public CQB_VemoMyCanvasThumbView {
public:
    static constexpr int kResource = 965;
    static constexpr int kDialogNumber = 2224;
    using CQB_VemoMyCanvasThumbView::CQB_VemoMyCanvasThumbView;
};
