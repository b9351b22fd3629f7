// Bounded expat scan of an SVG file for its "vemo_meta" element, and the byte splice that
// replaces it.
#include "library/entries/svg_metadata.h"

#include <expat.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/files/file_path.h"

namespace tarnix::library {

namespace {

struct ScanState {
    XML_Parser parser = nullptr;
    SvgMetaScan* scan = nullptr;
    int depth = 0;
    bool failed = false;
    bool meta_seen = false;
    bool in_meta = false;
    bool keywords_seen = false;
    bool in_keywords = false;
    int meta_depth = 0;
    std::size_t root_begin = 0;
    std::size_t meta_start_begin = 0;
    std::size_t meta_start_length = 0;
};

bool equals_ignoring_case(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return *a == *b;
}

const char* find_attribute(const char** attributes, const char* name) {
    for (int i = 0; attributes[i] != nullptr; i += 2) {
        if (std::strcmp(attributes[i], name) == 0) {
            return attributes[i + 1];
        }
    }
    return nullptr;
}

void stop(ScanState& state) {
    state.failed = true;
    XML_StopParser(state.parser, XML_FALSE);
}

void take_attribute(const char** attributes, const char* name, std::string& out, bool& has) {
    if (const char* value = find_attribute(attributes, name)) {
        out = value;
        has = true;
    }
}

void XMLCALL on_start(void* user, const char* name, const char** attributes) {
    auto& state = *static_cast<ScanState*>(user);
    ++state.depth;
    if (state.depth > kSvgMetaMaxDepth) {
        stop(state);
        return;
    }
    const auto at = static_cast<std::size_t>(XML_GetCurrentByteIndex(state.parser));
    if (state.depth == 1) {
        state.root_begin = at;
        return;
    }
    SvgMetaTexts& meta = state.scan->meta;
    if (state.depth == 2 && std::strcmp(name, "vemo_meta") == 0) {
        state.in_meta = true;
        state.meta_depth = state.depth;
        state.meta_start_begin = at;
        state.meta_start_length = static_cast<std::size_t>(XML_GetCurrentByteCount(state.parser));
        // The texts come from the first; later ones are only cut out when writing.
        if (state.meta_seen) {
            return;
        }
        state.meta_seen = true;
        state.scan->has_meta = true;
        take_attribute(attributes, "title", meta.title, meta.has_title);
        take_attribute(attributes, "artist", meta.artist, meta.has_artist);
        take_attribute(attributes, "category", meta.category, meta.has_category);
        take_attribute(attributes, "description", meta.description, meta.has_description);
        return;
    }
    if (state.in_meta && state.scan->meta_ranges.empty() &&
        state.depth == state.meta_depth + 1 && !state.keywords_seen &&
        std::strcmp(name, "keywords") == 0) {
        state.keywords_seen = true;
        state.in_keywords = true;
        return;
    }
    if (state.in_keywords && state.depth == state.meta_depth + 2 && std::strcmp(name, "kw") == 0) {
        if (const char* value = find_attribute(attributes, "val")) {
            meta.keywords.emplace_back(value);
        }
    }
}

void XMLCALL on_end(void* user, const char* /*name*/) {
    auto& state = *static_cast<ScanState*>(user);
    const auto at = static_cast<std::size_t>(XML_GetCurrentByteIndex(state.parser));
    const auto count = static_cast<std::size_t>(XML_GetCurrentByteCount(state.parser));
    if (state.in_keywords && state.depth == state.meta_depth + 1) {
        state.in_keywords = false;
    }
    if (state.in_meta && state.depth == state.meta_depth) {
        state.in_meta = false;
        // An empty-element tag reports its end at its own start.
        const std::size_t end = at == state.meta_start_begin || count == 0
                                    ? state.meta_start_begin + state.meta_start_length
                                    : at + count;
        state.scan->meta_ranges.emplace_back(state.meta_start_begin, end);
    }
    if (state.depth == 1) {
        state.scan->root_closed_by_tag = at != state.root_begin && count != 0;
        state.scan->root_end_tag = at;
    }
    --state.depth;
}

void XMLCALL on_declaration(void* user, const char* /*version*/, const char* encoding,
                            int /*standalone*/) {
    auto& state = *static_cast<ScanState*>(user);
    if (encoding == nullptr || equals_ignoring_case(encoding, "utf-8")) {
        return;
    }
    if (std::strncmp(encoding, "utf-16", 6) == 0 || std::strncmp(encoding, "UTF-16", 6) == 0) {
        state.scan->wide_encoding = true;
    }
    state.scan->ascii_only = true;
}

void XMLCALL on_doctype(void* user, const char* /*name*/, const char* /*system_id*/,
                        const char* /*public_id*/, int has_internal_subset) {
    if (has_internal_subset != 0) {
        stop(*static_cast<ScanState*>(user));
    }
}

void XMLCALL on_entity(void* user, const char*, int, const char*, int, const char*, const char*,
                       const char*, const char*) {
    stop(*static_cast<ScanState*>(user));
}

void append_escaped(std::string& out, const std::string& text, bool ascii_only) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '&': out += "&amp;"; continue;
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            case '"': out += "&quot;"; continue;
            // Attribute values would read these back as blanks.
            case '\t': out += "&#9;"; continue;
            case '\n': out += "&#10;"; continue;
            case '\r': out += "&#13;"; continue;
            default: break;
        }
        if (c < 0x20) {
            continue;  // not allowed in XML 1.0 at all
        }
        if (c < 0x80 || !ascii_only) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // A UTF-8 sequence as one character reference; the text came from a checked UTF-8
        // conversion, and a broken sequence is dropped.
        int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            continue;
        }
        unsigned code = c & (0x7Fu >> length);
        for (int k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        char reference[16];
        std::snprintf(reference, sizeof reference, "&#%u;", code);
        out += reference;
        i += static_cast<std::size_t>(length - 1);
    }
}

