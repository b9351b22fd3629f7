// Fuzz target: an order document of any content, parsed into download items and queried, and
// then taken as a synchronisation reply would be.
#include <cstddef>
#include <cstdint>

#include "library/download/download_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CQB_VemoDownloadManager manager(0);
    manager.ParseOrder(data, size);
    for (std::size_t i = 0; i < manager.ItemCount(); ++i) {
        const CQB_VemoDownloadManagerItem& item = *manager.ItemAt(static_cast<int>(i));
        tarnix::library::IsSafeDownloadName(item.GetName().c_str());
        tarnix::library::IsSafeDownloadName(item.FormatFolderName());
        manager.TargetFolderFor(item);
        tarnix::library::DownloadKindText(item.GetExtension().c_str());
    }
    manager.NextItem(nullptr);
    manager.DeleteCompleted();
    // What a reply to a check that named ids 1 and 2 may queue: plain names, no repeats.
    if (manager.KeepSyncReplyItems({1, 2})) {
        for (std::size_t i = 0; i < manager.ItemCount(); ++i) {
            const CQB_VemoDownloadManagerItem& item = *manager.ItemAt(static_cast<int>(i));
            if (!tarnix::library::IsSafeDownloadName(item.GetName().c_str()) || item.GetId() == 1 ||
                item.GetId() == 2) {
                __builtin_trap();
            }
        }
    } else if (manager.ItemCount() != 0) {
        __builtin_trap();
    }
    return 0;
}
