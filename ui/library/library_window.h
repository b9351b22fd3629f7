// The design library window: a floating window with a tab per library source (designs,
// fonts, projects); each source view shows its tree pane beside the thumbnail pane of the chosen
// folder, with its status line, search box, zoom slider, scroll bar and list form.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "core/draw/memory_canvas.h"
#include "core/files/file_path.h"
#include "library/entries/file_entry.h"
#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/controls/menu.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "resources/command_ids.h"
#include "ui/controls/buffered_control.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/menu_button.h"
#include "ui/library/library_browser_model.h"
#include "ui/library/library_tree.h"
#include "ui/library/source_tabs.h"
#include "ui/library/thumb_grid.h"
#include "ui/library/thumb_grid_model.h"

class CQB_VemoFileEntry;
class CQB_VemoFont;
class CQB_VemoFontCache;
class CQB_VemoMyLibraryManager;
class CQB_VemoMyLibraryViewUI;
class CQB_VemoMyLibraryThumbView;
class CQB_VemoObject;

// What the library window needs of the main window that owns it.
class CQB_VemoMyLibraryHost {
public:
    // Kinds of SyncLibrary.
    static constexpr unsigned kSyncDesigns = 208;
    static constexpr unsigned kSyncFonts = 2;
    static constexpr unsigned kSyncProjects = 32;

    virtual ~CQB_VemoMyLibraryHost() = default;
    // The library tree of a source (CQB_VemoMyLibraryManager::kDesigns, kProjects); null when
    // that library was not loaded.
    virtual CQB_VemoMyLibraryManager* GetLibraryManager(int kind) = 0;
    // Takes an activated native design into the work (its reader lives with the main window).
    virtual bool ActivateLibraryEntry(CQB_VemoFileEntry& entry) = 0;
    // Places an object on the current page: flags 0x1 a copy (the caller keeps the object),
    // 0x40 at the placement point for new objects.
    virtual bool PlaceObject(CQB_VemoObject* object, unsigned flags) { return false; }
    // Flags 1: opened as a library project.
    virtual bool OpenLibraryProject(const CQB_FilePath& path, unsigned flags) { return false; }
    virtual bool OpenFile(const CQB_FilePath& path, unsigned flags) { return false; }
    virtual bool IsStoreSignedIn() const { return false; }
    virtual std::wstring StoreUserName() const { return {}; }
    virtual bool SignIn(int how, int where) { return false; }
    virtual bool SignOut() { return false; }
    virtual bool SyncLibrary(unsigned kinds) { return false; }
    virtual bool ShowDownloadManager(unsigned flags) { return false; }
    // The design canvas ends its tools' current actions (before files are imported).
    virtual void ResetTools() {}
    // The design canvas's window, where the grid's entries may be dropped; none without one.
    virtual ::win::HWND CanvasWindow() const { return ::win::HWND(); }
    // Entries of the grid dropped on the canvas at a screen point, in selection order: designs
    // placed (the first at the point, as one step), projects opened.
    virtual bool DropLibraryEntries(const std::vector<CQB_VemoFileEntry*>& entries,
                                    ::win::POINT screen) {
        return false;
    }
    // The user closed the window (it is only hidden).
    virtual void OnLibraryHidden() {}
    // The instructions window shows the page (its back history cleared); false without one.
    virtual bool ShowInstructionsPage(const CQB_FilePath& page) { return false; }
    virtual bool HasInstructionsWindow() const { return false; }
    // Kinds of ImportLibraryFiles.
    static constexpr int kImportShapes = 0;
    static constexpr int kImportPatterns = 1;
    // Runs the import dialog of the kind; shapes go into `folder` when it lies in the user's
    // designs. True when files were written (the folder then shows them).
    virtual bool ImportLibraryFiles(int kind, CQB_VemoFileEntry* folder) { return false; }
    // The font lists the font view shows (null: it shows none) and the font it selects after a
    // reload.
    virtual CQB_VemoFontCache* GetFontLists() { return nullptr; }
    virtual CQB_VemoFont* GetDefaultFont() { return nullptr; }
    // The font at `index` of its list to the selected text (flags of the main window's SetFont).
    virtual void SetFont(CQB_VemoFont* font, int index, unsigned flags) {}
    virtual int AddUserFont(CQB_VemoFont* font) { return -1; }
    virtual int RemoveUserFont(CQB_VemoFont* font) { return -1; }
    // The user picks font files to load into the font lists.
    virtual void LoadFontFiles() {}
    // A pressed glyph of the font grid, copied onto the page at the placement point as one
    // undoable step.
    virtual bool ApplyLibraryFont(CQB_VemoObject* glyph) { return false; }
};

