// The My Patterns panes of the pattern browser: the mat-template panes with the pattern
// library's folder rules, its add-images step and its entry menu.
#pragma once

#include <array>
#include <memory>

#include "ui/library/mat_panes.h"

class CQB_VemoFileEntryPattern;

// The left pane: add, delete, add images and refresh over the pattern folder tree.
class CQB_VemoMyPatternsTreeView_MyPatterns : public CQB_VemoMyCanvasTreeView {
public:
    static constexpr int kResource = 512;
    static constexpr int kDialogNumber = 2924;
    static constexpr int kAddFolderNumber = 2124;
    static constexpr unsigned kChooseImageTitle = 600;

    using CQB_VemoMyCanvasTreeView::CQB_VemoMyCanvasTreeView;

    // Every folder kind sets all three buttons: nothing is left from the previous selection.
    static ButtonStates ButtonsFor(const CQB_VemoFileEntry* entry);
    // The library's roots are never renamed or deleted, and the installed folder and the
    // favourites take no sub-folder.
    static bool RefusesRename(const CQB_VemoFileEntry* entry);

    void OnFolderSelected(CQB_VemoFileEntry* entry) override;
    bool AddFolderToSelection() { return AddFolder(nullptr); }
    // A plain folder only: no shortcut folders here.
    bool AddFolder(CQB_VemoFileEntry* folder) override;
    // Only an empty disk folder goes; one that holds files is refused with a box.
    bool DeleteFolder(CQB_VemoFileEntry* folder) override;
    bool RenameFolder(CQB_VemoFileEntry* folder) override;
    bool AddImages() { return ImportFiles(nullptr); }
    bool ImportFiles(CQB_VemoFileEntry* folder) override;
    // The chosen pictures made into pattern files and copied into the folder with the pictures
    // themselves; nothing already there is replaced, and a box counts the pictures not added.
    // False when no picture was added.
    bool ImportChosenFiles(const std::vector<CQB_FilePath>& files,
                           CQB_VemoFileEntry* folder) override;
};

// The right pane: the mat-template pane less the entry menu's "Edit Tags..." and
// "Rename File...".
class CQB_VemoMyPatternsThumbView_MyPatterns : public CQB_VemoMyCanvasThumbView {
public:
    static constexpr int kResource = 508;
    static constexpr int kDialogNumber = 2925;

    using CQB_VemoMyCanvasThumbView::CQB_VemoMyCanvasThumbView;

    bool OnInitDialog() override;
};

// The Load Image source's right pane: the loaded pictures as a grid only, with no search, no
// modes, no list and no entry menus.
class CQB_VemoMyPatternsThumbView_Image : public CQB_VemoMyCanvasThumbView {
public:
    static constexpr int kResource = 513;
    static constexpr int kDialogNumber = 2929;

    using CQB_VemoMyCanvasThumbView::CQB_VemoMyCanvasThumbView;

    bool OnInitDialog() override;
};

// What the Load Image pane hands a loaded picture to: the image view.
class CQB_VemoMyPatternsImageTarget {
public:
    virtual ~CQB_VemoMyPatternsImageTarget() = default;
    // The entry is chosen in the window and kept with the loaded images.
    virtual bool AddImageEntry(std::unique_ptr<CQB_VemoFileEntryPattern> entry) = 0;
    // The owner of the file dialog.
    virtual ::win::HWND ImageDialogOwner() const = 0;
};

// The Load Image source's left pane: one button and no tree.
class CQB_VemoMyPatternsTreeView_Image : public CQB_Dialog {
public:
    static constexpr int kResource = 509;
    static constexpr int kDialogNumber = 2928;
    static constexpr int kLoadImageItem = 1601;
    // "Invalid Image" / "The image type is not supported."
    static constexpr unsigned kInvalidImageCaption = 284;
    static constexpr unsigned kUnsupportedImageText = 285;

    explicit CQB_VemoMyPatternsTreeView_Image(CQB_VemoMyPatternsImageTarget& target)
        : target_(target) {}
    ~CQB_VemoMyPatternsTreeView_Image() override;

    bool OnInitDialog() override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // One picture chosen in the open dialog and loaded; false when none was chosen or loaded.
    bool LoadImage();
    // A picture no importer decodes is refused with "Invalid Image".
    bool LoadImageFile(const CQB_FilePath& file);

private:
    CQB_VemoMyPatternsImageTarget& target_;
    CQB_ControlButton load_image_;
    CQB_DialogAnchorList anchors_;
    ::win::RECT initial_client_{};
};
