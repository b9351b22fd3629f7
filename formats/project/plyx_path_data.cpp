// Writer and parser of the path-data text of a project file's sub-paths.
#include "formats/project/plyx_path_data.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/point_text.h"
#include "geometry/path/sub_path.h"

namespace tarnix::formats {
namespace {

using tarnix::geometry::kNodeTagLetters;
using tarnix::geometry::make_tagged_node;
using tarnix::geometry::node_tag_of;

constexpr std::uint32_t kTermMask = 0xFFF;

char tag_letter(const CQB_VemoPathNode& node) {
    return node.joinType >= 0 && node.joinType < 4 ? kNodeTagLetters[node.joinType] : 'p';
}

// A cursor over one text, with the grammar's two reading steps.
class Cursor : public tarnix::geometry::PointTextCursor {
public:
    Cursor(std::string_view text, PathTextRules rules, std::size_t pos = 0)
        : PointTextCursor(text), rules_(rules) {
        pos_ = pos;
    }
    std::size_t position() const { return pos_; }

    // The tag letter and everything up to and including the next ":".
    bool read_node_tag(int& tag) {
        if (done()) {
            return false;
        }
        tag = node_tag_of(take());
        return tag >= 0 && skip_to_colon();
    }
    bool read_number_pair(double& x, double& y) {
        skip_space();
        if (done()) {
            return false;
        }
        if (!read_number(x, false)) {
            return false;
        }
        return read_number(y, true);
    }

private:
    // Collects one number and consumes its separator, which must be "," or white space. For the
    // second number of a pair the text may end right after the first separator (the number is
    // then 0).
    bool read_number(double& value, bool second) {
        const std::size_t start = pos_;
        if (second && done()) {
            value = 0;
            return rules_ == PathTextRules::kLater;
        }
        while (!done() && is_number_char(text_[pos_])) {
            ++pos_;
        }
        const std::size_t length = pos_ - start;
        if (done() || length > kMaxPathNumberChars) {
            return false;
        }
        const char separator = take();
        if (separator != ',' && !is_space(separator)) {
            return false;
        }
        value = 0;
        if (length > 0) {
            const char* first = text_.data() + start;
            double parsed = 0;
            const auto result = std::from_chars(first, first + length, parsed);
            if (result.ec == std::errc()) {
                value = parsed;
            }
        }
        return true;
    }

    PathTextRules rules_;
};

// The cursor of a sub-path's text: each point read less its offset. Kept here rather than in a
// lambda of parse_path_data, whose closure would have that template's linkage.
template <class Offsets>
class OffsetCursor : public Cursor {
public:
    OffsetCursor(std::string_view text, PathTextRules rules, const Offsets& offsets)
        : Cursor(text, rules), offsets_(offsets) {}

