// The camera scan in the running program: a scripted run scans the committed photograph of the
// scanning sheet and finds the cut area placed on the page as one step; a picture without the
// sheet's marks fails at a stage and places nothing; a still picture becomes a camera; File > DAV
// i-Scan shows the straightened photo and lays it on the mat.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::arranged_boxes;
using tarnix::test::read_text;

// Pixels of the picture in a clear colour (channels at least 50 apart), as the cut area's quarters
// are and the grid, mat and page are not.
int iscan_display_coloured_pixels(const std::string& png) {
    return tarnix::test::count_png_pixels(png, [](int r, int g, int b) {
        return std::max({r, g, b}) - std::min({r, g, b}) >= 50;
    });
}

TEST(IScanRun, APhotographedSheetIsPlacedAsTheCutArea) {
    char pattern[] = "/tmp/tarnix_iscan_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string data = std::string(TARNIX_SOURCE_DIR) + "/tests/data/";
    {
        std::ofstream script(dir / "run.script");
        script << "iscan-photo " << data << "scan/mat_still.png\n"
               << "iscan-photo " << data << "scan/iscan_sheet.jpg\n"
               << "arrangement " << at << "scan.txt\n"
               << "history " << at << "history.txt\n"
               << "canvas-png " << at << "scan.png\n"
               << "iscan-photo " << at << "missing.jpg\n"
               << "camera-still \"Mat still\" " << data << "scan/mat_still.png\n"
               << "camera-still \"Lens\" " << at << "missing.png\n"
               // File > DAV i-Scan: the photo chosen, its straightened cut area shown, OK lays
               // it on the mat under the design.
               << "file-answer " << data << "scan/iscan_sheet.jpg\n"
               << "command 33634\n"
               << "button-active 2462\n"
               << "png-item-active 1760 " << at << "p.png\n"
               << "button-active 1\n"
               << "canvas-png " << at << "c.png\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("\niscan: placed\niscan: cannot read "), std::string::npos) << out;
    EXPECT_NE(out.find("iscan: failed at stage "),
              std::string::npos)
        << out;
    // The still camera takes the picture at its size; an unreadable one is refused.
    EXPECT_NE(out.find("camera-still: Mat still 64 x 48\ncamera-still: cannot read "),
              std::string::npos)
        << out;
    // One group: the 263 mm square at 20 mm, 20 mm.
    const std::vector<tarnix::test::ArrangedBox> boxes = arranged_boxes(read_text(dir / "scan.txt"));
    ASSERT_EQ(boxes.size(), 1u) << read_text(dir / "scan.txt");
    const double mm = 1 / 25.4;
    EXPECT_NEAR(boxes[0].x1, 20 * mm, 2e-3);
    EXPECT_NEAR(boxes[0].y1, 20 * mm, 2e-3);
    EXPECT_NEAR(boxes[0].x2 - boxes[0].x1, 263 * mm, 2e-3);
    EXPECT_NEAR(boxes[0].y2 - boxes[0].y1, 263 * mm, 2e-3);
    const std::string history = read_text(dir / "history.txt");
    EXPECT_NE(history.find("action DAV i-Scan\n"), std::string::npos) << history;
    EXPECT_GT(std::filesystem::file_size(dir / "scan.png"), 0u);
    // The dialog's preview showed the straightened picture's coloured quarters, and OK laid
    // them on the mat.
    EXPECT_GT(iscan_display_coloured_pixels(at + "p.png"), 10000);
    EXPECT_GT(iscan_display_coloured_pixels(at + "c.png"), 20000);
    std::filesystem::remove_all(dir);
}

}  // namespace
