// The pattern browser's two source views: the pattern library's folders ("My Patterns") and the
// pictures loaded from disk in this run ("Load Image"), each a tree pane left of a thumbnail
// pane, split and resized as the mat-template view.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/controls/menu.h"
#include "ui/library/mat_view.h"
#include "ui/library/pattern_panes.h"

class CQB_VemoFileEntryPattern;
class CQB_VemoLibraryIndexDb;
class CQB_VemoMyLibraryManager_Patterns;
struct CQB_VemoPatternFill;

// What the source views need of the "Pattern Fill" window that holds them.
class CQB_VemoMyPatternsWindowUI : public CQB_VemoMyCanvasUI {
public:
    // The entry becomes the window's chosen pattern; null changes nothing.
    virtual bool ChoosePattern(CQB_VemoFileEntry* entry) = 0;
    // The shared panes choose through this.
    bool ChooseTemplate(CQB_VemoFileEntry* entry) final { return ChoosePattern(entry); }
};

// What the source views need of the main window.
class CQB_VemoMyPatternsHost : public CQB_VemoMyCanvasHost {
public:
    // The pattern library kept for the run; null when it was not loaded.
    virtual CQB_VemoMyLibraryManager_Patterns* GetPatternsManager() = 0;
    // The pictures loaded in this run: a plain folder entry without name or path that the main
    // window makes at start-up and keeps to the end; null without one.
    virtual CQB_VemoFileEntry* GetLoadedImagesFolder() = 0;
    // What reads the pictures added to the library and loaded; without it no picture reads.
    const CQB_MediaImporterRegistry* MediaImporters() const override = 0;
    // No mat templates here.
    CQB_VemoMyLibraryManager_Canvas* GetMatTemplateManager() final { return nullptr; }
};

// Both views: the panes, the split, the entry menus and the view's own menu.
class CQB_VemoMyPatternsViewUI : public CQB_VemoMyCanvasViewUI {
public:
    // The views are made inside the window from these dialogs.
    static constexpr int kMyLibraryResource = 510;
    static constexpr int kImageResource = 511;
    static constexpr int kViewMenu = 516;
    static constexpr unsigned kMyPatternsName = 975;
    static constexpr unsigned kLoadImageName = 976;

    CQB_VemoMyPatternsViewUI(CQB_VemoMyPatternsWindowUI& window, CQB_VemoMyPatternsHost& host,
                             unsigned name_string);
    ~CQB_VemoMyPatternsViewUI() override;

    CQB_VemoMyPatternsWindowUI& PatternsWindow() const { return patterns_window_; }
    CQB_VemoMyPatternsHost& PatternsHost() const { return patterns_host_; }
    CQB_VemoMyLibraryManager_Patterns* PatternsManager() const;
    CQB_VemoMyLibraryManager* Manager() const override;
    CQB_FilePath GetFolderPath() const override;
    // Loaded at initialisation; empty before.
    CQB_Menu& ViewMenu() { return view_menu_; }

    // The view menu less its online commands, tracked at the button's lower-left corner; its
    // answer is not used. False without a menu.
    bool ShowMenu(::win::HWND menu_button);
    // The image view's entry for a record's picture; null for the My Patterns view.
    virtual CQB_VemoFileEntry* AddImageForRecord(const CQB_VemoPatternFill& record);
    // The pattern library's index searched; the result shown in this view's thumbnail pane.
    bool Search(const wchar_t* text) override;
    bool UpdateEntryMeta(CQB_VemoFileEntry* entry) override;

    // Of the mat-template view that neither pattern view has.
    bool CollectTemplateIds(std::vector<std::int32_t>& ids) override;
    CQB_VemoFileEntry* FindEntryByPath(const wchar_t* title, const CQB_FilePath& path) override;
    CQB_VemoFileEntry* FindEntryByTitle(const wchar_t* title, const wchar_t* file) override;

protected:
    // Every pattern view of the same library lets go of the shared search result.
    void release_search_result() override;
    // The view menu loaded, the two panes made at 0..200 and 204..404 over the client height
    // and shown.
    bool create_panes(CQB_Dialog& tree, int tree_resource, int tree_number, CQB_Dialog& thumb,
                      int thumb_resource, int thumb_number);

    CQB_VemoMyPatternsWindowUI& patterns_window_;
    CQB_VemoMyPatternsHost& patterns_host_;
    CQB_Menu view_menu_;
};

// The pattern library's folders, favourites and index.
class CQB_VemoMyPatternsViewUI_MyLibrary : public CQB_VemoMyPatternsViewUI {
public:
    // Library file type bit of native pattern files in the index.
    static constexpr std::int32_t kPatternFileType = 4;

    CQB_VemoMyPatternsViewUI_MyLibrary(CQB_VemoMyPatternsWindowUI& window,
                                       CQB_VemoMyPatternsHost& host);

    bool AddFavorite(CQB_VemoFileEntry* entry, bool refresh_tree) override;
    bool RemoveFavorite(CQB_VemoFileEntry* entry) override;

