// The program run headless on a script, for the display tests of tests/app: its private home and
// temporary folder, the leak suppressions, and its output kept in a file.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#if !defined(TARNIX_APP_PATH) || !defined(TARNIX_SOURCE_DIR)
#error "TARNIX_APP_PATH and TARNIX_SOURCE_DIR must be defined"
#endif

namespace tarnix::test {

inline std::string read_text_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shell command running the program on `script` with `dir` as home and temporary folder;
// standard output and errors go to `output`.
inline std::string scripted_run_command(const std::filesystem::path& dir,
                                        const std::filesystem::path& script,
                                        const std::filesystem::path& output) {
    return "HOME='" + dir.string() + "' TMPDIR='" + dir.string() +
           "' LSAN_OPTIONS='suppressions=" TARNIX_SOURCE_DIR
           "/tests/lsan.supp:print_suppressions=0' '" TARNIX_APP_PATH
           "' --headless --nosplash --script '" +
           script.string() + "' > '" + output.string() + "' 2>&1";
}

}  // namespace tarnix::test
