// The mat-template browser's source view: the folder tree left of the templates of the chosen
// folder, split by a gap the user drags, over the workspace's mat-template library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "framework/controls/menu.h"
#include "framework/dialogs/dialog.h"
#include "ui/library/mat_panes.h"

class CQB_MediaImporterRegistry;
class CQB_VemoFileEntry;
class CQB_VemoMyLibraryManager_Canvas;
class CQB_VemoObject;

// What the browser needs of the "Mat Template" window that holds it.
class CQB_VemoMyCanvasUI {
public:
    virtual ~CQB_VemoMyCanvasUI() = default;
    // The entry becomes the window's template; null chooses none.
    virtual bool ChooseTemplate(CQB_VemoFileEntry* entry) = 0;
    // The owner of the panes' dialogs and boxes.
    virtual ::win::HWND DialogOwner() const = 0;
};

// What the browser needs of the main window.
class CQB_VemoMyCanvasHost {
public:
    virtual ~CQB_VemoMyCanvasHost() = default;
    // The library kept for the run; null when it was not loaded.
    virtual CQB_VemoMyLibraryManager_Canvas* GetMatTemplateManager() = 0;
    // The design canvas ends its active and temporary tools.
    virtual void ResetTools() {}
    virtual bool PlaceObject(CQB_VemoObject* object, unsigned flags) { return false; }
    // The owner of the import's file dialog.
    virtual ::win::HWND MainWindow() const = 0;
    // The online account's user name; empty when none is known.
    virtual std::wstring AccountUserName() const { return {}; }
    // What reads pictures for the publishing package; null reads none.
    virtual const CQB_MediaImporterRegistry* MediaImporters() const { return nullptr; }
};

class CQB_VemoMyCanvasViewUI : public CQB_Dialog, public CQB_VemoBrowserGridSource {
public:
    static constexpr int kResource = 961;
    static constexpr unsigned kNameString = 1153;
    static constexpr int kSplitWidth = 4;
    static constexpr int kTreeWidth = 200;
    static constexpr int kMinPaneSize = 10;

    CQB_VemoMyCanvasViewUI(CQB_VemoMyCanvasUI& window, CQB_VemoMyCanvasHost& host);
    ~CQB_VemoMyCanvasViewUI() override;

    // Both panes take the height less the top reserve; the thumbnail pane the width right of
    // the gap.
    bool OnSize(unsigned width, unsigned height) override;
    bool OnLButtonDown(int x, int y, ::win::WPARAM keys) override;
    bool OnMouseMove(int x, int y, ::win::WPARAM keys) override;
    bool OnLButtonUp(int x, int y, ::win::WPARAM keys) override;

    // The tab label: "Templates".
    const CQB_WString& GetName() const { return name_; }
    CQB_VemoMyCanvasUI& Window() const { return window_; }
    CQB_VemoMyCanvasHost& Host() const { return host_; }
    CQB_VemoMyLibraryManager_Canvas* CanvasManager() const;
    CQB_VemoFileEntry* ShownFolder() const { return shown_folder_; }
    bool IsDragging() const { return dragging_; }

    bool PassChosenEntry(CQB_VemoFileEntry* entry);
    virtual void Clear() = 0;
    virtual bool ShowFolder(CQB_VemoFileEntry* folder) = 0;
    virtual bool Reload() = 0;
    // Never over a file already in the folder.
    virtual bool CopyFileToFolder(const CQB_FilePath& file, CQB_VemoFileEntry* folder) = 0;
    virtual bool Search(const wchar_t* text) = 0;
    virtual bool SelectFolder(CQB_VemoFileEntry* folder) = 0;
    virtual bool SelectStoreFolder() = 0;
    virtual bool CollectTemplateIds(std::vector<std::int32_t>& ids) = 0;
    virtual CQB_VemoFileEntry* FindEntryByPath(const wchar_t* title, const CQB_FilePath& path) = 0;
    virtual CQB_VemoFileEntry* FindEntryByTitle(const wchar_t* title, const wchar_t* file) = 0;
    // The folder is about to go: the search result and the favourites let go of its entries.
    virtual void ReleaseFolder(CQB_VemoFileEntry* folder);
    // The tree pane's width becomes the width at the press plus the distance; not bounded.
    void SetSplitPosition(int distance);

