// The two rule dialects of SVG `style` elements, read into key-to-declarations maps.
#include "formats/svg/svg_style_sheet.h"

#include <vector>

#include "formats/svg/svg_document.h"
#include "formats/svg/svg_numbers.h"

namespace qbsvgparser {

bool SvgStyleSheet::append_text(std::string_view more, const SvgLimits& limits) {
    const std::size_t room =
        text_.size() < limits.maxStyleTextBytes ? limits.maxStyleTextBytes - text_.size() : 0;
    text_.append(more.substr(0, room));
    return more.size() <= room;
}

const std::string* SvgStyleSheet::find(std::string_view key) const {
    const auto it = rules_.find(key);
    return it != rules_.end() ? &it->second : nullptr;
}

bool SvgStyleSheet::admit(bool new_key, std::size_t old_size, std::size_t new_size,
                          const SvgLimits& limits, std::string& cut) const {
    if (new_key && rules_.size() >= limits.maxStyleKeys) {
        cut = "A style sheet has rules for more than " + std::to_string(limits.maxStyleKeys) +
              " selectors; the rest are left out.";
        return false;
    }
    if (new_size > limits.maxStyleRuleBytes) {
        cut = "A style rule is longer than " + std::to_string(limits.maxStyleRuleBytes) +
              " bytes; it is left out.";
        return false;
    }
    if (stored_ - old_size + new_size > limits.maxStyleSheetBytes) {
        cut = "The style rules of the document exceed " +
              std::to_string(limits.maxStyleSheetBytes) + " bytes; the rest are left out.";
        return false;
    }
    return true;
}

void SvgStyleSheet::append_rule(std::string_view key, std::string_view declarations,
                                const SvgLimits& limits, std::string& cut) {
    const auto it = rules_.find(key);
    if (it == rules_.end()) {
        replace_rule(key, declarations, limits, cut);
        return;
    }
    // Joined with ";" so that the last declaration of one rule and the first of the next stay
    // apart.
    std::string& text = it->second;
    const bool separate = !text.empty() && text.back() != ';' && !declarations.empty();
    const std::size_t grown = text.size() + (separate ? 1 : 0) + declarations.size();
    if (!admit(false, text.size(), grown, limits, cut)) {
        return;
    }
    stored_ += grown - text.size();
    if (separate) {
        text += ';';
    }
    text.append(declarations);
}

void SvgStyleSheet::replace_rule(std::string_view key, std::string_view declarations,
                                 const SvgLimits& limits, std::string& cut) {
    const auto it = rules_.find(key);
    const std::size_t old_size = it != rules_.end() ? it->second.size() : 0;
    if (!admit(it == rules_.end(), old_size, declarations.size(), limits, cut)) {
        return;
    }
    stored_ = stored_ - old_size + declarations.size();
    if (it != rules_.end()) {
        it->second.assign(declarations);
    } else {
        rules_.emplace(std::string(key), std::string(declarations));
    }
}

namespace {

std::string_view without_dot(std::string_view selector) {
    if (!selector.empty() && selector.front() == '.') {
        selector.remove_prefix(1);
    }
    return selector;
}

// Where the comment opened at `i` ends (the last "/"), or npos when the text ends inside it.
std::size_t comment_end(std::string_view text, std::size_t i) {
    const std::size_t close = text.find("*/", i + 2);
    return close == std::string_view::npos ? close : close + 1;
}

bool opens_comment(std::string_view text, std::size_t i) {
    return text[i] == '/' && i + 1 < text.size() && text[i + 1] == '*';
}

std::string too_many_selectors(const SvgLimits& limits) {
    return "A style rule names more than " + std::to_string(limits.maxStyleSelectors) +
           " selectors; the rest are left out.";
}

}  // namespace

void parse_plain_style_sheet(SvgStyleSheet& sheet, std::string_view text, const SvgLimits& limits,
                             std::string& cut) {
    enum { Between, Selector, Declarations } state = Between;
    std::string selector;
    std::string declarations;
    // Blanks are kept only inside a value, after its first character.
    bool in_value = false;
    std::size_t counter = 0;
    const auto end_rule = [&] {
        std::size_t pos = 0;
        std::size_t count = 0;
        while (pos <= selector.size()) {
            const std::size_t comma = std::min(selector.find(',', pos), selector.size());
            const std::string_view key =
                without_dot(std::string_view(selector).substr(pos, comma - pos));
            pos = comma + 1;
            if (key.empty()) {
                continue;
            }
            if (++count > limits.maxStyleSelectors) {
                cut = too_many_selectors(limits);
                break;
            }
            sheet.append_rule(key, declarations, limits, cut);
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (opens_comment(text, i)) {
            i = comment_end(text, i);
            if (i == std::string_view::npos) {
                return;
            }
            continue;
        }
        const char c = text[i];
        const bool blank = is_svg_space(c);
        switch (state) {
            case Between:
                if (c == '.') {
                    selector.clear();
                    state = Selector;
                }
                break;
            case Selector:
                if (c == '{') {
                    declarations.clear();
                    in_value = true;
                    counter = 0;
                    state = Declarations;
                } else if (!blank) {
                    selector += c;
                }
                break;
            case Declarations:
                if (c == '}') {
                    end_rule();
                    state = Between;
                    break;
                }
                if (blank && (!in_value || counter == 0)) {
                    break;
                }
                declarations += c;
                if (in_value) {
                    ++counter;
                }
                if (c == ':') {
                    in_value = true;
                } else if (c == ';') {
                    in_value = false;
                    counter = 0;
                }
                break;
        }
    }
}

void parse_cdata_style_sheet(SvgStyleSheet& sheet, std::string_view text, const SvgLimits& limits,
                             std::string& cut) {
    enum { Between, Selector, AfterSelector, Declarations } state = Between;
    std::vector<std::string> selectors;
    std::string current;
    std::string declarations;
    // Once a backslash follows "base64" in the declarations (an embedded font or image), "/*"
    // is data, not a comment.
    bool base64 = false;
    std::size_t searched = 0;  // declarations already searched for "base64"
    const auto end_selector = [&] {
        if (selectors.size() < limits.maxStyleSelectors) {
            selectors.push_back(current);
        } else {
            cut = too_many_selectors(limits);
        }
        current.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!base64 && opens_comment(text, i)) {
            i = comment_end(text, i);
            if (i == std::string_view::npos) {
                return;
            }
            continue;
        }
        const char c = text[i];
        const bool blank = is_svg_space(c);
        if (c == '\\' && !base64) {
            const std::size_t from = searched > 5 ? searched - 5 : 0;
            base64 = declarations.find("base64", from) != std::string::npos;
            searched = declarations.size();
        }
        switch (state) {
            case Between:
                if (!blank) {
                    current.assign(1, c);
                    state = Selector;
                }
                break;
            case Selector:
                if (blank) {
                    end_selector();
                    state = AfterSelector;
                } else if (c == '{') {
                    end_selector();
                    declarations.clear();
                    searched = 0;
                    state = Declarations;
                } else {
                    current += c;
                }
                break;
            case AfterSelector:
                if (c == '{') {
                    declarations.clear();
                    searched = 0;
                    state = Declarations;
                } else if (!blank) {
                    current.assign(1, c);
                    state = Selector;
                }
                break;
            case Declarations:
                if (c != '}') {
                    declarations += c;
                    break;
                }
                for (const std::string& selector : selectors) {
                    const std::string_view key = without_dot(selector);
                    if (!key.empty()) {
                        sheet.replace_rule(key, declarations, limits, cut);
                    }
                }
                selectors.clear();
                state = Between;
                break;
        }
    }
}

}  // namespace qbsvgparser