    // Opens nothing.
    bool OpenPatternFile(const CQB_FilePath&) { return false; }
    virtual bool ShowTestFolder() = 0;
    // The store ids of the index's native pattern files, appended.
    bool CollectPatternIds(std::vector<std::int32_t>& ids);
    // The library's entry of that file, or null.
    CQB_VemoFileEntry* FindEntryByPath(const CQB_FilePath& path);
    using CQB_VemoMyPatternsViewUI::FindEntryByPath;
};

// The "My Patterns" view the window builds: it owns its two panes.
class CQB_VemoMyPatternsView_MyLibrary : public CQB_VemoMyPatternsViewUI_MyLibrary {
public:
    CQB_VemoMyPatternsView_MyLibrary(CQB_VemoMyPatternsWindowUI& window,
                                     CQB_VemoMyPatternsHost& host);
    ~CQB_VemoMyPatternsView_MyLibrary() override;

    bool OnInitDialog() override;

    void Clear() override;
    // The folder left keeps its entries; the one shown is read again by its kind.
    bool ShowFolder(CQB_VemoFileEntry* folder) override;
    bool Reload() override;
    // Never over a file already in the folder; the copy is entered in the index.
    bool CopyFileToFolder(const CQB_FilePath& file, CQB_VemoFileEntry* folder) override;
    bool AddFavorite(CQB_VemoFileEntry* entry, bool refresh_tree) override;
    bool RemoveFavorite(CQB_VemoFileEntry* entry) override;
    bool SelectFolder(CQB_VemoFileEntry* folder) override;
    bool SelectStoreFolder() override;
    bool ShowTestFolder() override;
    // Favourites, "Patterns" and "My Patterns", each with its sub-folders.
    void FillTree();

    CQB_VemoMyPatternsTreeView_MyPatterns& TreePane() { return tree_; }
    CQB_VemoMyPatternsThumbView_MyPatterns& ThumbPane() { return thumb_; }

private:
    CQB_VemoMyPatternsTreeView_MyPatterns tree_;
    CQB_VemoMyPatternsThumbView_MyPatterns thumb_;
    CQB_ControlTree::Item favorites_item_{};
    CQB_ControlTree::Item store_item_{};
    CQB_ControlTree::Item user_item_{};
    CQB_ControlTree::Item test_item_{};
};

// The pictures loaded from disk, kept in the main window's loaded-images folder.
class CQB_VemoMyPatternsViewUI_Image : public CQB_VemoMyPatternsViewUI,
                                       public CQB_VemoMyPatternsImageTarget {
public:
    CQB_VemoMyPatternsViewUI_Image(CQB_VemoMyPatternsWindowUI& window,
                                   CQB_VemoMyPatternsHost& host);
    ~CQB_VemoMyPatternsViewUI_Image() override;

    CQB_VemoFileEntry* LoadedImages() const { return loaded_images_; }

    // Chosen in the window, then filed in the loaded-images folder in title order; false when
    // it could not be filed (the entry is then gone).
    bool AddImageEntry(std::unique_ptr<CQB_VemoFileEntryPattern> entry) override;
    ::win::HWND ImageDialogOwner() const override;
    // The entry of the loaded images with that path, or null.
    CQB_VemoFileEntry* FindImageByPath(const CQB_FilePath& path);
    // The picture read and added; "Invalid Image" without an owner when it cannot be.
    CQB_VemoFileEntry* LoadImageFile(const CQB_FilePath& path);
    // The record's picture as an entry titled by its file name, entered in the pattern index
    // and filed with the loaded images.
    CQB_VemoFileEntry* AddImageForRecord(const CQB_VemoPatternFill& record) override;

    void Clear() override {}
    bool Reload() override { return true; }
    bool CopyFileToFolder(const CQB_FilePath&, CQB_VemoFileEntry*) override { return false; }
    bool AddFavorite(CQB_VemoFileEntry*, bool) override { return false; }
    bool RemoveFavorite(CQB_VemoFileEntry*) override { return false; }
    bool SelectFolder(CQB_VemoFileEntry*) override { return false; }
    bool SelectStoreFolder() override { return false; }

protected:
    CQB_VemoFileEntry* loaded_images_ = nullptr;
};

// The "Load Image" view the window builds: it owns its two panes.
class CQB_VemoMyPatternsView_Image : public CQB_VemoMyPatternsViewUI_Image {
public:
    CQB_VemoMyPatternsView_Image(CQB_VemoMyPatternsWindowUI& window,
                                 CQB_VemoMyPatternsHost& host);
    ~CQB_VemoMyPatternsView_Image() override;

    bool OnInitDialog() override;

    // The thumbnail pane shows the folder.
    bool ShowFolder(CQB_VemoFileEntry* folder) override;

    CQB_VemoMyPatternsTreeView_Image& TreePane() { return tree_; }
    CQB_VemoMyPatternsThumbView_Image& ThumbPane() { return thumb_; }

private:
    CQB_VemoMyPatternsTreeView_Image tree_;
    CQB_VemoMyPatternsThumbView_Image thumb_;
};