// The list form of a folder: a row per file with its 32 x 32 picture and its texts; it answers
// the grid's entry commands.
class CQB_VemoControlMyLibraryThumbListView : public CQB_ControlListView,
                                              public CQB_VemoControlMyLibraryThumbView {
public:
    static constexpr int kImageSize = 32;
    struct ColumnSpec {
        unsigned string_id;
        int width;
    };
    static constexpr ColumnSpec kColumns[] = {
        {659, 150}, {657, 100}, {656, 100}, {655, 50}, {654, 100}};

    using CQB_VemoControlMyLibraryThumbView::CQB_VemoControlMyLibraryThumbView;
    bool OnAttached() override;
    // False without a folder (the list is emptied).
    bool SetFolder(CQB_VemoFileEntry* folder) override;
    bool Refresh() override { return true; }

    // The image list and the columns of a list of a folder's files.
    static void InsertColumns(CQB_ControlListView& list, const ColumnSpec* columns, int count);
    // A row per file of the folder, its entry as the row's data; the list is emptied first.
    static void FillRows(CQB_ControlListView& list, const CQB_VemoFileEntry* folder);

protected:
    ::win::HWND ViewWindow() const override { return GetHwnd(); }
};

// The right side of a source view: the status line over the thumbnail grid (or its list form),
// the search box, the zoom slider and the scroll bar.
class CQB_VemoMyLibraryThumbView : public CQB_Dialog {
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
    static constexpr unsigned kSearchIcon = 448;
    static constexpr unsigned kListIcon = 449;
    static constexpr unsigned kGridIcon = 450;
    static constexpr int kZoomLow = 4;
    static constexpr int kZoomHigh = 9;
    static constexpr int kZoomStart = 5;
    // One wheel message scrolls this many pixels, whatever its delta.
    static constexpr int kWheelStep = 10;
    static constexpr int kMaxSearchText = 511;
    enum ViewMode { kGridMode = 0, kListMode = 1 };

    using GridMaker = std::unique_ptr<CQB_VemoControlMyLibraryThumbnails> (*)(
        CQB_VemoMyLibraryThumbView& pane);
    // The source's own grid comes from `make_grid`.
    CQB_VemoMyLibraryThumbView(CQB_VemoMyLibraryViewUI& view, GridMaker make_grid);
    ~CQB_VemoMyLibraryThumbView() override;

    bool OnInitDialog() override;
    bool OnMessage(::win::MSG* msg) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;

    void ShowEntryName(const CQB_VemoFileEntry* entry);
    int GetScrollPos() const;
    void RedrawGrid();
    virtual void ShowFolder(CQB_VemoFileEntry* folder);
    void ShowFolderAgain();
    void ClearFolder();
    CQB_VemoFileEntry* Folder() const { return folder_; }
    // Takes an entry into the work by its type; the status line names it first.
    virtual bool ActivateEntry(CQB_VemoFileEntry* entry) = 0;
    virtual bool PlacePart(CQB_VemoObject* object) = 0;
    // The box's text to the view's search; an empty box searches nothing.
    bool SearchFromBox();
    void SetViewMode(int mode, bool refresh);
    int GetViewMode() const { return view_mode_; }
    // Zoom slider position (4..9) to the grid; back to the top.
    void SetZoomPosition(int position);
    // The scroll range follows the grid's content over its height.
    void UpdateScrollRange();

