// The window-free rules of the tool options fields: spin ranges, the commit clamp and the
// length units a section shows.
#pragma once

#include <optional>
#include <string>

struct CQB_AppSettingsValues;

namespace tarnix::ui {

// The up-down arrows of a field: minimum, maximum and step, in the unit the field shows.
struct SpinRange {
    double minimum;
    double maximum;
    double step;
};

// The fields' ranges.
inline constexpr SpinRange kFreehandSmoothingRange{0, 100, 1};
inline constexpr SpinRange kSizeRange{0.1, 99999, 0.25};
inline constexpr SpinRange kCornerRadiusRange{0.01, 100, 0.1};
inline constexpr SpinRange kCornerCountRange{1, 50, 1};
inline constexpr SpinRange kStarRadiusRange{1, 100, 1};
inline constexpr SpinRange kSpiralTurnsRange{1, 50, 1};
inline constexpr SpinRange kSpiralDivergenceRange{0.1, 100, 0.1};
inline constexpr SpinRange kSpiralInnerRadiusRange{0, 100, 0.1};
inline constexpr SpinRange kArchAngleRange{-360, 360, 5};
inline constexpr SpinRange kStartOffsetRange{0, 99999, 0.25};
inline constexpr SpinRange kZoomPercentRange{10, 1000, 10};

// The zoom factors the canvas takes lie strictly between these; any other keeps the zoom.
inline constexpr double kZoomLowest = 0.01;
inline constexpr double kZoomHighest = 100;
bool ZoomAccepted(double zoom);
// A typed zoom percentage brought within what the canvas takes; 0 and below stay as they are
// (refused, so the zoom is kept).
int ClampZoomPercent(int percent);
// The zoom factor as the whole percentage the bar shows.
int ZoomPercentOf(double zoom);

// A typed value brought into the field's range; typed values are clamped so that a shape tool
// rebuilding at once never gets a runaway count or degenerate geometry. Not-a-number gives none.
std::optional<double> ClampToSpin(double value, const SpinRange& range);

// What a length field shows for the document's display unit (0 inches, 1 millimetres,
// 2 centimetres; anything else as inches): the measure box's unit code and the factor from
// inches.
struct LengthUnit {
    int box_unit;
    double factor;
};
LengthUnit LengthUnitOf(int document_units);

// The ruler's readout for a line between two points in inches, in the document unit (0 inch,
// 1 mm, 2 cm): the start, the extent, the length and the angle in degrees (clockwise on screen).
struct MeasureTexts {
    std::wstring position;
    std::wstring extent;
    std::wstring distance;
    std::wstring angle;
};
MeasureTexts format_measure(double x1, double y1, double x2, double y2, int unit);

// The stored options brought into what their fields accept, as a commit would; the settings
// loader takes them unchecked. Lengths (inches) keep within their ranges in any display unit.
void ClampStoredOptions(CQB_AppSettingsValues& settings);

}  // namespace tarnix::ui
