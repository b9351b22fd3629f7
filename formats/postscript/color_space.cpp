// Colour spaces of the graphics state, and every colour reduced to red, green and blue.
#include <algorithm>
#include <cmath>

#include "core/text/color.h"
#include "formats/postscript/dictionaries.h"
#include "formats/postscript/gstate.h"
#include "formats/postscript/interpreter.h"

namespace {

using tarnix::postscript::make;

struct ColorFamily {
    std::string_view name;
    std::int32_t components;
};

constexpr ColorFamily kColorFamilies[] = {
    {"DeviceGray", 1},  {"DeviceRGB", 3},    {"DeviceCMYK", 4}, {"CIEBasedABC", 3},
    {"CIEBasedA", 1},   {"Pattern", 1},      {"Indexed", 3},    {"Separation", 3},
    {"CIEBasedDEF", 3}, {"CIEBasedDEFG", 4}, {"DeviceN", 3},
};

// The conversion to CMYK is defined for colours within 0 to 1; the state may hold others.
double color_space_unit(double value) {
    return value >= 0 ? std::min(value, 1.0) : 0.0;
}

void color_space_to_cmyk(const double rgb[3], double cmyk[4]) {
    RgbToCmyk(color_space_unit(rgb[0]), color_space_unit(rgb[1]), color_space_unit(rgb[2]), cmyk[0],
              cmyk[1], cmyk[2], cmyk[3]);
}

// The interpreter's own rule, (1 − c)(1 − k) and so on; not the ink model of CmykToRgb.
void color_space_from_cmyk(double c, double m, double y, double k, double rgb[3]) {
    rgb[0] = 1 - (c * (1 - k) + k);
    rgb[1] = 1 - (m * (1 - k) + k);
    rgb[2] = 1 - (y * (1 - k) + k);
}

}  // namespace

// Append takes the reference even when a bound refuses the element.
void CQB_PostscriptVM_Object_GState::append_to_space(CQB_PostscriptVM_Object* object) {
    ColorSpace->Append(object);
}

void CQB_PostscriptVM_Object_GState::set_both_colors(double r, double g, double b) {
    FillColor[0] = StrokeColor[0] = r;
    FillColor[1] = StrokeColor[1] = g;
    FillColor[2] = StrokeColor[2] = b;
    SetPattern(nullptr);
}

std::string CQB_PostscriptVM_Object_GState::ColorSpaceName() {
    CQB_PostscriptVM_Object* family = ColorSpace->Get(0);
    return family != nullptr ? family->GetName() : std::string();
}

std::int32_t CQB_PostscriptVM_Object_GState::ComponentCount() {
    const std::string name = ColorSpaceName();
    for (const ColorFamily& family : kColorFamilies) {
        if (name == family.name) {
            return family.components;
        }
    }
    return 1;
}

void CQB_PostscriptVM_Object_GState::SetColorSpaceByName(std::string_view family) {
    CQB_PostscriptVM_Interpreter* context = Context();
    ColorSpace->ReleaseElements();
    append_to_space(make<CQB_PostscriptVM_Object_Name>(context, family, false));
    auto add_real = [&](double value) {
        append_to_space(make<CQB_PostscriptVM_Object_Real>(context, value));
    };
    if (family == "DeviceGray" || family == "CIEBasedA") {
        add_real(StrokeColor[0]);
    } else if (family == "DeviceRGB" || family == "CIEBasedABC" || family == "CIEBasedDEF") {
        for (double component : StrokeColor) {
            add_real(component);
        }
    } else if (family == "DeviceCMYK") {
        double cmyk[4];
        color_space_to_cmyk(StrokeColor, cmyk);
        for (double component : cmyk) {
            add_real(component);
        }
    } else if (family == "CIEBasedDEFG") {
        // Four components, three colour values kept: the red stands for each.
        for (int i = 0; i < 4; ++i) {
            add_real(StrokeColor[0]);
        }
    } else if (family == "Indexed") {
        for (std::int32_t parameter : IndexedParams) {
            append_to_space(make<CQB_PostscriptVM_Object_Int>(context, parameter));
        }
    } else if (family == "Separation" || family == "DeviceN") {
        append_to_space(make<CQB_PostscriptVM_Object_Name>(context, ColorantName, false));
        append_to_space(make<CQB_PostscriptVM_Object_Name>(context, AlternativeSpace, false));
        add_real(Tint);
    }
}

