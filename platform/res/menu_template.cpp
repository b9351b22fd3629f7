// Encoding, checked decoding and compiling of menu templates.
#include "platform/res/menu_template.h"

#include <charconv>
#include <set>

#include "platform/res/detail/failure.h"
#include "platform/res/detail/template_bytes.h"
#include "platform/res/dialog_template.h"
#include "platform/sys/byte_order.h"

namespace tarnix::res {

// Layout (little-endian): "MNU1", then a list: item count (16-bit); per item: flags (8-bit: 1
// separator, 2 grayed, 4 checked, 8 sub-menu), id (16-bit), text (16-bit byte count, UTF-8),
// and for a sub-menu its own list.
namespace {

using detail::fail;
using tarnix::platform::append_le16;

constexpr std::uint8_t kSeparator = 1;
constexpr std::uint8_t kGrayed = 2;
constexpr std::uint8_t kChecked = 4;
constexpr std::uint8_t kSubMenu = 8;

void put_list(std::vector<std::uint8_t>& out, const std::vector<MenuItemTemplate>& items,
              int depth, std::size_t& budget) {
    std::size_t count = 0;
    if (depth < kMaxMenuDepth) {
        count = std::min(items.size(), budget);
    }
    budget -= count;
    append_le16(out, static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const MenuItemTemplate& it = items[i];
        bool sub = !it.children.empty() && depth + 1 < kMaxMenuDepth;
        out.push_back(static_cast<std::uint8_t>((it.separator ? kSeparator : 0) |
                                                (it.grayed ? kGrayed : 0) |
                                                (it.checked ? kChecked : 0) | (sub ? kSubMenu : 0)));
        append_le16(out, it.id);
        detail::append_text(out, it.text);
        if (sub) {
            put_list(out, it.children, depth + 1, budget);
        }
    }
}

struct Reader : detail::TemplateReader {
    using TemplateReader::TemplateReader;
    std::size_t items = 0;

