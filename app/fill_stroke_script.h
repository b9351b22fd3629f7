// Script steps of the Fill and stroke section's changes: the section's swatches on hidden
// buttons of the main window, refreshed from the selection, then one change applied.
#pragma once

#include <iosfwd>
#include <string>

class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// ACTION [VALUE]: "fill-type N", "stroke-type N", "fill-opacity N", "stroke-opacity N",
// "fill-opacity-drag FROM TO" (ten positions held, then the release), "width TEXT",
// "miter TEXT", "cap ID", "join ID", "line-style N", "edit-line-style N" or "report". Each
// prints "fill-stroke fill TYPE kind K stroke TYPE kind K opacity F S width W steps N last NAME".
bool run_fill_stroke_step(CQB_VemoWorkspaceUI& workspace, const std::string& action,
                          const std::string& value, std::ostream& report);

}  // namespace tarnix::app
