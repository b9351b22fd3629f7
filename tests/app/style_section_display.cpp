// The Style section in the running program: a scripted headless run draws two shapes, shows the
// section from its side bar tab, gives them a shadow and its size, ticks weld and makes them
// Draw, then reads the section and the history back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::read_text;

using tarnix::test::has;

TEST(StyleSectionRun, ShadowWeldAndCutLineTypeThroughTheSection) {
    const tarnix::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string at = folder.path() + "/";
    {
        std::ofstream script(dir / "run.script");
        // Tab 6 is Style; 1071 style, 1139 shadow size, 1142 weld, 1190 cut line type.
        script << "draw-shape 21 1 1 2 2\ndraw-shape 21 3 1 4 2\nselect-all\nside-bar-tab 6\n"
               << "style-section " << at << "first.txt\n"
               << "style-section-press 1071 1\nstyle-section-type 1139 0.25\n"
               << "style-section-press 1142\nstyle-section-press 1190 1\n"
               << "style-section " << at << "changed.txt\n"
               << "history " << at << "history.txt\npng " << at << "window.png\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");

    const std::string first = read_text(dir / "first.txt");
    EXPECT_TRUE(has(first, "style 0 of 8\n")) << first;
    EXPECT_TRUE(has(first, "weld 0\n")) << first;
    EXPECT_TRUE(has(first, "enabled 1\n")) << first;
    EXPECT_TRUE(has(first, "cut-line-types\nCut\nDraw\n(Print+Cut) Cut Only\n")) << first;

    const std::string changed = read_text(dir / "changed.txt");
    EXPECT_TRUE(has(changed, "style 1 of 8\n")) << changed;
    EXPECT_TRUE(has(changed, "size 0.25\n")) << changed;
    EXPECT_TRUE(has(changed, "weld 1\n")) << changed;
    EXPECT_TRUE(has(changed, "cut-line-type 1 of 5\n")) << changed;
    EXPECT_TRUE(has(changed, "shown size miter")) << changed;

    const std::string history = read_text(dir / "history.txt");
    EXPECT_TRUE(has(history, "action Style\naction Shadow size\naction Weld\naction Cut/Draw\n"))
        << history;
    EXPECT_TRUE(std::filesystem::exists(dir / "window.png"));
}

}  // namespace
