// ZIP archives: packing files over minizip, listing and unpacking archives into folders.
#pragma once

#include <cstdint>

#include "core/text/wstring.h"

class CQB_FilePath;
class CQB_FilePathList;

// The names of an archive's entries as stored ("/" between folders).
class CQB_ZipEntryList {
public:
    CQB_ZipEntryList() = default;
    CQB_ZipEntryList(const CQB_ZipEntryList&) = delete;
    CQB_ZipEntryList& operator=(const CQB_ZipEntryList&) = delete;
    ~CQB_ZipEntryList() { Clear(); }

    void Clear();
    // True when every entry lies in one top folder, whose name goes to `folder` when given.
    bool GetCommonTopFolder(CQB_WString* folder) const;

    std::uint32_t count = 0;
    CQB_WStringVector names;
};

// Bounds that keep an archive from filling the disk; the bytes really written are counted.
struct CQB_UnzipLimits {
    std::uint64_t max_entry_bytes = 1ull << 30;
    std::uint64_t max_total_bytes = 4ull << 30;
    std::uint32_t max_entries = 100000;
};

// Result codes of UnzipCurrentEntry besides minizip's own.
inline constexpr int kUnzipWriteFailed = -1;
inline constexpr int kUnzipNoMemory = -104;
// An absolute name, a ".." component or a link.
inline constexpr int kUnzipRefusedEntry = -200;
inline constexpr int kUnzipTooLarge = -201;

// Adds each file under its name with extension; false when the archive cannot be made, a file
// cannot be added (it then goes to `failed` when given) or the archive does not close cleanly.
bool ZipFiles(const CQB_FilePathList& files, const CQB_FilePath& archive,
              CQB_FilePathList* failed = nullptr);

// Extracts every entry below the existing destination folder. The archive is checked first: an
// entry that would land outside the folder, or sizes beyond the limits, refuse it whole, with
// nothing written. True only when every entry was written (or skipped as existing without
// `overwrite`) and the archive closed cleanly.
bool UnzipArchive(const CQB_FilePath& archive, const CQB_FilePath& destination, bool overwrite,
                  const CQB_UnzipLimits& limits = CQB_UnzipLimits());

// Extracts the entry at which an open minizip archive (unzFile) stands; `written` grows by the
// bytes written and may not pass the total limit.
int UnzipCurrentEntry(void* archive, const CQB_FilePath& destination, bool overwrite,
                      const CQB_UnzipLimits& limits, std::uint64_t& written);
// The same under the default limits.
int UnzipCurrentEntry(void* archive, const CQB_FilePath& destination, bool overwrite);

// The archive's entry names; an archive that cannot be opened lists nothing.
void ListZipEntries(const CQB_FilePath& archive, CQB_ZipEntryList& list);
