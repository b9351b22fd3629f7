// Style properties of SVG elements: the property table, declarations, and the setter emission.
#pragma once

#include <string>
#include <string_view>

#include "formats/svg/svg_callbacks.h"
#include "formats/svg/svg_types.h"

namespace qbsvgparser {

// One property by its exact name; 6 (7 for a clip or mask reference naming no element of that
// kind) when the value is refused, which leaves the property as it was.
int apply_style_property(SvgStyle& style, std::string_view name, std::string_view value);

// "name: value; ..." pairs, names and values trimmed; a refused value never stops the following
// ones.
void apply_declarations(SvgStyle& style, std::string_view text);

// Without a "style" attribute the rules of the "class" attribute, then the presentation
// attributes in table order, then the "style" attribute over them; a refused presentation
// attribute stops the rest and is the result.
int apply_style_attributes(SvgStyle& style, const char** attributes);

// The table's default texts, given to the root element only.
void apply_root_defaults(SvgStyle& style);

// The plain sheet's rule for the whole class text, applied over everything read before (the
// walk, before anything of the element is emitted).
void apply_walk_class_rules(SvgStyle& style, const std::string* class_text);

// Paint references to servers that came later in the file, now that every id is known; one
// still not found leaves the paint as it was.
void resolve_paint_references(SvgStyle& style);

// A colour: "#rgb", "#rrggbb", rgb()/rgba() (channels or percentages), hsl()/hsla(), a colour
// keyword, "currentColor" or "transparent" (any ASCII case). `alpha`, when given, receives the
// functional forms' alpha (0 for "transparent", 1 otherwise). An unknown word is black; 6 when a
// channel has no number, leaving `color` as it was.
int parse_svg_color(std::string_view text, SvgColor& color, double* alpha = nullptr);

// Every set property's setter in table order, then SetVisibility and SetTextAnchor when set.
void emit_style_setters(const SvgStyle& style, const SvgRenderCallbacks& callbacks);

}  // namespace qbsvgparser
