// BMP files: the reader of uncompressed 8-, 24- and 32-bit files, and the 24-bit, 1-bit and
// packed-bitmap writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"

class CQB_FilePath;
class CQB_MemoryCanvas;

// A picture read from a BMP file; its pixels are always 24-bit, top row first.
class CQB_ImageBmp : public CQB_Image {
public:
    ~CQB_ImageBmp() override = default;

    // Also sets width, height and depth to 0.
    void FreePixels() override;
    // False (the image as it was) when ReadBmpFile fails.
    bool LoadFile(const CQB_FilePath& path) override;
    // The same from a BMP file's bytes in memory.
    bool LoadBytes(const std::uint8_t* data, std::size_t size);
    // Image row 0 goes to the last copied canvas row and so on upward: the picture stands on
    // its head, which is what the callers of this kind expect.
    bool CopyToCanvas(CQB_MemoryCanvas& canvas, int x, int y) const override;
};

// The header fields a caller gets back; height is signed (negative: rows stored top-down).
struct CQB_BmpInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bits_per_pixel = 0;
    std::int32_t pixels_per_metre_x = 0;
    std::int32_t pixels_per_metre_y = 0;
};

// |height| x width bytes each, in the file's row order. For an 8-bit file without a colour
// table only `red` is set and holds the grey plane.
struct CQB_BmpPlanes {
    std::unique_ptr<std::uint8_t[]> red;
    std::unique_ptr<std::uint8_t[]> green;
    std::unique_ptr<std::uint8_t[]> blue;

    bool IsGrey() const { return red && !green; }
};

// Reads the file into colour planes: 0 on success, 1 on failure. The reasons go to the debug log
// (and to `diagnostics` when given), never to the user. An 8-bit file with a colour table is
// reported as 24 bits.
int ReadBmpFile(const std::wstring& path, CQB_BmpInfo& info, CQB_BmpPlanes& planes,
                std::string* diagnostics = nullptr);
int ReadBmpBytes(const std::uint8_t* data, std::size_t size, CQB_BmpInfo& info,
                 CQB_BmpPlanes& planes, std::string* diagnostics = nullptr);

// Writers take width x height pixels of 8, 24 or 32 bits in the image layout (rows top to
// bottom, no padding). Files are written beside the target and renamed over it: false for an
// empty path, bad arguments or any failed write, and an existing file is then left as it was.

// A 24-bit bottom-up file; alpha is dropped, an 8-bit byte becomes a grey.
bool SaveBmpFile(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                 const std::uint8_t* pixels, const CQB_FilePath& path);
// A 1-bit bottom-up file with the palette black, white: a pixel is white when any colour byte
// (the 8-bit byte) is above 179.
bool SaveMonochromeBmpFile(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                           const std::uint8_t* pixels, const CQB_FilePath& path);
// The preview of FCM files: the same 1-bit file, to a file or into memory.
bool EncodeImageForFcm(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                       const std::uint8_t* pixels, const CQB_FilePath& path);
bool EncodeImageForFcm(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                       const std::uint8_t* pixels, std::vector<std::uint8_t>& bytes);
// A packed device-independent bitmap (40-byte info header, then the bits; no colour table) as a
// BMP file. False when the block is shorter than its header says.
bool SaveImageToFile(const std::uint8_t* dib, std::size_t size, const CQB_FilePath& path);
