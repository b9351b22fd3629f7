// A scripted headless run of the built program of this test binary in a folder of its own.
#pragma once

#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

// The pixels of a PNG the run wrote for which `keep(red, green, blue)` holds; -1 when the file
// cannot be read.
inline int count_png_pixels(const std::string& png,
                            const std::function<bool(int, int, int)>& keep) {
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
    int count = -1;
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
        count = 0;
        const int w = cairo_image_surface_get_width(picture);
        const int h = cairo_image_surface_get_height(picture);
        const int stride = cairo_image_surface_get_stride(picture);
        const unsigned char* data = cairo_image_surface_get_data(picture);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < w; ++x) {
                count += keep(row[x] >> 16 & 0xFF, row[x] >> 8 & 0xFF, row[x] & 0xFF) ? 1 : 0;
            }
        }
    }
    cairo_surface_destroy(picture);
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