    bool list(std::vector<MenuItemTemplate>* out, int depth) {
        std::uint16_t count = 0;
        if (depth >= kMaxMenuDepth || !u16(&count)) {
            return false;
        }
        for (std::uint16_t i = 0; i < count; ++i) {
            if (++items > kMaxMenuItems) {
                return false;
            }
            MenuItemTemplate it;
            std::uint8_t flags = 0;
            if (!u8(&flags) || !u16(&it.id) || !text(&it.text)) {
                return false;
            }
            it.separator = flags & kSeparator;
            it.grayed = flags & kGrayed;
            it.checked = flags & kChecked;
            if ((flags & kSubMenu) && (!list(&it.children, depth + 1) || it.children.empty())) {
                return false;
            }
            out->push_back(std::move(it));
        }
        return true;
    }
};

bool with_line(std::string* error, int line, const std::string& message) {
    return fail(error, "line " + std::to_string(line) + ": " + message);
}

}  // namespace

std::vector<std::uint8_t> encode_menu(const std::vector<MenuItemTemplate>& items) {
    std::vector<std::uint8_t> out = {'M', 'N', 'U', '1'};
    std::size_t budget = kMaxMenuItems;
    put_list(out, items, 0, budget);
    return out;
}

bool decode_menu(std::span<const std::uint8_t> data, std::vector<MenuItemTemplate>* out,
                 std::string* error) {
    if (data.size() < 4 || data[0] != 'M' || data[1] != 'N' || data[2] != 'U' || data[3] != '1') {
        return fail(error, "not a menu template");
    }
    Reader r(data.subspan(4));
    std::vector<MenuItemTemplate> items;
    if (!r.list(&items, 0) || !r.at_end()) {
        return fail(error, "menu template malformed");
    }
    *out = std::move(items);
    return true;
}

bool is_command_name(std::string_view word) {
    bool hyphen = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (c == '-') {
            if (i == 0 || i + 1 == word.size() || word[i - 1] == '-') {
                return false;
            }
            hyphen = true;
        } else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return hyphen && word.front() >= 'a' && word.front() <= 'z' && word.size() <= 64;
}

bool compile_menu_source(std::string_view text, std::vector<MenuItemTemplate>* out,
                         std::string* error, std::vector<CommandName>* names) {
    std::vector<MenuItemTemplate> root;
    std::vector<CommandName> found;
    // The open menus from the top level down, with the ids each holds.
    struct Open {
        std::vector<MenuItemTemplate>* items;
        std::set<std::uint16_t> ids;
    };
    std::vector<Open> open{{&root, {}}};
    int pending_line = 0;  // a sub-menu line still waiting for its first item
    std::size_t total = 0;
    int line_no = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? text.size() - pos
                                                                               : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string_view::npos || line[indent] == '#') {
            continue;
        }
        if (line[indent] == '\t' || indent % 2 != 0) {
            return with_line(error, line_no, "indent by two spaces a level");
        }
        std::size_t depth = indent / 2;
        if (pending_line) {
            if (depth != open.size()) {
                return with_line(error, pending_line, "sub-menu without items");
            }
            MenuItemTemplate& parent = open.back().items->back();
            open.push_back({&parent.children, {}});
            pending_line = 0;
        } else if (depth >= open.size()) {
            return with_line(error, line_no, "unexpected indentation");
        }
        open.resize(depth + 1);
        if (++total > kMaxMenuItems || open.size() > static_cast<std::size_t>(kMaxMenuDepth)) {
            return with_line(error, line_no, "menu too large");
        }
        std::string_view rest = line.substr(indent);
        MenuItemTemplate item;
        if (rest == "separator") {
            item.separator = true;
            open.back().items->push_back(std::move(item));
            continue;
        }
        if (rest.front() != '"') {
            return with_line(error, line_no, "expected a quoted text or separator");
        }
        std::string raw;
        std::size_t i = 1;
        bool closed = false;
        while (i < rest.size()) {
            char c = rest[i++];
            if (c == '\\' && i < rest.size()) {
                char e = rest[i++];
                raw.push_back(e == 't' ? '\t' : e);
            } else if (c == '"') {
                closed = true;
                break;
            } else {
                raw.push_back(c);
            }
        }
        if (!closed || !from_utf8(raw, &item.text) || item.text.size() > kMaxResourceText) {
            return with_line(error, line_no, "bad text");
        }
        bool has_id = false;
        bool has_name = false;
        while (i < rest.size()) {
            std::size_t s = rest.find_first_not_of(' ', i);
            if (s == std::string_view::npos) {
                break;
            }
            std::size_t e = rest.find(' ', s);
            std::string_view word = rest.substr(s, e == std::string_view::npos ? rest.size() - s
                                                                               : e - s);
            i = s + word.size();
            unsigned value = 0;
            if (word == "grayed") {
                item.grayed = true;
            } else if (word == "checked") {
                item.checked = true;
            } else if (!has_id &&
                       std::from_chars(word.data(), word.data() + word.size(), value).ec ==
                           std::errc() &&
                       value >= 1 && value <= 0xffff) {
                item.id = static_cast<std::uint16_t>(value);
                has_id = true;
            } else if (has_id && !has_name && is_command_name(word)) {
                found.push_back({item.id, std::string(word), line_no});
                has_name = true;
            } else {
                return with_line(error, line_no, "unknown word " + std::string(word));
            }
        }
        if (has_id) {
            if (!open.back().ids.insert(item.id).second) {
                return with_line(error, line_no, "duplicate id " + std::to_string(item.id));
            }
        } else {
            pending_line = line_no;
        }
        open.back().items->push_back(std::move(item));
    }
    if (pending_line) {
        return with_line(error, pending_line, "sub-menu without items");
    }
    *out = std::move(root);
    if (names) {
        *names = std::move(found);
    }
    return true;
}

}  // namespace tarnix::res
