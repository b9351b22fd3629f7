// The Layers list in the running program: a scripted headless run hides, locks, selects and drags
// rows with real pointer messages; the rows, the undo history and the list's picture follow.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/png_pixel.h"
#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::png_pixel;
using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

TEST(LayersListRun, HidesLocksSelectsAndDragsRowsWithOneUndoStep) {
    char pattern[] = "/tmp/tarnix_layers_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        // 57643 Undo. Rows are 32 pixels high; the drag ends on the boundary above the top row.
        script << "draw-shape 21 1 1 2 2\ndraw-shape 21 3 1 4 2\ndraw-shape 21 5 1 6 2\n"
               << "layers rows " << at << "drawn.txt\n"
               << "layers click 12 0\nlayers click 21 1\nlayers click 150 2\n"
               << "layers rows " << at << "clicked.txt\n"
               << "layers png " << at << "clicked.png\n"
               << "layers drag 150 2 150 0\n"
               << "layers rows " << at << "dragged.txt\n"
               << "history " << at << "history.txt\n"
               << "command 57643\n"
               << "layers rows " << at << "undone.txt\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");

    EXPECT_EQ(read_text(dir / "drawn.txt"),
              "0  shown unlocked -\n0  shown unlocked -\n0  shown unlocked -\n");
    EXPECT_EQ(read_text(dir / "clicked.txt"),
              "0  hidden unlocked -\n0  shown locked -\n0  shown unlocked selected\n");
    EXPECT_EQ(read_text(dir / "dragged.txt"),
              "0  shown unlocked -\n0  hidden unlocked -\n0  shown locked -\n");
    EXPECT_NE(read_text(dir / "history.txt").find("Move layer"), std::string::npos)
        << read_text(dir / "history.txt");
    EXPECT_EQ(read_text(dir / "undone.txt"),
              "0  hidden unlocked -\n0  shown locked -\n0  shown unlocked selected\n");

    // A row's grey, the selected row's blue, the empty list below.
    const std::filesystem::path png = dir / "clicked.png";
    EXPECT_EQ(png_pixel(png, 250, 10), 0xC8C8C8);
    EXPECT_EQ(png_pixel(png, 250, 2 * 32 + 10), 0xB5D5FF);
    EXPECT_EQ(png_pixel(png, 250, 3 * 32 + 10), 0x323232);
    std::filesystem::remove_all(dir);
}

}  // namespace
