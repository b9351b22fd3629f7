// Script steps of the node tool: a node dragged with real pointer input, and a line that reports
// the node selection.
#pragma once

#include <istream>
#include <string>
#include <vector>

class CQB_VemoControlMatUI;

namespace tarnix::app {

// Reads "X0 Y0 X1 Y1" (inches), chooses the node tool and answers the steps that press at the
// first point, move to the second in two steps and release there. Empty, with the reason in
// `error`, when the line is unusable.
std::vector<std::string> node_drag_steps(CQB_VemoControlMatUI& canvas, std::istream& line,
                                         std::string* error);
// The client pixel of a document point (inches) less an offset, as "X Y" for a pointer step;
// clamped to a range beyond any canvas.
std::string client_pixel_text(CQB_VemoControlMatUI& canvas, double x, double y,
                              double offset_x = 0, double offset_y = 0);
// "node tool: S selected, first at X Y" (inches, two decimals) for the current page's node
// selection, or "node tool: 0 selected".
std::string node_report(CQB_VemoControlMatUI& canvas);

}  // namespace tarnix::app
