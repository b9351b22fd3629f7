// The stored-picture registries and the writing of picture files into the assets folder.
#include "document/fills/image_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>

#include "core/draw/image.h"
#include "core/system/system_queries.h"
#include "document/fills/picture_services.h"
#include "document/instance/app_folders.h"
#include "platform/sys/files.h"
#include "platform/sys/text_case.h"

namespace {

// Attempts at a free file name before a save gives up.
constexpr int kMaxNameAttempts = 64;

std::wstring key_of(const CQB_FilePath& path) {
    return path.IsEmpty() ? std::wstring() : path.GetFileName();
}

// Deletes the file when it lies in the assets folder; a file named by a project elsewhere stays.
void delete_asset(const CQB_FilePath& path) {
    if (!path.IsEmpty() && tarnix::document::inside_assets_folder(path)) {
        path.DeleteFile();
    }
}

}  // namespace

void CQB_VemoImageCache::AddRef(const CQB_FilePath& stored, const CQB_FilePath& thumbnail) {
    if (stored.IsEmpty() || !stored.Exists()) {
        return;
    }
    auto& slot = entries_[key_of(stored)];
    if (slot) {
        ++slot->count;
        return;
    }
    slot = std::make_unique<Entry>();
    slot->stored = stored;
    slot->thumbnail = thumbnail;
    slot->count = 1;
}

void CQB_VemoImageCache::Release(const CQB_FilePath& stored) {
    auto found = entries_.find(key_of(stored));
    if (found == entries_.end()) {
        return;
    }
    Entry& entry = *found->second;
    if (--entry.count > 0) {
        return;
    }
    delete_asset(entry.stored);
    if (!entry.thumbnail.IsSamePath(entry.stored)) {
        delete_asset(entry.thumbnail);
    }
    entries_.erase(found);
}

std::int32_t CQB_VemoImageCache::GetCount(const CQB_FilePath& stored) const {
    auto found = entries_.find(key_of(stored));
    return found == entries_.end() ? 0 : found->second->count;
}

CQB_VemoImageCache& GetImageCache() {
    static CQB_VemoImageCache cache;
    return cache;
}

CQB_VemoImageCache& GetPatternCache() {
    static CQB_VemoImageCache cache;
    return cache;
}

namespace tarnix::document {

std::int32_t new_picture_id() {
    return GetRandomNumber() % 999999 + 1;
}

CQB_FilePath assets_folder() {
    CQB_VemoAppFolders* folders = GetAppFolders();
    return folders ? folders->paths[CQB_VemoAppFolders::kAssets] : CQB_FilePath();
}

CQB_FilePath asset_path(const wchar_t* format, std::int32_t serial, std::int32_t id) {
    wchar_t name[96];
    std::swprintf(name, sizeof name / sizeof name[0], format, serial, id);
    CQB_FilePath path;
    path.SetInFolder(assets_folder(), name);
    return path;
}

bool inside_assets_folder(const CQB_FilePath& path) {
    return inside_folder(path, assets_folder());
}

bool inside_folder(const CQB_FilePath& path, const CQB_FilePath& folder) {
    if (folder.IsEmpty() || path.IsEmpty()) {
        return false;
    }
    std::error_code error;
    const std::filesystem::path base = std::filesystem::canonical(folder.GetPathUtf8(), error);
    if (error) {
        return false;
    }
    const std::filesystem::path file = std::filesystem::canonical(path.GetPathUtf8(), error);
    if (error) {
        return false;
    }
    const std::string b = base.string() + "/";
    const std::string f = file.string();
    return f.size() > b.size() && f.compare(0, b.size(), b) == 0;
}

namespace {

// A "%d" of the name formats: an optional minus and one to ten digits.
bool skip_number(const std::wstring& name, std::size_t& at) {
    if (at < name.size() && name[at] == L'-') {
        ++at;
    }
    const std::size_t start = at;
    while (at < name.size() && at - start < 10 && name[at] >= L'0' && name[at] <= L'9') {
        ++at;
    }
    return at > start && (at >= name.size() || name[at] < L'0' || name[at] > L'9');
}

bool skip_text(const std::wstring& name, std::size_t& at, const wchar_t* text) {
    const std::size_t n = std::wcslen(text);
    if (name.compare(at, n, text) != 0) {
        return false;
    }
    at += n;
    return true;
}

}  // namespace

bool is_working_file_name(const std::wstring& name) {
    std::size_t at = 0;
    if (!skip_text(name, at, L"img_") && !skip_text(name, at, L"pat_")) {
        return false;
    }
    const bool import = skip_text(name, at, L"import_");
    if (!skip_number(name, at) || !skip_text(name, at, L"_") || !skip_number(name, at)) {
        return false;
    }
    const std::wstring rest = name.substr(at);
    return rest == L".png" || rest == L".jpg" || (!import && rest == L"_th.png");
}

std::int32_t sane_dpi(double resolution) {
    if (!std::isfinite(resolution) || resolution < 1 || resolution > 1e6) {
        return 72;
    }
    return static_cast<std::int32_t>(resolution);
}

namespace {

bool finish(int fd, const std::string& name, const std::uint8_t* bytes, std::size_t count) {
    bool ok = tarnix::platform::write_all(fd, bytes, count);
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(name.c_str());
    }
    return ok;
}

}  // namespace

