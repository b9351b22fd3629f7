// The flatbed scanner in the running program: a page scanned from SANE's "test" device, the
// picture straightened to a 4 x 4 inch mat and placed on the page through Place Image.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

TEST(ScannerRun, AScannedPageIsStraightenedAndPlaced) {
    char pattern[] = "/tmp/tarnix_scanner_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "scanner list " << at << "scanners.txt\n"
               << "scanner scan test:0 75 4 4 " << at << "scan.png\n"
               << "scanner scan test:7 75 4 4 " << at << "none.png\n"
               << "rectify " << at << "scan.png 10 10 290 10 10 290 290 290 4 4 72 " << at
               << "mat.png\n"
               << "rectify " << at << "scan.png 10 10 150 10 10 290 290 10 4 4 72 " << at
               << "bad.png\n"
               << "file-answer " << at << "mat.png\n"
               << "command 33148\n"
               << "arrangement " << at << "placed.txt\n"
               << "canvas-png " << at << "scanner.png\n"
               << "close\n";
    }
    // SANE reads only the committed configuration: the "test" device with its colour pattern.
    const std::string command = "SANE_CONFIG_DIR='" + std::string(TARNIX_SOURCE_DIR) +
                                "/tests/data/scan/sane' " +
                                tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("scanner: 2 found\nscanner: 300 x 300 pixels, 24 bits\n"
                       "scanner: no scanner named test:7\nrectify: 288 x 288\n"
                       "rectify: the corners do not make a quadrilateral"),
              std::string::npos)
        << out;
    const std::string scanners = read_text(dir / "scanners.txt");
    EXPECT_NE(scanners.find("test:0\tNoname frontend-tester\ntest:1\t"), std::string::npos)
        << scanners;
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.png"));
    // One picture of the 4 inch mat on the page.
    const std::vector<tarnix::test::ArrangedBox> boxes =
        tarnix::test::arranged_boxes(read_text(dir / "placed.txt"));
    ASSERT_EQ(boxes.size(), 1u) << read_text(dir / "placed.txt");
    EXPECT_NEAR(boxes[0].x2 - boxes[0].x1, 4, 0.01);
    EXPECT_NEAR(boxes[0].y2 - boxes[0].y1, 4, 0.01);
    EXPECT_GT(std::filesystem::file_size(dir / "scanner.png"), 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
