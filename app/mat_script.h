// Script step of the mat commands: choose a mat size, orientation, material size or ruler units
// through the main window's commands and report what the document and the menus show.
#pragma once

#include <string>

class CQB_VemoWorkspaceDialog;

namespace tarnix::app {

// "size ID|NAME", "orientation landscape|portrait [yes|no]", "material ID|NAME",
// "units inch|mm|cm", or "report". The answer to "Rotate Objects?" is the optional yes or no
// (no when absent). False with `error` set for a request it cannot read; `report` gets
// "mat LxS orientation O material WxH units U checked M O2 MT R".
bool run_mat_step(CQB_VemoWorkspaceDialog& window, const std::string& what,
                  const std::string& value, const std::string& answer, std::string* report,
                  std::string* error);

}  // namespace tarnix::app
