// Filter parameters as XML attributes.
#pragma once

class CQB_XmlNode;
class CQB_XmlWriter;

namespace tarnix::imaging::detail {

// When the element carries the attribute, stores its integer (automatic base, C locale; 0
// when empty) clamped into low..high and answers true; otherwise leaves `value`.
bool read_int_attribute(const CQB_XmlNode& node, const char* name, int low, int high, int& value);
// When the element carries the attribute, stores its decimal number (C locale; 0 when empty or
// not a number) clamped into low..high and answers true; otherwise leaves `value`.
bool read_double_attribute(const CQB_XmlNode& node, const char* name, double low, double high,
                           double& value);
// Writes `" name="value` with the shortest text that reads back.
void write_double_attribute(CQB_XmlWriter& writer, const char* name, double value);
// Writes `" name="value`: closes the attribute the caller opened and leaves this one open.
void write_int_attribute(CQB_XmlWriter& writer, const char* name, int value);

}  // namespace tarnix::imaging::detail
