// A scripted headless run of the built program in a folder of its own: the command line and the
// texts it leaves behind.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace tarnix::test {

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs "run.script" of `dir` with the home and temporary folders there; the program's output goes
// to "out.txt" there.
inline std::string scripted_run_command(const std::filesystem::path& dir) {
    return "HOME='" + dir.string() + "' TMPDIR='" + dir.string() +
           "' LSAN_OPTIONS='suppressions=" TARNIX_SOURCE_DIR
           "/tests/lsan.supp:print_suppressions=0' '" TARNIX_APP_PATH
           "' --headless --nosplash --script '" +
           (dir / "run.script").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
}

}  // namespace tarnix::test
