// CQB_PdfFontDescriptor: the font descriptor of a PDF font, with its embedded font program and
// CIDSet kept as bytes (nothing draws glyphs from them).
#pragma once

#include <podofo/podofo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQB_PdfFontDescriptor {
public:
    static constexpr std::int32_t kFileOther = 0;
    static constexpr std::int32_t kFileType1C = 1;
    static constexpr std::int32_t kFileCidType0C = 2;
    static constexpr std::int32_t kFileOpenType = 3;
    // Indices into `metrics`.
    enum Metric { kItalicAngle, kAscent, kDescent, kLeading, kCapHeight, kXHeight, kStemV, kStemH };
    // A decoded font program holds at most this much; a CIDSet has one bit per CID of a 16-bit
    // CID space.
    static constexpr std::size_t kMaxFontProgram = std::size_t{64} << 20;
    static constexpr std::size_t kMaxCidSet = 65536 / 8;

    // Reads the descriptor dictionary. False when `object` is no dictionary, or when the CIDSet
    // or a font program cannot be decoded or passes its bound (what was read stays).
    bool Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* objects);
    std::unique_ptr<CQB_PdfFontDescriptor> Clone() const;
    // Bytes of the program and CIDSet together.
    std::size_t ByteCount() const;

    // /FontName without its subset prefix, and unchanged.
    std::string fontName;
    std::string fullFontName;
    std::string fontFamily;
    std::string fontStretch;
    double fontWeight = 0;
    std::int32_t flags = 0;
    std::array<double, 4> fontBBox{};
    std::array<double, 8> metrics{};
    std::int32_t fontFileKind = kFileOther;
    // Decoded FontFile2 or FontFile3 bytes, and the decoded CIDSet; null when not kept. The
    // bytes are never changed once read, so a clone shares them: every BT clones its font.
    std::shared_ptr<const std::vector<std::uint8_t>> fontProgram;
    std::shared_ptr<const std::vector<std::uint8_t>> cidSet;
};
