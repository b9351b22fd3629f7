// Script steps of the Path menu: a command chosen by name.
#pragma once

#include <string>

namespace tarnix::app {

// The names "path" takes, for its error line.
inline constexpr const char* kPathNames =
    "object-to-path, break-apart, merge, union, intersection, exclude, front-minus-back, "
    "back-minus-front, reverse, split, close, stroke-to-path, join, node-corner, node-cusp, "
    "node-smooth, node-symmetric";

// The menu command of a Path menu name; 0 for an unknown name.
unsigned path_command(const std::string& name);

}  // namespace tarnix::app
