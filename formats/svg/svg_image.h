// Raster pictures of SVG image elements: data URIs and linked files decoded into 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/files/file_path.h"

class CQB_Image;

namespace qbsvgparser {

// What an image element may read. SVG text from memory has no folder and reads no file at all;
// a file's images are read inside its folder only, unless the caller allows outside links.
struct SvgImageAccess {
    CQB_FilePath folder;
    bool allowOutside = false;
};

inline constexpr std::size_t kSvgMaxDataUriBytes = 64u << 20;      // of Base64 text
inline constexpr std::uint64_t kSvgMaxImageFileBytes = 256u << 20;  // of a linked file
inline constexpr std::uint32_t kSvgMaxImageSide = 32767;
inline constexpr std::uint64_t kSvgMaxImagePixels = 1ull << 28;

enum class SvgImageStatus {
    kLoaded,
    kNoHref,
    kRefused,      // a link that may not be read
    kMissing,      // a file that does not open
    kUndecodable,  // not PNG, JPEG or GIF, or broken
    kTooLarge,     // past the data URI or pixel bounds
};

// Decodes the picture `href` names (percent-decoded UTF-8: a data URI, a "file:" URI or a path
// relative to the folder) into a 32-bit image: rows top first, R, G, B, A as CQB_Image keeps them.
SvgImageStatus LoadSvgImage(const std::string& href, const SvgImageAccess& access,
                            CQB_Image& image);
// Decodes PNG, JPEG or GIF bytes (told apart by their signatures) into a 32-bit image.
SvgImageStatus DecodeSvgImageBytes(const std::uint8_t* data, std::size_t size, CQB_Image& image);
// One sentence for the run's report naming the image and why it was left out.
std::string SvgImageReport(const std::string& href, SvgImageStatus status);

}  // namespace qbsvgparser
