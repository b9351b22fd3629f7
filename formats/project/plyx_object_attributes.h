// The attribute readers and writers that the object elements of every project version share:
// enumerated words, packed colours, the pen and the line style of an object.
#pragma once

#include <cstdint>

#include "document/objects/attribute_words.h"

struct _xmlNode;
class CQB_Color;
class CQB_VemoObject;
class CQB_XmlWriter;

namespace tarnix::formats {

// The word of `value`; nothing for a value the attribute does not have.
void write_attribute_word(CQB_XmlWriter& writer, document::AttributeWords words,
                          std::uint32_t value);
// The word of an attribute into `field`; an unknown word leaves it and answers false.
bool read_attribute_word(_xmlNode* element, const char* name, document::AttributeWords words,
                         std::uint32_t& field);
void write_packed_color(CQB_XmlWriter& writer, const CQB_Color& color);
// With "stroke_pen_color", "stroke_pen_name" and "stroke_pen_set_name" all present, the object
// takes the equal pen of the named set of the user's pen sets, or none; otherwise it keeps its
// pen.
void read_object_pen(CQB_VemoObject& object, _xmlNode* element);
// The "stroke_sz" style: an equal style of the free set, or a new custom one added to it. False
// when the element has no "stroke_sz".
bool read_object_line_style(CQB_VemoObject& object, _xmlNode* element);
// A score line becomes a cut with the free set's second style as its dash.
void convert_score_to_dashed_cut(CQB_VemoObject& object);

}  // namespace tarnix::formats
