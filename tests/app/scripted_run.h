// A scripted headless run of the built program of this test binary in a folder of its own.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/script_run.h"

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace tarnix::test {

// Runs "run.script" of `dir` with the home and temporary folders there; the program's output goes
// to "out.txt" there.
inline std::string scripted_run_command(const std::filesystem::path& dir) {
    return headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
}

}  // namespace tarnix::test
