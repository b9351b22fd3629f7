// Code-page conversions through iconv.
#include "platform/sys/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace tarnix::platform {
namespace {

constexpr const char* kWide = "WCHAR_T";

// Bytes of CP1252 that the code page leaves unassigned; Windows passes them through.
bool is_cp1252_hole(unsigned value) {
    return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

// One open converter per direction and code page and per thread: opening one costs far more
// than converting a short string. Each use starts from the initial shift state.
class ConverterCache {
public:
    // A few code pages are in use at a time; a file naming ever new ones only evicts the oldest.
    static constexpr std::size_t kMaxOpen = 8;

    ConverterCache() = default;
    ConverterCache(const ConverterCache&) = delete;
    ConverterCache& operator=(const ConverterCache&) = delete;
    ~ConverterCache() {
        for (const Entry& e : entries_) {
            iconv_close(e.cd);
        }
    }

    // The converter from `from` to `to`, reset; null when iconv knows no such conversion.
    iconv_t get(const char* to, const char* from) {
        for (const Entry& e : entries_) {
            if (e.to == to && e.from == from) {
                iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
                return e.cd;
            }
        }
        const iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            return nullptr;
        }
        if (entries_.size() == kMaxOpen) {
            iconv_close(entries_.front().cd);
            entries_.erase(entries_.begin());
        }
        entries_.push_back({to, from, cd});
        return cd;
    }

private:
    struct Entry {
        std::string to;
        std::string from;
        iconv_t cd;
    };
    std::vector<Entry> entries_;
};

iconv_t converter(const char* to, const char* from) {
    thread_local ConverterCache cache;
    return cache.get(to, from);
}

bool is_cp1252(const char* code_page) {
    return std::strcmp(code_page, kAnsiCodePage) == 0;
}

}  // namespace

bool bytes_to_wide(const char* code_page, std::string_view bytes, std::wstring& out) {
    out.clear();
    const iconv_t conv = converter(kWide, code_page);
    if (conv == nullptr) {
        return false;
    }
    const bool cp1252 = is_cp1252(code_page);
    std::wstring result(bytes.size() + 1, L'\0');
    char* in = const_cast<char*>(bytes.data());
    size_t in_left = bytes.size();
    size_t produced = 0;
    while (in_left > 0) {
        char* dst = reinterpret_cast<char*>(result.data() + produced);
        size_t out_left = (result.size() - produced) * sizeof(wchar_t);
        const size_t rc = iconv(conv, &in, &in_left, &dst, &out_left);
        produced = result.size() - out_left / sizeof(wchar_t);
        if (rc != static_cast<size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            result.resize(result.size() * 2);
        } else if (errno == EILSEQ && cp1252 && in_left > 0) {
            if (produced == result.size()) {
                result.resize(result.size() * 2);
            }
            result[produced++] = static_cast<wchar_t>(static_cast<unsigned char>(*in));
            ++in;
            --in_left;
        } else {
            return false;
        }
    }
    // Code pages that compose characters (CP1255, CP1258) hold the last one back until flushed.
    for (;;) {
        char* dst = reinterpret_cast<char*>(result.data() + produced);
        size_t out_left = (result.size() - produced) * sizeof(wchar_t);
        const size_t rc = iconv(conv, nullptr, nullptr, &dst, &out_left);
        produced = result.size() - out_left / sizeof(wchar_t);
        if (rc != static_cast<size_t>(-1)) {
            break;
        }
        if (errno != E2BIG) {
            return false;
        }
        result.resize(result.size() * 2);
    }
    result.resize(produced);
    out = std::move(result);
    return true;
}

bool wide_to_bytes(const char* code_page, std::wstring_view wide, std::string& out,
                   bool replace_unmappable) {
    out.clear();
    const iconv_t conv = converter(code_page, kWide);
    if (conv == nullptr) {
        return false;
    }
    const bool cp1252 = is_cp1252(code_page);
    std::string result(wide.size() * 4 + 4, '\0');
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(wide.data()));
    size_t in_left = wide.size() * sizeof(wchar_t);
    size_t produced = 0;
    while (in_left > 0) {
        char* dst = result.data() + produced;
        size_t out_left = result.size() - produced;
        const size_t rc = iconv(conv, &in, &in_left, &dst, &out_left);
        produced = result.size() - out_left;
        if (rc != static_cast<size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            result.resize(result.size() * 2);
            continue;
        }
        if (errno != EILSEQ || in_left < sizeof(wchar_t)) {
            return false;
        }
        wchar_t bad;
        std::memcpy(&bad, in, sizeof bad);
        if (produced == result.size()) {
            result.resize(result.size() * 2);
        }
        if (cp1252 && is_cp1252_hole(static_cast<unsigned>(bad))) {
            result[produced++] = static_cast<char>(bad);
        } else if (replace_unmappable) {
            result[produced++] = '?';
        } else {
            return false;
        }
        in += sizeof(wchar_t);
        in_left -= sizeof(wchar_t);
    }
    // Stateful encodings end with the bytes that return to the initial state.
    for (;;) {
        char* dst = result.data() + produced;
        size_t out_left = result.size() - produced;
        const size_t rc = iconv(conv, nullptr, nullptr, &dst, &out_left);
        produced = result.size() - out_left;
        if (rc != static_cast<size_t>(-1)) {
            break;
        }
        if (errno != E2BIG) {
            return false;
        }
        result.resize(result.size() * 2);
    }
    result.resize(produced);
    out = std::move(result);
    return true;
}

bool utf8_to_wide(std::string_view bytes, std::wstring& out) {
    return bytes_to_wide(kUtf8CodePage, bytes, out);
}

bool wide_to_utf8(std::wstring_view wide, std::string& out) {
    return wide_to_bytes(kUtf8CodePage, wide, out, false);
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

}  // namespace tarnix::platform
