// The pen in the running program: a scripted headless run draws an open and a closed path node by
// node with real pointer and key input; the report, the history and the canvas picture follow.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

#include "tests/support/script_run.h"

namespace {

using tarnix::test::differing_pixels;
using tarnix::test::headless_script_command;
using tarnix::test::read_text;

TEST(PenPathRun, DrawsOpenAndClosedPathsNodeByNode) {
    char pattern[] = "/tmp/tarnix_pen_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        // 57643 Undo.
        script << "canvas-png " << at << "empty.png\n"
               << "pen-path open 2 2 4 2 4 4\n"
               << "history " << at << "open.txt\ncanvas-png " << at << "open.png\n"
               << "pen-path close 6 2 8 2 8 4\n"
               << "history " << at << "closed.txt\n"
               << "pen-path open 9 9\n"
               << "history " << at << "abandoned.txt\n"
               << "command 57643\ncommand 57643\ncommand 57643\ncommand 57643\n"
               << "canvas-png " << at << "undone.png\nclose\n";
    }
    const std::string command =
        headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: pen path: 3 nodes, open\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: pen path: 3 nodes, closed\n"), std::string::npos) << out;
    EXPECT_EQ(read_text(dir / "open.txt").rfind(
                  "action Draw path\naction Draw path\naction Draw path\nposition 3\n", 0),
              0u)
        << read_text(dir / "open.txt");
    EXPECT_EQ(read_text(dir / "closed.txt")
                  .rfind("action Draw path\naction Draw path\naction Draw path\n"
                         "action Draw path\naction Draw path\naction Draw path\nposition 6\n",
                         0),
              0u)
        << read_text(dir / "closed.txt");
    // A single click ended with Enter leaves nothing, as an undoable step of its own.
    EXPECT_NE(read_text(dir / "abandoned.txt").find("action Draw path\naction Delete shape\n"),
              std::string::npos)
        << read_text(dir / "abandoned.txt");

    cairo_surface_t* pictures[3] = {};
    const char* names[3] = {"empty.png", "open.png", "undone.png"};
    for (int i = 0; i < 3; ++i) {
        pictures[i] = cairo_image_surface_create_from_png((at + names[i]).c_str());
        ASSERT_EQ(cairo_surface_status(pictures[i]), CAIRO_STATUS_SUCCESS) << names[i];
    }
    EXPECT_GT(differing_pixels(pictures[0], pictures[1]), 200) << "the open path shows";
    // Four undos: the abandoned click (two steps) and the closed path's last two nodes; the
    // open path is still there.
    EXPECT_GT(differing_pixels(pictures[0], pictures[2]), 200);
    for (cairo_surface_t* picture : pictures) {
        cairo_surface_destroy(picture);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
