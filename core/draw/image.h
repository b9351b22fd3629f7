// The one in-memory raster image of the program, its separable triangle resampler, and the PNG
// coding and sharpening that thumbnails need.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/draw/resample.h"
#include "platform/gdi/win_types.h"

class CQB_FilePath;
class CQB_MemoryCanvas;

// A palette entry: red, green, blue, 0.
using CQB_PaletteEntry = std::array<std::uint8_t, 4>;
// Entries may be null; a null entry reads as a missing colour.
using CQB_Palette = std::vector<std::unique_ptr<CQB_PaletteEntry>>;

// Deletes the palette's entries, then appends (byte 0, byte 1, byte 2, 0) for each of the
// `count` 4-byte entries of `entries`; their fourth byte is ignored.
void AssignPaletteFromArray(CQB_Palette& palette, const std::uint8_t* entries, std::size_t count);
void AddPaletteColor(CQB_Palette& palette, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Rows top to bottom without padding; 32-bit pixels are R, G, B, A (not premultiplied), 24-bit
// R, G, B, 8-bit a palette index when there is a palette, else a grey level.
//
// Every operation checks that the buffer holds width x height pixels of its depth and answers
// false (null for the bitmap builders) otherwise; a new buffer that cannot be allocated or would
// pass the size caps also answers false and leaves the image as it was. 8-bit images without a
// palette are read as grey wherever colours are needed.
class CQB_Image {
public:
    CQB_Image() = default;
    virtual ~CQB_Image() = default;
    CQB_Image(const CQB_Image&) = delete;
    CQB_Image& operator=(const CQB_Image&) = delete;

    // Frees the pixels, the palette and the extra data and sets the byte size to 0; width,
    // height and depth stay for the caller that attaches a new buffer.
    virtual void FreePixels();
    virtual bool LoadFile(const CQB_FilePath& path);
    // Draws at (x, y) into the 32-bit bitmap selected in the canvas, clipped to it: 32-bit
    // pixels blend by their alpha (alpha 0 leaves the canvas, others set its fourth byte to
    // 255); 24- and 8-bit pixels are copied and leave the fourth byte.
    virtual bool DrawToBitmap(CQB_MemoryCanvas& canvas, int x, int y) const;
    // Copies the colours into a 24- or 32-bit destination at (x, y), clipped to it; the alpha
    // goes along only from a 32-bit image into a 32-bit one.
    virtual bool PasteInto(CQB_Image& destination, int x, int y) const;
    // Copies B, G, R into the canvas bitmap from its top-left corner; x and y only shorten the
    // copied area (at most width - x columns and height - y rows).
    virtual bool CopyToCanvas(CQB_MemoryCanvas& canvas, int x, int y) const;
    // Blends the source, resampled to the rectangle's size, into this 24- or 32-bit image at
    // the rectangle's top-left corner, clipped; this image's alpha is not changed.
    virtual bool BlendFrom(const CQB_Image& source, const win::RECT& rect, double opacity);
    virtual bool IsTransparent() const;
    virtual void SetTransparent(std::uint8_t value);

    // Copies the pixels into the 32-bit bitmap selected in the canvas at (x, y), clipped to it,
    // writing B, G, R into each pixel and leaving the fourth byte.
    bool DrawToCanvas(CQB_MemoryCanvas& canvas, int x, int y) const;

    // The colour at (x, y) packed as red + green * 256 + blue * 65536; false outside the image
    // (colour untouched) or for an index past the palette (colour 0).
    bool GetPixel(int x, int y, std::uint32_t& colour) const;
    // Takes the source's size, depth, resolutions and a copy of its pixels (not its palette).
    bool CopyPixelsFrom(const CQB_Image& source);
    // Writes into the destination a resampled copy fitted inside width x height with this
    // image's aspect ratio; when the fitted size is this image's size the destination is left
    // as it was (true: nothing to do).
    bool ResampleTo(CQB_Image& destination, int width, int height) const;
    // Resamples in place to width x height, or to the fitted size inside it; nothing happens
    // (true) for an image without pixels or at its current size.
    bool Resize(int width, int height, bool keep_aspect);
    bool FlipVertical();
    bool MirrorHorizontal();
    // Quarter and half turns, clockwise for positive angles; other angles answer false.
    bool Rotate(int angle);
    // Fills the destination (depth 8, 24 or 32) with a grey mask from this image's alpha:
    // 255 - alpha, or 255 where that passes the threshold. A 24-bit image gives all 0; an
    // 8-bit image's byte is taken as its alpha.
    bool MakeAlphaMask(int depth, CQB_Image& destination, int threshold) const;
    void SetPalette(std::unique_ptr<CQB_Palette> new_palette);

    // A 32-bit bottom-up DIB section with image row i in memory row i (B, G, R, A); 32-bit
    // images only; null when refused. The caller owns it.
    win::HBITMAP CreateDibSection(win::HDC dc) const;
    // A white 24-bit top-down DIB section of the given size with the image centred across and
    // aligned to the top, clipped; null when refused. The caller owns it.
    win::HBITMAP CreateDibSectionSized(win::HDC dc, int width, int height) const;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bits_per_pixel = 0;
    std::uint32_t byte_size = 0;  // of `pixels`
    std::unique_ptr<std::uint8_t[]> pixels;
    double resolution_x = 72;
    double resolution_y = 72;
    std::unique_ptr<CQB_Palette> palette;
    std::vector<std::vector<std::uint8_t>> extra_data;

private:
    std::uint8_t transparent_ = 0;
};

namespace tarnix::core {

// Frees what the image holds (through its FreePixels) and attaches a buffer of `byte_size` bytes
// holding width x height pixels of the depth; palette and resolutions are the caller's.
void replace_pixels(CQB_Image& image, std::uint32_t width, std::uint32_t height,
                    std::uint16_t bits_per_pixel, std::uint32_t byte_size,
                    std::unique_ptr<std::uint8_t[]> pixels);

}  // namespace tarnix::core

// An image decoded from PNG, with what its header said and the depth it is stored at.
class CQB_ImagePng : public CQB_Image {
public:
    ~CQB_ImagePng() override = default;
    // Frees the background colour along with the base part.
    void FreePixels() override;
    // The alpha byte of (x, y) in a 32-bit image; 0 outside it, without pixels or for 24 bits.
    std::uint8_t GetAlphaAt(int x, int y) const;
    // Stores decoded 8-bit rows of 3 or 4 channels at the requested depth (0: the channels'
    // own depth, which then becomes the requested depth). Fully transparent pixels become
    // (0, 0, 0, 0); depth 24 drops an alpha channel, depth 32 adds alpha 255. False, with the
    // image unchanged, for another depth or channel count, a refused size or no memory.
    bool StorePixels(const std::uint8_t* rows, std::size_t row_bytes, std::uint32_t row_width,
                     std::uint32_t row_count, int row_channels);

    int colour_type = 0;  // of the decoded rows: 2 RGB or 6 RGBA
    int interlace_type = 0;
    int compression_type = 0;
    int filter_type = 0;
    std::int16_t channels = 0;
    std::unique_ptr<std::uint8_t[]> background;  // red, green, blue from bKGD, or null
    int requested_depth = 0;                     // 0 or 32 (24 drops an alpha channel)
    std::vector<std::uint8_t> encoded;
};

// The input of WritePngFile, filled by the drawing context from its surface.
struct PngSurfaceData {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bits_per_pixel = 32;     // 8, 24 or 32
    const std::uint8_t* pixels = nullptr;  // packed rows, top first: B, G, R (, A) or 8-bit
    std::int32_t resolution_x = 72;        // dots per inch
    std::int32_t resolution_y = 72;
    const std::uint8_t* palette = nullptr;  // 4-byte entries: blue, green, red, unused
    std::int32_t palette_count = 0;
    std::uint8_t unpremultiply = 1;  // 32-bit colours are premultiplied by their alpha
};

// Decodes PNG data of `size` bytes, reading nothing past them. Rows become 24-bit RGB or
// 32-bit RGBA (grey and palette pictures are expanded, 16-bit samples stripped, a gAMA chunk
// corrected to a 2.2 screen); the resolution comes from pHYs (72 without). False, with the
// image unchanged, for data that is not a whole valid PNG or a picture past the size caps.
bool DecodePngToImage(CQB_ImagePng& image, const std::uint8_t* data, std::size_t size);
// The same for a plain image, decoded at the picture's own depth.
bool DecodePngToImage(CQB_Image& image, const std::uint8_t* data, std::size_t size);
// Sets the requested depth to 0 and decodes the whole file.
bool ReadPngFileToMemory(CQB_ImagePng& image, const CQB_FilePath& path);
// A picture resource of type "GFXX": a numbered one from the program module's resource pack,
// a named one from "GFXX/<name>.png" in the installed data folder. False, with the image
// untouched, when there is none; otherwise decoded with requested depth 0.
bool LoadPngResource(CQB_ImagePng& image, const wchar_t* name);

// Writes 8-, 24- or 32-bit pixels in the CQB_Image layout at the default compression, without
// pHYs; 8-bit pixels are palette indices when a palette is given, else grey.
bool SavePngFile(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                 const std::uint8_t* pixels, const CQB_FilePath& path, const CQB_Palette* palette);
// The image's 24- or 32-bit pixels as stored (level 0) PNG data with a pHYs chunk; null for
// other depths or no pixels. `length` gets the stream's size.
std::unique_ptr<std::uint8_t[]> EncodeImageToPng(const CQB_Image& image, std::uint32_t& length);
// The same at a zlib compression level (1 to 9; 0 is the stored form above).
std::unique_ptr<std::uint8_t[]> EncodeImageToPng(const CQB_Image& image, std::uint32_t& length,
                                                 int level);
// Writes a drawing surface's pixels as stored PNG data; pHYs unless both resolutions are 72.
bool WritePngFile(const PngSurfaceData& surface, const CQB_FilePath& path);

// SavePngFile without a palette; the extra data is not written.
bool WritePixelsToPngFile(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                          const std::uint8_t* pixels, const CQB_FilePath& path,
                          const std::vector<std::vector<std::uint8_t>>& extra_data);

// Sharpens the colour bytes of a 24- or 32-bit image with a 5 x 5 kernel (alpha and 8-bit
// images stay): weights exp(-(i^2 + j^2)) with the centre -2 x their sum, normalised, results
// clamped to 0..255; edges replicated. The kernel shrinks to the image's width, then height,
// and an even width (images 2 or 4 pixels wide or high) leaves the image as it is. False only
// for a buffer that does not hold the pixels or no memory.
bool SharpenImage5x5(CQB_Image& image);
