// JPEG decoding into raster images (grey, RGB, CMYK through the embedded ICC profile or the plain
// formula) and JPEG encoding of images into memory and files, through libjpeg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/draw/image.h"

class CQB_FilePath;

// Decoders refuse pictures past the image size caps and embedded profiles past this size.
inline constexpr std::uint32_t kJpegMaxIccProfileBytes = 4u << 20;
// Progressive data of more scans than this is refused (real files have about ten).
inline constexpr int kJpegMaxScans = 500;

class CQB_ImageJpg : public CQB_Image {
public:
    ~CQB_ImageJpg() override = default;
    bool LoadFile(const CQB_FilePath& path) override;

    // libjpeg's message code of the last fatal error, or of the warning that ended short data;
    // 0 when none.
    std::int32_t error = 0;
    // CMYK samples through the ink table (CmykToRgb), any embedded profile ignored.
    bool ink_cmyk = false;
};

// Fills the image from JPEG bytes: grey and RGB data become 24 bits per pixel, CMYK data 32 (alpha
// 255). Data that ends early decodes to what it holds (true, with the warning code in `error`).
// On failure the image keeps its pixels and size.
bool DecodeJpegToImage(CQB_ImageJpg& image, const std::uint8_t* data, std::size_t length);
bool LoadJpegFileToImage(CQB_ImageJpg& image, const CQB_FilePath& path);
// The same, decoded at the smallest of 1/1, 1/2, 1/4 and 1/8 of the full size that still covers
// the picture fitted into box_width by box_height, for thumbnails.
bool LoadJpegFileToFit(CQB_ImageJpg& image, const CQB_FilePath& path, int box_width,
                       int box_height);

// What a JPEG header says, without decoding the picture.
struct CQB_JpegHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int components = 0;
    int density_unit = 0;  // JFIF: 0 aspect ratio only, 1 dots per inch, 2 dots per centimetre
    int density_x = 0;
    int density_y = 0;
};

// Reads the header up to the first scan, an image required. False when the data is not JPEG,
// ends before the header is complete or reports an error (its message code in `error`).
bool ReadJpegHeader(const std::uint8_t* data, std::size_t length, CQB_JpegHeader& header,
                    int* error = nullptr);
bool ReadJpegFileHeader(const CQB_FilePath& path, CQB_JpegHeader& header, int* error = nullptr);

// The 24-bit image as JPEG at quality 80; null (length 0) for another depth or a failure. The
// length is exactly that of the data.
std::unique_ptr<std::uint8_t[]> EncodeJpegToMemory(const CQB_Image& image, std::uint32_t& length);

struct CQB_JpegSaveOptions {
    std::int32_t quality = 80;
    std::int32_t resolution_x = 72;
    std::int32_t resolution_y = 72;

    // Pixels of 24 (R, G, B) or 32 (R, G, B, A; alpha dropped) bits, rows top to bottom without
    // padding. Unless both resolutions are 72 they are written as the JFIF density in dots per
    // inch. False for an empty path, another depth, a file that cannot be created or written
    // (the broken file is removed).
    bool SaveImageAsJpegFile(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                             const std::uint8_t* pixels, const CQB_FilePath& path) const;
};

// A packed device-independent bitmap (40-byte info header, rows bottom-up, B, G, R, each row
// padded to 4 bytes) of `size` bytes, written as a JPEG file at quality 80; its pixels-per-metre
// become the JFIF density. Only uncompressed 24-bit bitmaps of positive height are taken.
bool CompressDibToJpeg(const std::uint8_t* dib, std::size_t size, const CQB_FilePath& path);
