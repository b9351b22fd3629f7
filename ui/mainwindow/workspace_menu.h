// The Window menu's Workspace submenu (the named layouts as items 6000 + n above its fixed
// items) and the rules of saving and renaming a named layout.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class CQB_Menu;
class CQB_VemoWorkspaceDialog;
class CQB_VemoWorkspaceLayout;

namespace tarnix::ui {

inline constexpr unsigned kFirstWorkspaceItem = 6000;

// Removes the items 6000, 6001, ... (stopping at the first missing one), then inserts one item
// per layout, named as it is, at its own position. Nothing without a menu.
void RebuildWorkspaceMenu(CQB_Menu* menu,
                          const std::vector<std::unique_ptr<CQB_VemoWorkspaceLayout>>& layouts);

// Fills a layout from the window and its current document (units, orientation, mat in
// hundredths of an inch, the placements and the maximised state) and marks it modified.
void CaptureLayout(CQB_VemoWorkspaceDialog& window, CQB_VemoWorkspaceLayout& layout);

// The index of the layout named `name` ignoring case; -1 for none.
int FindLayoutByName(const std::vector<std::unique_ptr<CQB_VemoWorkspaceLayout>>& layouts,
                     const wchar_t* name);
// Keeps a saved layout, marked modified: a layout of the same name ignoring case takes its values
// and its name as typed (no new entry), else it is appended. Answers its index.
std::size_t StoreNamedLayout(std::vector<std::unique_ptr<CQB_VemoWorkspaceLayout>>& layouts,
                             std::unique_ptr<CQB_VemoWorkspaceLayout> layout);
// A rename is refused for an empty name and for one any layout holds ignoring case, the renamed
// one included.
bool RenameAllowed(const std::vector<std::unique_ptr<CQB_VemoWorkspaceLayout>>& layouts,
                   const wchar_t* name);

}  // namespace tarnix::ui