NewFileResult write_new_file(const CQB_FilePath& path, const std::uint8_t* bytes,
                             std::size_t count) {
    if (path.IsEmpty() || (bytes == nullptr && count > 0)) {
        return NewFileResult::kFailed;
    }
    const std::string name = path.GetPathUtf8();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno == EEXIST ? NewFileResult::kTaken : NewFileResult::kFailed;
    }
    return finish(fd, name, bytes, count) ? NewFileResult::kWritten : NewFileResult::kFailed;
}

bool write_private_file(const CQB_FilePath& path, const std::uint8_t* bytes, std::size_t count) {
    if (path.IsEmpty() || (bytes == nullptr && count > 0)) {
        return false;
    }
    const std::string name = path.GetPathUtf8();
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    return finish(fd, name, bytes, count);
}

bool write_png_picture(const CQB_Image& image, const CQB_FilePath& path) {
    std::uint32_t length = 0;
    const std::unique_ptr<std::uint8_t[]> png = EncodeImageToPng(image, length);
    return png && write_private_file(path, png.get(), length);
}

bool store_picture_bytes(const std::uint8_t* bytes, std::size_t count,
                         const wchar_t* stored_format, const wchar_t* import_format,
                         const std::int32_t& serial, const std::int32_t& id,
                         const std::function<void()>& new_ids, CQB_FilePath& stored,
                         CQB_FilePath& import) {
    if (bytes == nullptr) {
        return false;
    }
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const CQB_FilePath stored_copy = asset_path(stored_format, serial, id);
        NewFileResult result = write_new_file(stored_copy, bytes, count);
        if (result == NewFileResult::kWritten && import_format != nullptr) {
            const CQB_FilePath import_copy = asset_path(import_format, serial, id);
            result = write_new_file(import_copy, bytes, count);
            if (result == NewFileResult::kWritten) {
                import = import_copy;
            } else {
                stored_copy.DeleteFile();
            }
        }
        if (result == NewFileResult::kWritten) {
            stored = stored_copy;
            return true;
        }
        if (result == NewFileResult::kFailed) {
            break;
        }
        new_ids();
    }
    stored = CQB_FilePath();
    return false;
}

bool has_jpeg_extension(const CQB_FilePath& path) {
    const std::wstring extension = tarnix::platform::lower_case(path.GetExtension());
    return extension == L"jpg" || extension == L"jpeg";
}

bool has_jpeg_signature(const std::uint8_t* bytes, std::size_t count) {
    return bytes != nullptr && count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 &&
           bytes[2] == 0xFF;
}

bool decode_png_file(const CQB_FilePath& path, CQB_Image& image) {
    std::uint32_t size = 0;
    const auto bytes = path.ReadFile(size, kMaxPictureFileBytes);
    return bytes && DecodePngToImage(image, bytes.get(), size);
}

bool decode_stored_picture(const CQB_FilePath& path, CQB_Image& image) {
    if (path.IsEmpty() || !path.Exists()) {
        return false;
    }
    const std::wstring extension = path.GetExtension();
    if (extension == L"jpg") {
        PictureFiles* files = picture_files();
        return files != nullptr && files->LoadJpeg(path, image);
    }
    return extension == L"png" && decode_png_file(path, image);
}

bool decode_picture_32(const CQB_FilePath& path, CQB_Image& image) {
    if (path.IsEmpty() || !path.Exists()) {
        return false;
    }
    static const std::uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::uint32_t size = 0;
    const auto bytes = path.ReadFile(size, kMaxPictureFileBytes);
    if (bytes && size >= 8 && std::equal(png_signature, png_signature + 8, bytes.get())) {
        CQB_ImagePng decoded;
        decoded.requested_depth = 32;
        return DecodePngToImage(decoded, bytes.get(), size) && image.CopyPixelsFrom(decoded);
    }
    PictureFiles* files = picture_files();
    return files != nullptr && files->LoadFrame(path, image, nullptr);
}

}  // namespace tarnix::document
