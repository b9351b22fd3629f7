// EXIF orientation through libexif, from the first bytes of a JPEG file.
#include "imaging/codecs/exif_orientation.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "core/files/file_path.h"

namespace {

constexpr ExifTag kOrientationTag = ExifTag(274);

}  // namespace

void CQB_JpegExifInfo::ExifRelease::operator()(_ExifData* data) const {
    exif_data_unref(data);
}

CQB_JpegExifInfo::CQB_JpegExifInfo() = default;
CQB_JpegExifInfo::~CQB_JpegExifInfo() = default;

bool CQB_JpegExifInfo::Load(const CQB_FilePath& path) {
    if (path.IsEmpty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.GetPathUtf8().c_str(), "rb");
    if (!file) {
        return false;
    }
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[kJpegExifReadBytes]);
    std::size_t n = bytes ? std::fread(bytes.get(), 1, kJpegExifReadBytes, file) : 0;
    std::fclose(file);
    if (n == 0) {
        return false;
    }
    return LoadBytes(bytes.get(), n);
}

bool CQB_JpegExifInfo::LoadBytes(const std::uint8_t* data, std::size_t size) {
    data_.reset();
    buffer_.reset();
    buffer_size_ = 0;
    if (!data || size == 0) {
        return false;
    }
    if (size > kJpegExifReadBytes) {
        size = kJpegExifReadBytes;
    }
    buffer_.reset(new (std::nothrow) std::uint8_t[size]);
    if (!buffer_) {
        return false;
    }
    std::memcpy(buffer_.get(), data, size);
    buffer_size_ = size;
    std::unique_ptr<_ExifData, ExifRelease> parsed(exif_data_new());
    if (!parsed) {
        return false;
    }
    // Read the tags as stored: the "fix to the standard" pass would add and rewrite entries.
    exif_data_unset_option(parsed.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(parsed.get(), buffer_.get(), unsigned(size));
    bool found = false;
    for (ExifContent* content : parsed->ifd) {
        found = found || (content && content->count > 0);
    }
    if (!found) {
        return false;
    }
    byte_order_ = int(exif_data_get_byte_order(parsed.get()));
    data_ = std::move(parsed);
    return true;
}

int CQB_JpegExifInfo::GetOrientation() const {
    if (!data_) {
        return 0;
    }
    ExifEntry* entry = exif_content_get_entry(data_->ifd[EXIF_IFD_0], kOrientationTag);
    if (!entry || !entry->data || entry->size < 2) {
        return 0;
    }
    int value = exif_get_short(entry->data, ExifByteOrder(byte_order_));
    return value >= 1 && value <= 8 ? value : 0;
}

bool CQB_JpegExifInfo::GetRationalQuotient(int tag, std::uint32_t& value) const {
    if (!data_) {
        return false;
    }
    ExifEntry* entry = exif_content_get_entry(data_->ifd[EXIF_IFD_0], ExifTag(tag));
    if (!entry || !entry->data || entry->format != EXIF_FORMAT_RATIONAL || entry->size < 8) {
        return false;
    }
    ExifRational r = exif_get_rational(entry->data, ExifByteOrder(byte_order_));
    value = r.denominator == 0 ? 0 : r.numerator / r.denominator;
    return true;
}
