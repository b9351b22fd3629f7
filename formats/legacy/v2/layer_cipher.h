// The enciphered layer document of version-2 exports ("layers_data"): the page-data numbers the
// key is built from, the two key derivations, and sealing and opening the Base64 "d2" text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnix::formats {

// The exporter and the reader must agree on these: a file sealed with other counts opens
// nowhere.
inline constexpr std::uint32_t kLayerKeyIterations = 4096;
inline constexpr std::uint32_t kLayerKeyIterations2 = 1024;
// The largest layer document opened; a longer "d1" is refused before anything is decoded.
inline constexpr std::size_t kMaxLayerDocumentBytes = std::size_t{256} * 1024 * 1024;

// The "page_data" numbers with the mat numbers of "vemo2_data".
struct LayerPageData {
    std::int32_t mat_f = 0;
    std::int32_t mat_c = 0;
    std::uint32_t i = 0;
    std::uint32_t j = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

// The page-data numbers from the mat numbers, the page name's length in characters and the
// count of objects exported.
LayerPageData MixLayerPageData(std::int32_t mat_f, std::int32_t mat_c, std::uint32_t name_length,
                               std::uint32_t object_count);

// The layer document padded with (length mod 256) random bytes and sealed under the page data's
// key, as Base64 text; empty when it cannot be sealed. "d1" is the document's length.
std::string SealLayersData(std::string_view layer_document, const LayerPageData& page);

// The layer document of "d2" whose length "d1" gave; nothing when the text does not decode,
// the tag does not verify, or the length is larger than the deciphered bytes or the bound.
std::optional<std::string> OpenLayersData(std::string_view d2, std::uint64_t length,
                                          const LayerPageData& page);
// The whole deciphered block of "d2", the random padding included; nothing as above.
std::optional<std::string> OpenLayersBlock(std::string_view d2, const LayerPageData& page);

}  // namespace tarnix::formats
