// CQB_VemoCanvasSize: the size record of a canvas (mat template): place, size, turn and colour.
#pragma once

#include <cstdint>

#include "core/text/color.h"
#include "core/text/wstring.h"

struct CQB_VemoCanvasSize {
    CQB_VemoCanvasSize() { fill_color.red = fill_color.green = fill_color.blue = 0.9; }

    CQB_WString variant_name;
    CQB_WString size_name;
    double x = 0, y = 0;
    double width = 1.0, height = 1.0;
    double angle = 0;  // degrees
    std::int64_t reserved_a = 0;
    std::int32_t reserved_b = 0;
    std::int32_t size_type = 0;
    bool keep_ratio = false;
    bool flip_horizontal = false;
    bool flip_vertical = false;
    bool use_fill_color = true;
    CQB_Color fill_color;
    std::uint32_t change_count = 0;
};
