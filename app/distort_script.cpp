// The distort tool's script steps.
#include "app/distort_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/files/file_path.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tool_ids.h"
#include "ui/canvas/tools/distort_tool.h"
#include "ui/canvas/tools/envelope.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app {

namespace {

using tarnix::ui::kToolDistort;

}  // namespace

std::vector<std::string> distort_corner_steps(CQB_VemoControlMatUI& canvas, std::istream& line,
                                              std::string* error) {
    int corner = 0;
    double x = 0;
    double y = 0;
    if (!(line >> corner >> x >> y) || corner < 1 || corner > 4 || !std::isfinite(x) ||
        !std::isfinite(y)) {
        *error = "distort-corner needs a corner 1 to 4 and a point";
        return {};
    }
    canvas.workspace->SelectTool(kToolDistort);
    auto* tool = dynamic_cast<CQB_VemoToolUI_Distort*>(canvas.GetToolById(kToolDistort));
    if (!tool || !tool->envelopeShown) {
        *error = "distort-corner: no envelope around the selection";
        return {};
    }
    auto at = [&canvas](double ix, double iy) {
        double px = 0;
        double py = 0;
        canvas.DocumentToClient(ix, iy, &px, &py);
        return std::to_string(std::lround(std::clamp(px, -1e9, 1e9))) + " " +
               std::to_string(std::lround(std::clamp(py, -1e9, 1e9)));
    };
    const tarnix::ui::EnvelopeCorner from = tool->corners[corner - 1];
    return {"move " + at(from.x, from.y), "press " + at(from.x, from.y),
            "move " + at((from.x + x) / 2, (from.y + y) / 2), "move " + at(x, y),
            "release " + at(x, y)};
}

bool write_distort_envelope(CQB_VemoControlMatUI& canvas, const std::string& path) {
    auto* tool = dynamic_cast<CQB_VemoToolUI_Distort*>(canvas.GetToolById(kToolDistort));
    std::ofstream out(path);
    out.imbue(std::locale::classic());
    if (!tool) {
        out << "shown 0\n";
        return static_cast<bool>(out);
    }
    out << "shown " << (tool->envelopeShown ? 1 : 0) << "\nactive "
        << (tool->distortActive ? 1 : 0) << "\ncorners";
    for (const auto& c : tool->corners) {
        out << " " << c.x << " " << c.y;
    }
    CQB_VemoPage* page = CurrentPageOf(canvas.workspace->GetCurrentDocument());
    out << "\nconvex " << (tarnix::ui::envelope_strictly_convex(tool->corners) ? 1 : 0)
        << "\nfinite " << (!page || page->GetRoot()->HasFiniteNodes() ? 1 : 0) << "\n";
    return static_cast<bool>(out);
}

namespace {

void distort_corner_verb(script::Step& s) {
    // Expands into the pointer and key steps that follow this one.
    std::string error;
    const std::vector<std::string> steps = distort_corner_steps(*s.canvas, s.line, &error);
    script::run_expanded(steps, error);
}

void distort_envelope_verb(script::Step& s) {
    const std::string path = s.rest();
    if (!write_distort_envelope(*s.canvas, path)) {
        script::cannot_write(path);
    }
}

const script::VerbTable kDistortVerbs{
    "Distort tool",
    "",
    {{"distort-corner", "distort-corner K X Y", distort_corner_verb,
      "chooses the distort tool (10) and drags corner K (1 to 4) of its envelope to a point "
      "(inches) with the pointer"},
     {"distort-envelope", "distort-envelope PATH", distort_envelope_verb,
      "writes the envelope: whether it is shown, whether a distortion is under way, its corners "
      "(inches), whether it is strictly convex and whether every node of the page is finite"}},
    script::Needs::kCanvas};

}  // namespace

}  // namespace tarnix::app
