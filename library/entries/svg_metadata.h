// The "vemo_meta" element of an SVG file: read from a bounded scan and spliced into the file's
// own bytes, so nothing else of the drawing is ever reformatted.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CQB_FilePath;

namespace tarnix::library {

// Files past this size are not read.
inline constexpr std::size_t kSvgMetaMaxFileBytes = 64u << 20;
// Documents nested deeper than this are refused.
inline constexpr int kSvgMetaMaxDepth = 256;

// The texts of a "vemo_meta" element, UTF-8.
struct SvgMetaTexts {
    std::string title, artist, category, description;
    bool has_title = false, has_artist = false, has_category = false, has_description = false;
    // The "val" of every "kw" in the element's "keywords", empty ones included.
    std::vector<std::string> keywords;
};

// What a scan found; byte offsets are into the scanned bytes.
struct SvgMetaScan {
    bool has_meta = false;
    // Every "vemo_meta" child of the root, in order: begin, one past the end.
    std::vector<std::pair<std::size_t, std::size_t>> meta_ranges;
    std::size_t root_end_tag = 0;
    bool root_closed_by_tag = false;
    // The declaration's encoding is not UTF-8: new text must stay ASCII.
    bool ascii_only = false;
    // A UTF-16 document, which byte splicing cannot serve.
    bool wide_encoding = false;
    SvgMetaTexts meta;
};

// The file's bytes, at most kSvgMetaMaxFileBytes; a gzip-compressed file is inflated within
// the same bound. False when it cannot be read or is too large.
bool read_svg_bytes(const CQB_FilePath& path, std::string& bytes, bool& compressed);

// Parses the bytes with expat (entity amplification protection on, DTD internal subsets and
// entity declarations refused, at most kSvgMetaMaxDepth levels); false for anything else.
bool scan_svg_metadata(const std::string& bytes, SvgMetaScan& scan);

// The element as text: the four attributes, then "keywords" with one "kw" per tag.
std::string format_svg_meta(const SvgMetaTexts& texts, bool ascii_only);

// The bytes with the root's old elements cut out and `element` put just before the root's
// end tag; false when the root has no end tag.
bool splice_svg_meta(const std::string& bytes, const SvgMetaScan& scan,
                     const std::string& element, std::string& out);

}  // namespace tarnix::library
