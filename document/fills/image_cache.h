// CQB_VemoImageCache: the reference-counted registries of the picture files that image objects
// and fill patterns keep in the assets folder, and the helpers that name and write those files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/files/file_path.h"

class CQB_Image;

// Keyed by the stored file's name (without folder); user-interface thread only.
class CQB_VemoImageCache {
public:
    struct Entry {
        CQB_FilePath stored;
        CQB_FilePath thumbnail;
        std::int32_t count = 0;
    };

    // Nothing when `stored` is empty or missing on disk; else counts one more user.
    void AddRef(const CQB_FilePath& stored, const CQB_FilePath& thumbnail);
    // One user fewer; the last one deletes the entry's files, but only files that lie inside
    // the assets folder (paths may come from a project file): others are only forgotten.
    void Release(const CQB_FilePath& stored);

    // The count of the entry for `stored`, 0 when there is none.
    std::int32_t GetCount(const CQB_FilePath& stored) const;
    std::size_t Size() const { return entries_.size(); }

private:
    std::map<std::wstring, std::unique_ptr<Entry>> entries_;
};

// The registry of image objects and the one of fill patterns.
CQB_VemoImageCache& GetImageCache();
CQB_VemoImageCache& GetPatternCache();

namespace tarnix::document {

// r mod 999,999 + 1 with r from the per-process generator (0 to 32,767).
std::int32_t new_picture_id();

// The assets folder of the application folders.
CQB_FilePath assets_folder();
// The assets folder + the name made from `format` with the two numbers.
CQB_FilePath asset_path(const wchar_t* format, std::int32_t serial, std::int32_t id);
// True when the file, made canonical, lies inside the canonical assets folder.
bool inside_assets_folder(const CQB_FilePath& path);
// True when the file, made canonical, lies inside the given folder made canonical.
bool inside_folder(const CQB_FilePath& path, const CQB_FilePath& folder);
// True for the names of the working files of images and patterns: "img_S_I.png", ".jpg",
// "img_import_S_I.png", ".jpg", "img_S_I_th.png" and the same with "pat_" (S, I decimal).
bool is_working_file_name(const std::wstring& name);

// A picture resolution as stored: values that are not positive and finite are taken as 72.
std::int32_t sane_dpi(double resolution);

enum class NewFileResult { kWritten, kTaken, kFailed };
// Creates the file exclusively with mode 0600 and writes all bytes; a failed write removes the
// partial file. kTaken when the name is in use (nothing touched).
NewFileResult write_new_file(const CQB_FilePath& path, const std::uint8_t* bytes,
                             std::size_t count);
// Writes the file with mode 0600, replacing one that is there; a failed write removes it.
bool write_private_file(const CQB_FilePath& path, const std::uint8_t* bytes, std::size_t count);
// The image's pixels as a PNG file in the assets folder (mode 0600, replacing).
bool write_png_picture(const CQB_Image& image, const CQB_FilePath& path);
// Writes the bytes as a stored copy named from `stored_format` with `serial` and `id` (and,
// with an `import_format`, as an import copy too), never over an existing file: while a name
// is taken `new_ids` draws new numbers. Sets the paths written; false, with `stored` empty
// and no partial file, when the bytes could not be written.
bool store_picture_bytes(const std::uint8_t* bytes, std::size_t count,
                         const wchar_t* stored_format, const wchar_t* import_format,
                         const std::int32_t& serial, const std::int32_t& id,
                         const std::function<void()>& new_ids, CQB_FilePath& stored,
                         CQB_FilePath& import);
// True for the extensions "jpg" and "jpeg" in any case.
bool has_jpeg_extension(const CQB_FilePath& path);
// Picture files read whole are refused past this size.
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t{1} << 30;

// True when the bytes begin with the JPEG signature FF D8 FF.
bool has_jpeg_signature(const std::uint8_t* bytes, std::size_t count);

// A PNG file through the core codec at its own depth (24 or 32 bits).
bool decode_png_file(const CQB_FilePath& path, CQB_Image& image);
// A stored picture by its exact extension: "jpg" through the installed JPEG decoder, "png"
// through the core codec; other extensions, missing files and bad data give false.
bool decode_stored_picture(const CQB_FilePath& path, CQB_Image& image);
// A whole picture file at 32 bits per pixel: PNG data through the core codec, anything else
// through the installed picture service (false without one).
bool decode_picture_32(const CQB_FilePath& path, CQB_Image& image);

}  // namespace tarnix::document
