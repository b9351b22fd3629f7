// The canvas's tool classes, one per tool id. Each holds only the base behaviour until its own
// tool is built.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/canvas/tool_ui.h"
#include "ui/canvas/tools/arrow_tool.h"
#include "ui/canvas/tools/colour_tools.h"
#include "ui/canvas/tools/knife_tools.h"
#include "ui/canvas/tools/pen_tool.h"
#include "ui/canvas/tools/shape_tools.h"
#include "ui/canvas/tools/view_tools.h"

#define TARNIX_CANVAS_TOOL(name)                       \
    class name : public CQB_VemoToolUI {               \
    public:                                            \
        using CQB_VemoToolUI::CQB_VemoToolUI;          \
    };

TARNIX_CANVAS_TOOL(CQB_VemoToolUI_ArrowNode)
TARNIX_CANVAS_TOOL(CQB_VemoToolUI_Text)
TARNIX_CANVAS_TOOL(CQB_VemoToolUI_DrawFreehand)
TARNIX_CANVAS_TOOL(CQB_VemoToolUI_DrawBrush)
TARNIX_CANVAS_TOOL(CQB_VemoToolUI_Erase)

#undef TARNIX_CANVAS_TOOL

// The envelope the canvas draws for the distort tool: corners C1 to C4 in inches (top-left,
// top-right, bottom-right, bottom-left when reset), the hovered corner 1 to 4 (0 none) and the
// side of the handle squares in pixels.
class CQB_VemoToolUI_Distort : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;
    struct Corner {
        double x = 0;
        double y = 0;
    };
    Corner corners[4];
    std::int32_t hoverHandle = 0;
    std::int32_t handleSize = 8;
};

// The text tools' variants derive from the text tool.
class CQB_VemoToolUI_TextVert : public CQB_VemoToolUI_Text {
public:
    using CQB_VemoToolUI_Text::CQB_VemoToolUI_Text;
};

class CQB_VemoToolUI_TextPath : public CQB_VemoToolUI_Text {
public:
    using CQB_VemoToolUI_Text::CQB_VemoToolUI_Text;
};

class CQB_VemoToolUI_TextArch : public CQB_VemoToolUI_Text {
public:
    using CQB_VemoToolUI_Text::CQB_VemoToolUI_Text;
};

namespace tarnix::ui {
// The tool object of an id; null for 5, 12 and ids outside 0 to 30.
std::unique_ptr<CQB_VemoToolUI> make_canvas_tool(int tool_id, CQB_VemoControlMatUI* canvas);
}  // namespace tarnix::ui
