// The values of the cutter settings window as its boxes show them, loaded from a model and stored
// back all or nothing: every box is checked into a copy first, so a refused value leaves the model
// as it was.
#pragma once

#include <cstdint>
#include <string>

#include "resources/common_strings.h"

class CQB_VemoCutterSettings;

namespace tarnix::ui {

// The model's dialog_options bits that show a group of the window.
inline constexpr std::uint32_t kShowResolution = 0x1;
inline constexpr std::uint32_t kShowBaud = 0x2;
inline constexpr std::uint32_t kShowBladeOrigin = 0x100;
inline constexpr std::uint32_t kShowCurveResolution = 0x200;
inline constexpr std::uint32_t kShowCommunicationSpeed = 0x400;
inline constexpr std::uint32_t kShowScoringPressure = 0x1000;
inline constexpr std::uint32_t kShowPreviewSpeed = 0x2000;
inline constexpr std::uint32_t kShowSimpleSpeed = 0x4000;
inline constexpr std::uint32_t kShowJog = 0x8000;
inline constexpr std::uint32_t kShowMoveSpeed = 0x10000;
inline constexpr std::uint32_t kShowToolOffsets = 0x400000;
inline constexpr std::uint32_t kShowSurfaceHeight = 0x10000000;

// Resolution units of the units list.
inline constexpr int kResolutionInch = 0;
inline constexpr int kResolutionMm = 1;
inline constexpr int kResolutionHpgl = 2;

inline constexpr std::int32_t kMinResolution = 10;
inline constexpr std::int32_t kMaxResolution = 3000;
inline constexpr double kBladeOriginLimitMm = 40.0;
inline constexpr std::int32_t kMinSurfaceHeight = 1;
inline constexpr std::int32_t kMaxSurfaceHeight = 670;
inline constexpr int kBaudRateCount = 8;
inline constexpr std::uint32_t kBaudRates[kBaudRateCount] = {4800,  9600,   14400,  19200,
                                                             28800, 38'400, 57'600, 115200};
// "9600", for a stored rate the list does not hold.
inline constexpr int kDefaultBaudIndex = 1;

// The error box a refused value shows: caption and text string ids, and the limits a text with
// "%d" takes.
struct CutterSettingsRefusal {
    unsigned caption = 0;
    unsigned text = 0;
    int low = 0;
    int high = 0;
};
using tarnix::resources::kInvalidInputCaption;
inline constexpr unsigned kBadXValueText = 476;
inline constexpr unsigned kBadYValueText = 477;
using tarnix::resources::kErrorCaption;
inline constexpr unsigned kBladeOriginXText = 486;
inline constexpr unsigned kBladeOriginYText = 487;

struct CutterSettingsValues {
    std::uint32_t features = 0;
    int units = kResolutionInch;
    std::int32_t base_resolution = 1016;
    std::wstring x_resolution;
    std::wstring y_resolution;
    std::wstring tool_offset_x;
    std::wstring tool_offset_y;
    std::wstring surface_height;
    int baud_index = -1;
    std::wstring jog_normal;
    std::wstring jog_fast;
    std::wstring origin_x;
    std::wstring origin_y;
    int curve_resolution = -1;
    int communication_speed = -1;
    std::int32_t scoring_pressure = 0;
    std::int32_t preview_speed = 0;
    std::int32_t move_speed = 0;
    bool use_move_speed = false;
    bool use_simple_speed = false;
};

// A resolution shown in the units from device units per inch, and back (not rounded).
double ResolutionFromDevice(double device, int units, std::int32_t base_resolution);
double ResolutionToDevice(double shown, int units, std::int32_t base_resolution);
// Three decimals for inches and millimetres, the rounded integer for HP-GL.
std::wstring FormatResolution(double device, int units, std::int32_t base_resolution);

CutterSettingsValues LoadCutterSettingsValues(const CQB_VemoCutterSettings& model, int units);
// The resolution boxes shown in new units; an unknown index is kept and the boxes stay.
void ChangeResolutionUnits(CutterSettingsValues& values, int units);
// Checks every shown value, then stores them all; false with the refusal, and the model
// untouched, when one is refused. A refused blade origin puts the stored value back in its box.
bool StoreCutterSettingsValues(CutterSettingsValues& values, CQB_VemoCutterSettings& model,
                               CutterSettingsRefusal* refusal);

}  // namespace tarnix::ui
