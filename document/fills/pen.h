// CQB_VemoPen: a named colour standing for one physical pen, and where objects find the nearest
// pen.
#pragma once

#include <cstdint>
#include <functional>

#include "core/text/color.h"
#include "core/text/wstring.h"

// Next pen id handed out by the constructor.
extern std::int32_t g_next_pen_id;

struct CQB_VemoPen {
    CQB_VemoPen() : pen_id(g_next_pen_id++) {}
    CQB_VemoPen(const CQB_VemoPen& other) = default;
    CQB_VemoPen& operator=(const CQB_VemoPen& other) = default;

    CQB_Color color;
    CQB_WString name;
    CQB_WString set_name;
    std::int32_t pen_id;
    std::int32_t set_id = 0;
};

namespace tarnix::document {

// The pen-set list in use answers the pen nearest to a colour (null when it has none). The
// program installs its pen-set list here at start-up; without one no pen is chosen.
using ClosestPenFinder = std::function<const CQB_VemoPen*(const CQB_Color&)>;
void set_closest_pen_finder(ClosestPenFinder finder);
const CQB_VemoPen* find_closest_pen(const CQB_Color& color);

}  // namespace tarnix::document
