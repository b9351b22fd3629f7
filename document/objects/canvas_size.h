// CQB_VemoCanvasSize: the size record of a canvas (mat template): place, size, turn and colour.
#pragma once

#include <cstdint>

#include "core/text/color.h"
#include "core/text/wstring.h"

// A plain record: copying it with `=` copies every field; Assign is the counted edit.
struct CQB_VemoCanvasSize {
    CQB_VemoCanvasSize() { Construct(); }

    // The defaults: 1 x 1 at 0, 0, no turn, filled light grey, keep ratio off, nothing counted.
    void Construct();
    // With keep ratio the height follows in proportion; an old width of 0 keeps the height.
    // The same width changes nothing. Always true.
    bool SetWidth(double new_width);
    bool SetHeight(double new_height);
    // Brought into 0 to 360 (360 excluded); a value that is not finite changes nothing.
    void SetAngle(double degrees);
    // Every field but keep ratio and the change count; counts one change.
    CQB_VemoCanvasSize& Assign(const CQB_VemoCanvasSize& other);

    CQB_WString variant_name;  // matched against the mat sizes' variant text
    CQB_WString size_name;
    double x = 0, y = 0;
    double width = 1.0, height = 1.0;
    double angle = 0;  // degrees
    std::int64_t reserved_a = 0;
    std::int32_t reserved_b = 0;
    std::int32_t size_type = 0;  // 0 "l", 1 "f"
    bool keep_ratio = false;
    bool flip_horizontal = false;
    bool flip_vertical = false;
    bool use_fill_color = true;
    CQB_Color fill_color;
    std::uint32_t change_count = 0;
};
