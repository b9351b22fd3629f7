// The Position and size section in the running program: a scripted headless run draws a
// rectangle, shows the section from its side bar tab, types a position by the centre reference
// and a width, nudges, turns the align target and reads the menu's check marks and the history.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::read_text;

using tarnix::test::has;

// The number of a "NAME VALUE in" line; NaN when there is none.
double value_of(const std::string& text, const std::string& name) {
    const std::size_t at = text.find(name + " ");
    return at == std::string::npos ? std::nan("") : std::atof(text.c_str() + at + name.size() + 1);
}

TEST(PosSizeRun, TypedPositionSizeAndAlignTargetThroughTheSection) {
    const tarnix::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string at = folder.path() + "/";
    {
        std::ofstream script(dir / "run.script");
        // Tab 4 is Position and size; 1922 the reference picker (cell 4 its centre), 1063 X,
        // 1065 W, 1095 nudge left, 1807 the align target list.
        script << "draw-shape 21 1 1 3 2\nside-bar-tab 4\nside-bar " << at << "side.txt\n"
               << "pos-size " << at << "drawn.txt\n"
               << "pos-size-press 1922 4\npos-size-type 1063 5\npos-size " << at << "moved.txt\n"
               << "pos-size-type 1065 4 in\npos-size " << at << "scaled.txt\n"
               << "pos-size-press 1095\npos-size " << at << "nudged.txt\n"
               << "pos-size-press 1807 1\npos-size " << at << "target.txt\n"
               << "history " << at << "history.txt\npng " << at
               << "window.png\n"
               // The align target is a stored setting: the run leaves it as it was.
               << "pos-size-press 1807 0\npos-size " << at << "restored.txt\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");

    const std::string side = read_text(dir / "side.txt");
    EXPECT_TRUE(has(side, "section 4 shown\n")) << side;

    const std::string drawn = read_text(dir / "drawn.txt");
    EXPECT_TRUE(has(drawn, "enabled 1\n")) << drawn;
    EXPECT_TRUE(has(drawn, "reference 0\n")) << drawn;
    // The stored align target (the selection by default) is checked from the start.
    EXPECT_TRUE(has(drawn, "target 1\n")) << drawn;
    EXPECT_TRUE(has(drawn, "menu page 0 selection 1\n")) << drawn;
    EXPECT_NEAR(value_of(drawn, "w"), 2, 0.06) << drawn;

    // The centre of the rectangle is put at x = 5 in; its width is kept.
    const std::string moved = read_text(dir / "moved.txt");
    EXPECT_TRUE(has(moved, "x 5.000 in\n")) << moved;
    EXPECT_TRUE(has(moved, "reference 4\n")) << moved;

    // The width typed with the centre reference keeps the left edge: the centre moves 1 in.
    const std::string scaled = read_text(dir / "scaled.txt");
    EXPECT_TRUE(has(scaled, "w 4.000 in\n")) << scaled;
    // The drawn rectangle's edges land on whole pixels of the view, about 0.05 in each.
    EXPECT_NEAR(value_of(scaled, "x"), 6, 0.06) << scaled;

    // One nudge of the stored increment (0.01 in by default) to the left; Y keeps its text.
    const std::string nudged = read_text(dir / "nudged.txt");
    EXPECT_NEAR(value_of(nudged, "x"), value_of(scaled, "x") - 0.01, 0.0011) << nudged;
    EXPECT_EQ(value_of(nudged, "y"), value_of(scaled, "y")) << nudged;
    EXPECT_TRUE(has(nudged, "w 4.000 in\n")) << nudged;

    const std::string target = read_text(dir / "target.txt");
    EXPECT_TRUE(has(target, "target 1\n")) << target;
    EXPECT_TRUE(has(target, "menu page 0 selection 1\n")) << target;
    const std::string restored = read_text(dir / "restored.txt");
    EXPECT_TRUE(has(restored, "target 0\n")) << restored;
    EXPECT_TRUE(has(restored, "menu page 1 selection 0\n")) << restored;

    const std::string history = read_text(dir / "history.txt");
    EXPECT_TRUE(has(history,
                    "action Add shape\naction Move object\naction Scale object\n"
                    "action Move object\n"))
        << history;
    EXPECT_TRUE(std::filesystem::exists(dir / "window.png"));
}

}  // namespace
