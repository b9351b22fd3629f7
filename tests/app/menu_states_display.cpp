// The main menu in the running program follows the design: a scripted headless run writes the
// menu bar's and the quick bar's states with nothing selected, with two rectangles selected and
// after deselecting them.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/script_run.h"

namespace {

using tarnix::test::read_text;

bool has_line(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(MenuStatesRun, TheMenusFollowTheSelection) {
    char pattern[] = "/tmp/tarnix_menu_states_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        // 32828 Select All, 32945 Deselect All.
        std::ofstream script(dir / "run.script");
        script << "menu-states " << (dir / "start.txt").string() << "\n"
               << "draw-shape 21 1 1 3 3\ndraw-shape 21 4 1 6 3\ncommand 32828\n"
               << "menu-states " << (dir / "two.txt").string() << "\n"
               << "command 32945\n"
               << "menu-states " << (dir / "none.txt").string() << "\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string start = read_text(dir / "start.txt");
    const std::string two = read_text(dir / "two.txt");
    const std::string none = read_text(dir / "none.txt");
    // The tailored menu: About first in Help, Wrapper last in Effects, no image filters.
    EXPECT_NE(start.find("> Help\n32790 on About Tarnix...\n"), std::string::npos) << start;
    EXPECT_NE(start.find("33439 grey Wrapper\n<\n> Text"), std::string::npos) << start;
    EXPECT_EQ(start.find("Image Filters"), std::string::npos) << start;
    EXPECT_TRUE(has_line(start, "57603 on Save Project")) << start;
    EXPECT_TRUE(has_line(start, "button 57603 on")) << start;
    EXPECT_TRUE(has_line(start, "32885 grey Group")) << start;

    for (const char* line : {"32885 on Group", "32986 on", "32985 on",
                             "33513 on Knockout", "57635 on Cut", "button 57635 on",
                             "button 57643 on"}) {
        EXPECT_TRUE(has_line(two, line)) << line << "\n" << two;
    }
    for (const char* line : {"32885 grey Group", "32986 grey", "57635 grey Cut",
                             "button 57635 grey", "button 57634 grey"}) {
        EXPECT_TRUE(has_line(none, line)) << line << "\n" << none;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
