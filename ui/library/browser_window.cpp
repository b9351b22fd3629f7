#include "ui/library/browser_window.h"

#include <algorithm>

#include "framework/controls/list_controls.h"
#include "library/entries/file_entry.h"
#include "platform/sys/text_case.h"
#include "platform/win/list_controls.h"
#include "ui/library/library_tree.h"

CQB_VemoFileEntry* FindBrowserFolder(const CQB_VemoControlMyLibraryTree& tree,
                                     const std::wstring& title_path) {
    const std::size_t slash = title_path.find(L'/');
    const std::wstring top = title_path.substr(0, slash);
    CQB_VemoFileEntry* folder = nullptr;
    for (CQB_ControlTree::Item item = tree.GetChild(::win::TVI_ROOT); item && folder == nullptr;
         item = tree.GetNextSibling(item)) {
        CQB_VemoFileEntry* entry = tree.GetItemEntry(item);
        if (entry != nullptr && tarnix::platform::equal_ignoring_case(entry->title.c_str(), top)) {
            folder = entry;
        }
    }
    std::size_t start = slash == std::wstring::npos ? title_path.size() + 1 : slash + 1;
    while (folder != nullptr && start <= title_path.size()) {
        const std::size_t end = title_path.find(L'/', start);
        const std::wstring part = title_path.substr(
            start, end == std::wstring::npos ? std::wstring::npos : end - start);
        const auto found = std::find_if(
            folder->folders.begin(), folder->folders.end(), [&part](const CQB_VemoFileEntry* sub) {
                return tarnix::platform::equal_ignoring_case(sub->title.c_str(), part);
            });
        folder = found != folder->folders.end() ? *found : nullptr;
        start = end == std::wstring::npos ? title_path.size() + 1 : end + 1;
    }
    return folder;
}