bool read_compressed(const CQB_FilePath& path, std::string& bytes) {
    gzFile file = gzopen(path.GetPathUtf8().c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bytes.clear();
    char block[65536];
    bool ok = true;
    for (;;) {
        const int n = gzread(file, block, sizeof block);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) {
            break;
        }
        if (bytes.size() + static_cast<std::size_t>(n) > kSvgMetaMaxFileBytes) {
            ok = false;
            break;
        }
        bytes.append(block, static_cast<std::size_t>(n));
    }
    gzclose(file);
    return ok;
}

}  // namespace

bool read_svg_bytes(const CQB_FilePath& path, std::string& bytes, bool& compressed) {
    compressed = false;
    std::FILE* file = std::fopen(path.GetPathUtf8().c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    struct stat info {};
    if (::fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > kSvgMetaMaxFileBytes) {
        std::fclose(file);
        return false;
    }
    bytes.clear();
    char block[65536];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(block, 1, sizeof block, file);
        if (n == 0) {
            ok = std::ferror(file) == 0;
            break;
        }
        if (bytes.size() + n > kSvgMetaMaxFileBytes) {
            ok = false;
            break;
        }
        bytes.append(block, n);
    }
    std::fclose(file);
    if (!ok) {
        return false;
    }
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
        static_cast<unsigned char>(bytes[1]) == 0x8B) {
        compressed = true;
        return read_compressed(path, bytes);
    }
    return true;
}

bool scan_svg_metadata(const std::string& bytes, SvgMetaScan& scan) {
    scan = SvgMetaScan{};
    if (bytes.size() > kSvgMetaMaxFileBytes) {
        return false;
    }
    if (bytes.size() >= 2 && ((static_cast<unsigned char>(bytes[0]) == 0xFE &&
                               static_cast<unsigned char>(bytes[1]) == 0xFF) ||
                              (static_cast<unsigned char>(bytes[0]) == 0xFF &&
                               static_cast<unsigned char>(bytes[1]) == 0xFE))) {
        scan.wide_encoding = true;
        scan.ascii_only = true;
    }
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                       &XML_ParserFree);
    if (parser == nullptr) {
        return false;
    }
    ScanState state;
    state.parser = parser.get();
    state.scan = &scan;
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), on_start, on_end);
    XML_SetXmlDeclHandler(parser.get(), on_declaration);
    XML_SetStartDoctypeDeclHandler(parser.get(), on_doctype);
    XML_SetEntityDeclHandler(parser.get(), on_entity);
    const XML_Status status =
        XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    if (status != XML_STATUS_OK || state.failed) {
        scan = SvgMetaScan{};
        return false;
    }
    return true;
}

std::string format_svg_meta(const SvgMetaTexts& texts, bool ascii_only) {
    std::string out = "<vemo_meta";
    const std::pair<const char*, const std::string*> attributes[] = {
        {"title", &texts.title},
        {"artist", &texts.artist},
        {"category", &texts.category},
        {"description", &texts.description},
    };
    for (const auto& [name, value] : attributes) {
        out += ' ';
        out += name;
        out += "=\"";
        append_escaped(out, *value, ascii_only);
        out += '"';
    }
    out += "><keywords>";
    for (const std::string& keyword : texts.keywords) {
        out += "<kw val=\"";
        append_escaped(out, keyword, ascii_only);
        out += "\"/>";
    }
    out += "</keywords></vemo_meta>";
    return out;
}

bool splice_svg_meta(const std::string& bytes, const SvgMetaScan& scan,
                     const std::string& element, std::string& out) {
    if (!scan.root_closed_by_tag || scan.root_end_tag > bytes.size()) {
        return false;
    }
    out.clear();
    out.reserve(bytes.size() + element.size());
    std::size_t kept = 0;
    for (const auto& [begin, end] : scan.meta_ranges) {
        if (begin < kept || end < begin || end > scan.root_end_tag) {
            return false;
        }
        out.append(bytes, kept, begin - kept);
        kept = end;
    }
    out.append(bytes, kept, scan.root_end_tag - kept);
    out += element;
    out.append(bytes, scan.root_end_tag, std::string::npos);
    return true;
}

}  // namespace tarnix::library
