// The Edit menu in the running program: a scripted headless run selects an imported drawing,
// copies and pastes it through the menu commands, then undoes the paste; the canvas pictures and
// the history follow.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/script_run.h"

namespace {

using tarnix::test::differing_pixels;
using tarnix::test::headless_script_command;
using tarnix::test::read_text;

TEST(EditCommandsRun, CopyPasteAndUndoThroughTheEditMenu) {
    char pattern[] = "/tmp/tarnix_edit_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        // 32828 Select All, 32945 Deselect All, 57634 Copy, 57637 Paste, 57643 Undo.
        script << "import-dxf " TARNIX_SOURCE_DIR "/tests/data/dxf/drawing.dxf\n"
               << "command 32945\ncanvas-png " << at << "before.png\n"
               << "command 32828\ncommand 57634\ncommand 57637\ncommand 32945\n"
               << "canvas-png " << at << "pasted.png\nhistory " << at << "pasted.txt\n"
               << "command 57643\ncommand 32945\ncanvas-png " << at << "undone.png\n"
               << "history " << at << "undone.txt\nclose\n";
    }
    const std::string command =
        headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    EXPECT_EQ(read_text(dir / "pasted.txt"),
              "action Paste\nposition 1\nitem 57643 Undo (Paste)\tCtrl+Z\n"
              "item 57644 Redo\tCtrl+Shift+Z\n");
    EXPECT_EQ(read_text(dir / "undone.txt"),
              "action Paste\nposition 0\nitem 57643 Undo\tCtrl+Z\n"
              "item 57644 Redo (Paste)\tCtrl+Shift+Z\n");

    cairo_surface_t* pictures[3] = {};
    const char* names[3] = {"before.png", "pasted.png", "undone.png"};
    for (int i = 0; i < 3; ++i) {
        pictures[i] = cairo_image_surface_create_from_png((at + names[i]).c_str());
        ASSERT_EQ(cairo_surface_status(pictures[i]), CAIRO_STATUS_SUCCESS) << names[i];
    }
    // The copy lies a quarter inch off the drawing; undoing it gives the first picture back.
    EXPECT_GT(differing_pixels(pictures[0], pictures[1]), 40);
    EXPECT_EQ(differing_pixels(pictures[0], pictures[2]), 0);
    for (cairo_surface_t* picture : pictures) {
        cairo_surface_destroy(picture);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
