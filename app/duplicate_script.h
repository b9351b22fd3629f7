// The duplicate script step: a grid or a ring of copies of the selection, made and placed as the
// Duplicate dialogs' OK does.
#pragma once

#include <istream>
#include <string>

class CQB_VemoWorkspaceUI;

namespace tarnix::app {

inline constexpr const char* kDuplicateUsage =
    "duplicate grid ROWS COLS HSPACE VSPACE [group] | duplicate rotated COPIES ANGLE|auto DIR "
    "HPIVOT VPIVOT OX OY [group]";

// Reads the rest of a "duplicate" line and replaces the current page's selection by the copies
// in one step "Duplicate", the copies selected. Answers the number of objects placed, or -1
// with `error` set when the line does not read.
int run_duplicate_step(CQB_VemoWorkspaceUI& workspace, std::istream& line, std::string* error);

}  // namespace tarnix::app
