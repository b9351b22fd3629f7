// A browser window (the mat-template and pattern browsers) as script steps and tests reach it:
// the folder tree and thumbnail pane of its current source view.
#pragma once

#include <string>

class CQB_VemoControlMyLibraryTree;
class CQB_VemoFileEntry;
class CQB_VemoMyCanvasThumbView;
class CQB_VemoMyCanvasTreeView;

class CQB_VemoBrowserWindow {
public:
    virtual ~CQB_VemoBrowserWindow() = default;
    // The current source view's panes; null without a current view or when it has no such pane.
    virtual CQB_VemoMyCanvasTreeView* CurrentTreePane() = 0;
    virtual CQB_VemoMyCanvasThumbView* CurrentThumbPane() = 0;
};

// The folder under `folder` that a title path names ("Birds/Owls", titles matched ignoring
// case); null when one is missing.
CQB_VemoFileEntry* FindSubFolderByTitles(CQB_VemoFileEntry* folder, const std::wstring& title_path);

// The folder a title path names ("My Mats/Cards", titles matched ignoring case): the first title
// among the tree's top items, the rest down the folders' sub-folders; null when one is missing.
CQB_VemoFileEntry* FindBrowserFolder(const CQB_VemoControlMyLibraryTree& tree,
                                     const std::wstring& title_path);