void CQB_PostscriptVM_Object_GState::SetColorSpaceFromArray(CQB_PostscriptVM_Object_Array* array) {
    if (array == nullptr || array->Count() == 0 || array == ColorSpace) {
        return;
    }
    // Taken before the old elements go, in case the array holds this state's own.
    std::vector<CQB_PostscriptVM_Object*> elements;
    elements.reserve(static_cast<std::size_t>(array->Count()));
    for (std::int64_t i = 0; i < array->Count(); ++i) {
        if (CQB_PostscriptVM_Object* element = array->Get(i)) {
            elements.push_back(element->AddRef());
        }
    }
    ColorSpace->ReleaseElements();
    for (CQB_PostscriptVM_Object* element : elements) {
        append_to_space(element);
    }
}

void CQB_PostscriptVM_Object_GState::SetColorFromArray(CQB_PostscriptVM_Object_Array* components) {
    if (components == nullptr) {
        return;
    }
    auto component = [components](std::int64_t i) {
        CQB_PostscriptVM_Object* element = components->Get(i);
        return element != nullptr ? element->GetReal() : 0.0;
    };
    const std::string family = ColorSpaceName();
    if (family == "DeviceGray") {
        const double gray = component(0);
        set_both_colors(gray, gray, gray);
    } else if (family == "DeviceRGB") {
        set_both_colors(component(0), component(1), component(2));
    } else if (family == "DeviceCMYK") {
        double rgb[3];
        color_space_from_cmyk(component(0), component(1), component(2), component(3), rgb);
        set_both_colors(rgb[0], rgb[1], rgb[2]);
    }
}

CQB_PostscriptVM_Object_Array* CQB_PostscriptVM_Object_GState::CurrentColorArray() {
    CQB_PostscriptVM_Interpreter* context = Context();
    auto* array =
        make<CQB_PostscriptVM_Object_Array>(context, static_cast<std::size_t>(ComponentCount()));
    auto put = [&](std::int64_t i, double value) {
        array->Put(i, make<CQB_PostscriptVM_Object_Real>(context, value));
    };
    const std::string family = ColorSpaceName();
    if (family == "DeviceGray" || family == "CIEBasedA" || family == "Indexed") {
        put(0, StrokeColor[0]);
    } else if (family == "DeviceRGB" || family == "CIEBasedABC") {
        for (int i = 0; i < 3; ++i) {
            put(i, StrokeColor[i]);
        }
    } else if (family == "DeviceCMYK") {
        double cmyk[4];
        color_space_to_cmyk(StrokeColor, cmyk);
        for (int i = 0; i < 4; ++i) {
            put(i, cmyk[i]);
        }
    }
    return array;
}

void CQB_PostscriptVM_Object_GState::StrokeCmyk(double cmyk[4]) const {
    color_space_to_cmyk(StrokeColor, cmyk);
}

void CQB_PostscriptVM_Object_GState::SetCmykColor(double c, double m, double y, double k,
                                                  bool fill) {
    double* target = fill ? FillColor : StrokeColor;
    color_space_from_cmyk(c, m, y, k, target);
    SetPattern(nullptr);
}

void CQB_PostscriptVM_Object_GState::SetHsbColor(double hue, double saturation, double brightness) {
    const double v = brightness;
    if (saturation == 0) {
        set_both_colors(v, v, v);
        return;
    }
    double rgb[3];
    if (!HsvToRgb(hue * 360, saturation, v, rgb[0], rgb[1], rgb[2])) {
        // Outside the hexcone's range the last case answers, (v, p, q).
        double h = hue * 360;
        if (h == 360) {
            h = 0;
        }
        h /= 60;
        const double f = std::isfinite(h) ? h - std::trunc(h) : 0.0;
        rgb[0] = v;
        rgb[1] = v * (1 - saturation);
        rgb[2] = v * (1 - f * saturation);
    }
    set_both_colors(rgb[0], rgb[1], rgb[2]);
}

void CQB_PostscriptVM_Object_GState::SetPattern(CQB_PostscriptVM_Object_DictPattern* pattern) {
    if (pattern != nullptr) {
        ++pattern->RefCount;
    }
    CQB_PostscriptVM_Object_DictPattern* old = Pattern;
    Pattern = pattern;
    Release(old);
}
