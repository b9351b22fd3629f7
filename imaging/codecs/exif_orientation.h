// The EXIF reader that tells the JPEG importer how a photograph was turned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CQB_FilePath;
struct _ExifData;

// The EXIF block sits near a JPEG's start; only this many of a file's first bytes are read.
inline constexpr std::size_t kJpegExifReadBytes = 128000;

class CQB_JpegExifInfo {
public:
    CQB_JpegExifInfo();
    ~CQB_JpegExifInfo();
    CQB_JpegExifInfo(const CQB_JpegExifInfo&) = delete;
    CQB_JpegExifInfo& operator=(const CQB_JpegExifInfo&) = delete;

    // True when EXIF data was found in the file's first kJpegExifReadBytes bytes.
    bool Load(const CQB_FilePath& path);
    // The same over bytes held in memory (at most kJpegExifReadBytes of them are looked at).
    bool LoadBytes(const std::uint8_t* data, std::size_t size);
    // The orientation 1 to 8 of IFD 0, or 0 when missing or out of range.
    int GetOrientation() const;
    // The rational of IFD 0's tag as the whole quotient of numerator and denominator, read in
    // the data's byte order (0 when the denominator is 0); false when the tag is missing.
    bool GetRationalQuotient(int tag, std::uint32_t& value) const;

private:
    struct ExifRelease {
        void operator()(_ExifData* data) const;
    };
    std::unique_ptr<_ExifData, ExifRelease> data_;
    int byte_order_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t buffer_size_ = 0;
};
