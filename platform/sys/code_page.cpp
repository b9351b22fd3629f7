// Code-page conversions through iconv.
#include "platform/sys/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tarnix::platform {
namespace {

constexpr const char* kWide = "WCHAR_T";

// Bytes of CP1252 that the code page leaves unassigned; Windows passes them through.
bool is_cp1252_hole(unsigned value) {
    return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

// One open converter per direction and code page and per thread: opening one costs far more
// than converting a short string. Each use starts from the initial shift state.
//
// The slots are plain storage with no destructor, and a separate guard closes them at thread
// exit. A conversion run later by a static destructor then finds the cache closed and opens a
// converter for that call alone, instead of reading a destroyed cache.
constexpr std::size_t kMaxOpen = 8;  // a file naming ever new code pages only evicts the oldest
constexpr std::size_t kMaxName = 32;

struct CachedConverter {
    char to[kMaxName];
    char from[kMaxName];
    iconv_t cd;
};

struct ConverterSlots {
    CachedConverter entries[kMaxOpen];
    std::size_t count;
    bool closed;
};

thread_local ConverterSlots t_slots;

struct ConverterSlotsCloser {
    ~ConverterSlotsCloser() {
        for (std::size_t i = 0; i < t_slots.count; ++i) {
            iconv_close(t_slots.entries[i].cd);
        }
        t_slots.count = 0;
        t_slots.closed = true;
    }
};

// A converter for one conversion; closes it afterwards unless the cache keeps it.
class Converter {
public:
    Converter(iconv_t cd, bool owned) : cd_(cd), owned_(owned) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (owned_) {
            iconv_close(cd_);
        }
    }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
    bool owned_;
};

bool fits_slot(const char* name) {
    return std::strlen(name) < kMaxName;
}

// The converter from `from` to `to`, reset; its get() is null when iconv knows no such conversion.
Converter converter(const char* to, const char* from) {
    thread_local ConverterSlotsCloser closer;
    static_cast<void>(closer);
    ConverterSlots& slots = t_slots;
    const bool cacheable = !slots.closed && fits_slot(to) && fits_slot(from);
    if (cacheable) {
        for (std::size_t i = 0; i < slots.count; ++i) {
            const CachedConverter& e = slots.entries[i];
            if (std::strcmp(e.to, to) == 0 && std::strcmp(e.from, from) == 0) {
                iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
                return Converter(e.cd, false);
            }
        }
    }
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return Converter(nullptr, false);
    }
    if (!cacheable) {
        return Converter(cd, true);
    }
    if (slots.count == kMaxOpen) {
        iconv_close(slots.entries[0].cd);
        std::memmove(&slots.entries[0], &slots.entries[1],
                     sizeof(CachedConverter) * (kMaxOpen - 1));
        --slots.count;
    }
    CachedConverter& e = slots.entries[slots.count++];
    std::strcpy(e.to, to);
    std::strcpy(e.from, from);
    e.cd = cd;
    return Converter(cd, false);
}

bool is_cp1252(const char* code_page) {
    return std::strcmp(code_page, kAnsiCodePage) == 0;
}

// One iconv call into `result` after its first `produced` units (no input: the shift back to
// the initial state); iconv's result, with `produced` moved past what it wrote.
template <class Text>
size_t convert_into(iconv_t conv, char** in, size_t* in_left, Text& result, size_t& produced) {
    using Unit = typename Text::value_type;
    char* dst = reinterpret_cast<char*>(result.data() + produced);
    size_t out_left = (result.size() - produced) * sizeof(Unit);
    const size_t rc = iconv(conv, in, in_left, &dst, &out_left);
    produced = result.size() - out_left / sizeof(Unit);
    return rc;
}

// Ends a conversion with what returns a stateful encoding to its initial state (code pages
// that compose characters, CP1255 and CP1258, hold the last one back until then) and hands
// the result over.
template <class Text>
bool finish_conversion(iconv_t conv, Text& result, size_t produced, Text& out) {
    while (convert_into(conv, nullptr, nullptr, result, produced) == static_cast<size_t>(-1)) {
        if (errno != E2BIG) {
            return false;
        }
        result.resize(result.size() * 2);
    }
    result.resize(produced);
    out = std::move(result);
    return true;
}

// Appends one unit after the first `produced`, growing the result when it is full.
template <class Text>
void append_unit(Text& result, size_t& produced, typename Text::value_type unit) {
    if (produced == result.size()) {
        result.resize(result.size() * 2);
    }
    result[produced++] = unit;
}

