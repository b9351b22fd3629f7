// Escaping of user text into HTML.
#include "core/draw/html_writer.h"

#include <cstdint>
#include <string>

#include "core/xml/markup_entity.h"

namespace tarnix::core {

std::string escape_html(const wchar_t* text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    if (text == nullptr) {
        return out;
    }
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        auto c = static_cast<std::uint32_t>(*p);
        // Text that came from UTF-16 may still hold surrogate pairs.
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(p[1]) - 0xDC00);
            ++p;
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            c = 0xFFFD;
        }
        if (const char* entity = markup_entity(c)) {
            out += entity;
        } else if (c == '\n' || c == '\r') {
            out += "<br>";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            std::string digits;
            for (std::uint32_t v = c; v != 0; v >>= 4) {
                digits.insert(digits.begin(), kHex[v & 15]);
            }
            if (digits.size() < 2) {
                digits.insert(digits.begin(), '0');
            }
            out += "&#x" + digits + ";";
        }
    }
    return out;
}

}  // namespace tarnix::core

void CQB_HtmlWriter::WriteEscaped(const wchar_t* text) {
    const std::string escaped = tarnix::core::escape_html(text);
    stream_.write(escaped.data(), static_cast<std::streamsize>(escaped.size()));
}
