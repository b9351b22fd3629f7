// rescomp's file reading and its write-only-on-change output.
#pragma once

#include <string>

namespace tarnix::rescomp {

// The whole file at PATH in OUT; false when it cannot be opened.
bool read_file(const std::string& path, std::string& out);

// Writes TEXT to PATH unless the file already holds it, so an unchanged output does not rebuild
// its users; prints an error and answers the process exit code.
int write_if_changed(const std::string& path, const std::string& text);

}  // namespace tarnix::rescomp
