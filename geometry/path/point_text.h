// What the two sub-path texts share (the undo records' point lists and the project file's path
// data): the node tag letters, tagged nodes and a cursor over the text.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "geometry/path/path_node.h"

namespace tarnix::geometry {

// A node's join type by letter: "p" 0, "c" 1, "s" 2, "y" 3.
inline constexpr char kNodeTagLetters[4] = {'p', 'c', 's', 'y'};

// The join type a tag letter names; -1 for any other letter.
inline int node_tag_of(char letter) {
    switch (letter) {
        case 'p':
            return 0;
        case 'c':
            return 1;
        case 's':
            return 2;
        case 'y':
            return 3;
        default:
            return -1;
    }
}

// A new node of `kind` at (x, y) with the join type `tag`.
inline std::unique_ptr<CQB_VemoPathNode> make_tagged_node(double x, double y, std::int32_t kind,
                                                          int tag) {
    auto node = make_node(x, y, kind);
    node->joinType = tag;
    return node;
}

// The reading steps both texts share; each reader adds its own number step.
class PointTextCursor {
public:
    explicit PointTextCursor(std::string_view text) : text_(text) {}

    bool done() const { return pos_ >= text_.size(); }
    char take() { return text_[pos_++]; }
    void skip_space() {
        while (!done() && is_space(text_[pos_])) {
            ++pos_;
        }
    }
    // Characters up to and including ":".
    bool skip_to_colon() {
        while (!done()) {
            if (take() == ':') {
                return true;
            }
        }
        return false;
    }

protected:
    static bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    // Digits, sign and point, and the letters and sign of an exponent part.
    static bool is_number_char(char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+';
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace tarnix::geometry
