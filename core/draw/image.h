// The raster image record the drawing code reads and writes, with the PNG coding, resampling and
// sharpening that thumbnails need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CQB_FilePath;
class CQB_MemoryCanvas;

// Rows top to bottom without padding; 32-bit pixels are R, G, B, A, 24-bit R, G, B, 8-bit grey.
class CQB_Image {
public:
    virtual ~CQB_Image() = default;

    // Frees the pixels and the extra data and resets the size.
    void FreePixels();
    // Copies the pixels into the 32-bit bitmap selected in the canvas at (x, y), clipped to it,
    // writing B, G, R into each pixel; false when the canvas has no such bitmap.
    bool DrawToCanvas(CQB_MemoryCanvas& canvas, int x, int y) const;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bits_per_pixel = 32;
    std::uint32_t byte_size = 0;  // of `pixels`
    std::unique_ptr<std::uint8_t[]> pixels;
    double resolution_x = 72;
    double resolution_y = 72;
    std::vector<std::vector<std::uint8_t>> extra_data;
};

class CQB_ImagePng : public CQB_Image {
public:
    ~CQB_ImagePng() override = default;
    std::vector<std::uint8_t> encoded;
};

// The pixel description handed to the PNG writer.
struct CQB_PngPixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bits_per_pixel = 32;
    const std::uint8_t* pixels = nullptr;
    int resolution_x = 72;
    int resolution_y = 72;
    int flag = 1;

    bool WritePngFile(const CQB_FilePath& path) const;
};

// Fills the image (8, 24 or 32 bits per pixel) from PNG bytes; false when they do not decode or
// the picture is larger than 32767 pixels a side.
bool DecodePngToImage(CQB_Image& image, const std::uint8_t* data, std::size_t size);

// A w' x h' copy of a w x h buffer of the same depth through a separable triangle filter; null
// on failure. The input is not freed; its rows are `stride` bytes apart (0: unpadded).
std::unique_ptr<std::uint8_t[]> ResampleImagePixels(const std::uint8_t* pixels, int w, int h,
                                                    int target_w, int target_h, int bits_per_pixel,
                                                    std::size_t stride = 0);

bool WritePixelsToPngFile(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                          const std::uint8_t* pixels, const CQB_FilePath& path,
                          const std::vector<std::vector<std::uint8_t>>& extra_data);

// A mild 3 x 3 sharpening of the colour channels.
class CQB_ImageFilterSharpen {
public:
    bool Apply(CQB_Image& image) const;
    double amount = 0.25;  // weight taken from each of the four neighbours
};
