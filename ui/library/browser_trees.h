// The folder trees of the mat-template and pattern browsers: the library folder tree reduced to
// one folder event and a folder menu whose commands go to the browser's tree pane.
#pragma once

#include <array>

#include "core/system/event.h"
#include "ui/library/library_tree.h"

class CQB_VemoFileEntry;

// The folder operations a browser's tree pane offers its tree; a null entry stands for the
// selected folder's. Implemented by the mat-template and pattern tree panes.
class CQB_VemoBrowserTreePane {
public:
    virtual ~CQB_VemoBrowserTreePane() = default;
    virtual bool AddFolder(CQB_VemoFileEntry* entry) = 0;
    virtual bool RenameFolder(CQB_VemoFileEntry* entry) = 0;
    virtual bool DeleteFolder(CQB_VemoFileEntry* entry) = 0;
    // Only a pane whose tree offers "Add File..." is asked.
    virtual bool ImportFiles(CQB_VemoFileEntry* entry) { return false; }
};

// A browser's folder tree: no drag, no expanding event, and every menu state set from the
// item's entry before each popup, so no state is left over from the previous one.
class CQB_VemoControlBrowserTree : public CQB_VemoControlMyLibraryTree {
public:
    // Add folder, rename folder, delete folder, add file.
    using MenuStates = std::array<bool, 4>;
    using Operation = bool (CQB_VemoBrowserTreePane::*)(CQB_VemoFileEntry*);
    struct Rules {
        MenuStates (*menu_states)(const CQB_VemoFileEntry* entry);
        // The pane operation of each menu command, in the order of MenuStates; null: none.
        std::array<Operation, 4> operations;
    };

    CQB_VemoControlBrowserTree(CQB_VemoBrowserTreePane& pane, const Rules& rules)
        : browser_pane_(pane), rules_(rules) {}
    ~CQB_VemoControlBrowserTree() override;

    // The library tree's icons and menu, less the library's import commands.
    bool OnAttached() override;
    void PrepareMenu(const CQB_VemoFileEntry* entry) override;
    // A command whose item the entry greys does nothing, however it arrives.
    bool OnMenuCommand(unsigned command) override;
    MenuStates MenuStatesFor(const CQB_VemoFileEntry* entry) const {
        return rules_.menu_states(entry);
    }

    // Fired with the chosen item's entry, or none when the item carries none.
    TQB_Event<CQB_VemoFileEntry*>& FolderEvent() { return folder_event_; }
    void FireSelectionEvent(Item item);
    void OnSelChanged(Item item) override { FireSelectionEvent(item); }
    void OnDoubleClick(Item item) override { FireSelectionEvent(item); }
    void OnBeginDrag(void*) override {}
    void OnItemExpanding(Item) override {}

private:
    CQB_VemoBrowserTreePane& browser_pane_;
    Rules rules_;
    TQB_Event<CQB_VemoFileEntry*> folder_event_;
};

// The mat-template browser's tree; its menu offers all four folder commands.
class CQB_VemoControlMyCanvasTree : public CQB_VemoControlBrowserTree {
public:
    explicit CQB_VemoControlMyCanvasTree(CQB_VemoBrowserTreePane& pane);
};

class CQB_VemoControlMyCanvasTree_MyCanvas : public CQB_VemoControlMyCanvasTree {
public:
    using CQB_VemoControlMyCanvasTree::CQB_VemoControlMyCanvasTree;
};

// The pattern browser's tree; it has no "Add File...".
class CQB_VemoControlMyPatternsTree : public CQB_VemoControlBrowserTree {
public:
    explicit CQB_VemoControlMyPatternsTree(CQB_VemoBrowserTreePane& pane);
};

class CQB_VemoControlMyPatternsTree_MyPatterns : public CQB_VemoControlMyPatternsTree {
public:
    using CQB_VemoControlMyPatternsTree::CQB_VemoControlMyPatternsTree;
};
