// The distort tool in the running program: a scripted headless run draws a rectangle, chooses
// the tool, drags two corners of its envelope (one across the diagonal) and leaves the tool; the
// envelope, the history and the canvas picture follow.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::differing_pixels;
using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

// The "corners" line of an envelope report against the expected inches, within 0.05.
void expect_corners_near(const std::string& report, const std::vector<double>& expected) {
    const std::size_t at = report.find("corners ");
    ASSERT_NE(at, std::string::npos) << report;
    std::istringstream line(report.substr(at + 8));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        double value = 0;
        ASSERT_TRUE(line >> value) << report;
        EXPECT_NEAR(value, expected[i], 0.05) << "value " << i << " of " << report;
    }
}

TEST(DistortToolRun, WarpsARectangleAsOneStep) {
    char pattern[] = "/tmp/tarnix_distort_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 2 2 4 3\n"
               << "tool 10\n"
               << "distort-envelope " << at << "reset.txt\n"
               << "canvas-png " << at << "before.png\n"
               << "distort-corner 3 5 4\n"
               << "distort-envelope " << at << "warped.txt\n"
               << "distort-corner 3 2.5 2\n"
               << "distort-envelope " << at << "clamped.txt\n"
               << "canvas-png " << at << "after.png\n"
               << "tool 0\n"
               << "history " << at << "history.txt\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // The rectangle lands on whole pixels of the view, so its corners are near the points given.
    const std::string reset = read_text(dir / "reset.txt");
    EXPECT_EQ(reset.rfind("shown 1\nactive 0\n", 0), 0u) << reset;
    expect_corners_near(reset, {2, 2, 4, 2, 4, 3, 2, 3});
    const std::string warped = read_text(dir / "warped.txt");
    EXPECT_EQ(warped.rfind("shown 1\nactive 1\n", 0), 0u) << warped;
    expect_corners_near(warped, {2, 2, 4, 2, 5, 4, 2, 3});
    // The diagonal from C2 (4, 2) to C4 (2, 3) stops the corner short of it.
    const std::string clamped = read_text(dir / "clamped.txt");
    EXPECT_NE(clamped.find("convex 1\nfinite 1\n"), std::string::npos) << clamped;
    EXPECT_EQ(clamped.find("corners 2 2 4 2 2.5 2 "), std::string::npos) << clamped;
    const std::string history = read_text(dir / "history.txt");
    EXPECT_NE(history.find("action Distort\nposition"), std::string::npos) << history;
    EXPECT_EQ(history.find("action Distort\naction Distort"), std::string::npos) << history;

    cairo_surface_t* before = cairo_image_surface_create_from_png((at + "before.png").c_str());
    cairo_surface_t* after = cairo_image_surface_create_from_png((at + "after.png").c_str());
    ASSERT_EQ(cairo_surface_status(before), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(after), CAIRO_STATUS_SUCCESS);
    EXPECT_GT(differing_pixels(before, after), 100) << "the warped rectangle shows";
    cairo_surface_destroy(before);
    cairo_surface_destroy(after);
    std::filesystem::remove_all(dir);
}

}  // namespace
