// The My Patterns panes of the pattern browser: the mat-template panes with the pattern
// library's folder rules, its add-images step and its entry menu.
#pragma once

#include <array>

#include "ui/library/mat_panes.h"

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
