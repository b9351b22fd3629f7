// The "Pattern Fill" window in the running program: a scripted headless run draws a 2 x 1 inch
// rectangle, opens the window from the Fill and stroke section's fill kind list, picks
// "Stripes" in "My Patterns/Stripes", makes the tile 2 inches wide, previews and confirms; then
// opens it again from the swatch, loads "blue.jpg" on the "Load Image" tab and cancels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::has;
using tarnix::test::read_text;

TEST(PatternFillRun, PickedPreviewedAndConfirmedFromTheFillAndStrokeSection) {
    const tarnix::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string at = folder.path() + "/";
    const std::filesystem::path user = dir / "Documents/Holvane";
    std::filesystem::create_directories(user / "My Patterns/Stripes");
    const std::filesystem::path fixtures = TARNIX_SOURCE_DIR "/tests/data/patterns";
    std::filesystem::copy_file(fixtures / "stripes.vemopat",
                               user / "My Patterns/Stripes/Stripes.vemopat");
    std::filesystem::copy_file(fixtures / "blue.jpg", dir / "blue.jpg");
    {
        std::ofstream script(dir / "run.script");
        // Tab 5 is Fill and stroke, fill kind 2 the pattern; in the window 1532 is the tile
        // width, 1548 Preview, 1550 OK, 1549 Cancel, 1527 the tab bar; 1601 "Load Image...".
        script << "draw-shape 21 1 1 3 2\nselect-all\nside-bar-tab 5\nfill-stroke fill-type 2\n"
               << "browser-folder My Patterns/Stripes\nbrowser-click 0\ntype-active 1532 2\n"
               << "pattern-report " << at << "report.txt\npng-active " << at << "window.png\n"
               << "button-active 1548\ncanvas-png " << at << "canvas.png\nbutton-active 1550\n"
               << "history " << at << "history.txt\nfill-stroke report\n"
               << "fill-stroke swatch fill\nclick-at-active 1527 150 7\nfile-answer " << at
               << "blue.jpg\nbutton-active 1601\npattern-report " << at << "image.txt\n"
               << "button-active 1549\nhistory " << at << "after.txt\nclose\ntexts-active " << at
               << "question.txt\nbutton-active 7\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");

    const std::string report = read_text(dir / "report.txt");
    for (const char* line :
         {"tab 0\n", "chosen Stripes\n", "kind native\n", "x 0.000 in\n", "y 0.000 in\n",
          "width 2.000 in\n", "height 1.000 in\n", "rotate 0.000\n", "skew 0.000\n",
          "width-unit inch\n", "offset-unit inch\n", "offset-kind 0\n", "offset-enabled 0\n",
          "mirror-h 0\n", "mirror-v 0\n", "picture 1\n"}) {
        EXPECT_TRUE(has(report, line)) << line << " in\n" << report << out;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "window.png"));
    // The preview is the rectangle itself: red and blue stripes inside it.
    const std::string canvas = at + "canvas.png";
    EXPECT_GT(tarnix::test::count_png_pixels(
                  canvas, [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; }),
              100);
    EXPECT_GT(tarnix::test::count_png_pixels(
                  canvas, [](int r, int g, int b) { return b > 200 && r < 60 && g < 60; }),
              100);
    const std::string history = read_text(dir / "history.txt");
    EXPECT_TRUE(has(history, "action Fill\n")) << history;
    EXPECT_FALSE(has(history, "action Fill\naction Fill")) << history;
    EXPECT_TRUE(has(out, "fill-stroke fill Pattern kind 2")) << out;

    const std::string image = read_text(dir / "image.txt");
    for (const char* line : {"tab 1\n", "kind image\n", "picture 1\n"}) {
        EXPECT_TRUE(has(image, line)) << line << " in\n" << image << out;
    }
    // Cancel added no step.
    EXPECT_EQ(read_text(dir / "after.txt"), history);
}

}  // namespace
