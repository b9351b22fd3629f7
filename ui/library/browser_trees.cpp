// The mat-template and pattern browsers' folder trees over the library folder tree.
#include "ui/library/browser_trees.h"

#include "library/entries/file_entry.h"
#include "platform/win/menu.h"

using namespace ::win;

namespace {

using BrowserMenuStates = CQB_VemoControlBrowserTree::MenuStates;

constexpr unsigned kBrowserTreeCommands[] = {CQB_VemoControlMyLibraryTree::kAddFolderCommand,
                                             CQB_VemoControlMyLibraryTree::kRenameFolderCommand,
                                             CQB_VemoControlMyLibraryTree::kDeleteFolderCommand,
                                             CQB_VemoControlMyLibraryTree::kAddFileCommand};

// A library's own roots take new folders and files but are never renamed or deleted: the
// managers and the panes go on referring to them. Kinds the browsers do not know are greyed,
// as is anything that is not a folder.
BrowserMenuStates canvas_tree_menu_states(const CQB_VemoFileEntry* entry) {
    if (entry == nullptr || entry->entry_type != kEntryFolder) {
        return {false, false, false, false};
    }
    switch (entry->folder_kind) {
        case kFolderPlain:
        case 3:
        case kFolderShortcut:
            return {true, true, true, true};
        case kFolderMyLibrary:
        case kFolderMyPatterns:
        case kFolderMyCanvas:
            return {true, false, false, true};
        default:
            return {false, false, false, false};
    }
}

// Patterns come in through the pattern import, never through the tree.
BrowserMenuStates patterns_tree_menu_states(const CQB_VemoFileEntry* entry) {
    BrowserMenuStates states = canvas_tree_menu_states(entry);
    states[3] = false;
    return states;
}

constexpr CQB_VemoControlBrowserTree::Rules kCanvasTreeRules{
    canvas_tree_menu_states,
    {&CQB_VemoBrowserTreePane::AddFolder, &CQB_VemoBrowserTreePane::RenameFolder,
     &CQB_VemoBrowserTreePane::DeleteFolder, &CQB_VemoBrowserTreePane::ImportFiles}};

constexpr CQB_VemoControlBrowserTree::Rules kPatternsTreeRules{
    patterns_tree_menu_states,
    {&CQB_VemoBrowserTreePane::AddFolder, &CQB_VemoBrowserTreePane::RenameFolder,
     &CQB_VemoBrowserTreePane::DeleteFolder, nullptr}};

}  // namespace

CQB_VemoControlBrowserTree::~CQB_VemoControlBrowserTree() {
    folder_event_.ClearHandlers();
}

bool CQB_VemoControlBrowserTree::OnAttached() {
    if (!CQB_VemoControlMyLibraryTree::OnAttached()) {
        return false;
    }
    const HMENU popup = GetSubMenu(GetMenu(), 0);
    if (!popup) {
        return true;
    }
    for (const unsigned command : {kImportShapesCommand, kImportPatternsCommand}) {
        DeleteMenu(popup, command, MF_BYCOMMAND);
    }
    // The separator that led to them.
    const int last = GetMenuItemCount(popup) - 1;
    if (last >= 0 &&
        (GetMenuState(popup, static_cast<UINT>(last), MF_BYPOSITION) & MFT_SEPARATOR) != 0) {
        DeleteMenu(popup, static_cast<UINT>(last), MF_BYPOSITION);
    }
    return true;
}

void CQB_VemoControlBrowserTree::PrepareMenu(const CQB_VemoFileEntry* entry) {
    const MenuStates on = MenuStatesFor(entry);
    for (std::size_t i = 0; i < on.size(); ++i) {
        tarnix::framework::enable_menu_command(GetMenu(), kBrowserTreeCommands[i], on[i]);
    }
}

bool CQB_VemoControlBrowserTree::OnMenuCommand(unsigned command) {
    CQB_VemoFileEntry* entry = MenuEntry();
    const MenuStates on = MenuStatesFor(entry);
    for (std::size_t i = 0; i < on.size(); ++i) {
        if (kBrowserTreeCommands[i] == command) {
            const Operation operation = rules_.operations[i];
            return on[i] && operation != nullptr && (browser_pane_.*operation)(entry);
        }
    }
    return false;
}

void CQB_VemoControlBrowserTree::FireSelectionEvent(Item item) {
    folder_event_.Fire(GetItemEntry(item));
}

CQB_VemoControlMyCanvasTree::CQB_VemoControlMyCanvasTree(CQB_VemoBrowserTreePane& pane)
    : CQB_VemoControlBrowserTree(pane, kCanvasTreeRules) {}

CQB_VemoControlMyPatternsTree::CQB_VemoControlMyPatternsTree(CQB_VemoBrowserTreePane& pane)
    : CQB_VemoControlBrowserTree(pane, kPatternsTreeRules) {}
