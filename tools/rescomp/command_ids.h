// rescomp's command-name step: the names menus and accelerators give their ids, as constants.
#pragma once

#include <string>

namespace tarnix::rescomp {

// Reads FOLDER's menus/*.menu, accelerators/*.acc and commands/*.names and writes HEADER (a
// constant per command, `cmd::kFileImport = 32831`) and TABLE.cpp (the id and name of each).
// Every id must have one name and every name one id; prints every error and answers the
// process exit code.
int compile_command_ids(const std::string& header, const std::string& table,
                        const std::string& folder);

}  // namespace tarnix::rescomp
