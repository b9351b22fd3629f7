// The Fill and stroke section in the running program's properties panel: a scripted headless run
// draws two shapes, shows the section from its side bar tab, drags its fill opacity slider over
// ten positions, types a refused width, clicks the round cap and bevel join buttons, chooses a
// gradient fill and a line style, then reads the section and the history back.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/scripted_run.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::read_text;

using tarnix::test::has;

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

// The Gradient dialog from the fill swatch (Reverse, then OK: one "Gradient" step) and the
// Lattice dialog from its command (a width typed, Preview, OK: one "Lattice" step).
TEST(FillStrokeRun, GradientAndLatticeDialogsOpenFromTheSectionAndTheMenu) {
    const tarnix::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string at = folder.path() + "/";
    {
        std::ofstream script(dir / "run.script");
        // 1966 is Reverse, 1959 the dialog's preview bar; 1352 the lattice width, 1356 Preview.
        script << "draw-shape 21 1 1 3 2\nselect-all\nside-bar-tab 5\nfill-stroke fill-type 3\n"
               << "fill-stroke swatch fill\ntexts-active " << at << "gradient.txt\n"
               << "button-active 1966\npng-item-active 1959 " << at << "bar.png\n"
               << "button-active 1\nhistory " << at << "gradient-history.txt\n"
               << "command 33152\ntext-active 1352 0.2\nbutton-active 1356\n"
               << "canvas-png " << at << "lattice.png\nbutton-active 1\n"
               << "history " << at << "lattice-history.txt\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");

    EXPECT_TRUE(has(read_text(dir / "gradient.txt"), "Gradient")) << read_text(dir / "gradient.txt");
    cairo_surface_t* bar = cairo_image_surface_create_from_png((dir / "bar.png").c_str());
    ASSERT_EQ(cairo_surface_status(bar), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(bar);
    const int h = cairo_image_surface_get_height(bar);
    const auto pixel = [&](int x, int y) {
        const unsigned char* row =
            cairo_image_surface_get_data(bar) + y * cairo_image_surface_get_stride(bar);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    };
    // Reversed: white on the left, black on the right, inside the bar's frame.
    EXPECT_EQ(pixel(6, h / 2) & 0xF0F0F0u, 0xF0F0F0u);
    EXPECT_EQ(pixel(w - 7, h / 2) & 0xF0F0F0u, 0u);

    // The same stops as an SVG gradient over the bar's inner area (2 pixels in from each side),
    // drawn by librsvg: every column of the middle row within 2/255.
    ASSERT_TOOL("rsvg-convert", "librsvg2-bin");
    const int inner_w = w - 4;
    const int inner_h = h - 4;
    {
        std::ofstream svg(dir / "bar.svg");
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << inner_w << "\" height=\""
            << inner_h << "\"><defs><linearGradient id=\"g\"><stop offset=\"0\" "
            << "stop-color=\"#ffffff\"/><stop offset=\"1\" stop-color=\"#000000\"/>"
            << "</linearGradient></defs><rect width=\"" << inner_w << "\" height=\"" << inner_h
            << "\" fill=\"url(#g)\"/></svg>";
    }
    int status = -1;
    const std::string convert = tarnix::test::command_output(
        "rsvg-convert -o '" + (dir / "bar-svg.png").string() + "' '" + (dir / "bar.svg").string() +
            "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << convert;
    cairo_surface_t* reference =
        cairo_image_surface_create_from_png((dir / "bar-svg.png").c_str());
    ASSERT_EQ(cairo_surface_status(reference), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(reference), inner_w);
    const unsigned char* reference_row = cairo_image_surface_get_data(reference) +
                                         (inner_h / 2) * cairo_image_surface_get_stride(reference);
    int worst = 0;
    for (int x = 0; x < inner_w; ++x) {
        const std::uint32_t ours = pixel(x + 2, 2 + inner_h / 2);
        const std::uint32_t theirs =
            reinterpret_cast<const std::uint32_t*>(reference_row)[x] & 0xFFFFFFu;
        for (int shift : {0, 8, 16}) {
            const int d = std::abs(static_cast<int>((ours >> shift) & 0xFF) -
                                   static_cast<int>((theirs >> shift) & 0xFF));
            worst = std::max(worst, d);
        }
    }
    EXPECT_LE(worst, 2);
    cairo_surface_destroy(reference);
    cairo_surface_destroy(bar);

    const std::string gradient_history = read_text(dir / "gradient-history.txt");
    EXPECT_TRUE(has(gradient_history, "action Fill\naction Gradient\n")) << gradient_history;
    const std::string lattice_history = read_text(dir / "lattice-history.txt");
    EXPECT_TRUE(has(lattice_history, "action Gradient\naction Lattice\n")) << lattice_history;
    EXPECT_TRUE(std::filesystem::exists(dir / "lattice.png"));
}

// The dark runs of a picture's middle row: (first x, length) each.
std::vector<std::pair<int, int>> fill_stroke_dark_runs(cairo_surface_t* picture) {
    const int w = cairo_image_surface_get_width(picture);
    const int y = cairo_image_surface_get_height(picture) / 2;
    const unsigned char* row =
        cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < w; ++x) {
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
        const bool dark = ((p >> 16) & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
        if (dark && (runs.empty() || runs.back().first + runs.back().second != x)) {
            runs.emplace_back(x, 0);
        }
        if (dark) {
            ++runs.back().second;
        }
    }
    return runs;
}

// The Line Style dialog from the section's "Edit" (5 typed over 6/6, then Add: the new style
// chosen and applied) and Choose Pen Color from the stroke swatch (the second pen of a set in the
// user's pen folder, then OK: one "Stroke pen" step).
TEST(FillStrokeRun, LineStyleAndPenDialogsOpenFromTheSection) {
    const tarnix::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string at = folder.path() + "/";
    std::filesystem::create_directories(dir / "Documents/Holvane/Pens");
    std::ofstream(dir / "Documents/Holvane/Pens/Run.pens")
        << "<pens>\n<pen_set name=\"Run\" lock=\"0\" >\n<pen r=\"255\" g=\"0\" b=\"0\" "
        << "name=\"Red\" />\n<pen r=\"0\" g=\"0\" b=\"255\" name=\"Blue\" />\n</pen_set>\n</pens>\n";
    {
        std::ofstream script(dir / "run.script");
        // 1191 is the first dash box, 1201 the preview, 1200 Add; 1430 the pen sets, 1432 the pens.
        script << "draw-shape 21 1 1 3 2\nselect-all\nside-bar-tab 5\n"
               << "fill-stroke edit-line-style 1\ntexts-active " << at << "line-style.txt\n"
               << "type-active 1191 5\npng-item-active 1201 " << at << "preview.png\n"
               << "button-active 1200\nfill-stroke report\n"
               << "fill-stroke stroke-type 2\nfill-stroke swatch stroke\n"
               << "texts-active " << at << "pens.txt\nchoose-active 1430 0\n"
               << "click-at-active 1432 20 30\npng-item-active 1432 " << at << "pens.png\n"
               << "button-active 1\nhistory " << at << "history.txt\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");

    EXPECT_TRUE(has(read_text(dir / "line-style.txt"), "Line Style"))
        << read_text(dir / "line-style.txt");
    EXPECT_TRUE(has(read_text(dir / "pens.txt"), "Choose Pen Color")) << read_text(dir / "pens.txt");
    // Six built-in styles and the new one, chosen.
    const std::string out = read_text(dir / "out.txt");
    EXPECT_TRUE(has(out, "last Line style caps")) << out;
    EXPECT_TRUE(has(out, "line-style 6/7")) << out;
    const std::string history = read_text(dir / "history.txt");
    EXPECT_TRUE(has(history, "action Line style\naction Stroke\naction Stroke pen\n")) << history;
    EXPECT_TRUE(std::filesystem::exists(dir / "pens.png"));

    // The preview's 5/6 dashes against librsvg's line of the same dash array: every run within
    // one pixel. The sample lets its last dash run on past its end, so the line does too.
    cairo_surface_t* preview = cairo_image_surface_create_from_png((dir / "preview.png").c_str());
    ASSERT_EQ(cairo_surface_status(preview), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(preview);
    const int h = cairo_image_surface_get_height(preview);
    ASSERT_TOOL("rsvg-convert", "librsvg2-bin");
    {
        std::ofstream svg(dir / "line.svg");
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
            << "\"><rect width=\"" << w << "\" height=\"" << h << "\" fill=\"#808080\"/>"
            << "<line x1=\"4\" y1=\"" << h / 2 + 0.5 << "\" x2=\"" << w << "\" y2=\""
            << h / 2 + 0.5 << "\" stroke=\"#000000\" stroke-width=\"1\" "
            << "stroke-dasharray=\"5 6\"/></svg>";
    }
    int status = -1;
    const std::string convert = tarnix::test::command_output(
        "rsvg-convert -o '" + (dir / "line-svg.png").string() + "' '" + (dir / "line.svg").string() +
            "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << convert;
    cairo_surface_t* reference = cairo_image_surface_create_from_png((dir / "line-svg.png").c_str());
    ASSERT_EQ(cairo_surface_status(reference), CAIRO_STATUS_SUCCESS);
    const auto ours = fill_stroke_dark_runs(preview);
    const auto theirs = fill_stroke_dark_runs(reference);
    ASSERT_GT(ours.size(), 10u);
    ASSERT_NEAR(static_cast<double>(ours.size()), static_cast<double>(theirs.size()), 1.0);
    for (std::size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i) {
        EXPECT_NEAR(ours[i].first, theirs[i].first, 1) << i;
        EXPECT_NEAR(ours[i].second, theirs[i].second, 1) << i;
    }
    cairo_surface_destroy(reference);
    cairo_surface_destroy(preview);
}

}  // namespace
