// The canvas's tool classes, one per tool id. Each holds only the base behaviour until its own
// tool is built.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/canvas/tool_ui.h"
#include "ui/canvas/tools/arrow_tool.h"
#include "ui/canvas/tools/colour_tools.h"
#include "ui/canvas/tools/node_tool.h"
#include "ui/canvas/tools/distort_tool.h"
#include "ui/canvas/tools/pen_tool.h"
#include "ui/canvas/tools/shape_tools.h"
#include "ui/canvas/tools/stroke_tools.h"
#include "ui/canvas/tools/text_tools.h"
#include "ui/canvas/tools/view_tools.h"

#define TARNIX_CANVAS_TOOL(name)                       \
    class name : public CQB_VemoToolUI {               \
    public:                                            \
        using CQB_VemoToolUI::CQB_VemoToolUI;          \
    };

TARNIX_CANVAS_TOOL(CQB_VemoToolUI_Cut)
TARNIX_CANVAS_TOOL(CQB_VemoToolUI_StencilBridge)

#undef TARNIX_CANVAS_TOOL

// The crop frame itself is the canvas's drag state; the tool keeps the handle under the pointer
// (1 top-left clockwise to 8 left-middle, 0 none) and the handles' side in pixels.
class CQB_VemoToolUI_Crop : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;
    std::int32_t hoverHandle = 0;
    std::int32_t handleSize = 8;
};

namespace tarnix::ui {
// The tool object of an id; null for 5, 12 and ids outside 0 to 30.
std::unique_ptr<CQB_VemoToolUI> make_canvas_tool(int tool_id, CQB_VemoControlMatUI* canvas);
}  // namespace tarnix::ui
