// The designs a loaded project uses that the signed-in account does not own: one list for the
// whole program, filled while a project loads and emptied when the main window shows it.
#pragma once

#include <string>
#include <vector>

namespace tarnix::formats {

// The project loader may run on a worker thread: every call takes the list's own lock.
void AddDesignNotPurchased(std::wstring title);
bool HasDesignsNotPurchased();
// The titles in the order added; the list is empty afterwards.
std::vector<std::wstring> TakeDesignsNotPurchased();
void ClearDesignsNotPurchased();

}  // namespace tarnix::formats
