// rescomp's resource-pack step: a resource folder compiled into C++ holding the pack's bytes.
#pragma once

#include <string>

namespace tarnix::rescomp {

// Compiles FOLDER (dialogs/, accelerators/, icons/) into OUTPUT.cpp; prints every error and
// answers the process exit code.
int compile_pack(const std::string& output, const std::string& folder);

}  // namespace tarnix::rescomp
