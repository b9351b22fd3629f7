// Rules of SVG `style` elements: the captured text, the two rule dialects and the class lookups.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace qbsvgparser {

struct SvgLimits;

// Keys (class names, or whole selectors) to declarations text.
class SvgStyleSheet {
public:
    // Captured text of the sheet being read; false when the cap on it cut `more` off.
    bool append_text(std::string_view more, const SvgLimits& limits);
    void clear_text() { std::string().swap(text_); }
    const std::string& text() const { return text_; }

    // The declarations of one key, or null.
    const std::string* find(std::string_view key) const;
    std::size_t size() const { return rules_.size(); }

    // Rule changes, bounded by `limits`: a bound met leaves the key as it was and describes
    // itself in `cut`.
    void append_rule(std::string_view key, std::string_view declarations, const SvgLimits& limits,
                     std::string& cut);
    void replace_rule(std::string_view key, std::string_view declarations, const SvgLimits& limits,
                      std::string& cut);

private:
    bool admit(bool new_key, std::size_t old_size, std::size_t new_size, const SvgLimits& limits,
               std::string& cut) const;

    std::string text_;
    std::map<std::string, std::string, std::less<>> rules_;
    std::size_t stored_ = 0;  // bytes of all declarations texts
};

// Plain rules from the text of a `style` element: only ".class" selectors, comma lists, rules
// for one key joined. The first bound met is described in `cut` (empty when none).
void parse_plain_style_sheet(SvgStyleSheet& sheet, std::string_view text, const SvgLimits& limits,
                             std::string& cut);

// Rules from a CDATA section of a `style` element: blank-separated selectors, a later rule for a
// key replaces the earlier one.
void parse_cdata_style_sheet(SvgStyleSheet& sheet, std::string_view text, const SvgLimits& limits,
                             std::string& cut);

}  // namespace qbsvgparser
