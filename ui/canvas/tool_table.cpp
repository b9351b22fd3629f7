// The canvas's tool rows.
#include "ui/canvas/tool_table.h"

#include "ui/canvas/tool_classes.h"
#include "ui/canvas/tool_ids.h"

namespace tarnix::ui {

namespace {

template <typename Tool>
std::unique_ptr<CQB_VemoToolUI> make_tool_row_object(CQB_VemoControlMatUI* canvas) {
    return std::make_unique<Tool>(canvas);
}

template <typename Tool>
constexpr ToolRow::Maker kMake = make_tool_row_object<Tool>;

using PB = ToolPaletteButton;

// id, maker, cursor kind, text state, status, hint, options page, text tool, letter, palette
// button. The ids that name no tool keep the selection's button.
constexpr ToolRow kToolRows[] = {
    {kToolSelection, kMake<CQB_VemoToolUI_Arrow>, 1, 0, 741, 1, 1, false, L'v', PB::kSelection},
    {kToolNode, kMake<CQB_VemoToolUI_ArrowNode>, 2, 0, 740, 2, 2, false, L'a', PB::kNode},
    {kToolText, kMake<CQB_VemoToolUI_Text>, 21, 1, 739, 4, 3, true, L't', PB::kType},
    {kToolTextVertical, kMake<CQB_VemoToolUI_TextVert>, 22, 1, 738, 4, 0, true, 0, PB::kType},
    {kToolTextOnPath, kMake<CQB_VemoToolUI_TextPath>, 23, 1, 0, 4, 27, true, 0, PB::kType},
    {5, nullptr, -1, 0, 0, 0, 0, false, 0, PB::kSelection},
    {kToolZoom, kMake<CQB_VemoToolUI_Zoom>, 25, 0, 737, 5, 4, false, L'z', PB::kZoom},
    {kToolZoomOut, kMake<CQB_VemoToolUI_ZoomOut>, 26, 0, 736, 6, 0, false, 0, std::nullopt},
    {kToolHand, kMake<CQB_VemoToolUI_Hand>, 12, 0, 735, 7, 6, false, L'h', PB::kHand},
    {kToolPen, kMake<CQB_VemoToolUI_Draw>, 11, 3, 734, 3, 5, false, L'p', PB::kDraw},
    {kToolDistort, kMake<CQB_VemoToolUI_Distort>, 1, 0, 0, 0, 12, false, 0, PB::kDistort},
    {kToolKnife, kMake<CQB_VemoToolUI_Cut>, 5, 0, 0, 0, 11, false, 0, PB::kKnife},
    // Chosen by nothing the user reaches; it keeps the selection cursor and draws no frame.
    {12, nullptr, 1, 0, 0, 0, 0, false, 0, PB::kSelection},
    {kToolEyedropper, kMake<CQB_VemoToolUI_EyeDropper>, 27, 0, 0, 0, 13, false, 0, PB::kEyeDropper},
    {kToolPencil, kMake<CQB_VemoToolUI_DrawFreehand>, 5, 0, 0, 0, 7, false, 0, PB::kFreehand},
    {kToolLasso, kMake<CQB_VemoToolUI_SelectLasso>, 5, 0, 0, 0, 14, false, 0, PB::kLasso},
    {kToolBrush, kMake<CQB_VemoToolUI_DrawBrush>, 5, 0, 0, 0, 8, false, 0, PB::kBrush},
    {kToolEraser, kMake<CQB_VemoToolUI_Erase>, 5, 0, 0, 0, 9, false, 0, PB::kEraser},
    {kToolGradient, kMake<CQB_VemoToolUI_Gradient>, 5, 0, 0, 0, 10, false, 0, PB::kGradient},
    {kToolRuler, kMake<CQB_VemoToolUI_Ruler>, 5, 0, 0, 0, 15, false, 0, PB::kRuler},
    {kToolCrop, kMake<CQB_VemoToolUI_Crop>, 1, 0, 0, 0, 25, false, 0, PB::kKnife},
    {kToolRectangle, kMake<CQB_VemoToolUI_ShapeRect>, 5, 0, 0, 0, 16, false, 0, PB::kShapes},
    {kToolEllipse, kMake<CQB_VemoToolUI_ShapeCircle>, 5, 0, 0, 0, 18, false, 0, PB::kShapes},
    {kToolStar, kMake<CQB_VemoToolUI_ShapeStar>, 5, 0, 0, 0, 19, false, 0, PB::kShapes},
    {kToolArrowShape, kMake<CQB_VemoToolUI_ShapeArrow>, 5, 0, 0, 0, 22, false, L'w', PB::kShapes},
    {kToolTriangle, kMake<CQB_VemoToolUI_ShapeTriangle>, 5, 0, 0, 0, 21, false, 0, PB::kShapes},
    {kToolRoundedRectangle, kMake<CQB_VemoToolUI_ShapeRectRounded>, 5, 0, 0, 0, 17, false, 0,
     PB::kShapes},
    {kToolPolygon, kMake<CQB_VemoToolUI_ShapePolygon>, 5, 0, 0, 0, 20, false, 0, PB::kShapes},
    {kToolStencilBridge, kMake<CQB_VemoToolUI_StencilBridge>, 5, 0, 0, 0, 24, false, 0,
     PB::kStencilBridge},
    {kToolTextArch, kMake<CQB_VemoToolUI_TextArch>, 24, 1, 0, 4, 26, true, 0, PB::kType},
    {kToolSpiral, kMake<CQB_VemoToolUI_ShapeSpiral>, 5, 0, 0, 0, 23, false, 0, PB::kShapes},
};

constexpr bool tool_rows_in_id_order() {
    for (int index = 0; index < static_cast<int>(std::size(kToolRows)); ++index) {
        if (kToolRows[index].id != index) {
            return false;
        }
    }
    return true;
}
static_assert(tool_rows_in_id_order());

constexpr bool tool_cursors_in_cursor_table() {
    for (const ToolRow& row : kToolRows) {
        if (row.cursor_kind < -1 || row.cursor_kind >= kCursorKindCount) {
            return false;
        }
    }
    return true;
}
static_assert(tool_cursors_in_cursor_table());
static_assert(std::size(kToolRows) == kToolSpiral + 1);

}  // namespace

std::span<const ToolRow> tool_rows() {
    return kToolRows;
}

const ToolRow* find_tool_row(int tool_id) {
    if (tool_id < 0 || tool_id >= static_cast<int>(std::size(kToolRows))) {
        return nullptr;
    }
    return &kToolRows[tool_id];
}

int tool_for_letter(std::uintmax_t letter) {
    for (const ToolRow& row : kToolRows) {
        if (row.letter != 0 && static_cast<std::uintmax_t>(row.letter) == letter) {
            return row.id;
        }
    }
    return -1;
}

std::unique_ptr<CQB_VemoToolUI> make_canvas_tool(int tool_id, CQB_VemoControlMatUI* canvas) {
    const ToolRow* row = find_tool_row(tool_id);
    return row && row->make ? row->make(canvas) : nullptr;
}

}  // namespace tarnix::ui
