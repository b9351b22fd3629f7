// Script steps of the properties panel's Fill and stroke section: its controls chosen, typed
// into, dragged and clicked as a person would, then what it shows reported.
#pragma once

#include <iosfwd>
#include <string>

class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// ACTION [VALUE]: "fill-type N", "stroke-type N", "fill-opacity N", "stroke-opacity N" (typed
// into the box), "fill-opacity-drag FROM TO" (the slider dragged over ten positions, then
// released), "width TEXT", "miter TEXT", "cap ID", "join ID" (the button clicked), "line-style N",
// "edit-line-style N" (entry N chosen, then Edit clicked) or "report". Each prints
// "fill-stroke fill TYPE kind K stroke TYPE kind K opacity F S width W steps N last NAME caps C
// joins J miter M line-style L".
bool run_fill_stroke_step(CQB_VemoWorkspaceUI& workspace, const std::string& action,
                          const std::string& value, std::ostream& report);

}  // namespace tarnix::app
