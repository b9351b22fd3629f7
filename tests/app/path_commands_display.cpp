// The Path menu in the running program: a scripted headless run draws two overlapping
// rectangles, unites them, undoes the union and strokes one to a path; the page's objects, the
// history with the Undo item's text and the canvas pictures follow.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::differing_pixels;
using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

// The "object" lines of an arrangement report.
int objects_in(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        count += line.rfind("object ", 0) == 0 ? 1 : 0;
    }
    return count;
}

TEST(PathCommandsRun, UnionUndoAndStrokeToPathThroughThePathMenu) {
    char pattern[] = "/tmp/tarnix_path_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\ndraw-shape 21 2 2 4 4\nselect-all\n"
               << "arrangement " << at << "drawn.txt\ncanvas-png " << at << "drawn.png\n"
               << "path union\narrangement " << at << "united.txt\n"
               << "canvas-png " << at << "united.png\nhistory " << at << "united-history.txt\n"
               << "command 57643\narrangement " << at << "undone.txt\n"
               << "canvas-png " << at << "undone.png\n"
               << "path intersection-of-nothing\n"
               << "select-all\npath stroke-to-path\nhistory " << at << "stroked.txt\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");

    EXPECT_EQ(objects_in(read_text(dir / "drawn.txt")), 2) << read_text(dir / "drawn.txt");
    EXPECT_EQ(objects_in(read_text(dir / "united.txt")), 1) << read_text(dir / "united.txt");
    EXPECT_EQ(objects_in(read_text(dir / "undone.txt")), 2);
    const std::string united = read_text(dir / "united-history.txt");
    EXPECT_NE(united.find("action Union\n"), std::string::npos) << united;
    EXPECT_NE(united.find("item 57643 Undo (Union)"), std::string::npos) << united;
    const std::string stroked = read_text(dir / "stroked.txt");
    EXPECT_NE(stroked.find("item 57643 Undo (Stroke to Path)"), std::string::npos) << stroked;
    EXPECT_EQ(stroked.find("action Union"), std::string::npos) << "undone and replaced";
    EXPECT_NE(read_text(dir / "out.txt").find("path needs one of"), std::string::npos);

    cairo_surface_t* pictures[3] = {};
    const char* names[3] = {"drawn.png", "united.png", "undone.png"};
    for (int i = 0; i < 3; ++i) {
        pictures[i] = cairo_image_surface_create_from_png((at + names[i]).c_str());
        ASSERT_EQ(cairo_surface_status(pictures[i]), CAIRO_STATUS_SUCCESS) << names[i];
    }
    EXPECT_GT(differing_pixels(pictures[0], pictures[1]), 20) << "the inner edges are gone";
    EXPECT_EQ(differing_pixels(pictures[0], pictures[2]), 0) << "undo puts them back";
    for (cairo_surface_t* picture : pictures) {
        cairo_surface_destroy(picture);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
