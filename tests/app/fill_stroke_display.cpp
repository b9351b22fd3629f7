// The Fill and stroke section in the running program's properties panel: a scripted headless run
// draws two shapes, shows the section from its side bar tab, drags its fill opacity slider over
// ten positions, types a refused width, clicks the round cap and bevel join buttons, chooses a
// gradient fill and a line style, then reads the section and the history back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::read_text;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(FillStrokeRun, SectionControlsMakeOneUndoStepEach) {
    const tarnix::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string at = folder.path() + "/";
    {
        std::ofstream script(dir / "run.script");
        // Tab 5 is Fill and stroke; 1412 the round cap, 1918 the bevel join.
        script << "draw-shape 21 1 1 2 2\ndraw-shape 21 3 1 4 2\nselect-all\nside-bar-tab 5\n"
               << "fill-stroke report\nfill-stroke fill-opacity-drag 90 40\n"
               << "fill-stroke width 0\nfill-stroke cap 1412\nfill-stroke join 1918\n"
               << "fill-stroke fill-type 3\nfill-stroke line-style 2\n"
               << "history " << at << "history.txt\npng " << at << "window.png\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");

    const std::string out = read_text(dir / "out.txt");
    EXPECT_TRUE(has(out, "fill-stroke fill Color kind 1 stroke Color kind 1 opacity 100 100"))
        << out;
    EXPECT_TRUE(has(out, "opacity 40 100")) << out;
    EXPECT_TRUE(has(out, "caps 010 joins 001 miter off")) << out;
    EXPECT_TRUE(has(out, "fill-stroke fill Gradient kind 3")) << out;
    EXPECT_TRUE(has(out, "line-style 2/")) << out;

    // One step for the drag, none for the width, one each for the cap, the join, the gradient
    // and the line style.
    const std::string history = read_text(dir / "history.txt");
    EXPECT_TRUE(has(history,
                    "action Fill\naction Stroke\naction Stroke\naction Fill\naction Line style\n"))
        << history;
    EXPECT_FALSE(has(history, "action Fill\naction Fill\n")) << history;
    EXPECT_TRUE(std::filesystem::exists(dir / "window.png"));
}

}  // namespace
