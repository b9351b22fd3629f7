// The cutter settings window's values: the conversions of its boxes and the checked store.
#include "ui/cutting/cutters/cutter_settings_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "cutting/catalogue/cutter_settings.h"
#include "document/objects/length_units.h"

namespace tarnix::ui {

namespace {

std::wstring fixed(double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::wstring(buffer, result.ptr);
}

// The box's number in the C locale, spaces around it allowed; none for anything else.
std::optional<double> parse_number(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) {
        if (c < 0 || c > 0x7F) {
            return std::nullopt;
        }
        narrow += static_cast<char>(c);
    }
    const std::size_t first = narrow.find_first_not_of(' ');
    const std::size_t last = narrow.find_last_not_of(' ');
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const char* begin = narrow.data() + first;
    const char* end = narrow.data() + last + 1;
    if (*begin == '+') {
        ++begin;
    }
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Half away from zero; none when the result does not fit 32 bits.
std::optional<std::int32_t> round_to_int32(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = std::round(value);
    if (rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
}

std::int32_t toward_zero(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const double cut = std::trunc(value);
    if (cut <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (cut >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(cut);
}

bool shows(const CutterSettingsValues& values, std::uint32_t bit) {
    return (values.features & bit) != 0;
}

int baud_index_of(std::uint32_t rate) {
    for (int i = 0; i < kBaudRateCount; ++i) {
        if (kBaudRates[i] == rate) {
            return i;
        }
    }
    return kDefaultBaudIndex;
}

// What a store writes, gathered before the model is touched.
struct Staged {
    std::int32_t x_resolution = 0;
    std::int32_t y_resolution = 0;
    std::int32_t tool_offset_x = 0;
    std::int32_t tool_offset_y = 0;
    std::int32_t surface_height = 0;
    std::uint32_t baud = 0;
    bool baud_chosen = false;
    double origin_x = 0.0;
    double origin_y = 0.0;
    std::int32_t jog_normal = 0;
    std::int32_t jog_fast = 0;
};

void refuse(CutterSettingsRefusal* refusal, unsigned caption, unsigned text, int low = 0,
            int high = 0) {
    if (refusal != nullptr) {
        *refusal = {caption, text, low, high};
    }
}

}  // namespace

double ResolutionFromDevice(double device, int units, std::int32_t base_resolution) {
    switch (units) {
        case kResolutionInch:
            return device / base_resolution;
        case kResolutionMm:
            return device * kMillimetresPerInch / base_resolution;
        default:
            return device;
    }
}

double ResolutionToDevice(double shown, int units, std::int32_t base_resolution) {
    switch (units) {
        case kResolutionInch:
            return shown * base_resolution;
        case kResolutionMm:
            return shown * base_resolution / kMillimetresPerInch;
        default:
            return shown;
    }
}

std::wstring FormatResolution(double device, int units, std::int32_t base_resolution) {
    const double shown = ResolutionFromDevice(device, units, base_resolution);
    if (units == kResolutionInch || units == kResolutionMm) {
        return fixed(shown, 3);
    }
    const std::optional<std::int32_t> rounded = round_to_int32(shown);
    return std::to_wstring(rounded.value_or(0));
}

CutterSettingsValues LoadCutterSettingsValues(const CQB_VemoCutterSettings& model, int units) {
    CutterSettingsValues values;
    values.features = model.dialog_options;
    values.units = units;
    // A zero base would divide by zero in every conversion.
    values.base_resolution = model.base_resolution > 0 ? model.base_resolution : 1016;
    const std::int32_t base = values.base_resolution;
    values.x_resolution = FormatResolution(model.x_resolution, units, base);
    values.y_resolution = FormatResolution(model.y_resolution, units, base);
    values.tool_offset_x = fixed(ResolutionFromDevice(model.second_tool_offset_x, 0, base), 4);
    values.tool_offset_y = fixed(ResolutionFromDevice(model.second_tool_offset_y, 0, base), 4);
    values.surface_height = std::to_wstring(model.tool_surface_height);
    values.baud_index = baud_index_of(model.comm_settings.baudRate);
    values.jog_normal = fixed(ResolutionFromDevice(model.jog_values[2], 0, base), 3);
    values.jog_fast = fixed(ResolutionFromDevice(model.jog_values[3], 0, base), 3);
    double origin_x = 0.0;
    double origin_y = 0.0;
    model.GetOriginOffset(&origin_x, &origin_y, CQB_VemoCutterSettings::kUnitMillimetres);
    values.origin_x = fixed(origin_x, 3);
    values.origin_y = fixed(origin_y, 3);
    values.curve_resolution = model.curve_resolution;
    values.communication_speed = model.comm_speed;
    values.scoring_pressure = model.scoring_pressure;
    values.preview_speed = model.preview_speed;
    values.move_speed = model.move_speed_value;
    values.use_move_speed = model.use_move_speed;
    values.use_simple_speed = model.use_simple_speed;
    return values;
}

void ChangeResolutionUnits(CutterSettingsValues& values, int units) {
    const int old_units = values.units;
    values.units = units;
    if (units < kResolutionInch || units > kResolutionHpgl) {
        return;
    }
    const std::int32_t base = values.base_resolution;
    for (std::wstring* box : {&values.x_resolution, &values.y_resolution}) {
        const double device = ResolutionToDevice(parse_number(*box).value_or(0.0), old_units, base);
        *box = FormatResolution(device, units, base);
    }
}

bool StoreCutterSettingsValues(CutterSettingsValues& values, CQB_VemoCutterSettings& model,
                               CutterSettingsRefusal* refusal) {
    const std::int32_t base = values.base_resolution;
    Staged staged;
    if (shows(values, kShowResolution)) {
        const auto device = [&](const std::wstring& box) -> std::optional<std::int32_t> {
            const std::optional<double> shown = parse_number(box);
            if (!shown) {
                return std::nullopt;
            }
            const std::optional<std::int32_t> value =
                round_to_int32(ResolutionToDevice(*shown, values.units, base));
            if (!value || *value < kMinResolution || *value > kMaxResolution) {
                return std::nullopt;
            }
            return value;
        };
        const std::optional<std::int32_t> x = device(values.x_resolution);
        if (!x) {
            refuse(refusal, kInvalidInputCaption, kBadXValueText);
            return false;
        }
        const std::optional<std::int32_t> y = device(values.y_resolution);
        if (!y) {
            refuse(refusal, kInvalidInputCaption, kBadYValueText);
            return false;
        }
        staged.x_resolution = *x;
        staged.y_resolution = *y;
    }
    if (shows(values, kShowToolOffsets)) {
        // A typed value whose device units do not fit 32 bits is refused, not wrapped.
        const auto offset = [&](const std::wstring& box) {
            return round_to_int32(ResolutionToDevice(parse_number(box).value_or(0.0), 0, base));
        };
        const std::optional<std::int32_t> x = offset(values.tool_offset_x);
        if (!x) {
            refuse(refusal, kInvalidInputCaption, kBadXValueText);
            return false;
        }
        const std::optional<std::int32_t> y = offset(values.tool_offset_y);
        if (!y) {
            refuse(refusal, kInvalidInputCaption, kBadYValueText);
            return false;
        }
        staged.tool_offset_x = *x;
        staged.tool_offset_y = *y;
    }
    if (shows(values, kShowSurfaceHeight)) {
        const double typed = parse_number(values.surface_height).value_or(0.0);
        staged.surface_height = static_cast<std::int32_t>(
            std::clamp(std::trunc(typed), static_cast<double>(kMinSurfaceHeight),
                       static_cast<double>(kMaxSurfaceHeight)));
    }
    if (shows(values, kShowBaud) && values.baud_index >= 0 && values.baud_index < kBaudRateCount) {
        staged.baud = kBaudRates[values.baud_index];
        staged.baud_chosen = true;
    }
    if (shows(values, kShowBladeOrigin)) {
        const std::optional<double> x = parse_number(values.origin_x);
        const std::optional<double> y = parse_number(values.origin_y);
        const int limit = static_cast<int>(kBladeOriginLimitMm);
        double stored_x = 0.0;
        double stored_y = 0.0;
        model.GetOriginOffset(&stored_x, &stored_y, CQB_VemoCutterSettings::kUnitMillimetres);
        if (!x || std::fabs(*x) > kBladeOriginLimitMm) {
            values.origin_x = fixed(stored_x, 3);
            refuse(refusal, kErrorCaption, kBladeOriginXText, -limit, limit);
            return false;
        }
        if (!y || std::fabs(*y) > kBladeOriginLimitMm) {
            values.origin_y = fixed(stored_y, 3);
            refuse(refusal, kErrorCaption, kBladeOriginYText, -limit, limit);
            return false;
        }
        staged.origin_x = *x;
        staged.origin_y = *y;
    }
    if (shows(values, kShowJog)) {
        // Three decimals of an inch do not hold every device step: a box still showing the
        // stored value keeps it, so opening and saving does not shorten the jog by a step.
        const auto jog = [&](const std::wstring& box, std::int32_t stored) {
            if (box == fixed(ResolutionFromDevice(stored, 0, base), 3)) {
                return stored;
            }
            return toward_zero(ResolutionToDevice(parse_number(box).value_or(0.0), 0, base));
        };
        staged.jog_normal = jog(values.jog_normal, model.jog_values[2]);
        staged.jog_fast = jog(values.jog_fast, model.jog_values[3]);
    }

    // Every value passed: the model takes them all.
    if (shows(values, kShowResolution)) {
        model.x_resolution = staged.x_resolution;
        model.y_resolution = staged.y_resolution;
    }
    if (shows(values, kShowToolOffsets)) {
        model.second_tool_offset_x = staged.tool_offset_x;
        model.second_tool_offset_y = staged.tool_offset_y;
    }
    if (shows(values, kShowSurfaceHeight)) {
        model.tool_surface_height = staged.surface_height;
    }
    if (staged.baud_chosen) {
        model.comm_settings.baudRate = staged.baud;
    }
    if (shows(values, kShowBladeOrigin)) {
        model.SetOriginOffset(staged.origin_x, staged.origin_y,
                              CQB_VemoCutterSettings::kUnitMillimetres);
    }
    if (shows(values, kShowJog)) {
        model.jog_values[2] = staged.jog_normal;
        model.jog_values[3] = staged.jog_fast;
    }
    if (shows(values, kShowCurveResolution) && values.curve_resolution >= 0) {
        model.curve_resolution = values.curve_resolution;
    }
    if (shows(values, kShowCommunicationSpeed) && values.communication_speed >= 0) {
        model.comm_speed = values.communication_speed;
    }
    if (shows(values, kShowScoringPressure)) {
        model.scoring_pressure = values.scoring_pressure;
    }
    if (shows(values, kShowPreviewSpeed)) {
        model.preview_speed = values.preview_speed;
    }
    if (shows(values, kShowMoveSpeed)) {
        model.move_speed_value = values.move_speed;
        model.use_move_speed = values.use_move_speed;
    }
    if (shows(values, kShowSimpleSpeed)) {
        model.use_simple_speed = values.use_simple_speed;
    }
    return true;
}

}  // namespace tarnix::ui