    // Of the grids.
    CQB_VemoMyCanvasTreeView* GetTreePane() override { return tree_pane_; }
    CQB_VemoMyCanvasThumbView& GetThumbPane() override { return *thumb_pane_; }
    ::win::HWND MenuOwner() const override { return GetHwnd(); }
    ::win::HMENU GetEntryMenu() const override { return entry_menu_.GetHandle(); }
    ::win::HMENU GetFavoritesMenu() const override { return favorites_menu_.GetHandle(); }
    CQB_FilePath GetFolderPath() const override;
    CQB_VemoMyLibraryManager* Manager() const override;
    // The thumbnail pane loads them; the view keeps them.
    CQB_Menu& EntryMenu() { return entry_menu_; }
    CQB_Menu& FavoritesMenu() { return favorites_menu_; }

protected:
    bool over_split(int x) const;
    // What both library views do over their manager, its index and favourites.
    // With the favourites' tree item its label counts them again; favourites shown are shown
    // again without the entry.
    bool add_favorite(CQB_VemoFileEntry* entry,
                      CQB_ControlTree::Item label_item = CQB_ControlTree::Item());
    bool remove_favorite(CQB_VemoFileEntry* entry,
                         CQB_ControlTree::Item label_item = CQB_ControlTree::Item());
    void refresh_favorites_label(CQB_ControlTree::Item label_item);
    // The derived view's panes are gone with it.
    void forget_panes() { tree_pane_ = nullptr; left_pane_ = nullptr; thumb_pane_ = nullptr; }
    bool update_entry_meta(CQB_VemoFileEntry* entry);
    bool copy_file_to_folder(const CQB_FilePath& file, CQB_VemoFileEntry* folder);
    // The index searched; the result shown in this view's thumbnail pane.
    bool search_library(const wchar_t* text);
    // The tree pane selects the folder and shows it; false without a folder.
    bool select_in_tree(CQB_VemoFileEntry* folder);
    // The search result is about to go: nothing may show it.
    virtual void release_search_result();

    CQB_VemoMyCanvasUI& window_;
    CQB_VemoMyCanvasHost& host_;
    CQB_WString name_;
    CQB_VemoMyCanvasTreeView* tree_pane_ = nullptr;
    // The pane left of the gap the user drags: the tree pane, or a pane without a tree.
    CQB_Dialog* left_pane_ = nullptr;
    CQB_VemoMyCanvasThumbView* thumb_pane_ = nullptr;
    CQB_Menu entry_menu_;
    CQB_Menu favorites_menu_;
    int split_base_ = kTreeWidth;
    int press_x_ = 0;
    bool dragging_ = false;
    int top_reserve_ = 0;
    CQB_VemoFileEntry* shown_folder_ = nullptr;
};

// The view over the library's index and favourites.
class CQB_VemoMyCanvasViewUI_MyLibrary : public CQB_VemoMyCanvasViewUI {
public:
    using CQB_VemoMyCanvasViewUI::CQB_VemoMyCanvasViewUI;
    static constexpr const wchar_t* kSubfolder = L"Mats";
    // Library file type of mat templates in the index.
    static constexpr std::int32_t kTemplateFileType = 8;

    bool AddFavorite(CQB_VemoFileEntry* entry, bool refresh_tree) override;
    bool RemoveFavorite(CQB_VemoFileEntry* entry) override;
    bool UpdateEntryMeta(CQB_VemoFileEntry* entry) override;
    bool CollectTemplateIds(std::vector<std::int32_t>& ids) override;
    CQB_VemoFileEntry* FindEntryByPath(const wchar_t* title, const CQB_FilePath& path) override;
    CQB_VemoFileEntry* FindEntryByTitle(const wchar_t* title, const wchar_t* file) override;
};

// The view that owns the two panes and does the folder work.
class CQB_VemoMyCanvasView_MyLibrary : public CQB_VemoMyCanvasViewUI_MyLibrary {
public:
    CQB_VemoMyCanvasView_MyLibrary(CQB_VemoMyCanvasUI& window, CQB_VemoMyCanvasHost& host);
    ~CQB_VemoMyCanvasView_MyLibrary() override;

    bool OnInitDialog() override;

    void Clear() override;
    bool ShowFolder(CQB_VemoFileEntry* folder) override;
    bool Reload() override;
    bool CopyFileToFolder(const CQB_FilePath& file, CQB_VemoFileEntry* folder) override;
    bool AddFavorite(CQB_VemoFileEntry* entry, bool refresh_tree) override;
    bool RemoveFavorite(CQB_VemoFileEntry* entry) override;
    bool Search(const wchar_t* text) override;
    bool SelectFolder(CQB_VemoFileEntry* folder) override;
    bool SelectStoreFolder() override;
    void FillTree();

    CQB_VemoMyCanvasTreeView_MyCanvas& TreePane() { return tree_; }
    CQB_VemoMyCanvasThumbView_MyCanvas& ThumbPane() { return thumb_; }

private:
    CQB_VemoMyCanvasTreeView_MyCanvas tree_;
    CQB_VemoMyCanvasThumbView_MyCanvas thumb_;
    CQB_ControlTree::Item favorites_item_{};
    CQB_ControlTree::Item store_item_{};
    CQB_ControlTree::Item user_item_{};
};
