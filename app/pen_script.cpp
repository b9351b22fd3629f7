// The pen's script steps.
#include "app/pen_script.h"

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/node_script.h"
#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/files/file_path.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "geometry/path/path_list.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tool_ids.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app {

namespace {

using tarnix::ui::kToolPen;

// The last object named "<path>" in drawing order.
const CQB_VemoObject* newest_path(const CQB_VemoObject& holder) {
    const CQB_VemoObject* found = nullptr;
    for (const auto& child : holder.children) {
        if (child->name.ToUtf8StdString() == "<path>") {
            found = child.get();
        }
        if (const CQB_VemoObject* inner = newest_path(*child)) {
            found = inner;
        }
    }
    return found;
}

}  // namespace

std::vector<std::string> pen_path_steps(CQB_VemoControlMatUI& canvas, std::istream& line,
                                        std::string* error) {
    std::string how;
    line >> how;
    if (how != "open" && how != "close") {
        *error = "pen-path needs open or close, then points";
        return {};
    }
    std::vector<std::pair<double, double>> points;
    double x = 0;
    double y = 0;
    while (line >> x >> y) {
        if (!std::isfinite(x) || !std::isfinite(y) ||
            static_cast<int>(points.size()) == kMaxPenPathPoints) {
            *error = "pen-path takes 1 to 1000 finite points";
            return {};
        }
        points.emplace_back(x, y);
    }
    if (points.empty() || !line.eof()) {
        *error = "pen-path takes 1 to 1000 points (inches)";
        return {};
    }
    canvas.workspace->SelectTool(kToolPen);
    std::vector<std::string> steps;
    for (const auto& [px, py] : points) {
        // The pen's cursor puts its point off the pointer; the click lands so that the node is
        // where the script asked.
        const std::string at =
            client_pixel_text(canvas, px, py, canvas.cursorOffset.x, canvas.cursorOffset.y);
        for (const char* verb : {"move ", "press ", "release "}) {
            steps.push_back(verb + at);
        }
    }
    const bool close = how == "close";
    if (close) {
        steps.push_back("key-down shift");
    }
    steps.push_back("key-down enter");
    steps.push_back("key-up enter");
    if (close) {
        steps.push_back("key-up shift");
    }
    steps.push_back("pen-path-report");
    return steps;
}

std::string pen_path_report(CQB_VemoControlMatUI& canvas) {
    CQB_VemoPage* page = CurrentPageOf(canvas.workspace->GetCurrentDocument());
    const CQB_VemoObject* path = page ? newest_path(*page->GetRoot()) : nullptr;
    if (!path || path->path_list.subPaths.empty()) {
        return "pen path: none";
    }
    const bool closed = path->path_list.subPaths.front()->closed != 0;
    return "pen path: " + std::to_string(CountPathListAnchors(path->path_list)) + " nodes, " +
           (closed ? "closed" : "open");
}

namespace {

void pen_path_verb(script::Step& s) {
    // Expands into the pointer and key steps that follow this one.
    std::string error;
    const std::vector<std::string> steps = pen_path_steps(*s.canvas, s.line, &error);
    script::run_expanded(steps, error);
}

void pen_path_report_verb(script::Step& s) {
    std::cout << "tarnix: " << pen_path_report(*s.canvas) << "\n";
}

const script::VerbTable kPenVerbs{
    "Pen",
    "",
    {{"pen-path", "pen-path open|close X Y [X Y ...]", pen_path_verb,
      "the pen chosen and a path drawn node by node at the points (inches) with real pointer "
      "and key input, ended with Enter (Shift+Enter for close)"},
     {"pen-path-report", "pen-path-report", pen_path_report_verb,
      "prints \"pen path: N nodes, open|closed\" for the newest pen path, or \"pen path: none\""}},
    script::Needs::kCanvas};

}  // namespace

}  // namespace tarnix::app
