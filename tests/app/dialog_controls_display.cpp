// The built program renders the dialogs' custom-drawn controls from a script: each control fed
// from the program's own stores, pressed once, and saved as a picture with a line of what it
// shows.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/golden_image.h"

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace tarnix::test {
namespace {

std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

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
        EXPECT_EQ(pixel(png, s.x, s.y) & 0xF8F8F8u, s.expected & 0xF8F8F8u)
            << s.kind << " " << s.x << "," << s.y;
        cairo_surface_destroy(png);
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
