// The canvas's tool classes, one per tool id.
#pragma once

#include <memory>

#include "ui/canvas/tool_table.h"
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

