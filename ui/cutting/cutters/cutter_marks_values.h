// The registration-mark group of the cutter settings window without its controls: which mark
// layouts a model offers, the mark type each stands for, and the display units of the values.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tarnix::ui {

// The model's dialog_options bits of the group; either of the first two shows it.
inline constexpr std::uint32_t kShowMarksA = 0x4;
inline constexpr std::uint32_t kShowMarksB = 0x8;
inline constexpr std::uint32_t kShowSegmentsX = 0x80000;
inline constexpr std::uint32_t kShowSensitivity = 0x2000000;
inline constexpr std::uint32_t kShowSegmentsY = 0x4000000;
inline constexpr std::uint32_t kShowSegmentsBoth = 0x8000000;
inline constexpr std::uint32_t kShowBarcode = 0x20000000;
inline constexpr std::uint32_t kShowMarkEdges = 0x40000000;
// The dialog_options2 bit of the barcode number box.
inline constexpr std::uint32_t kShowBarcodeNumber = 0x1;

struct MarkLayoutEntry {
    std::uint32_t id;
    const wchar_t* text;
    // The stored mark type; -1 for the layout that has none.
    int mark_type;
};

// Every layout in list order.
const std::vector<MarkLayoutEntry>& MarkLayoutTable();
// The layout id of a mark type: 2^i up to 8, 2^(i+1) from 9 to 15; 0 outside.
std::uint32_t MarkLayoutIdOf(int mark_type);
// The ids the model's layout mask offers, in list order.
std::vector<std::uint32_t> OfferedMarkLayouts(std::uint32_t mask);
// The list position of the first offered layout of the mark type; 0 when none is offered.
int MarkTypeToListIndex(const std::vector<std::uint32_t>& offered, int mark_type);
// The mark type of the entry; none outside the list and for the layout without a type.
std::optional<int> ListIndexToMarkType(const std::vector<std::uint32_t>& offered, int position);

// The placement entries: ids 0, 1 and 2.
inline constexpr int kPlacementCount = 3;
const wchar_t* PlacementText(int id);

// The unit marks are shown in: offset and size take the factor, the thickness stays millimetres.
struct MarkUnits {
    double factor = 1.0;
    // CQB_ControlEditBoxMeasure's unit code.
    int measure_unit = 1;
};
// Display unit 0 inches, 1 millimetres, 2 centimetres; another keeps the factor and shows inches.
MarkUnits MarkUnitsFor(int display_unit, MarkUnits previous);

// Shown values from the layout's (offset in inches, size and steps in millimetres) and back.
inline double OffsetShown(double inches, const MarkUnits& units) { return inches * units.factor; }
inline double OffsetStored(double shown, const MarkUnits& units) { return shown / units.factor; }
inline double LengthShown(double mm, const MarkUnits& units) { return mm / 25.4 * units.factor; }
inline double LengthStored(double shown, const MarkUnits& units) {
    return shown * 25.4 / units.factor;
}

}  // namespace tarnix::ui
