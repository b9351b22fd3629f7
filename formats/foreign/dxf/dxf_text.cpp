// Texts of DXF files: the $DWGCODEPAGE names and the decoding of values into wide text.
#include "formats/foreign/dxf/detail/dxf_text.h"

#include <cctype>

#include "formats/foreign/dxf/dxf_reader.h"
#include "platform/sys/code_page.h"
#include "platform/sys/hex_digit.h"

namespace tarnix::formats {

std::string dxf_code_page_name(std::string_view dwg_code_page) {
    std::string name;
    for (const char c : dwg_code_page) {
        if (c != ' ' && c != '\t') {
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    auto digits_after = [&name](std::string_view prefix, std::string& digits) {
        if (name.size() <= prefix.size() || name.size() > prefix.size() + 5 ||
            name.compare(0, prefix.size(), prefix) != 0) {
            return false;
        }
        digits = name.substr(prefix.size());
        for (const char c : digits) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
        return true;
    };
    std::string digits;
    if (digits_after("ANSI_", digits)) {
        return digits == "1361" ? "JOHAB" : "CP" + digits;
    }
    if (digits_after("DOS", digits)) {
        return "CP" + digits;
    }
    if (digits_after("ISO8859-", digits) || digits_after("ISO8859_", digits)) {
        return "ISO-8859-" + digits;
    }
    if (name == "UTF8" || name == "UTF-8") {
        return platform::kUtf8CodePage;
    }
    if (name == "BIG5" || name == "GB2312" || name == "JOHAB") {
        return name;
    }
    if (name == "KSC5601") {
        return "CP949";
    }
    if (name == "MACINTOSH") {
        return "MACINTOSH";
    }
    return platform::kAnsiCodePage;
}

namespace detail {
namespace {

// Older files carry characters their code page lacks as "\U+XXXX".
void expand_unicode_escapes(std::wstring& text) {
    if (text.find(L"\\U+") == std::wstring::npos) {
        return;
    }
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\' && i + 6 < text.size() && text[i + 1] == L'U' && text[i + 2] == L'+') {
            int value = 0;
            bool ok = true;
            for (std::size_t k = 3; k < 7; ++k) {
                const wchar_t c = text[i + k];
                const int d = c < 128 ? platform::hex_digit_value(static_cast<char>(c)) : -1;
                ok = ok && d >= 0;
                value = value * 16 + (d < 0 ? 0 : d);
            }
            // A NUL or a lone surrogate would not survive later conversions: left as written.
            if (ok && value != 0 && (value < 0xD800 || value > 0xDFFF)) {
                out += static_cast<wchar_t>(value);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    text.swap(out);
}

}  // namespace

void DxfTextDecoder::configure(std::string_view version, std::string_view dwg_code_page) {
    // "AC1021" (2007) and later hold UTF-8 whatever the code page says.
    long number = 0;
    if (version.size() == 6 && version.substr(0, 2) == "AC") {
        for (const char c : version.substr(2)) {
            number = (c >= '0' && c <= '9') ? number * 10 + (c - '0') : -1000000;
        }
    }
    utf8_ = number >= 1021;
    code_page_ =
        dwg_code_page.empty() ? platform::kAnsiCodePage : dxf_code_page_name(dwg_code_page);
}

void DxfTextDecoder::decode(std::string_view bytes, std::wstring& out) const {
    bool ascii = true;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        out.assign(bytes.begin(), bytes.end());
    } else if (!platform::bytes_to_wide(utf8_ ? platform::kUtf8CodePage : code_page_.c_str(), bytes,
                                        out)) {
        // Bytes the declared encoding cannot hold: every byte still maps in CP1252.
        platform::bytes_to_wide(platform::kAnsiCodePage, bytes, out);
    }
    if (!utf8_) {
        expand_unicode_escapes(out);
    }
}

}  // namespace detail
}  // namespace tarnix::formats