    CQB_VemoMyLibraryViewUI& View() { return view_; }
    CQB_VemoControlMyLibraryThumbnails& Grid() { return *grid_; }
    CQB_VemoControlMyLibraryThumbListView& List() { return list_; }
    CQB_ControlStaticText& StatusLine() { return status_; }
    CQB_ControlEditBox& SearchBox() { return search_box_; }
    CQB_ControlSlider& ZoomSlider() { return zoom_; }
    CQB_ControlScrollBar2& ScrollBar() { return scroll_; }

protected:
    CQB_VemoMyLibraryViewUI& view_;

private:
    CQB_ControlStaticText status_;
    CQB_ControlEditBox search_box_;
    CQB_ControlButton search_button_;
    CQB_ControlSlider zoom_;
    CQB_DialogAnchorList anchors_;
    CQB_ControlScrollBar2 scroll_;
    ::win::RECT initial_client_{};
    CQB_VemoFileEntry* folder_ = nullptr;
    CQB_ControlRadioButton list_radio_;
    CQB_ControlRadioButton grid_radio_;
    CQB_VemoControlMyLibraryThumbListView list_;
    std::unique_ptr<CQB_VemoControlMyLibraryThumbnails> grid_;
    int view_mode_ = kGridMode;
};

// The designs pane: SVG files are placed as copies, projects opened as library projects.
class CQB_VemoMyLibraryThumbView_MyLibrary : public CQB_VemoMyLibraryThumbView {
public:
    static constexpr int kResource = 452;
    static constexpr int kDialogNumber = 2167;
    explicit CQB_VemoMyLibraryThumbView_MyLibrary(CQB_VemoMyLibraryViewUI& view);
    bool ActivateEntry(CQB_VemoFileEntry* entry) override;
    bool PlacePart(CQB_VemoObject* object) override;
};

// The projects pane: a project is opened as the user's file.
class CQB_VemoMyLibraryThumbView_Projects : public CQB_VemoMyLibraryThumbView {
public:
    static constexpr int kResource = 471;
    static constexpr int kDialogNumber = 2186;
    explicit CQB_VemoMyLibraryThumbView_Projects(CQB_VemoMyLibraryViewUI& view);
    bool ActivateEntry(CQB_VemoFileEntry* entry) override;
    bool PlacePart(CQB_VemoObject* object) override;
};

// The companion of a source view that moves its split; it has no window of its own.
class CQB_VemoMyLibrarySplitterView : public CQB_Dialog {
public:
    explicit CQB_VemoMyLibrarySplitterView(CQB_VemoMyLibraryViewUI& owner) : owner_(owner) {}
    bool OnInitDialog() override;
    // The owner's SetSplitPosition.
    void SetSplitPosition(int distance);

private:
    CQB_VemoMyLibraryViewUI& owner_;
    ::win::RECT initial_client_{};
};

// One source of the window: the tree pane left of the thumbnail pane, split by a four-pixel
// gap the user drags.
class CQB_VemoMyLibraryViewUI : public CQB_Dialog {
public:
    static constexpr int kSplitWidth = 4;
    static constexpr int kTreeWidth = 200;
    static constexpr int kMinPaneSize = 10;
    // The view menus' commands.
    static constexpr unsigned kLoginCommand = tarnix::cmd::kLibraryLogin;
    static constexpr unsigned kSyncCommand = tarnix::cmd::kLibrarySyncLibrary;
    static constexpr unsigned kImportShapesCommand = tarnix::cmd::kLibraryImportShapes;
    static constexpr unsigned kDownloadManagerCommand = tarnix::cmd::kLibraryDownloadManager;
    static constexpr std::size_t kMaxLoginText = 64;

