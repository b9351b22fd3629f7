// The built program shows the cut settings window's Tiles and Extras tabs from a script: the
// page's tile listed and switched off from its check box, and a grid of copies set up on the
// Extras tab with its totals.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

TEST(CutExtraPanesRun, ScriptedTilesAndCopiesTabs) {
    char pattern[] = "/tmp/tarnix_cut_extra_panes_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\n"
               << "cut-settings zorvel 0\n"
               << "cut-settings-tab 3\n"
               << "cut-settings-report " << (dir / "tiles.txt").string() << "\n"
               << "cut-tile-row 0 12\n"
               << "cut-settings-report " << (dir / "off.txt").string() << "\n"
               << "cut-settings-tab 4\n"
               << "cut-copies on 1\n"
               << "cut-copies width 20\n"
               << "cut-copies length 20\n"
               << "cut-copies columns 3\n"
               << "cut-copies rows 2\n"
               << "cut-settings-report " << (dir / "copies.txt").string() << "\n"
               << "png-active " << (dir / "window.png").string() << "\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string tiles = tarnix::test::read_text(dir / "tiles.txt");
    EXPECT_NE(tiles.find("tabs 5\n"), std::string::npos) << tiles;
    EXPECT_NE(tiles.find("tab 3\n"), std::string::npos) << tiles;
    EXPECT_NE(tiles.find(" tiles 1\n"), std::string::npos) << tiles;
    const std::string off = tarnix::test::read_text(dir / "off.txt");
    EXPECT_NE(off.find(" tiles 0\n"), std::string::npos) << off;
    const std::string copies = tarnix::test::read_text(dir / "copies.txt");
    EXPECT_NE(copies.find("copies 1 total 6 grid "), std::string::npos) << copies;
    EXPECT_GT(std::filesystem::file_size(dir / "window.png"), 0u);
    std::filesystem::remove_all(dir);
}
