// The built program renders the dialogs' fitted object previews from a script: a rectangle of
// its own (nothing is selected) in the object, tile, weed, mirror and nesting previews, each
// pressed as a person would, saved with a line of what it shows; and the mat-template preview of
// a 12 x 24 in mat in both orientations.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/golden_image.h"

namespace tarnix::test {
namespace {

TEST(ObjectPreviewsRun, EachPreviewShowsTheDesignAndTakesItsClick) {
    char pattern[] = "/tmp/tarnix_object_previews_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const char* const kinds[] = {"object-preview", "tile-preview", "weed-preview", "mirror-preview",
                                 "nest-preview"};
    {
        std::ofstream script(dir / "run.script");
        for (const char* kind : kinds) {
            script << "control-png " << kind << " " << (dir / (std::string(kind) + ".png")).string()
                   << "\n";
        }
        // The mat preview follows the canvas's turn of a 12 x 24 in mat.
        script << "mat size 12x24\n"
               << "mat orientation landscape\n"
               << "control-png mat-preview " << (dir / "mat-landscape.png").string() << "\n"
               << "mat orientation portrait\n"
               << "control-png mat-preview " << (dir / "mat-portrait.png").string() << "\n";
        script << "close\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string text = read_text(dir / "out.txt");

    EXPECT_NE(text.find("tarnix: object-preview objects 1 flags 0x223c5 target 10 10 190 90"),
              std::string::npos)
        << text;
    // The top-left tile of the 2 x 2 grid went at the click.
    EXPECT_NE(text.find("tarnix: tile-preview tiles 3"), std::string::npos) << text;
    EXPECT_NE(text.find("tarnix: weed-preview horizontal 1 vertical 1"), std::string::npos) << text;
    // The rectangle spans (1, 1) to (3, 2): the axes in its middle.
    EXPECT_NE(text.find("tarnix: mirror-preview axis 2.000 1.500 line 2.000 -9.000 2.000 12.000"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("tarnix: nest-preview sheet "), std::string::npos) << text;
    for (const char* kind : kinds) {
        EXPECT_TRUE(std::filesystem::exists(dir / (std::string(kind) + ".png"))) << kind;
    }
    // The 12 x 24 item makes a mat 24 in wide and 12 in high: landscape lays the 24 in width
    // across, portrait the 12 in height, as the canvas does; each fits its width.
    const std::string inches_12 = "0 1 2 3 4 5 6 7 8 9 10 11 12";
    const std::string inches_24 = inches_12 + " 13 14 15 16 17 18 19 20 21 22 23 24";
    const std::size_t landscape = text.find("tarnix: mat-preview zoom 0.15000 content 399 227 top " +
                                            inches_24 + " left " + inches_12 + "\n");
    const std::size_t portrait = text.find("tarnix: mat-preview zoom 0.28846 content 399 732 top " +
                                           inches_12 + " left " + inches_24 + "\n");
    EXPECT_NE(landscape, std::string::npos) << text;
    EXPECT_NE(portrait, std::string::npos) << text;
    EXPECT_LT(landscape, portrait) << "landscape was shown first";
    EXPECT_NE(text.find("mat 24000x12000 orientation landscape"), std::string::npos) << text;
    cairo_surface_t* tiles =
        cairo_image_surface_create_from_png((dir / "tile-preview.png").c_str());
    EXPECT_TRUE(MatchesGolden(tiles, golden_path("tile_preview_run_240x160.png")));
    cairo_surface_destroy(tiles);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
