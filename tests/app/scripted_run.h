// A scripted headless run of the built program of this test binary in a folder of its own.
#pragma once

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pty.h"
#include "tests/support/script_run.h"

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace tarnix::test {

// How many "object" lines a report of the program's objects holds.
inline int object_lines(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        count += line.rfind("object ", 0) == 0 ? 1 : 0;
    }
    return count;
}

// One "object" line of an "arrangement" file: the object's box in inches.
struct ArrangedBox {
    double x1, y1, x2, y2;
};

// The object boxes of an "arrangement" file's text, back to front.
inline std::vector<ArrangedBox> arranged_boxes(const std::string& arrangement) {
    std::vector<ArrangedBox> boxes;
    std::istringstream in(arrangement);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        ArrangedBox b{};
        if (words >> key && key == "object" && words >> b.x1 >> b.y1 >> b.x2 >> b.y2) {
            boxes.push_back(b);
        }
    }
    return boxes;
}

// Runs "run.script" of `dir` with the home and temporary folders there; the program's output goes
// to "out.txt" there.
inline std::string scripted_run_command(const std::filesystem::path& dir) {
    return headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
}

// The run of `dir` while the cutter's end of `pty` is read as a cutter would, so the program's
// writes never fill the line; answers the run's exit status and adds what arrived to `received`.
inline int scripted_run_reading(const std::filesystem::path& dir, const Pty& pty,
                                std::string& received) {
    std::atomic<bool> program_ended{false};
    std::thread reader([&] {
        while (!program_ended.load()) {
            received += pty.drain(50);
        }
        received += pty.drain(50);
    });
    const int status = std::system(scripted_run_command(dir).c_str());
    program_ended.store(true);
    reader.join();
    return status;
}

}  // namespace tarnix::test
