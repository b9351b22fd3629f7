// Script steps of the Object menu's arrange commands and of the Path menu: a command chosen by
// name, and a report of the current page's objects in stacking order with the align and
// distribute targets.
#pragma once

#include <string>

class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// The names "arrange" takes, for its error line.
inline constexpr const char* kArrangeNames =
    "align-left, align-right, align-top, align-bottom, align-centers, align-hcenter, "
    "align-vcenter, align-to-page, align-to-selection, distribute-left, distribute-right, "
    "distribute-hcenter, distribute-hspace, distribute-top, distribute-bottom, "
    "distribute-vcenter, distribute-vspace, distribute-to-page, distribute-to-selection, "
    "distribute-to-below, flip-horizontal, flip-vertical, auto-fit, bring-to-front, "
    "bring-forward, send-backward, send-to-back, lock-all, unlock-all, paste-auto-fill";

// The menu command of an arrange name; 0 for an unknown name.
unsigned arrange_command(const std::string& name);

// The names "path" takes, for its error line.
inline constexpr const char* kPathNames =
    "object-to-path, break-apart, merge, union, intersection, exclude, front-minus-back, "
    "back-minus-front, reverse, split, close, stroke-to-path, join, simplify, offset, "
    "node-corner, node-cusp, node-smooth, node-symmetric";

// The menu command of a Path menu name (or a node conversion); 0 for an unknown name.
unsigned path_command(const std::string& name);

// The names "object" takes, for its error line.
inline constexpr const char* kObjectNames =
    "group, ungroup, hide, lock, show-all, hide-all, set-clip-path, set-mask, "
    "release-clip-path, release-mask, remove-effects";

// The Object menu command of a grouping, clipping, visibility or locking name; 0 for an unknown
// name.
unsigned object_command(const std::string& name);

// Writes "align-target page|selection", "distribute-target page|selection|below", the checked
// target items ("checked ID ..."), then one line per object of the current page's layers, back
// to front: "object X1 Y1 X2 Y2 locked|unlocked selected|-" (inches, " hidden" after a hidden
// object's line), and "fill N" for a
// "<Fill>" folder of N copies. False without a design or when the file cannot be written.
bool write_arrangement(CQB_VemoWorkspaceUI& workspace, const std::string& path);

}  // namespace tarnix::app
