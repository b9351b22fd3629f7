// Script steps of the pen: a path drawn node by node with real pointer and key input, and a line
// that reports the path drawn.
#pragma once

#include <istream>
#include <string>
#include <vector>

class CQB_VemoControlMatUI;

namespace tarnix::app {

// Most points one "pen-path" line takes.
inline constexpr int kMaxPenPathPoints = 1000;

// Reads "open|close X Y [X Y ...]" (inches), chooses the pen and answers the steps that click at
// each point (move, press, release) and end the path with Enter (Shift+Enter for close), then
// report it. Empty, with the reason in `error`, when the line is unusable.
std::vector<std::string> pen_path_steps(CQB_VemoControlMatUI& canvas, std::istream& line,
                                        std::string* error);
// "pen path: N nodes, open|closed" for the newest pen path on the current page, or
// "pen path: none".
std::string pen_path_report(CQB_VemoControlMatUI& canvas);

}  // namespace tarnix::app
