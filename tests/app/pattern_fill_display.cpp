// The "Pattern Fill" window in the running program: a scripted headless run draws a 2 x 1 inch
// rectangle, opens the window from the Fill and stroke section's fill kind list, picks
// "Stripes" in "My Patterns/Stripes", makes the tile 2 inches wide, previews and confirms; then
// opens it again from the swatch, loads "blue.jpg" on the "Load Image" tab and cancels.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::has;
using tarnix::test::read_text;

// The stripes crossing the row of a PNG with the most pure red in it, left to right: "R" for a
// run of pure red, "B" for one of pure blue, the blends and the background between them left
// out; empty when the file cannot be read.
std::string stripe_runs(const std::string& png) {
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
    std::string best;
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
        const int w = cairo_image_surface_get_width(picture);
        const int h = cairo_image_surface_get_height(picture);
        const int stride = cairo_image_surface_get_stride(picture);
        const unsigned char* data = cairo_image_surface_get_data(picture);
        int most_red = 0;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            std::string runs;
            int red = 0;
            for (int x = 0; x < w; ++x) {
                const int r = row[x] >> 16 & 0xFF, g = row[x] >> 8 & 0xFF, b = row[x] & 0xFF;
                const char kind = r > 200 && g < 60 && b < 60   ? 'R'
                                  : b > 200 && r < 60 && g < 60 ? 'B'
                                                                : 0;
                red += kind == 'R' ? 1 : 0;
                if (kind != 0 && (runs.empty() || runs.back() != kind)) {
                    runs += kind;
                }
            }
            if (red > most_red) {
                most_red = red;
                best = runs;
            }
        }
    }
    cairo_surface_destroy(picture);
    return best;
}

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
    // The preview is the rectangle itself: red and blue stripes inside it, and across its two
    // inches one red stripe then one blue: the 2-inch tile (a 1-inch tile gives two of each).
    const std::string canvas = at + "canvas.png";
    EXPECT_EQ(stripe_runs(canvas), "RB");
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