    struct PaneResources {
        int tree_resource;
        int tree_number;
        int thumb_resource;
        int thumb_number;
        int menu_resource;
    };

    using TreePaneMaker = std::unique_ptr<CQB_VemoMyLibraryTreeView> (*)(CQB_VemoMyLibraryViewUI&);
    using ThumbPaneMaker =
        std::unique_ptr<CQB_VemoMyLibraryThumbView> (*)(CQB_VemoMyLibraryViewUI&);
    CQB_VemoMyLibraryViewUI(CQB_VemoMyLibraryHost* host, int library_kind, unsigned name_string,
                            const PaneResources& resources, TreePaneMaker make_tree_pane,
                            ThumbPaneMaker make_thumb_pane);
    ~CQB_VemoMyLibraryViewUI() override;

    bool OnInitDialog() override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnLButtonDown(int x, int y, ::win::WPARAM keys) override;
    bool OnMouseMove(int x, int y, ::win::WPARAM keys) override;
    bool OnLButtonUp(int x, int y, ::win::WPARAM keys) override;

    // The tab label.
    const CQB_WString& GetName() const { return name_; }
    int LibraryKind() const { return library_kind_; }
    CQB_VemoMyLibraryManager* Manager() const;
    CQB_VemoMyLibraryHost* Host() const { return host_; }
    // The manager makes and reads its top folders again, and the tree is filled from them; no
    // folder shown.
    virtual bool Reload();
    // Nothing shown or selected, the tree emptied, the manager's top folders deleted.
    virtual void Clear();
    virtual void FillTree();
    // Leaves the shown folder (a folder that does not keep its entries lets its files go) and
    // shows this one, its files read again.
    virtual bool ShowFolder(CQB_VemoFileEntry* folder);
    CQB_VemoFileEntry* ShownFolder() const { return shown_folder_; }
    // Indexes the user's folders first when the library has not yet this run.
    bool Search(const wchar_t* text);
    // The user's folders into the index behind the please-wait window, when still needed.
    bool IndexForSearch();
    // The entry's title, category and keywords into the library index.
    bool UpdateEntryMeta(const CQB_VemoFileEntry* entry);
    bool AddFavorite(CQB_VemoFileEntry* entry, bool refresh_tree);
    bool RemoveFavorite(CQB_VemoFileEntry* entry);
    void RefreshFavoritesItem();
    // Copies the file into the folder's disk folder under its own name, never over a file.
    bool CopyFileToFolder(const CQB_FilePath& file, CQB_VemoFileEntry* folder);
    void PlaceEntry(CQB_VemoFileEntry* entry);
    // The menu button's popup: the login text, then the store items go; the choice to
    // OnMenuCommand.
    void ShowMenu(::win::HWND button);
    // The menu as it is shown: the login text set, the store items removed.
    void PrepareMenu();
    // The login item's text as last set, before the item was removed.
    const std::wstring& LoginText() const { return login_text_; }
    virtual bool OnMenuCommand(unsigned command);
    ::win::HMENU GetMenu() const { return menu_.GetHandle(); }
    bool ReleaseDownloadFolders();
    bool ShowTestFolder();
    bool CollectDesignIds(std::vector<std::int32_t>& ids);
    bool OnDownloadFinished(const CQB_FilePath&, unsigned) { return false; }
    int GetViewMode() const { return view_mode_; }
    void SetViewMode(int mode) { view_mode_ = mode; }
    // The tree's width becomes the drag distance over where the drag began; not bounded.
    void SetSplitPosition(int distance);
    // The folder whose title path ("My Designs/Birds") matches, searched from the top folders.
    CQB_VemoFileEntry* FindFolder(const std::wstring& title_path) const;
    CQB_VemoFileEntrySelection& GetSelection() { return selection_; }
    // The disk folder of the shown folder (where a move starts), else empty.
    CQB_FilePath GetFolderPath() const;
    // The library forgets the file entry: index, favourites, downloads and its folder let go of
    // it, and it is deleted when its folder owned it.
    void ForgetFileEntry(CQB_VemoFileEntry* entry);
    // The entry's instruction pages, written into "Instructions" of the program's temporary
    // folder (emptied first), in the host's instructions window.
    static constexpr const wchar_t* kInstructionsFolder = L"Instructions";
    bool CanShowInstructions() const;
    bool ShowInstructions(CQB_VemoFileEntry* entry);

