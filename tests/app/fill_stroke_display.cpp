// The Fill and stroke section's changes in the running program: a scripted headless run draws
// two shapes, drags the fill opacity over ten positions, types a refused width, picks a round cap
// and a gradient fill, then reads the history back.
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

TEST(FillStrokeRun, DragWidthCapAndGradientAsUndoSteps) {
    const tarnix::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string at = folder.path() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 2 2\ndraw-shape 21 3 1 4 2\nselect-all\n"
               << "fill-stroke report\nfill-stroke fill-opacity-drag 90 40\n"
               << "fill-stroke width 0\nfill-stroke cap 1412\nfill-stroke fill-type 3\n"
               << "history " << at << "history.txt\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");

    const std::string out = read_text(dir / "out.txt");
    EXPECT_TRUE(has(out, "fill-stroke fill Color kind 1 stroke Color kind 1 opacity 100 100"))
        << out;
    EXPECT_TRUE(has(out, "opacity 40 100")) << out;
    EXPECT_TRUE(has(out, "fill-stroke fill Gradient kind 3")) << out;

    // One step for the drag, none for the width, one for the cap and one for the gradient.
    const std::string history = read_text(dir / "history.txt");
    EXPECT_TRUE(has(history, "action Fill\naction Stroke\naction Fill\n")) << history;
    EXPECT_FALSE(has(history, "action Fill\naction Fill\naction Fill\n")) << history;
}

}  // namespace
