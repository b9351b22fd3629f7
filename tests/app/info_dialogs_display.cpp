// Path Details and Project Info in the running program: scripted headless runs open each from
// its menu command, choose a row or a tab as a person does, and save the window's picture.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/png_pixel.h"
#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

std::filesystem::path make_dir(const char* name) {
    std::string pattern = std::string("/tmp/tarnix_") + name + "_XXXXXX";
    EXPECT_TRUE(mkdtemp(pattern.data()));
    return pattern;
}

TEST(InfoDialogsRun, PathDetailsListsTheSquaresCommandsAndMarksTheChosenOne) {
    const std::filesystem::path dir = make_dir("path_details_run");
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\nselect-all\ncommand 33373\n"
               << "row-active 1600 2\n"
               << "rows-active 1600 " << (dir / "rows.txt").string() << "\n"
               << "png-active " << (dir / "details.png").string() << "\n"
               << "click-active 1\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string rows = read_text(dir / "rows.txt");
    EXPECT_EQ(rows.rfind("M (", 0), 0u) << rows;
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 5) << "a move and four lines: " << rows;
    EXPECT_NE(rows.find(" close\n"), std::string::npos) << rows;
    EXPECT_GT(tarnix::test::png_pixel(dir / "details.png", 0, 0), -1) << "the picture was saved";
    std::filesystem::remove_all(dir);
}

TEST(InfoDialogsRun, ProjectInfoStoresTheTitleAndCountsTheColours) {
    const std::filesystem::path dir = make_dir("project_info_run");
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\ncommand 33144\n"
               << "text-active 1292 Spring sampler\n"
               << "tab-active 2098 1\n"
               << "rows-active 1600 " << (dir / "colors.txt").string() << "\n"
               << "png-active " << (dir / "info.png").string() << "\n"
               << "click-active 1\ncommand 33144\n"
               << "rows-active 1292 " << (dir / "title.txt").string() << "\n"
               << "close-active\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    EXPECT_EQ(read_text(dir / "title.txt"), "Spring sampler\n") << "stored by OK";
    const std::string colors = read_text(dir / "colors.txt");
    EXPECT_EQ(std::count(colors.begin(), colors.end(), '\n'), 1) << colors;
    EXPECT_NE(colors.find("\t1\n"), std::string::npos) << "one shape of its colour: " << colors;
    EXPECT_GT(tarnix::test::png_pixel(dir / "info.png", 0, 0), -1) << "the picture was saved";
    std::filesystem::remove_all(dir);
}

}  // namespace
