// Script step that packages files into a library folder, as the library browsers' import does.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "publish-files FOLDER FILE...": a package of the files (price 0, category "Miscellaneous", the
// signed-in account's user name as owner, or none) built into FOLDER, or into the My Designs
// folder for "my-designs". Prints "publish: N written" and each written file's name to `out`;
// false when the run fails.
bool run_publish_files(CQB_VemoWorkspaceUI& workspace, const std::string& folder,
                       const std::vector<std::string>& files, std::ostream& out);

}  // namespace tarnix::app
