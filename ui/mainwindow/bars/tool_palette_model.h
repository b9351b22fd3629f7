// The tool palette's button table, the tool-to-button mapping and the flyout and scaling
// arithmetic, kept apart from the windows so they can be checked without one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "ui/canvas/tool_table.h"

namespace tarnix::ui {

// One tool of a palette button: its tool id, its 16 x 16 icon and its flyout name (0: none).
struct ToolPaletteEntry {
    std::int32_t tool_id;
    int icon_id;
    int name_id;
};

// One row of the palette table: where the button sits in resource 749, its control id, its
// entries (the first is its primary tool) and its tooltip string.
struct ToolPaletteRow {
    ToolPaletteButton button;
    int top_du;  // top in dialog units
    int control_id;
    std::span<const ToolPaletteEntry> entries;
    int tooltip_id;
};

// The seventeen rows in palette (top to bottom) order.
std::span<const ToolPaletteRow> tool_palette_rows();
// The row of a button.
const ToolPaletteRow& tool_palette_row(ToolPaletteButton button);

// The button that shows a tool (its tool row's); none for the zoom-out tool, Selection for ids
// outside the tool table.
std::optional<ToolPaletteButton> ButtonForTool(std::int32_t tool_id);
// The string the palette names a tool by: its flyout entry's name, else its button's tooltip;
// 0 for an id no button holds.
int ToolNameString(std::int32_t tool_id);

// Icon resources every button draws behind or over its tool icon (24 x 24).
inline constexpr int kToolSelectedBackgroundIcon = 269;
inline constexpr int kToolHoverBackgroundIcon = 270;
inline constexpr int kToolFlyoutMarkIcon = 273;

inline constexpr int kToolPaletteDialog = 749;
inline constexpr int kToolPaletteDialogNumber = 2101;
inline constexpr int kToolFlyoutDialog = 261;
inline constexpr int kToolFlyoutDialogNumber = 2105;
inline constexpr unsigned kToolHoldTimer = 9999;
inline constexpr unsigned kToolHoldMs = 250;
inline constexpr int kToolSeparatorTops[] = {77, 170, 210};

// Flyout geometry: rows of 28 pixels in a 200-pixel-wide list.
inline constexpr int kFlyoutRowHeight = 28;
inline constexpr int kFlyoutWidth = 200;

// The row under a flyout y (only the height counts); none above the list or below its rows.
std::optional<int> FlyoutRowAt(int y, int row_count);

// Places of one button's pictures at a scale, truncated to whole pixels.
struct ToolButtonLayout {
    int background_size;  // the 24-pixel backgrounds and mark
    int icon_offset;      // the tool icon's left and top
    int icon_size;        // the 16-pixel tool icon
};
ToolButtonLayout ToolButtonLayoutAt(double scale);

struct PaletteRect {
    int left, top, right, bottom;
    bool operator==(const PaletteRect&) const = default;
};
// A button's rectangle in the palette after scaling from its rectangle at the current size: the
// left stays, the top and size scale.
PaletteRect ScaleButtonRect(const PaletteRect& r, double scale);

}  // namespace tarnix::ui
