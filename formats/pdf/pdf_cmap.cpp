// ToUnicode CMaps: bounded reading of codespacerange, bfchar and bfrange sections.
#include "formats/pdf/pdf_cmap.h"

#include <string>
#include <vector>

#include "formats/pdf/pdf_stream.h"
#include "platform/sys/hex_digit.h"

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The groups of hexadecimal digits of a token such as "<0000>", "[<0061>" or "<00><FF>".
std::vector<std::string_view> hex_groups(std::string_view token) {
    std::vector<std::string_view> groups;
    std::size_t at = 0;
    while ((at = token.find('<', at)) != std::string_view::npos) {
        const std::size_t end = token.find('>', at);
        if (end == std::string_view::npos) {
            break;
        }
        groups.push_back(token.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return groups;
}

// A code of at most 8 digits; false for other digits or lengths.
bool read_code(std::string_view digits, std::uint32_t& code) {
    if (digits.empty() || digits.size() > 8) {
        return false;
    }
    code = 0;
    for (const char c : digits) {
        const int v = tarnix::platform::hex_digit_value(c);
        if (v < 0) {
            return false;
        }
        code = (code << 4) | static_cast<std::uint32_t>(v);
    }
    return true;
}

}  // namespace

namespace tarnix::pdf {

std::int32_t cmap_destination(std::string_view digits) {
    if (digits.empty() || digits.size() > 16) {
        return -1;
    }
    std::vector<std::uint32_t> units;
    for (std::size_t at = 0; at < digits.size(); at += 4) {
        std::uint32_t unit = 0;
        if (!read_code(digits.substr(at, 4), unit)) {
            return -1;
        }
        units.push_back(unit);
    }
    // A sequence (a ligature, a base letter with its variation selector) gives its first
    // character.
    if (units.size() >= 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 &&
        units[1] <= 0xDFFF) {
        return static_cast<std::int32_t>(0x10000 + ((units[0] - 0xD800) << 10) +
                                         (units[1] - 0xDC00));
    }
    return static_cast<std::int32_t>(units.front() & 0xFFFF);
}

}  // namespace tarnix::pdf

void CQB_PdfToUnicodeMap::set(std::uint32_t code, std::int32_t value) {
    if (!full() || codes.count(code) != 0) {
        codes[code] = value;
    }
}

bool CQB_PdfToUnicodeMap::Parse(const char* text, std::size_t length) {
    if (text == nullptr) {
        return false;
    }
    enum class Section { kNone, kCodeSpace, kChar, kRange };
    Section section = Section::kNone;
    // The pending entry: source codes read so far, and a destination array being collected.
    // A code that does not read still takes its place, as -1, so the pairs stay in step.
    std::vector<std::int64_t> pending;
    std::vector<std::int32_t> array;
    bool in_array = false;
    const std::string_view all(text, length);
    std::size_t at = 0;
    while (at < all.size() && !full()) {
        while (at < all.size() && is_space(all[at])) {
            ++at;
        }
        std::size_t end = at;
        while (end < all.size() && !is_space(all[end])) {
            ++end;
        }
        const std::string_view token = all.substr(at, end - at);
        at = end;
        if (token.empty()) {
            continue;
        }
        if (token == "begincodespacerange" || token == "beginbfchar" || token == "beginbfrange") {
            section = token == "begincodespacerange" ? Section::kCodeSpace
                      : token == "beginbfchar"       ? Section::kChar
                                                     : Section::kRange;
            pending.clear();
            array.clear();
            in_array = false;
            continue;
        }
        if (token == "endcodespacerange" || token == "endbfchar" || token == "endbfrange") {
            section = Section::kNone;
            continue;
        }
        if (section == Section::kNone || token.size() <= 2 || token.find('<') == std::string_view::npos) {
            continue;
        }
        const std::vector<std::string_view> groups = hex_groups(token);
        if (groups.empty()) {
            continue;
        }
        if (section == Section::kCodeSpace) {
            std::uint32_t low = 0;
            std::uint32_t high = 0;
            const std::string_view last = groups.back();
            if (last.size() <= static_cast<std::size_t>(kMaxCodeDigits) &&
                read_code(groups.front(), low) && read_code(last, high)) {
                codeDigits = static_cast<std::int32_t>(last.size());
                rangeLow = low;
                rangeHigh = high;
            }
            continue;
        }
        if (section == Section::kChar) {
            if (pending.empty()) {
                std::uint32_t code = 0;
                pending.push_back(read_code(groups.front(), code) ? std::int64_t{code} : -1);
                continue;
            }
            const std::int32_t value = tarnix::pdf::cmap_destination(groups.front());
            if (value >= 0 && pending.front() >= 0) {
                set(static_cast<std::uint32_t>(pending.front()), value);
            }
            pending.clear();
            continue;
        }
        // bfrange: low, high, then a destination or an array of them.
        if (pending.size() < 2) {
            std::uint32_t code = 0;
            pending.push_back(read_code(groups.front(), code) ? std::int64_t{code} : -1);
            continue;
        }
        const bool valid = pending[0] >= 0 && pending[1] >= 0;
        const auto low = static_cast<std::uint32_t>(valid ? pending[0] : 1);
        const auto high = static_cast<std::uint32_t>(valid ? pending[1] : 0);
        if (token.front() == '[' || in_array) {
            in_array = true;
            for (const std::string_view group : groups) {
                if (array.size() < kMaxRange) {
                    array.push_back(tarnix::pdf::cmap_destination(group));
                }
            }
            if (token.back() != ']') {
                continue;
            }
            std::uint32_t code = low;
            for (std::size_t i = 0; i < array.size() && code <= high && !full(); ++i, ++code) {
                if (array[i] >= 0) {
                    set(code, array[i]);
                }
                if (code == 0xFFFFFFFFu) {
                    break;
                }
            }
            array.clear();
            in_array = false;
        } else {
            const std::int32_t first = tarnix::pdf::cmap_destination(groups.front());
            if (first >= 0 && low <= high) {
                const std::uint32_t count =
                    high - low >= kMaxRange ? kMaxRange : high - low + 1;
                for (std::uint32_t i = 0; i < count && !full(); ++i) {
                    const std::int64_t value = std::int64_t{first} + i;
                    if (value > 0x10FFFF) {
                        break;
                    }
                    set(low + i, static_cast<std::int32_t>(value));
                }
            }
        }
        pending.clear();
    }
    return true;
}

bool CQB_PdfToUnicodeMap::LoadFromStream(PoDoFo::PdfObject* stream) {
    if (stream == nullptr || !stream->HasStream()) {
        return false;
    }
    std::string text;
    try {
        if (!tarnix::pdf::decode_stream(*stream, text, kMaxTextBytes)) {
            return false;
        }
    } catch (const PoDoFo::PdfError&) {
        return false;
    }
    return Parse(text);
}

std::unique_ptr<CQB_PdfToUnicodeMap> CQB_PdfToUnicodeMap::Clone() const {
    return std::make_unique<CQB_PdfToUnicodeMap>(*this);
}
