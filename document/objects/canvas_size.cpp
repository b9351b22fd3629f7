// The canvas size record's defaults, setters and counted copy.
#include "document/objects/canvas_size.h"

#include <cmath>

void CQB_VemoCanvasSize::Construct() {
    variant_name.Set(L"");
    size_name.Set(L"");
    x = 0;
    y = 0;
    width = 1.0;
    height = 1.0;
    angle = 0;
    reserved_a = 0;
    reserved_b = 0;
    size_type = 0;
    keep_ratio = false;
    flip_horizontal = false;
    flip_vertical = false;
    use_fill_color = true;
    fill_color = CQB_Color();
    fill_color.SetRgb(0.9, 0.9, 0.9);
    change_count = 0;
}

bool CQB_VemoCanvasSize::SetWidth(double new_width) {
    if (new_width == width) {
        return true;
    }
    // A zero width has no ratio to keep.
    if (keep_ratio && width != 0) {
        height = new_width * height / width;
    }
    ++change_count;
    width = new_width;
    return true;
}

bool CQB_VemoCanvasSize::SetHeight(double new_height) {
    if (new_height == height) {
        return true;
    }
    if (keep_ratio && height != 0) {
        width = new_height * width / height;
    }
    ++change_count;
    height = new_height;
    return true;
}

void CQB_VemoCanvasSize::SetAngle(double degrees) {
    if (!std::isfinite(degrees)) {
        return;
    }
    // Steps of 360 alone would never end on a huge value, where 360 is below its precision.
    if (std::fabs(degrees) >= 360.0 * 1024) {
        degrees = std::fmod(degrees, 360.0);
    }
    while (degrees < 0) {
        degrees += 360.0;
    }
    while (degrees >= 360.0) {
        degrees -= 360.0;
    }
    if (degrees != angle) {
        ++change_count;
        angle = degrees;
    }
}

CQB_VemoCanvasSize& CQB_VemoCanvasSize::Assign(const CQB_VemoCanvasSize& other) {
    if (&other != this) {
        reserved_b = other.reserved_b;
        variant_name.Assign(other.variant_name);
        size_name.Assign(other.size_name);
        x = other.x;
        y = other.y;
        width = other.width;
        height = other.height;
        angle = other.angle;
        reserved_a = other.reserved_a;
        size_type = other.size_type;
        flip_horizontal = other.flip_horizontal;
        flip_vertical = other.flip_vertical;
        fill_color = other.fill_color;
        use_fill_color = other.use_fill_color;
    }
    ++change_count;
    return *this;
}
