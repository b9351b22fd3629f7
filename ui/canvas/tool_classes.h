// The canvas's tool classes, one per tool id.
#pragma once

#include <memory>

#include "ui/canvas/tool_ui.h"
#include "ui/canvas/tools/arrow_tool.h"
#include "ui/canvas/tools/colour_tools.h"
#include "ui/canvas/tools/distort_tool.h"
#include "ui/canvas/tools/knife_tools.h"
#include "ui/canvas/tools/node_tool.h"
#include "ui/canvas/tools/pen_tool.h"
#include "ui/canvas/tools/shape_tools.h"
#include "ui/canvas/tools/stroke_tools.h"
#include "ui/canvas/tools/text_tools.h"
#include "ui/canvas/tools/view_tools.h"

namespace tarnix::ui {
// The tool object of an id; null for 5, 12 and ids outside 0 to 30.
std::unique_ptr<CQB_VemoToolUI> make_canvas_tool(int tool_id, CQB_VemoControlMatUI* canvas);
}  // namespace tarnix::ui
