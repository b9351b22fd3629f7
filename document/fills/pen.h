// CQB_VemoPen: a named colour standing for one physical pen, and where objects find the nearest
// pen.
#pragma once

#include <cstdint>
#include <functional>

#include "core/text/color.h"
#include "core/text/wstring.h"

class CQB_XmlNode;
class CQB_XmlWriter;

// Next pen id handed out by the constructor.
extern std::int32_t g_next_pen_id;

struct CQB_VemoPen {
    CQB_VemoPen() : pen_id(g_next_pen_id++) {}
    CQB_VemoPen(const CQB_VemoPen& other) = default;
    CQB_VemoPen& operator=(const CQB_VemoPen& other) = default;

    // Copies the colour, the names and both ids.
    CQB_VemoPen& Assign(const CQB_VemoPen& other);
    // Same colour model and colour, same name, pen id and set name (names compared exactly).
    bool IsEqual(const CQB_VemoPen& other) const;
    bool IsDifferent(const CQB_VemoPen& other) const { return !IsEqual(other); }
    // Red, green and blue from the "r", "g" and "b" attributes (0..255; a missing one reads 0),
    // the name from "name" when present; the model and other components stay.
    bool ReadXml(const CQB_XmlNode& node);
    // The pen's line of a pen-set file.
    bool WriteXml(CQB_XmlWriter& writer);

    CQB_Color color;
    CQB_WString name;
    CQB_WString set_name;
    std::int32_t pen_id;
    std::int32_t set_id = 0;
    // The tool holder of the cut job that carries this pen; not part of a pen set.
    std::int32_t holder = 0;
};

namespace tarnix::document {

// The pen-set list in use answers the pen nearest to a colour (null when it has none). The
// program installs its pen-set list here at start-up; without one no pen is chosen.
using ClosestPenFinder = std::function<const CQB_VemoPen*(const CQB_Color&)>;
void set_closest_pen_finder(ClosestPenFinder finder);
const CQB_VemoPen* find_closest_pen(const CQB_Color& color);

}  // namespace tarnix::document
