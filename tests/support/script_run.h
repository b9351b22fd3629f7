// Scripted headless runs of the program in a private folder: the command that runs one, the text
// of the files it writes and how far two of its pictures differ.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tarnix::test {

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether a report the program wrote holds a line or phrase.
inline bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The colour of one pixel of a picture.
inline std::uint32_t picture_pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

// Pixels that differ between two pictures of one size (colour only).
inline int differing_pixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    int count = 0;
    for (int y = 0; y < height; ++y) {
        const auto* row_a = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        const auto* row_b = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < width; ++x) {
            count += (row_a[x] & 0xFFFFFF) != (row_b[x] & 0xFFFFFF);
        }
    }
    return count;
}

// Runs `program` headless on dir/run.script with HOME and TMPDIR in `dir` and its output in
// dir/out.txt; the leaks the source tree's tests/lsan.supp names are not reported.
inline std::string headless_script_command(const std::string& program,
                                           const std::string& source_dir,
                                           const std::filesystem::path& dir) {
    return "HOME='" + dir.string() + "' TMPDIR='" + dir.string() + "' LSAN_OPTIONS='suppressions=" +
           source_dir + "/tests/lsan.supp:print_suppressions=0' '" + program +
           "' --headless --nosplash --script '" + (dir / "run.script").string() + "' > '" +
           (dir / "out.txt").string() + "' 2>&1";
}

}  // namespace tarnix::test
