// CQB_PdfToUnicodeMap: a ToUnicode CMap (or a predefined UCS2 CMap) read into a table from
// character codes to Unicode code points.
#pragma once

#include <podofo/podofo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

class CQB_PdfToUnicodeMap {
public:
    // Codes are 1 to 4 bytes; a bfrange maps at most kMaxRange codes and a map holds at most
    // kMaxEntries, after which the rest of the text is ignored.
    static constexpr std::int32_t kMaxCodeDigits = 8;
    static constexpr std::uint32_t kMaxRange = 65536;
    static constexpr std::size_t kMaxEntries = 1048576;
    // A ToUnicode stream or predefined file is read up to this size.
    static constexpr std::size_t kMaxTextBytes = std::size_t{16} << 20;

    // Reads code space, bfchar and bfrange sections; false only for null text.
    bool Parse(const char* text, std::size_t length);
    bool Parse(std::string_view text) { return Parse(text.data(), text.size()); }
    // The decoded stream through Parse; false when it cannot be decoded or passes the bound.
    bool LoadFromStream(PoDoFo::PdfObject* stream);
    std::unique_ptr<CQB_PdfToUnicodeMap> Clone() const;

    // Hexadecimal digits a code takes; 0 until a code space is read.
    std::int32_t codeDigits = 0;
    std::uint32_t rangeLow = 0;
    std::uint32_t rangeHigh = 0;
    std::map<std::uint32_t, std::int32_t> codes;

private:
    void set(std::uint32_t code, std::int32_t value);
    bool full() const { return codes.size() >= kMaxEntries; }
};

namespace tarnix::pdf {

// The first code point of a destination's hexadecimal digits read as UTF-16 (a surrogate pair
// gives one code point). -1 for no digits or more than 8 bytes.
std::int32_t cmap_destination(std::string_view digits);

}  // namespace tarnix::pdf
