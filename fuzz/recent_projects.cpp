// Fuzz target: "RecentProjects.dat" read into a list that already holds an entry; a refused file
// leaves the list as it was, an accepted one stays within its caps and survives a copy.
#include <cstddef>
#include <cstdint>

#include "ui/mainwindow/recent_projects.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CQB_VemoRecentProjects list;
    list.Add(CQB_FilePath(L"/p/kept.plyx5"));
    const bool loaded = list.LoadXmlMemory(data, size);
    if (!loaded && (list.size() != 1 || list.At(0)->GetPath() != L"/p/kept.plyx5")) {
        __builtin_trap();
    }
    if (list.size() > CQB_VemoRecentProjects::kMaxFileEntries + 1) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list.At(i)->Text().size() > CQB_VemoRecentProjects::kMaxTextBytes) {
            __builtin_trap();
        }
    }
    CQB_VemoRecentProjects copy;
    copy.Assign(list);
    copy.RemoveMissingFiles();
    return 0;
}
