// The project files' view of a registration-mark layout, answered by the cutting layer's layout.
#pragma once

class CQB_VemoRegMarksAccess;

namespace tarnix::app {

// Handed to the project files at start-up (SetRegMarksAccess).
const CQB_VemoRegMarksAccess& regmarks_access();

}  // namespace tarnix::app
