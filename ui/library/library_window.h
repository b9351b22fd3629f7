// The design library window: a floating window with a tab per library source (designs,
// projects); each source view shows its folder tree beside the thumbnails of the chosen folder.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "framework/controls/list_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/buffered_control.h"
#include "ui/controls/custom_control.h"
#include "ui/library/library_browser_model.h"

class CQB_VemoFileEntry;
class CQB_VemoMyLibraryManager;
class CQB_VemoMyLibraryViewUI;

// What the library window needs of the main window that owns it.
class CQB_VemoMyLibraryHost {
public:
    virtual ~CQB_VemoMyLibraryHost() = default;
    // The library tree of a source (CQB_VemoMyLibraryManager::kDesigns, kProjects); null when
    // that library was not loaded.
    virtual CQB_VemoMyLibraryManager* GetLibraryManager(int kind) = 0;
    // Takes an activated entry into the work: places a design, opens a project.
    virtual bool ActivateLibraryEntry(CQB_VemoFileEntry& entry) = 0;
    // The user closed the window (it is only hidden).
    virtual void OnLibraryHidden() {}
};

// The folder tree of a source view: one item per folder, labelled with its own file count.
class CQB_VemoControlMyLibraryTree : public CQB_ControlTree {
public:
    explicit CQB_VemoControlMyLibraryTree(CQB_VemoMyLibraryViewUI& view) : view_(view) {}

    // Items for the root's folders and, below them, every sub-folder (collapsed).
    void Fill(const CQB_VemoFileEntry* root);
    Item InsertFolderItem(CQB_VemoFileEntry* entry, Item parent);
    CQB_VemoFileEntry* GetItemEntry(Item item) const;
    Item FindItemByEntry(const CQB_VemoFileEntry* entry, Item start) const;
    // The label of the entry's item from its current file count.
    void RefreshLabel(const CQB_VemoFileEntry* entry);
    bool SelectEntry(const CQB_VemoFileEntry* entry);

    void OnSelChanged(Item item) override;
    void OnDoubleClick(Item item) override;
    int Compare(::win::LPARAM data1, ::win::LPARAM data2) override;

private:
    void insert_sub_folders(CQB_VemoFileEntry* entry, Item parent, int depth);

    CQB_VemoMyLibraryViewUI& view_;
};

// The thumbnails of one folder's files in square cells; a click activates an entry.
class CQB_VemoControlMyLibraryThumbnails : public tarnix::ui::BufferedControl<CQB_Control> {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOMYLIBTHUMB";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown;
    static constexpr ::win::COLORREF kBackground = 0xDDDDDD;
    static constexpr ::win::COLORREF kSelection = 0x888888;
    // One mouse-wheel notch scrolls this many pixels.
    static constexpr int kWheelStep = 40;

    explicit CQB_VemoControlMyLibraryThumbnails(CQB_VemoMyLibraryViewUI& view);

    bool OnAttached() override;
    // Shows the folder's files (null: none) from the top.
    void SetFolder(CQB_VemoFileEntry* folder);
    CQB_VemoFileEntry* Folder() const { return folder_; }
    void SetZoom(double zoom);
    void Relayout();
    int ScrollPos() const { return scroll_; }
    void ScrollTo(int position);
    const tarnix::ui::library::ThumbnailGridLayout& Layout() const { return layout_; }
    int Selected() const { return selected_; }
    // The entry under a client point, or -1.
    int IndexAt(int x, int y) const;

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    void render();
    void draw_cell(CQB_VemoFileEntry& entry, const int rect[4]);

    CQB_VemoMyLibraryViewUI& view_;
    tarnix::ui::library::ThumbnailGridLayout layout_;
    CQB_VemoFileEntry* folder_ = nullptr;
    // Entries of the folder that gave no objects: drawn as placeholders.
    std::set<const CQB_VemoFileEntry*> no_picture_;
    double zoom_ = 1.0;
    int scroll_ = 0;
    int selected_ = -1;
    int pressed_ = -1;
};

// One source of the window: the folder tree (item 1209) left of the thumbnails (item 1210),
// split by a four-pixel gap.
class CQB_VemoMyLibraryViewUI : public CQB_Dialog {
public:
    static constexpr int kTreeItem = 1209;
    static constexpr int kThumbnailsItem = 1210;
    static constexpr int kSplitWidth = 4;
    static constexpr int kTreeWidth = 180;

    CQB_VemoMyLibraryViewUI(CQB_VemoMyLibraryHost* host, int library_kind, unsigned name_string);
    ~CQB_VemoMyLibraryViewUI() override;

    bool OnInitDialog() override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnNotify(int control_id, void* header) override;

