// CQB_VemoImageCache: reference-counted stored picture files shared by copies of image objects
// and fill patterns; the last release deletes the files.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/files/file_path.h"

// One stored picture file, its thumbnail and how many users it has.
struct CQB_VemoImageStoreEntry {
    CQB_FilePath stored;
    CQB_FilePath thumbnail;
    std::int32_t count = 1;
};

class CQB_VemoImageCache {
public:
    CQB_VemoImageCache() = default;
    CQB_VemoImageCache(const CQB_VemoImageCache&) = delete;
    CQB_VemoImageCache& operator=(const CQB_VemoImageCache&) = delete;

    // Nothing happens for an empty path or a stored file that does not exist; otherwise the entry
    // filed under the stored file's name gains a user, made with both paths when new.
    void AddRef(const CQB_FilePath& stored, const CQB_FilePath& thumbnail);
    // One user fewer; the last one deletes the stored file, its thumbnail and the entry.
    void Release(const CQB_FilePath& stored);
    // The entry filed under the file name (with extension, without folder), or null.
    const CQB_VemoImageStoreEntry* Find(const std::wstring& key) const;
    std::size_t Size() const { return entries_.size(); }

private:
    std::map<std::wstring, std::unique_ptr<CQB_VemoImageStoreEntry>> entries_;
};

// The registries of image objects' files and of fill patterns' files.
CQB_VemoImageCache& GetImageRegistry();
CQB_VemoImageCache& GetPatternRegistry();