// Converts the whole input from `from` to `to` into `result` (grown as needed) and hands it to
// `out`. At an illegal sequence `pass_illegal(in, in_left, result, produced)` writes its
// stand-in and steps past it, or answers false to fail the conversion.
template <class Text, class PassIllegal>
bool convert_all(const char* to, const char* from, char* in, size_t in_left, Text result, Text& out,
                 PassIllegal pass_illegal) {
    out.clear();
    const Converter converted = converter(to, from);
    const iconv_t conv = converted.get();
    if (conv == nullptr) {
        return false;
    }
    size_t produced = 0;
    while (in_left > 0) {
        const size_t rc = convert_into(conv, &in, &in_left, result, produced);
        if (rc != static_cast<size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            result.resize(result.size() * 2);
        } else if ((errno != EILSEQ && errno != EINVAL) ||
                   !pass_illegal(in, in_left, result, produced)) {
            return false;
        }
    }
    return finish_conversion(conv, result, produced, out);
}

}  // namespace

bool bytes_to_wide(const char* code_page, std::string_view bytes, std::wstring& out,
                   bool replace_invalid) {
    const bool cp1252 = is_cp1252(code_page);
    // CP1252's unassigned bytes pass through as the code points of the same value; otherwise a
    // replacing conversion puts U+FFFD for a byte that does not convert, and one for a sequence
    // the text ends inside.
    auto pass_illegal = [cp1252, replace_invalid](char*& in, size_t& in_left,
                                                  std::wstring& result, size_t& produced) {
        if (in_left == 0 || (!cp1252 && !replace_invalid)) {
            return false;
        }
        const bool cut_off = errno == EINVAL;
        append_unit(result, produced,
                    cp1252 && !cut_off ? static_cast<wchar_t>(static_cast<unsigned char>(*in))
                                       : L'\uFFFD');
        const size_t skipped = cut_off ? in_left : 1;
        in += skipped;
        in_left -= skipped;
        return true;
    };
    return convert_all(kWide, code_page, const_cast<char*>(bytes.data()), bytes.size(),
                       std::wstring(bytes.size() + 1, L'\0'), out, pass_illegal);
}

bool wide_to_bytes(const char* code_page, std::wstring_view wide, std::string& out,
                   bool replace_unmappable) {
    const bool cp1252 = is_cp1252(code_page);
    auto pass_illegal = [cp1252, replace_unmappable](char*& in, size_t& in_left,
                                                     std::string& result, size_t& produced) {
        if (in_left < sizeof(wchar_t)) {
            return false;
        }
        wchar_t bad;
        std::memcpy(&bad, in, sizeof bad);
        if (cp1252 && is_cp1252_hole(static_cast<unsigned>(bad))) {
            append_unit(result, produced, static_cast<char>(bad));
        } else if (replace_unmappable) {
            append_unit(result, produced, '?');
        } else {
            return false;
        }
        in += sizeof(wchar_t);
        in_left -= sizeof(wchar_t);
        return true;
    };
    return convert_all(code_page, kWide, reinterpret_cast<char*>(const_cast<wchar_t*>(wide.data())),
                       wide.size() * sizeof(wchar_t), std::string(wide.size() * 4 + 4, '\0'), out,
                       pass_illegal);
}

bool utf8_to_wide(std::string_view bytes, std::wstring& out) {
    return bytes_to_wide(kUtf8CodePage, bytes, out);
}

bool wide_to_utf8(std::wstring_view wide, std::string& out) {
    return wide_to_bytes(kUtf8CodePage, wide, out, false);
}

std::wstring utf8_to_wide(std::string_view bytes) {
    std::wstring out;
    utf8_to_wide(bytes, out);
    return out;
}

std::string wide_to_utf8(std::wstring_view wide) {
    std::string out;
    wide_to_utf8(wide, out);
    return out;
}

std::wstring ansi_to_wide(std::string_view bytes) {
    std::wstring out;
    bytes_to_wide(kAnsiCodePage, bytes, out);
    return out;
}

std::string wide_to_ansi(std::wstring_view wide) {
    std::string out;
    wide_to_bytes(kAnsiCodePage, wide, out, true);
    return out;
}

std::wstring utf8_or_ansi_to_wide(std::string_view bytes) {
    std::wstring out;
    if (!utf8_to_wide(bytes, out)) {
        out = ansi_to_wide(bytes);
    }
    return out;
}

void append_utf8(std::uint32_t code_point, std::string& out) {
    const auto byte = [&out](std::uint32_t value) { out.push_back(static_cast<char>(value)); };
    if (code_point < 0x80) {
        byte(code_point);
    } else if (code_point < 0x800) {
        byte(0xC0 | (code_point >> 6));
        byte(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        byte(0xE0 | (code_point >> 12));
        byte(0x80 | ((code_point >> 6) & 0x3F));
        byte(0x80 | (code_point & 0x3F));
    } else {
        byte(0xF0 | (code_point >> 18));
        byte(0x80 | ((code_point >> 12) & 0x3F));
        byte(0x80 | ((code_point >> 6) & 0x3F));
        byte(0x80 | (code_point & 0x3F));
    }
}

}  // namespace tarnix::platform
