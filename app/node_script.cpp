// The node tool's script steps.
#include "app/node_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/files/file_path.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "geometry/path/path_node.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tool_ids.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app {

namespace {

using tarnix::ui::kToolNode;

}  // namespace

std::string client_pixel_text(CQB_VemoControlMatUI& canvas, double x, double y, double offset_x,
                              double offset_y) {
    // Pixels beyond which a point is off any canvas.
    constexpr double kMaxPixel = 1e6;
    double cx = 0;
    double cy = 0;
    canvas.DocumentToClient(x, y, &cx, &cy);
    cx = std::clamp(std::round(cx) - offset_x, -kMaxPixel, kMaxPixel);
    cy = std::clamp(std::round(cy) - offset_y, -kMaxPixel, kMaxPixel);
    std::ostringstream at;
    at.imbue(std::locale::classic());
    at << static_cast<int>(cx) << " " << static_cast<int>(cy);
    return at.str();
}

std::vector<std::string> node_drag_steps(CQB_VemoControlMatUI& canvas, std::istream& line,
                                         std::string* error) {
    double v[4] = {};
    for (double& value : v) {
        if (!(line >> value) || !std::isfinite(value)) {
            *error = "node-drag takes four finite numbers X0 Y0 X1 Y1 (inches)";
            return {};
        }
    }
    std::string rest;
    if (line >> rest) {
        *error = "node-drag takes four finite numbers X0 Y0 X1 Y1 (inches)";
        return {};
    }
    canvas.workspace->SelectTool(kToolNode);
    const std::string from = client_pixel_text(canvas, v[0], v[1]);
    const std::string half = client_pixel_text(canvas, (v[0] + v[2]) / 2, (v[1] + v[3]) / 2);
    const std::string to = client_pixel_text(canvas, v[2], v[3]);
    return {"move " + from, "press " + from, "move " + half, "move " + to, "release " + to};
}

std::string node_report(CQB_VemoControlMatUI& canvas) {
    CQB_VemoPage* page = CurrentPageOf(canvas.workspace->GetCurrentDocument());
    if (!page || page->selection.nodes.entries.empty()) {
        return "node tool: 0 selected";
    }
    const CQB_VemoNodeSelection::Entry& first = page->selection.nodes.entries.front();
    const CQB_VemoPathNode* node = first.control ? first.control : first.node;
    char text[96];
    std::snprintf(text, sizeof text, "node tool: %zu selected, first at %.2f %.2f",
                  page->selection.nodes.entries.size(), node ? node->x / 96 : 0.0,
                  node ? node->y / 96 : 0.0);
    return text;
}

namespace {

void node_drag_verb(script::Step& s) {
    // Expands into the pointer and key steps that follow this one.
    std::string error;
    const std::vector<std::string> steps = node_drag_steps(*s.canvas, s.line, &error);
    script::run_expanded(steps, error);
}

void node_report_verb(script::Step& s) {
    std::cout << "tarnix: " << node_report(*s.canvas) << "\n";
}

const script::VerbTable kNodeVerbs{"Node tool",
                                   "",
                                   {{"node-drag", "node-drag X0 Y0 X1 Y1", node_drag_verb,
                                     "chooses the node tool (key A) and drags with the pointer "
                                     "from one point to another (inches)"},
                                    {"node-report", "node-report", node_report_verb,
                                     "prints \"node tool: N selected, first at X Y\""}},
                                   script::Needs::kCanvas};

}  // namespace

}  // namespace tarnix::app