    CQB_VemoMyLibraryTreeView& TreePane() { return *tree_pane_; }
    CQB_VemoMyLibraryThumbView& ThumbPane() { return *thumb_pane_; }
    CQB_VemoMyLibrarySplitterView& Splitter() { return splitter_; }
    CQB_VemoControlMyLibraryTree& Tree() { return tree_pane_->Tree(); }
    CQB_VemoControlMyLibraryThumbnails& Thumbnails() { return thumb_pane_->Grid(); }

protected:
    CQB_VemoFileEntry* shown_folder_ = nullptr;

private:
    // The file entries of a folder go; nothing else may still list them.
    void delete_folder_files(CQB_VemoFileEntry* folder);
    void reload_folder(CQB_VemoFileEntry* folder);
    void drop_bundle_folders(CQB_VemoFileEntry* folder);
    void add_bundle_items(CQB_VemoFileEntry* folder);
    bool over_split(int x) const;

    CQB_VemoMyLibraryHost* host_;
    int library_kind_;
    CQB_WString name_;
    PaneResources resources_;
    CQB_VemoMyLibrarySplitterView splitter_;
    std::unique_ptr<CQB_VemoMyLibraryTreeView> tree_pane_;
    std::unique_ptr<CQB_VemoMyLibraryThumbView> thumb_pane_;
    CQB_VemoFileEntrySelection selection_;
    CQB_Menu menu_;
    int view_mode_ = 1;
    bool dragging_ = false;
    int drag_start_x_ = 0;
    int split_base_ = kTreeWidth;
    bool signed_in_ = false;
    std::wstring login_text_;
};

class CQB_VemoMyLibraryView_MyLibrary : public CQB_VemoMyLibraryViewUI {
public:
    static constexpr int kResource = 462;
    static constexpr int kDialogNumber = 2181;
    static constexpr unsigned kNameString = 810;
    static constexpr int kMenu = 465;
    explicit CQB_VemoMyLibraryView_MyLibrary(CQB_VemoMyLibraryHost* host);
};

class CQB_VemoMyLibraryView_Projects : public CQB_VemoMyLibraryViewUI {
public:
    static constexpr int kResource = 470;
    static constexpr int kDialogNumber = 2187;
    static constexpr unsigned kNameString = 812;
    static constexpr int kMenu = 520;
    explicit CQB_VemoMyLibraryView_Projects(CQB_VemoMyLibraryHost* host);
};

class CQB_VemoMyLibraryUI;
class CQB_VemoMyLibraryView_Fonts;

// The tab bar over the views.
class CQB_VemoControlMyLibraryTabs : public CQB_VemoControlMyCanvasTabs {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOMYLIBTABBAR";
    explicit CQB_VemoControlMyLibraryTabs(CQB_VemoMyLibraryUI& window);
};

// The window's interface to its views, with the answers of a window that has none.
class CQB_VemoMyLibraryUI : public CQB_VemoSourceTabsOwner {
public:
    ~CQB_VemoMyLibraryUI() override = default;

    // The tab bar's reading: the views' names, the current one, selection by index.
    std::vector<std::wstring> SourceViewNames() const override;
    int CurrentSourceViewIndex() const override;
    bool SelectSourceView(int index) override { return SelectView(index); }

