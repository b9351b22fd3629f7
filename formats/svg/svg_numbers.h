// Numbers, lengths, transform lists, view boxes, path data and point lists of SVG attributes.
#pragma once

#include <string_view>

#include "formats/svg/svg_path_data.h"
#include "formats/svg/svg_types.h"

namespace qbsvgparser {

// Tab, line feed, form feed, carriage return and space.
bool is_svg_space(char c);
// The first position from `p` that is not such a space, `end` at most.
const char* skip_spaces(const char* p, const char* end);

// One decimal number at `p` (sign, digits, "." and fraction, exponent) in the C syntax whatever
// the process locale. Returns the position after it, or `p` when none stands there. Out of
// range values come back as infinity (or 0 when they underflow).
const char* read_number(const char* p, const char* end, double& out);

// "<number><unit>": false when the text holds no number (the length is then untouched).
bool parse_length(std::string_view text, SvgLength& out);

// The first attribute named `name` of an expat attribute list, or null.
const char* find_attribute(const char** attributes, const char* name);

// The default is read first; 1003 when the attribute is absent (the default stays), 0 otherwise
// (a value without a number keeps the default).
int read_length_attribute(const char** attributes, const char* name, const char* fallback,
                          int orientation, SvgLength& out);

// A transform list combined onto the identity; 6 on an error, keeping the operations before it.
int parse_transform(std::string_view text, SvgMatrix& out);

// "viewBox" and "preserveAspectRatio" of `svg` and `symbol`. A view box needs four numbers and a
// positive width and height; otherwise the element has none (aspect 0).
void read_view_box(const char** attributes, SvgViewBox& out);

// Path data "d": 6 at a letter outside the command table or a number that is not finite; the
// segments read before stay.
int parse_path_data(std::string_view text, SvgPathData& out);

// "points": a move and lines; 6 for a lone number, a non-number or a non-finite number where a
// number is due. `close` adds a close segment when everything was read.
int parse_points(std::string_view text, SvgPathData& out, bool close);

}  // namespace qbsvgparser
