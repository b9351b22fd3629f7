// String-table file reader, shared by the build tool and the language-pack loader.
#include "resources/string_file.h"

namespace tarnix::resources {
namespace {

bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        unsigned int code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (t & 0x3F);
        }
        const unsigned int smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

bool unescape(std::string_view in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i == in.size()) {
            return false;
        }
        switch (in[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

bool parse_string_file(std::string_view contents,
                       const std::function<void(unsigned int, const std::string&)>& entry,
                       std::string& error) {
    error.clear();
    if (contents.size() >= 3 && contents.substr(0, 3) == "\xEF\xBB\xBF") {
        contents.remove_prefix(3);
    }
    std::size_t line_number = 0;
    std::string text;
    while (!contents.empty()) {
        ++line_number;
        const std::size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string where = "line " + std::to_string(line_number) + ": ";
        if (line.size() > kStringLineMax) {
            error = where + "too long";
            return false;
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0 || tab > 5) {
            error = where + "expected a numeric id, a tab and the text";
            return false;
        }
        unsigned int id = 0;
        for (const char c : line.substr(0, tab)) {
            if (c < '0' || c > '9') {
                error = where + "the id is not a number";
                return false;
            }
            id = id * 10 + static_cast<unsigned int>(c - '0');
        }
        if (id > kStringIdMax) {
            error = where + "the id is above 65535";
            return false;
        }
        const std::string_view raw = line.substr(tab + 1);
        if (!valid_utf8(raw)) {
            error = where + "the text is not UTF-8";
            return false;
        }
        if (!unescape(raw, text)) {
            error = where + "unknown escape (use \\n, \\t or \\\\)";
            return false;
        }
        entry(id, text);
    }
    return true;
}

}  // namespace tarnix::resources