    virtual bool ShowLibrary(bool show) { return false; }
    virtual bool IsLibraryVisible() const { return false; }
    // The command to the current view's menu handler; false without a current view.
    virtual bool ForwardCommand(unsigned command);
    // The view a finished download belongs to answers it; false for any other kind.
    virtual bool OnDownloadFinished(const CQB_FilePath& path, unsigned flags);
    virtual bool ShowTestFolder();
    const std::vector<CQB_VemoMyLibraryViewUI*>& GetViews() const { return views_; }
    CQB_VemoMyLibraryViewUI* GetCurrentView() const { return current_view_; }
    virtual bool SelectView(int index);
    // Each view builds its tree again; bit 0 of flags passes each through view mode 0 and 1.
    virtual bool ReloadAllViews(unsigned flags = 0);
    virtual bool ReleaseDownloadFolders();
    virtual bool ClearAllViews();
    // The font operations answer false without a font view.
    virtual bool ClearFonts();
    // The font view reloads and selects the default font again.
    virtual bool ReloadFonts();
    virtual bool CollectDesignIds(std::vector<std::int32_t>& ids);
    virtual bool CollectFontIds(std::vector<std::int32_t>& ids);
    virtual bool SelectFont(CQB_VemoFont* font, int index);
    virtual bool ReloadProjects();
    CQB_VemoMyLibraryViewUI* GetDesignView() const { return design_view_; }
    CQB_VemoMyLibraryView_Fonts* GetFontView() const { return font_view_; }
    CQB_VemoMyLibraryViewUI* GetProjectView() const { return project_view_; }

protected:
    std::vector<CQB_VemoMyLibraryViewUI*> views_;
    CQB_VemoMyLibraryViewUI* current_view_ = nullptr;
    CQB_VemoMyLibraryViewUI* design_view_ = nullptr;
    CQB_VemoMyLibraryView_Fonts* font_view_ = nullptr;
    CQB_VemoMyLibraryViewUI* project_view_ = nullptr;
};

// The window itself (resource 451): the tab bar (item 1475) and the menu button (1476) over the
// current view, which fills the client area below them. Closing only hides it.
class CQB_VemoMyLibraryDialog : public CQB_VemoMyLibraryUI, public CQB_Dialog {
public:
    static constexpr int kResource = 451;
    static constexpr int kDialogNumber = 2165;
    static constexpr int kTabBarItem = 1475;
    static constexpr int kMenuButtonItem = 1476;
    // The views lie below the tab bar.
    static constexpr int kViewTop = 28;

    explicit CQB_VemoMyLibraryDialog(CQB_VemoMyLibraryHost* host);
    ~CQB_VemoMyLibraryDialog() override;

    bool OnInitDialog() override;
    bool OnMessage(::win::MSG* msg) override;
    bool OnClose() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnMouseMove(int x, int y, ::win::WPARAM keys) override;

    bool ShowLibrary(bool show) override;
    bool IsLibraryVisible() const override;
    bool SelectView(int index) override;
    // The menu button's before-open step: the active view opens its own menu.
    bool OnMenuButton();

    CQB_VemoControlMyLibraryTabs& TabBar() { return tab_bar_; }
    CQB_VemoMenuButton& MenuButton() { return menu_button_; }
    // The window's outer size as its resource made it, which shows both panes whole.
    int MadeWidth() const { return made_.right - made_.left; }
    int MadeHeight() const { return made_.bottom - made_.top; }

private:
    void size_active_view();

    CQB_VemoMyLibraryHost* host_;
    CQB_VemoControlMyLibraryTabs tab_bar_;
    CQB_VemoMenuButton menu_button_;
    CQB_DialogAnchorList anchors_;
    CQB_VemoMyLibraryViewUI* active_view_ = nullptr;
    std::unique_ptr<CQB_VemoMyLibraryView_MyLibrary> owned_design_view_;
    std::unique_ptr<CQB_VemoMyLibraryView_Fonts> owned_font_view_;
    std::unique_ptr<CQB_VemoMyLibraryView_Projects> owned_project_view_;
    ::win::RECT initial_client_{};
    ::win::RECT made_{};
};
