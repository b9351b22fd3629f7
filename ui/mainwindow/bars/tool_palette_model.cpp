// The palette table and its arithmetic.
#include "ui/mainwindow/bars/tool_palette_model.h"

#include <cmath>

namespace tarnix::ui {

namespace {

using B = ToolPaletteButton;

constexpr ToolPaletteEntry kSelection[] = {{0, 267, 0}};
constexpr ToolPaletteEntry kLasso[] = {{15, 663, 0}};
constexpr ToolPaletteEntry kNode[] = {{1, 268, 0}};
constexpr ToolPaletteEntry kType[] = {{2, 271, 739}, {3, 296, 738}, {4, 340, 718}, {29, 845, 871}};
constexpr ToolPaletteEntry kDraw[] = {{9, 324, 1288}};
constexpr ToolPaletteEntry kFreehand[] = {{14, 661, 0}};
constexpr ToolPaletteEntry kBrush[] = {{16, 658, 0}};
constexpr ToolPaletteEntry kEraser[] = {{17, 660, 0}};
constexpr ToolPaletteEntry kShapes[] = {{21, 821, 818}, {26, 822, 819}, {22, 817, 820},
                                        {25, 824, 821}, {27, 820, 822}, {23, 823, 823},
                                        {30, 884, 385}, {24, 825, 824}};
constexpr ToolPaletteEntry kEyeDropper[] = {{13, 495, 1201}};
constexpr ToolPaletteEntry kGradient[] = {{18, 819, 0}};
constexpr ToolPaletteEntry kKnife[] = {{11, 662, 834}, {20, 659, 854}};
constexpr ToolPaletteEntry kDistort[] = {{10, 818, 1287}};
constexpr ToolPaletteEntry kStencilBridge[] = {{28, 844, 0}};
constexpr ToolPaletteEntry kZoom[] = {{6, 295, 0}};
constexpr ToolPaletteEntry kRuler[] = {{19, 664, 0}};
constexpr ToolPaletteEntry kHand[] = {{8, 284, 0}};

constexpr ToolPaletteRow kRows[] = {
    {B::kSelection, 7, 1693, kSelection, 335},
    {B::kLasso, 24, 1089, kLasso, 841},
    {B::kNode, 41, 1695, kNode, 336},
    {B::kType, 59, 1078, kType, 337},
    {B::kDraw, 82, 1081, kDraw, 341},
    {B::kFreehand, 99, 1087, kFreehand, 839},
    {B::kBrush, 117, 1085, kBrush, 840},
    {B::kEraser, 134, 1088, kEraser, 842},
    {B::kShapes, 152, 1090, kShapes, 845},
    {B::kEyeDropper, 175, 1082, kEyeDropper, 838},
    {B::kGradient, 192, 1940, kGradient, 843},
    {B::kKnife, 215, 1083, kKnife, 835},
    {B::kDistort, 232, 1091, kDistort, 833},
    {B::kStencilBridge, 250, 1092, kStencilBridge, 872},
    {B::kZoom, 268, 1694, kZoom, 338},
    {B::kRuler, 286, 1084, kRuler, 844},
    {B::kHand, 304, 1079, kHand, 340},
};
static_assert(std::size(kRows) == kToolPaletteButtonCount);

}  // namespace

std::span<const ToolPaletteRow> tool_palette_rows() { return kRows; }

const ToolPaletteRow& tool_palette_row(ToolPaletteButton button) {
    for (const ToolPaletteRow& row : kRows) {
        if (row.button == button) {
            return row;
        }
    }
    return kRows[0];
}

std::optional<ToolPaletteButton> ButtonForTool(std::int32_t tool_id) {
    const ToolRow* row = find_tool_row(tool_id);
    return row != nullptr ? row->button : B::kSelection;
}

int ToolNameString(std::int32_t tool_id) {
    for (const ToolPaletteRow& row : kRows) {
        for (const ToolPaletteEntry& entry : row.entries) {
            if (entry.tool_id == tool_id) {
                return entry.name_id != 0 ? entry.name_id : row.tooltip_id;
            }
        }
    }
    return 0;
}

std::optional<int> FlyoutRowAt(int y, int row_count) {
    if (y < 0) {
        return std::nullopt;
    }
    const int row = y / kFlyoutRowHeight;
    if (row >= row_count) {
        return std::nullopt;
    }
    return row;
}

ToolButtonLayout ToolButtonLayoutAt(double scale) {
    return {static_cast<int>(24 * scale), static_cast<int>(4 * scale),
            static_cast<int>(16 * scale)};
}

PaletteRect ScaleButtonRect(const PaletteRect& r, double scale) {
    const int top = static_cast<int>(r.top * scale);
    return {r.left, top, r.left + static_cast<int>((r.right - r.left) * scale),
            top + static_cast<int>((r.bottom - r.top) * scale)};
}

}  // namespace tarnix::ui
