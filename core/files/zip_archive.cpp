// ZIP archives over minizip: packing, listing and contained extraction.
#include "core/files/zip_archive.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "platform/sys/code_page.h"
#include "platform/sys/files.h"

namespace {

constexpr std::size_t kTransferSize = 16384;
constexpr unsigned long kUtf8NameFlag = 0x800;
constexpr unsigned long kHostUnix = 3;

// Entry names are UTF-8 when they are valid UTF-8 (ours always are), else the ANSI code page.
std::wstring entry_name_to_wide(const std::string& name) {
    std::wstring wide;
    if (tarnix::platform::utf8_to_wide(name, wide)) {
        return wide;
    }
    return tarnix::platform::ansi_to_wide(name);
}

bool is_link(const unz_file_info64& info) {
    const unsigned long host = info.version >> 8;
    const auto mode = static_cast<mode_t>((info.external_fa >> 16) & 0xFFFF);
    return host == kHostUnix && S_ISLNK(mode);
}

// Names that would land outside the destination: absolute, with a drive, or climbing out.
bool is_contained_name(const std::wstring& name) {
    if (name.empty() || name[0] == L'/' || name[0] == L'\\') {
        return false;
    }
    if (name.size() >= 2 && name[1] == L':') {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of(L"/\\", start);
        if (end == std::wstring::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, L"..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return name.find(L'\0') == std::wstring::npos;
}

// The longest entry name read, in bytes.
constexpr std::size_t kMaxEntryNameBytes = 511;

// False for an unreadable entry, and for a name that would not arrive whole: longer than the
// buffer or holding a zero byte (a cut name could hide what the entry really is).
int read_current_entry(unzFile zip, unz_file_info64& info, std::string& name) {
    char buffer[kMaxEntryNameBytes + 1];
    const int r =
        unzGetCurrentFileInfo64(zip, &info, buffer, sizeof buffer - 1, nullptr, 0, nullptr, 0);
    if (r != UNZ_OK) {
        return r;
    }
    if (info.size_filename > kMaxEntryNameBytes) {
        return kUnzipRefusedEntry;
    }
    buffer[info.size_filename] = '\0';
    if (std::strlen(buffer) != info.size_filename) {
        return kUnzipRefusedEntry;
    }
    name.assign(buffer, info.size_filename);
    return UNZ_OK;
}

bool current_entry(unzFile zip, unz_file_info64& info, std::string& name) {
    return read_current_entry(zip, info, name) == UNZ_OK;
}

// A folder below the destination: created when missing, never a link.
bool enter_folder(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode);
    }
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

void set_entry_time(const std::string& path, const tm_unz& date) {
    std::tm local{};
    local.tm_sec = static_cast<int>(date.tm_sec);
    local.tm_min = static_cast<int>(date.tm_min);
    local.tm_hour = static_cast<int>(date.tm_hour);
    local.tm_mday = static_cast<int>(date.tm_mday);
    local.tm_mon = static_cast<int>(date.tm_mon);
    local.tm_year = static_cast<int>(date.tm_year) - 1900;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1)) {
        return;
    }
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = when;
    times[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() { close(); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// Checks every entry before anything is written.
bool archive_is_acceptable(unzFile zip, const CQB_UnzipLimits& limits) {
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK || global.number_entry > limits.max_entries) {
        return false;
    }
    std::uint64_t total = 0;
    int r = unzGoToFirstFile(zip);
    while (r == UNZ_OK) {
        unz_file_info64 info{};
        std::string name;
        if (!current_entry(zip, info, name) || is_link(info) ||
            !is_contained_name(entry_name_to_wide(name)) ||
            info.uncompressed_size > limits.max_entry_bytes) {
            return false;
        }
        total += info.uncompressed_size;
        if (total > limits.max_total_bytes) {
            return false;
        }
        r = unzGoToNextFile(zip);
    }
    return r == UNZ_END_OF_LIST_OF_FILE;
}

}  // namespace

void CQB_ZipEntryList::Clear() {
    WStringVectorFree(names);
    count = 0;
}

bool CQB_ZipEntryList::GetCommonTopFolder(CQB_WString* folder) const {
    if (names.empty()) {
        return false;
    }
    CQB_WString first;
    if (!names[0]->GetFirstPathComponent(first)) {
        return false;
    }
    for (std::size_t i = 1; i < names.size(); ++i) {
        CQB_WString component;
        if (!names[i]->GetFirstPathComponent(component) || !component.Equals(first.c_str(), true)) {
            return false;
        }
    }
    if (folder != nullptr) {
        folder->Assign(first);
    }
    return true;
}

bool ZipFiles(const CQB_FilePathList& files, const CQB_FilePath& archive,
              CQB_FilePathList* failed) {
    zipFile zip = zipOpen64(archive.GetPathUtf8().c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        return false;
    }
    bool all_added = true;
    std::vector<char> buffer(kTransferSize);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const CQB_FilePath& file = files[i];
        std::string name;
        tarnix::platform::wide_to_utf8(file.GetFileName(), name);
        const std::string path = file.GetPathUtf8();
        bool added = false;
        struct stat st {};
        std::FILE* in = nullptr;
        if (!name.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            (in = std::fopen(path.c_str(), "rb")) != nullptr) {
            zip_fileinfo zi{};
            std::tm local{};
            localtime_r(&st.st_mtime, &local);
            zi.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
            zi.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
            zi.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
            zi.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
            zi.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
            zi.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
            zi.external_fa = static_cast<uLong>(0100644) << 16;
            const int zip64 = static_cast<std::uint64_t>(st.st_size) >= 0xFFFFFFFFull ? 1 : 0;
            if (zipOpenNewFileInZip4_64(zip, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                        DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                        kHostUnix << 8, kUtf8NameFlag, zip64) == ZIP_OK) {
                added = true;
                std::size_t n = 0;
                while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
                    if (zipWriteInFileInZip(zip, buffer.data(), static_cast<unsigned>(n)) !=
                        ZIP_OK) {
                        added = false;
                        break;
                    }
                }
                if (std::ferror(in)) {
                    added = false;
                }
                added = zipCloseFileInZip(zip) == ZIP_OK && added;
            }
            std::fclose(in);
        }
        if (!added) {
            all_added = false;
            if (failed != nullptr) {
                failed->Add(file);
            }
        }
    }
    return zipClose(zip, nullptr) == ZIP_OK && all_added;
}

