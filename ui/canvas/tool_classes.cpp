// The tool object of each tool id.
#include "ui/canvas/tool_classes.h"

namespace tarnix::ui {

namespace {

template <typename Tool>
std::unique_ptr<CQB_VemoToolUI> make(CQB_VemoControlMatUI* canvas) {
    return std::make_unique<Tool>(canvas);
}

}  // namespace

std::unique_ptr<CQB_VemoToolUI> make_canvas_tool(int tool_id, CQB_VemoControlMatUI* canvas) {
    using Maker = std::unique_ptr<CQB_VemoToolUI> (*)(CQB_VemoControlMatUI*);
    static constexpr Maker kTools[] = {
        make<CQB_VemoToolUI_Arrow>,          make<CQB_VemoToolUI_ArrowNode>,
        make<CQB_VemoToolUI_Text>,           make<CQB_VemoToolUI_TextVert>,
        make<CQB_VemoToolUI_TextPath>,       nullptr,
        make<CQB_VemoToolUI_Zoom>,           make<CQB_VemoToolUI_ZoomOut>,
        make<CQB_VemoToolUI_Hand>,           make<CQB_VemoToolUI_Draw>,
        make<CQB_VemoToolUI_Distort>,        make<CQB_VemoToolUI_Cut>,
        nullptr,                             make<CQB_VemoToolUI_EyeDropper>,
        make<CQB_VemoToolUI_DrawFreehand>,   make<CQB_VemoToolUI_SelectLasso>,
        make<CQB_VemoToolUI_DrawBrush>,      make<CQB_VemoToolUI_Erase>,
        make<CQB_VemoToolUI_Gradient>,       make<CQB_VemoToolUI_Ruler>,
        make<CQB_VemoToolUI_Crop>,           make<CQB_VemoToolUI_ShapeRect>,
        make<CQB_VemoToolUI_ShapeCircle>,    make<CQB_VemoToolUI_ShapeStar>,
        make<CQB_VemoToolUI_ShapeArrow>,     make<CQB_VemoToolUI_ShapeTriangle>,
        make<CQB_VemoToolUI_ShapeRectRounded>, make<CQB_VemoToolUI_ShapePolygon>,
        make<CQB_VemoToolUI_StencilBridge>,  make<CQB_VemoToolUI_TextArch>,
        make<CQB_VemoToolUI_ShapeSpiral>,
    };
    static_assert(std::size(kTools) == 31);
    if (tool_id < 0 || tool_id >= static_cast<int>(std::size(kTools)) || !kTools[tool_id]) {
        return nullptr;
    }
    return kTools[tool_id](canvas);
}

}  // namespace tarnix::ui
