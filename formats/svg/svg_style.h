// Style properties of SVG elements: the property table, declarations, and the setter emission.
#pragma once

#include <string_view>

#include "formats/svg/svg_callbacks.h"
#include "formats/svg/svg_types.h"

namespace qbsvgparser {

// One property by its exact name; 6 (7 for a clip or mask reference naming no element of that
// kind) when the value is refused, which leaves the property as it was.
int apply_style_property(SvgStyle& style, std::string_view name, std::string_view value);

// "name: value; ..." pairs; a refused value never stops the following ones.
void apply_declarations(SvgStyle& style, std::string_view text);

// The "style" attribute, then the presentation attributes in table order; a refused
// presentation attribute stops the rest and is the result.
int apply_style_attributes(SvgStyle& style, const char** attributes);

// The table's default texts, given to the root element only.
void apply_root_defaults(SvgStyle& style);

// Every set property's setter in table order, then SetVisibility and SetTextAnchor when set.
void emit_style_setters(const SvgStyle& style, const SvgRenderCallbacks& callbacks);

}  // namespace qbsvgparser
