// Script steps of the distort tool: a corner of the envelope dragged with real pointer input, and
// the envelope written out as text.
#pragma once

#include <istream>
#include <string>
#include <vector>

class CQB_VemoControlMatUI;

namespace tarnix::app {

// Reads "K X Y" (corner 1 to 4, inches), chooses the distort tool and answers the steps that
// press on corner K, move half way and on to the point, and release there. Empty, with the
// reason in `error`, when the line is unusable.
std::vector<std::string> distort_corner_steps(CQB_VemoControlMatUI& canvas, std::istream& line,
                                              std::string* error);
// The envelope as lines "shown 0|1", "active 0|1", "corners X1 Y1 .. X4 Y4" (inches),
// "convex 0|1" (strictly) and "finite 0|1" (every node of the current page).
bool write_distort_envelope(CQB_VemoControlMatUI& canvas, const std::string& path);

}  // namespace tarnix::app
