// Version-1 projects in the running program: File > Open of a ".plyx" file shows its page, one
// group of lettering whose shapes stand where the file's outlines put them; File > Import adds
// the file's page to the design, named after the file, and the command line opens one.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

#include "tests/support/golden_image.h"
#include "tests/support/script_run.h"

namespace {

using tarnix::test::headless_script_command;
using tarnix::test::read_text;

const std::string kLetters = TARNIX_SOURCE_DIR "/tests/data/project/legacy/v1/letters.plyx";

// Runs `lines` in a fresh program folder; its output, or "exit N" and the output.
std::string run_v1_script(const std::filesystem::path& dir, const std::string& lines) {
    std::filesystem::create_directories(dir / "out");
    std::ofstream(dir / "run.script") << lines;
    const std::string command = headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
    const int status = std::system(command.c_str());
    const std::string out = read_text(dir / "out.txt");
    return status == 0 ? out : "exit " + std::to_string(status) + "\n" + out;
}

// The numbers of the arrangement's "object" lines, four a box.
std::vector<double> v1_object_boxes(const std::string& arrangement) {
    std::istringstream lines(arrangement);
    std::vector<double> boxes;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word != "object") {
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            double v = 0;
            words >> v;
            boxes.push_back(v);
        }
    }
    return boxes;
}

TEST(LegacyV1Run, LettersOpenThroughFileOpen) {
    char pattern[] = "/tmp/tarnix_v1_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string out = run_v1_script(dir, "file-answer " + kLetters +
                                                   "\n"
                                                   "command 57601\n"
                                                   "window-title\n"
                                                   "pages objects\n"
                                                   "arrangement " +
                                                   at +
                                                   "out/v1.txt\n"
                                                   "canvas-png " +
                                                   at +
                                                   "out/v1.png\n"
                                                   "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    EXPECT_NE(out.find(" from ZORVEL: letters"), std::string::npos) << out;
    // One page of one group.
    EXPECT_NE(out.find("tarnix: page objects Page 1:1\n"), std::string::npos) << out;
    // The group's box in inches: from the "A" at 1, 1 in to the right of the "C", 0.8 in of its
    // 900 of 1024 units past 2.8 in, and 1 in high; the first point of each outline is cut to
    // whole legacy units (1/56 in).
    const std::vector<double> boxes = v1_object_boxes(read_text(dir / "out/v1.txt"));
    ASSERT_EQ(boxes.size(), 4u) << read_text(dir / "out/v1.txt");
    const double expected[] = {1.0, 1.0, 2.8 + 0.8 * 900 / 1024, 2.0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(boxes[k], expected[k], 0.02) << k;
    }
    // The letters on the mat, the hole of the "A" among them.
    cairo_surface_t* picture =
        cairo_image_surface_create_from_png((dir / "out/v1.png").string().c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    cairo_surface_t* piece = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 60);
    cairo_t* cr = cairo_create(piece);
    cairo_set_source_surface(cr, picture, -30, -30);
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_TRUE(tarnix::test::MatchesGolden(
        piece, tarnix::test::golden_path("legacy_v1_letters_120x60.png")));
    cairo_surface_destroy(piece);
    cairo_surface_destroy(picture);
    std::filesystem::remove_all(dir);
}

TEST(LegacyV1Run, ImportedAndGivenOnTheCommandLine) {
    char pattern[] = "/tmp/tarnix_v1_import_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string styles = TARNIX_SOURCE_DIR "/tests/data/project/legacy/v1/styles.plyx";
    const std::string out = run_v1_script(dir, "import-file " + styles +
                                                   "\n"
                                                   "window-title\n"
                                                   "pages objects\n"
                                                   "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    // The start's design keeps its page; the file's two groups come on a page of their own.
    EXPECT_NE(out.find(" from ZORVEL: Untitled-1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: page objects Page 1:0 Page 2 (styles):2\n"), std::string::npos)
        << out;
    std::ofstream(dir / "run.script") << "window-title\npages objects\nclose\n";
    const std::string command = headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
    // The file follows the script on the command line.
    const std::string with_file = command.substr(0, command.find(" > ")) + " '" + kLetters + "'" +
                                  command.substr(command.find(" > "));
    ASSERT_EQ(std::system(with_file.c_str()), 0) << read_text(dir / "out.txt");
    const std::string opened = read_text(dir / "out.txt");
    EXPECT_NE(opened.find(" from ZORVEL: letters\n"), std::string::npos) << opened;
    EXPECT_NE(opened.find("tarnix: page objects Page 1:1\n"), std::string::npos) << opened;
    std::filesystem::remove_all(dir);
}

}  // namespace
