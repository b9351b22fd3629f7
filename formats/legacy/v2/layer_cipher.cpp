// Sealing and opening the layer document of version-2 exports.
#include "formats/legacy/v2/layer_cipher.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "core/security/digests.h"
#include "core/streams/base64.h"

namespace tarnix::formats {

namespace {

// The Base64 text of a sealed document of that length and its padding, plus slack for a
// final group.
constexpr std::size_t kMaxSealedTextChars =
    (kMaxLayerDocumentBytes + 255 + kSealOverhead) / 3 * 4 + 8;

// The layers key: a first PBKDF2 key over x, y and mat_f, i; its SHA-256 digest, read as a
// zero-terminated text, is the password of the second over x, mat_f.
std::unique_ptr<std::uint8_t[]> layers_key(const LayerPageData& page) {
    const std::string password = std::to_string(page.x) + std::to_string(page.y);
    const std::string salt = std::to_string(page.mat_f) + std::to_string(page.i);
    const std::unique_ptr<std::uint8_t[]> first =
        DeriveKeyFromPassword(password.c_str(), salt.c_str(), kLayerKeyIterations);
    if (first == nullptr) {
        return nullptr;
    }
    const std::unique_ptr<std::uint8_t[]> digest = Sha256OfBuffer(first.get(), kSealKeySize);
    const std::string salt2 = std::to_string(page.x) + std::to_string(page.mat_f);
    return DeriveKeyFromPassword(reinterpret_cast<const char*>(digest.get()), salt2.c_str(),
                                 kLayerKeyIterations2);
}

}  // namespace

LayerPageData MixLayerPageData(std::int32_t mat_f, std::int32_t mat_c, std::uint32_t name_length,
                               std::uint32_t object_count) {
    const auto f = static_cast<std::uint32_t>(mat_f);
    const auto c = static_cast<std::uint32_t>(mat_c);
    LayerPageData page;
    page.mat_f = mat_f;
    page.mat_c = mat_c;
    page.i = ((f << 5) ^ (c >> 3) ^ (name_length & 0xFFu)) & 0xFFFFFu;
    page.j = ((c << 7) ^ (object_count & 0xFFFFu)) & 0xFFFFFFu;
    page.x = (((f & 0x0F0Fu) << 4) ^ (c & 0xF0F0u) ^ (object_count << 12)) & 0xFFFFFFu;
    page.y = ((((c << 3) ^ (f >> 2)) + 0x9E37u) ^ (name_length << 16)) & 0xFFFFFFu;
    return page;
}

std::string SealLayersData(std::string_view layer_document, const LayerPageData& page) {
    const std::unique_ptr<std::uint8_t[]> key = layers_key(page);
    if (key == nullptr || layer_document.size() > kMaxLayerDocumentBytes) {
        return {};
    }
    std::vector<std::uint8_t> padded(layer_document.begin(), layer_document.end());
    std::random_device seed;
    std::mt19937 random(seed());
    for (std::size_t k = 0; k < layer_document.size() % 256; ++k) {
        padded.push_back(static_cast<std::uint8_t>(random()));
    }
    std::vector<std::uint8_t> sealed;
    const bool ok = EncryptBufferWithHmac(key.get(), padded.data(), padded.size(), sealed);
    std::fill(padded.begin(), padded.end(), 0);
    std::memset(key.get(), 0, kSealKeySize);
    CQB_Base64Buffer text;
    if (!ok || !text.Encode(sealed.data(), sealed.size())) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text.Data()), text.Size());
}

std::optional<std::string> OpenLayersData(std::string_view d2, std::uint64_t length,
                                          const LayerPageData& page) {
    if (length > kMaxLayerDocumentBytes) {
        return std::nullopt;
    }
    std::optional<std::string> block = OpenLayersBlock(d2, page);
    if (!block || length > block->size()) {
        return std::nullopt;
    }
    block->resize(length);
    return block;
}

std::optional<std::string> OpenLayersBlock(std::string_view d2, const LayerPageData& page) {
    if (d2.size() > kMaxSealedTextChars) {
        return std::nullopt;
    }
    CQB_Base64Buffer block;
    if (!block.Decode(d2.data(), d2.size())) {
        return std::nullopt;
    }
    const std::unique_ptr<std::uint8_t[]> key = layers_key(page);
    if (key == nullptr) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> plain;
    const bool ok = DecryptBufferWithHmac(block.Data(), block.Size(), key.get(), plain);
    std::memset(key.get(), 0, kSealKeySize);
    if (!ok) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(plain.data()), plain.size());
}

}  // namespace tarnix::formats