    // The tab label.
    const CQB_WString& GetName() const { return name_; }
    int LibraryKind() const { return library_kind_; }
    CQB_VemoMyLibraryManager* Manager() const;
    // Builds the tree again from the library and shows no folder.
    bool Reload();
    void Clear();
    // Lists the folder's files (read from disk the first time it is shown) in the thumbnails.
    bool ShowFolder(CQB_VemoFileEntry* folder);
    // The folder whose title path ("My Designs/Birds") matches, searched from the top folders.
    CQB_VemoFileEntry* FindFolder(const std::wstring& title_path) const;
    bool ActivateEntry(CQB_VemoFileEntry& entry);
    bool OnDownloadFinished(const CQB_FilePath&, unsigned) { return false; }

    CQB_VemoControlMyLibraryTree& Tree() { return tree_; }
    CQB_VemoControlMyLibraryThumbnails& Thumbnails() { return thumbnails_; }

private:
    CQB_VemoMyLibraryHost* host_;
    int library_kind_;
    CQB_WString name_;
    CQB_VemoControlMyLibraryTree tree_;
    CQB_VemoControlMyLibraryThumbnails thumbnails_;
    // Folders whose files were read: a second look lists them without reading again.
    std::set<const CQB_VemoFileEntry*> listed_;
};

class CQB_VemoMyLibraryView_MyLibrary : public CQB_VemoMyLibraryViewUI {
public:
    static constexpr int kResource = 462;
    static constexpr int kDialogNumber = 2181;
    static constexpr unsigned kNameString = 810;
    explicit CQB_VemoMyLibraryView_MyLibrary(CQB_VemoMyLibraryHost* host);
};

class CQB_VemoMyLibraryView_Projects : public CQB_VemoMyLibraryViewUI {
public:
    static constexpr int kResource = 470;
    static constexpr int kDialogNumber = 2187;
    static constexpr unsigned kNameString = 812;
    explicit CQB_VemoMyLibraryView_Projects(CQB_VemoMyLibraryHost* host);
};

class CQB_VemoMyLibraryUI;

// The tab bar over the views: a tab per view, labelled with its name; a click selects it.
class CQB_VemoControlMyLibraryTabs : public tarnix::ui::BufferedControl<CQB_Control> {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOMYLIBTABBAR";
    static constexpr unsigned kFocusOn = 0;
    static constexpr int kTabWidth = 90;

    explicit CQB_VemoControlMyLibraryTabs(CQB_VemoMyLibraryUI& window);
    bool OnAttached() override;
    void Redraw();
    // The tab under a client point, or -1.
    int TabAt(int x, int y) const;

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    CQB_VemoMyLibraryUI& window_;
};

// The window's interface to its views, with the answers of a window that has none.
class CQB_VemoMyLibraryUI {
public:
    virtual ~CQB_VemoMyLibraryUI() = default;

    virtual bool ShowLibrary(bool show) { return false; }
    virtual bool IsLibraryVisible() const { return false; }
    // The view a finished download belongs to answers it; false for any other kind.
    virtual bool OnDownloadFinished(const CQB_FilePath& path, unsigned flags);
    const std::vector<CQB_VemoMyLibraryViewUI*>& GetViews() const { return views_; }
    CQB_VemoMyLibraryViewUI* GetCurrentView() const { return current_view_; }
    virtual bool SelectView(int index);
    // Each view builds its tree again.
    virtual bool ReloadAllViews();
    virtual bool ClearAllViews();
    virtual bool ReloadProjects();
    CQB_VemoMyLibraryViewUI* GetDesignView() const { return design_view_; }
    CQB_VemoMyLibraryViewUI* GetProjectView() const { return project_view_; }

protected:
    std::vector<CQB_VemoMyLibraryViewUI*> views_;
    CQB_VemoMyLibraryViewUI* current_view_ = nullptr;
    CQB_VemoMyLibraryViewUI* design_view_ = nullptr;
    CQB_VemoMyLibraryViewUI* project_view_ = nullptr;
};

// The window itself (resource 451): the tab bar (item 1475) over the current view, which fills
// the client area below it. Closing only hides it.
class CQB_VemoMyLibraryDialog : public CQB_VemoMyLibraryUI, public CQB_Dialog {
public:
    static constexpr int kResource = 451;
    static constexpr int kDialogNumber = 2165;
    static constexpr int kTabBarItem = 1475;
    // The views lie below the tab bar.
    static constexpr int kViewTop = 28;

    explicit CQB_VemoMyLibraryDialog(CQB_VemoMyLibraryHost* host);
    ~CQB_VemoMyLibraryDialog() override;

    bool OnInitDialog() override;
    bool OnClose() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;

    bool ShowLibrary(bool show) override;
    bool IsLibraryVisible() const override;
    bool SelectView(int index) override;

    CQB_VemoControlMyLibraryTabs& TabBar() { return tab_bar_; }

private:
    void size_active_view();

    CQB_VemoMyLibraryHost* host_;
    CQB_VemoControlMyLibraryTabs tab_bar_;
    std::unique_ptr<CQB_VemoMyLibraryView_MyLibrary> owned_design_view_;
    std::unique_ptr<CQB_VemoMyLibraryView_Projects> owned_project_view_;
    CQB_VemoMyLibraryViewUI* active_view_ = nullptr;
};
