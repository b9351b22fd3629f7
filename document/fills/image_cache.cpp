// The stored-file registries of image objects and fill patterns.
#include "document/fills/image_cache.h"

void CQB_VemoImageCache::AddRef(const CQB_FilePath& stored, const CQB_FilePath& thumbnail) {
    if (stored.IsEmpty() || !stored.Exists()) {
        return;
    }
    const std::wstring key = stored.GetFileName();
    auto found = entries_.find(key);
    if (found != entries_.end()) {
        ++found->second->count;
        return;
    }
    auto entry = std::make_unique<CQB_VemoImageStoreEntry>();
    entry->stored.Assign(stored);
    entry->thumbnail.Assign(thumbnail);
    entries_.emplace(key, std::move(entry));
}

void CQB_VemoImageCache::Release(const CQB_FilePath& stored) {
    auto found = entries_.find(stored.GetFileName());
    if (found == entries_.end()) {
        return;
    }
    CQB_VemoImageStoreEntry& entry = *found->second;
    if (--entry.count > 0) {
        return;
    }
    entry.count = 0;
    entry.stored.DeleteFile();
    if (!entry.thumbnail.IsEmpty()) {
        entry.thumbnail.DeleteFile();
    }
    entries_.erase(found);
}

const CQB_VemoImageStoreEntry* CQB_VemoImageCache::Find(const std::wstring& key) const {
    auto found = entries_.find(key);
    return found != entries_.end() ? found->second.get() : nullptr;
}

CQB_VemoImageCache& GetImageRegistry() {
    static CQB_VemoImageCache registry;
    return registry;
}

CQB_VemoImageCache& GetPatternRegistry() {
    static CQB_VemoImageCache registry;
    return registry;
}
