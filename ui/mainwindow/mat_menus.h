// What the mat, material and ruler-unit menus and the window placement decide without a window:
// the size tables, which item carries the check mark, and the first-run window rectangles.
#pragma once

#include <cstdint>
#include <vector>

#include "core/text/wstring.h"
#include "core/system/system_queries.h"
#include "resources/command_ids.h"

class CQB_Menu;
class CQB_VemoCustomMatList;
class CQB_VemoCustomMatSize;

namespace tarnix::ui {

// A Mat Size item: short and long side in thousandths of an inch.
struct MatSizeRow {
    unsigned command;
    std::int32_t short_side;
    std::int32_t long_side;
};
inline constexpr MatSizeRow kMatSizeRows[] = {
    {tarnix::cmd::kCutterMatSize12x6, 6000, 12000},
    {tarnix::cmd::kCutterMatSize12x12, 12000, 12000},
    {tarnix::cmd::kCutterMatSize12x24, 12000, 24000},
    {tarnix::cmd::kCutterMatSize24x24, 24000, 24000},
    {tarnix::cmd::kCutterMatSize8_5x11, 8500, 11000},
    {tarnix::cmd::kCutterMatSizeA3_29_7x42Cm, 11690, 16540},
    {tarnix::cmd::kCutterMatSizeA4_21x29_7Cm, 8270, 11690},
    {tarnix::cmd::kCutterMatSize10x8, 8000, 10000},
    {tarnix::cmd::kCutterMatSize10_5x7_5, 7500, 10500},
};
inline constexpr unsigned kCustomMatSizeItem = tarnix::cmd::kCutterMatSizeCustom;
inline constexpr unsigned kFirstCustomMatItem = 6900;

// A Material Size item: width and height (the long side first), thousandths of an inch.
struct MaterialSizeRow {
    unsigned command;
    std::int32_t width;
    std::int32_t height;
};
inline constexpr MaterialSizeRow kMaterialSizeRows[] = {
    {tarnix::cmd::kCutterMaterialSize12x12, 12000, 12000},
    {tarnix::cmd::kCutterMaterialSize8_5x11, 11000, 8500},
    {tarnix::cmd::kCutterMaterialSize8x8, 8000, 8000},
    {tarnix::cmd::kCutterMaterialSize6x6, 6000, 6000},
    {tarnix::cmd::kCutterMaterialSizeA4, 11690, 8270},
    {tarnix::cmd::kCutterMaterialSize12x24, 24000, 12000},
};
inline constexpr unsigned kCustomMaterialSizeItem = tarnix::cmd::kCutterMaterialSizeCustom;

inline constexpr unsigned kLandscapeItem = tarnix::cmd::kCutterMatOrientationHorizontalLandscape;
inline constexpr unsigned kPortraitItem = tarnix::cmd::kCutterMatOrientationVerticalPortrait;

// The row of a listed mat-size command; null for others ("Custom..." included).
const MatSizeRow* FindMatSizeRow(unsigned command);
const MaterialSizeRow* FindMaterialSizeRow(unsigned command);

// The Mat Size item to check for a mat of these sides: the table's row, else the custom entry
// of that size named `custom_name` (ignoring case; 6900 + its index), else "Custom...".
unsigned MatSizeCheckItem(std::int32_t short_side, std::int32_t long_side,
                          const CQB_VemoCustomMatList* customs, const CQB_WString& custom_name);
// Puts the list's custom sizes (6900 + index, by label) just above "Custom..." in a Mat Size
// menu, in place of the ones it held.
void RebuildCustomMatItems(CQB_Menu* menu, const CQB_VemoCustomMatList* customs);
// The Material Size item to check: the equal row, else "Custom...".
unsigned MaterialSizeCheckItem(std::int32_t width, std::int32_t height);

// Ruler units: view-ruler-units-inches-inch inches (0), view-ruler-units-centimeters-cm centimetres
// (2), view-ruler-units-millimeters-mm millimetres (1).
inline constexpr unsigned kRulerUnitItems[] = {tarnix::cmd::kViewRulerUnitsInchesInch,
                                               tarnix::cmd::kViewRulerUnitsMillimetersMm,
                                               tarnix::cmd::kViewRulerUnitsCentimetersCm};
// The units of a ruler-unit command; -1 for other commands.
int RulerUnitsOfCommand(unsigned command);
// The command of the units; 0 for unknown units.
unsigned RulerUnitsCommand(int units);

// Window rectangles as left, top, width, height.
struct WindowBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowBox&) const = default;
};
struct WorkspaceBounds {
    WindowBox main;
    WindowBox library;
    bool maximized = false;
};
// The first run's placement: the main window centred in the work area, each side limited
// (height 480..1400, width 680..1400); the library window at the size given, centred in the same
// work area and kept inside it; not maximised.
WorkspaceBounds FirstRunBounds(const CQB_WorkArea& area, int library_width, int library_height);

// A monitor's whole rectangle and its work area.
struct MonitorArea {
    CQB_WorkArea monitor;
    CQB_WorkArea work;
};
// The box shrunk to the work area where it is larger, then moved wholly inside it.
WindowBox KeepInWorkArea(const WindowBox& box, const CQB_WorkArea& work);
// The work area of the monitor the box covers most; `fallback` when it covers none.
CQB_WorkArea WorkAreaUnder(const WindowBox& box, const std::vector<MonitorArea>& monitors,
                           const CQB_WorkArea& fallback);
// A stored box kept in the work area of the monitor it covers most; a box on no monitor goes
// into `owner_work`, the work area of its owner's monitor.
WindowBox PlaceStoredBox(const WindowBox& stored, const std::vector<MonitorArea>& monitors,
                         const CQB_WorkArea& owner_work);

}  // namespace tarnix::ui