    bool next_point(double& x, double& y) {
        if (!read_number_pair(x, y)) {
            return false;
        }
        x -= offsets_.x(point_);
        y -= offsets_.y(point_);
        ++point_;
        return true;
    }

private:
    const Offsets& offsets_;
    std::size_t point_ = Offsets::kFirstPoint;
};

void append_number(double value, std::string& out) {
    char buffer[400];
    out.append(buffer, format_path_number(value, buffer, sizeof buffer));
}

template <class Offsets>
void append_pair(const CQB_VemoPathNode& node, const Offsets& offsets, std::size_t index,
                 std::string& out) {
    const std::size_t point = index + Offsets::kFirstPoint;
    append_number(node.x0 + offsets.x(point), out);
    out.push_back(',');
    append_number(node.y0 + offsets.y(point), out);
}

}  // namespace

double PathDataOffsets::x(std::size_t point) const {
    const std::uint32_t k = static_cast<std::uint32_t>(point);
    const std::uint32_t sub = ((emx + s * 3u) * (i + 7u)) & kTermMask;
    const std::uint32_t per_point = ((s + emx * 5u) * (k + 41u)) & kTermMask;
    return static_cast<double>(sub + per_point);
}

double PathDataOffsets::y(std::size_t point) const {
    const std::uint32_t k = static_cast<std::uint32_t>(point);
    const std::uint32_t sub = (((emx >> 3) + s * 11u) * (i + 13u)) & kTermMask;
    const std::uint32_t per_point = (((s >> 2) + emx * 7u) * (k + 59u)) & kTermMask;
    return static_cast<double>(sub + per_point);
}

double KeyedOffsets::x(std::size_t q) const {
    if (!applied) {
        return 0;
    }
    const auto point = static_cast<std::uint32_t>(q);
    const std::uint32_t per_point = (point << (k & 15u)) & 0xFFFu;
    const std::uint32_t per_path = ((k << (p % 32u)) + 2u * s) & 0x7FFu;
    return static_cast<double>(per_point + per_path);
}

double KeyedOffsets::y(std::size_t q) const {
    if (!applied) {
        return 0;
    }
    const auto point = static_cast<std::uint32_t>(q);
    const std::uint32_t per_point = ((k + s) >> (point & 15u)) & 0xFFFu;
    const std::uint32_t per_path = ((s << (p % 32u)) + 2u * k) & kKeyedYMask;
    return static_cast<double>(per_point + per_path);
}

KeyedOffsetKeys::KeyedOffsetKeys() : random_(std::random_device{}()) {}

std::size_t format_path_number(double value, char* buffer, std::size_t size) {
    if (!std::isfinite(value)) {
        value = 0;
    }
    if (value == 0) {
        // Also turns -0 into 0.
        buffer[0] = '0';
        return 1;
    }
    auto result = std::to_chars(buffer, buffer + size, value, std::chars_format::fixed);
    if (result.ec != std::errc() ||
        static_cast<std::size_t>(result.ptr - buffer) > kMaxPathNumberChars) {
        // Too long for the reader in fixed form: the shortest form with an exponent.
        result = std::to_chars(buffer, buffer + size, value);
        if (result.ec != std::errc()) {
            buffer[0] = '0';
            return 1;
        }
    }
    return static_cast<std::size_t>(result.ptr - buffer);
}

template <class Offsets>
void write_path_data(const CQB_VemoSubPath& sub_path, const Offsets& offsets, std::string& out) {
    const auto& nodes = sub_path.nodes;
    if (nodes.empty()) {
        return;
    }
    out.push_back('M');
    out.push_back(tag_letter(*nodes[0]));
    out.push_back(':');
    append_pair(*nodes[0], offsets, 0, out);
    std::size_t k = 1;
    while (k < nodes.size()) {
        const CQB_VemoPathNode& node = *nodes[k];
        if (node.kind == kNodeControl) {
            // A cubic that lacks its last nodes is left out.
            if (k + 2 >= nodes.size()) {
                break;
            }
            out.append(" C");
            out.push_back(tag_letter(*nodes[k + 2]));
            out.push_back(':');
            for (std::size_t j = 0; j < 3; ++j) {
                if (j > 0) {
                    out.push_back(',');
                }
                append_pair(*nodes[k + j], offsets, k + j, out);
            }
            k += 3;
        } else {
            out.append(" L");
            out.push_back(tag_letter(node));
            out.push_back(':');
            append_pair(node, offsets, k, out);
            ++k;
        }
    }
    out.append(sub_path.closed != 0 ? " Z;" : " ;");
}

template <class Offsets>
CQB_VemoSubPath* parse_path_data(CQB_VemoPathList& list, std::string_view text,
                                 const Offsets& offsets, std::int32_t& status,
                                 PathTextRules rules) {
    OffsetCursor<Offsets> cursor(text, rules, offsets);
    CQB_VemoSubPath* begun = nullptr;
    auto fail = [&]() -> CQB_VemoSubPath* {
        status = 1;
        return nullptr;
    };
    while (!cursor.done()) {
        cursor.skip_space();
        if (cursor.done()) {
            break;
        }
        const char command = cursor.take();
        int tag = 0;
        double x = 0, y = 0;
        switch (command) {
            case 'M': {
                if (!cursor.read_node_tag(tag) || !cursor.next_point(x, y)) {
                    return fail();
                }
                begun = list.BeginSubPathWithNode(make_tagged_node(x, y, kNodePoint, tag),
                                                  CQB_VemoPathList::kFinishCloseIfEndsMeet);
                break;
            }
            case 'L': {
                if (!cursor.read_node_tag(tag) || !cursor.next_point(x, y)) {
                    return fail();
                }
                list.AddNode(make_tagged_node(x, y, kNodePoint, tag));
                break;
            }
            case 'C': {
                double c1x = 0, c1y = 0, c2x = 0, c2y = 0;
                if (!cursor.read_node_tag(tag) || !cursor.next_point(c1x, c1y) ||
                    !cursor.next_point(c2x, c2y) || !cursor.next_point(x, y)) {
                    return fail();
                }
                if (list.openSubPath != nullptr) {
                    list.openSubPath->AppendCubicNodes(make_tagged_node(c1x, c1y, kNodeControl, 0),
                                                       make_tagged_node(c2x, c2y, kNodeControl, 0),
                                                       make_tagged_node(x, y, kNodePoint, tag));
                }
                break;
            }
            case 'Z':
                list.FinishOpenSubPath(rules == PathTextRules::kVersion3
                                           ? CQB_VemoPathList::kFinishCloseIfEndsMeet
                                           : CQB_VemoPathList::kFinishClose);
                return begun;
            case ';':
                list.FinishOpenSubPath(0);
                return begun;
            default:
                break;
        }
    }
    return begun;
}

bool parse_path_pair(std::string_view text, std::size_t& pos, double& x, double& y,
                     PathTextRules rules) {
    Cursor cursor(text, rules, pos);
    const bool read = cursor.read_number_pair(x, y);
    pos = cursor.position();
    return read;
}

template void write_path_data(const CQB_VemoSubPath&, const PathDataOffsets&, std::string&);
template void write_path_data(const CQB_VemoSubPath&, const KeyedOffsets&, std::string&);
template CQB_VemoSubPath* parse_path_data(CQB_VemoPathList&, std::string_view,
                                          const PathDataOffsets&, std::int32_t&, PathTextRules);
template CQB_VemoSubPath* parse_path_data(CQB_VemoPathList&, std::string_view, const KeyedOffsets&,
                                          std::int32_t&, PathTextRules);

}  // namespace tarnix::formats
