// The built program renders the dialogs' custom-drawn controls from a script: each control fed
// from the program's own stores, pressed once, and saved as a picture with a line of what it
// shows.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/script_run.h"
#include "tests/support/golden_image.h"

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace tarnix::test {
namespace {


TEST(DialogControlsRun, EachControlIsRenderedAndReportsWhatItShows) {
    char pattern[] = "/tmp/tarnix_dialog_controls_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const char* const kinds[] = {"gradient", "gradient-presets", "lattice", "lattice-inverse",
                                 "line-style", "stones", "image-fx", "font-preview",
                                 "swatch"};
    {
        std::ofstream script(dir / "run.script");
        for (const char* kind : kinds) {
            script << "control-png " << kind << " " << (dir / (std::string(kind) + ".png")).string()
                   << "\n";
        }
        script << "control-png wheel " << (dir / "wheel.png").string() << "\n";
        script << "control-png scan-cut corners " << (dir / "scan-cut.png").string() << "\n";
        script << "control-png scan-cut-zoom " << (dir / "scan-cut-zoom.png").string() << "\n";
        script << "close\n";
    }
    const std::string command = "HOME='" + dir.string() + "' TMPDIR='" + dir.string() +
                                "' LSAN_OPTIONS='suppressions=" TARNIX_SOURCE_DIR
                                "/tests/lsan.supp:print_suppressions=0' '" TARNIX_APP_PATH
                                "' --headless --nosplash --script '" +
                                (dir / "run.script").string() + "' > '" +
                                (dir / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream out_file(dir / "out.txt");
    std::stringstream out;
    out << out_file.rdbuf();
    const std::string text = out.str();

    // A press at a quarter of the track inserted a fourth stop and selected it.
    EXPECT_NE(text.find("tarnix: gradient stops 4 selected 25"), std::string::npos) << text;
    EXPECT_NE(text.find("tarnix: gradient-presets "), std::string::npos) << text;
    EXPECT_NE(text.find("tarnix: lattice shapes 1 translated -292 -347.5"), std::string::npos)
        << text;
    EXPECT_NE(text.find("tarnix: stones "), std::string::npos) << text;
    EXPECT_NE(text.find("columns 7"), std::string::npos) << text;
    EXPECT_NE(text.find("tarnix: image-fx images 0 scale 0.98"), std::string::npos) << text;
    EXPECT_NE(text.find("picked 1 change-font enabled"), std::string::npos) << text;
    // Nothing selected: the global style's colour fill and stroke; five pictures, one a button,
    // and the two of the Fill and stroke section's swatches in the properties panel.
    EXPECT_NE(text.find("tarnix: swatch fill Color kind 1 stroke Color kind 1 opacity 100 100 "
                        "pictures 7"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("unknown control wheel"), std::string::npos) << text;
    // Point 2 dragged by (30, 20) pixels at the fitted scale min(300 / 920, 400 / 1220) - 0.02:
    // (1000 + 30 / s, 150 + 20 / s); the others where they were.
    const double scan_scale = std::min(300.0 / 920, 400.0 / 1220) - 0.02;
    char scan_line[160];
    std::snprintf(scan_line, sizeof scan_line,
                  "tarnix: scan-cut corners points 200.0 150.0 %.1f %.1f 200.0 750.0 1000.0 750.0 "
                  "scale %.5f",
                  1000 + 30 / scan_scale, 150 + 20 / scan_scale, scan_scale);
    EXPECT_NE(text.find(scan_line), std::string::npos) << scan_line << "\n" << text;
    EXPECT_NE(text.find("tarnix: scan-cut-zoom points"), std::string::npos) << text;
    for (const char* kind : kinds) {
        EXPECT_TRUE(std::filesystem::exists(dir / (std::string(kind) + ".png"))) << kind;
    }

    struct Sample {
        const char* kind;
        int x, y;
        std::uint32_t expected;
    };
    const Sample samples[] = {
        {"gradient", 84, 12, 0xFF0000},         // the red middle stop of the bar
        {"gradient", 120, 38, 0xFFFFFF},        // the slider's field below the markers
        {"lattice", 92, 84, 0x880000},          // dark red shape on white
        {"lattice", 92, 20, 0xFFFFFF},
        {"lattice-inverse", 92, 84, 0xFFFFFF},  // white shape on blue
        {"lattice-inverse", 92, 20, 0x000088},
        {"line-style", 1, 1, 0x808080},         // the grey field of a set style
        {"image-fx", 100, 90, 0xFFFFFF},        // nothing selected: white
        {"font-preview", 2, 2, 0xDDDDDD},       // the grey ground around the cells
        {"swatch", 130, 9, 0x888888},           // the mixed swatch's grey middle row
        {"swatch", 130, 3, 0xFFFFFF},
        {"swatch", 20, 10, 0x000000},           // the global style's black fill
        {"swatch", 100, 10, 0xFF2020},          // the softened red diagonal of "none"
        {"swatch", 100, 2, 0xFFFFFF},           // ...on white
        {"swatch", 80, 30, 0xFF0000},           // the gradient's red middle stop
    };
    for (const Sample& s : samples) {
        cairo_surface_t* png =
            cairo_image_surface_create_from_png((dir / (std::string(s.kind) + ".png")).c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << s.kind;
        // Gradient steps may land a unit off the stop colour.
        EXPECT_EQ(picture_pixel(png, s.x, s.y) & 0xF8F8F8u, s.expected & 0xF8F8F8u)
            << s.kind << " " << s.x << "," << s.y;
        cairo_surface_destroy(png);
    }

    // The scan-and-cut preview: the sheet centred at (16, 12), the corners' green outline and
    // red squares (7 pixels each side of a corner) at their places, and the magnifier's centre
    // on the dragged corner's outline.
    {
        cairo_surface_t* png = cairo_image_surface_create_from_png((dir / "scan-cut.png").c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        const double origin_x = std::round((400 - 1200 * scan_scale) / 2);
        const double origin_y = std::round((300 - 900 * scan_scale) / 2);
        auto screen_x = [&](double x) { return static_cast<int>(origin_x + (x + 0.5) * scan_scale); };
        auto screen_y = [&](double y) { return static_cast<int>(origin_y + (y + 0.5) * scan_scale); };
        EXPECT_EQ(picture_pixel(png, 5, 150), 0xFFFFFFu);
        EXPECT_EQ(picture_pixel(png, 394, 150), 0xFFFFFFu);
        // Corner 1 at (200, 150): the outline towards corner 3 runs down its left side.
        const int c1x = screen_x(200);
        const int c1y = screen_y(150);
        std::uint32_t outline = 0;
        for (int dx = -1; dx <= 1 && outline != 0x00FF00u; ++dx) {
            outline = picture_pixel(png, c1x + dx, c1y + 30);
        }
        EXPECT_EQ(outline, 0x00FF00u);
        std::uint32_t square = 0;
        for (int dy = -1; dy <= 1 && square != 0xFF0000u; ++dy) {
            square = picture_pixel(png, c1x + 3, c1y - 7 + dy);
        }
        EXPECT_EQ(square, 0xFF0000u);
        cairo_surface_destroy(png);
        cairo_surface_t* zoom =
            cairo_image_surface_create_from_png((dir / "scan-cut-zoom.png").c_str());
        ASSERT_EQ(cairo_surface_status(zoom), CAIRO_STATUS_SUCCESS);
        // The centre is the dragged corner, where its outline turns.
        EXPECT_EQ(picture_pixel(zoom, 50, 50), 0x00FF00u);
        // Side 28 at scale 1: the square's top edge 14 pixels above the centre, in red.
        EXPECT_EQ(picture_pixel(zoom, 50, 50 - 14), 0xFF0000u);
        EXPECT_EQ(picture_pixel(zoom, 50 + 14, 50 + 3), 0xFF0000u);
        cairo_surface_destroy(zoom);
    }

    cairo_surface_t* gradient =
        cairo_image_surface_create_from_png((dir / "gradient.png").c_str());
    EXPECT_TRUE(MatchesGolden(gradient, golden_path("gradient_run_168x40.png")));
    cairo_surface_destroy(gradient);
    cairo_surface_t* swatch = cairo_image_surface_create_from_png((dir / "swatch.png").c_str());
    EXPECT_TRUE(MatchesGolden(swatch, golden_path("swatch_run_160x40.png")));
    cairo_surface_destroy(swatch);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