int UnzipCurrentEntry(void* archive, const CQB_FilePath& destination, bool overwrite,
                      const CQB_UnzipLimits& limits, std::uint64_t& written) {
    unzFile zip = archive;
    unz_file_info64 info{};
    std::string raw_name;
    const int r = read_current_entry(zip, info, raw_name);
    if (r != UNZ_OK) {
        return r;
    }
    const std::wstring name = entry_name_to_wide(raw_name);
    if (is_link(info) || !is_contained_name(name)) {
        return kUnzipRefusedEntry;
    }
    std::unique_ptr<char[]> transfer(new (std::nothrow) char[kTransferSize]);
    if (!transfer) {
        return kUnzipNoMemory;
    }

    // Folders first: each component below the destination, created when missing.
    std::string folder = destination.GetPathUtf8();
    std::size_t start = 0;
    std::string file_name;
    for (;;) {
        const std::size_t end = name.find_first_of(L"/\\", start);
        std::string component;
        tarnix::platform::wide_to_utf8(
            name.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start),
            component);
        if (end == std::wstring::npos) {
            file_name = component;
            break;
        }
        if (!component.empty() && component != ".") {
            folder += "/" + component;
            if (!enter_folder(folder)) {
                return kUnzipWriteFailed;
            }
        }
        start = end + 1;
    }
    if (file_name.empty() || file_name == ".") {
        return UNZ_OK;
    }

    const std::string target = folder + "/" + file_name;
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && !overwrite) {
        return UNZ_OK;
    }
    if (exists && (S_ISDIR(st.st_mode) || ::unlink(target.c_str()) != 0)) {
        return kUnzipWriteFailed;
    }
    int result = unzOpenCurrentFile(zip);
    if (result != UNZ_OK) {
        return result;
    }
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        unzCloseCurrentFile(zip);
        return kUnzipWriteFailed;
    }
    FdCloser closer(fd);
    std::uint64_t entry_bytes = 0;
    for (;;) {
        const int n = unzReadCurrentFile(zip, transfer.get(), kTransferSize);
        if (n < 0) {
            result = n;
            break;
        }
        if (n == 0) {
            break;
        }
        entry_bytes += static_cast<std::uint64_t>(n);
        written += static_cast<std::uint64_t>(n);
        // The stored sizes may lie: the bytes really inflated are what count.
        if (entry_bytes > limits.max_entry_bytes || written > limits.max_total_bytes) {
            result = kUnzipTooLarge;
            break;
        }
        if (!tarnix::platform::write_all(fd, transfer.get(), static_cast<std::size_t>(n))) {
            result = kUnzipWriteFailed;
            break;
        }
    }
    const int closed = unzCloseCurrentFile(zip);
    if (!closer.close() && result == UNZ_OK) {
        result = kUnzipWriteFailed;
    }
    if (result == UNZ_OK && closed != UNZ_OK) {
        // A CRC mismatch: the data are damaged.
        result = closed;
    }
    if (result != UNZ_OK) {
        ::unlink(target.c_str());
        return result;
    }
    set_entry_time(target, info.tmu_date);
    return UNZ_OK;
}

int UnzipCurrentEntry(void* archive, const CQB_FilePath& destination, bool overwrite) {
    std::uint64_t written = 0;
    return UnzipCurrentEntry(archive, destination, overwrite, CQB_UnzipLimits(), written);
}

bool UnzipArchive(const CQB_FilePath& archive, const CQB_FilePath& destination, bool overwrite,
                  const CQB_UnzipLimits& limits) {
    struct stat st {};
    if (::stat(destination.GetPathUtf8().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return false;
    }
    unzFile zip = unzOpen64(archive.GetPathUtf8().c_str());
    if (zip == nullptr) {
        return false;
    }
    bool ok = archive_is_acceptable(zip, limits);
    std::uint64_t written = 0;
    if (ok) {
        int r = unzGoToFirstFile(zip);
        while (r == UNZ_OK) {
            if (UnzipCurrentEntry(zip, destination, overwrite, limits, written) != UNZ_OK) {
                ok = false;
                break;
            }
            r = unzGoToNextFile(zip);
        }
        ok = ok && r == UNZ_END_OF_LIST_OF_FILE;
    }
    return unzClose(zip) == UNZ_OK && ok;
}

void ListZipEntries(const CQB_FilePath& archive, CQB_ZipEntryList& list) {
    list.Clear();
    unzFile zip = unzOpen64(archive.GetPathUtf8().c_str());
    if (zip == nullptr) {
        return;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) == UNZ_OK) {
        int r = unzGoToFirstFile(zip);
        while (r == UNZ_OK) {
            unz_file_info64 info{};
            std::string name;
            if (!current_entry(zip, info, name)) {
                break;
            }
            const std::wstring wide = entry_name_to_wide(name);
            WStringVectorAppendCopy(list.names, CQB_WString(wide.c_str()));
            r = unzGoToNextFile(zip);
        }
    }
    list.count = static_cast<std::uint32_t>(list.names.size());
    unzClose(zip);
}
