#include "ui/library/browser_window.h"

#include <algorithm>

#include "framework/controls/list_controls.h"
#include "library/entries/file_entry.h"
#include "platform/sys/text_case.h"
#include "platform/win/list_controls.h"
#include "ui/library/library_tree.h"

CQB_VemoFileEntry* FindSubFolderByTitles(CQB_VemoFileEntry* folder, const std::wstring& title_path) {
    std::size_t start = 0;
    while (folder != nullptr && start <= title_path.size()) {
        const std::size_t slash = title_path.find(L'/', start);
        const std::wstring part = title_path.substr(
            start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
        const auto found = std::find_if(
            folder->folders.begin(), folder->folders.end(), [&part](const CQB_VemoFileEntry* sub) {
                return tarnix::platform::equal_ignoring_case(sub->title.c_str(), part);
            });
        folder = found != folder->folders.end() ? *found : nullptr;
        if (slash == std::wstring::npos) {
            return folder;
        }
        start = slash + 1;
    }
    return nullptr;
}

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
    return slash == std::wstring::npos ? folder
                                       : FindSubFolderByTitles(folder, title_path.substr(slash + 1));
}
