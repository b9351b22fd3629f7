// The snapshot numbers of a history's folder.
#include "document/undo/undo_folder_scan.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "core/files/file_path.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_manager.h"

namespace {

// The number of a "_undo<n>" or "_redo<n>" snapshot file, 0 for any other name. Numbers so high
// that counting on from them would wrap are not taken.
std::uint32_t snapshot_number(const std::wstring& name) {
    constexpr std::uint64_t kHighest = 0x7fffffff;
    for (const wchar_t* prefix : {L"_undo", L"_redo"}) {
        if (!name.starts_with(prefix)) {
            continue;
        }
        const std::size_t start = std::wcslen(prefix);
        if (name.size() == start) {
            return 0;
        }
        std::uint64_t number = 0;
        for (std::size_t i = start; i < name.size(); ++i) {
            if (name[i] < L'0' || name[i] > L'9') {
                return 0;
            }
            number = number * 10 + static_cast<std::uint64_t>(name[i] - L'0');
            if (number > kHighest) {
                return 0;
            }
        }
        return static_cast<std::uint32_t>(number);
    }
    return 0;
}

}  // namespace

std::uint32_t ScanFolder(CQB_UndoManager_Vemo& undo) {
    std::uint32_t newest = 0;
    const CQB_FilePath& folder = undo.GetFolder();
    if (folder.IsEmpty()) {
        return newest;
    }
    CQB_FilePathList entries;
    folder.ListFolder(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        newest = std::max(newest, snapshot_number(entries[i].GetFileName(0)));
    }
    g_undo_snapshot_counter = std::max(g_undo_snapshot_counter, newest);
    return newest;
}
