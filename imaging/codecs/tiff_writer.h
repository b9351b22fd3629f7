// The TIFF writer: raw pixels as an uncompressed RGB, RGBA or grey TIFF file through libtiff.
#pragma once

#include <cstdint>
#include <vector>

class CQB_FilePath;

// Width x height pixels of 8 (grey), 24 (R, G, B) or 32 bits (R, G, B and unassociated alpha), rows
// top to bottom; both resolutions are `dots_per_inch`. The file is written beside the target and
// renamed over it: false for bad arguments or any failed write, leaving an existing file alone.
bool SaveTiffFile(std::uint32_t width, std::uint32_t height, int bits_per_pixel,
                  double dots_per_inch, const std::uint8_t* pixels, const CQB_FilePath& path);
// The same file's bytes in memory.
bool EncodeTiff(std::uint32_t width, std::uint32_t height, int bits_per_pixel, double dots_per_inch,
                const std::uint8_t* pixels, std::vector<std::uint8_t>& bytes);
