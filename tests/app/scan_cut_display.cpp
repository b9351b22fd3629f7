// File > Zido2Zed... in the running program: a scripted headless run opens a photographed sheet,
// shows it with the four handles, places the straightened picture page-sized with the page's
// registration in one step, and Undo takes both back.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::arranged_boxes;
using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

// A white sheet with a dark grid, turned in perspective on a grey ground.
void scan_cut_display_sheet(const std::string& png) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 480, 360);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 60, 40);
    cairo_line_to(cr, 430, 70);
    cairo_line_to(cr, 400, 330);
    cairo_line_to(cr, 40, 300);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, png.c_str());
    cairo_surface_destroy(s);
}

// Pixels of the picture near the colour (0xRRGGBB), each channel within 60.
int scan_cut_display_count(const std::string& png, std::uint32_t colour) {
    const int r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
    return tarnix::test::count_png_pixels(png, [=](int pr, int pg, int pb) {
        return std::abs(pr - r) <= 60 && std::abs(pg - g) <= 60 && std::abs(pb - b) <= 60;
    });
}

TEST(ScanCutDialogRun, PlacesTheStraightenedSheetInOneStepThatUndoTakesBack) {
    char pattern[] = "/tmp/tarnix_scan_cut_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    scan_cut_display_sheet(at + "sheet.png");
    {
        std::ofstream script(dir / "run.script");
        script << "file-answer " << at << "sheet.png\ncommand 33517\ncheck-active 1169 0\n"
               << "button-active 2071\npng-item-active 2072 " << at << "p.png\n"
               << "button-active 1\narrangement " << at << "a.txt\nhistory " << at
               << "h.txt\npages registration\ncommand 57643\narrangement " << at
               << "b.txt\npages registration\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");
    // The corner handles in red joined by the green outline of the sheet.
    for (std::uint32_t colour : {0xFF0000u, 0x00FF00u}) {
        EXPECT_GT(scan_cut_display_count(at + "p.png", colour), 0) << std::hex << colour;
    }
    const std::vector<tarnix::test::ArrangedBox> boxes = arranged_boxes(read_text(dir / "a.txt"));
    ASSERT_EQ(boxes.size(), 1u) << read_text(dir / "a.txt");
    // The document's 12 by 12 inch media.
    EXPECT_NEAR(boxes[0].x2 - boxes[0].x1, 12, 1e-3);
    EXPECT_NEAR(boxes[0].y2 - boxes[0].y1, 12, 1e-3);
    const std::string history = read_text(dir / "h.txt");
    EXPECT_NE(history.find("action Add shape"), std::string::npos) << history;
    EXPECT_EQ(history.find("action Add shape"), history.rfind("action Add shape")) << history;
    EXPECT_TRUE(arranged_boxes(read_text(dir / "b.txt")).empty()) << read_text(dir / "b.txt");
    // Without custom marks the registration is the sheet's four corners; Undo takes it back with
    // the picture.
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: registration 2 0,0 12,0 0,12 12,12 0 12 0 12\n"
                       "tarnix: registration 0 "),
              std::string::npos)
        << out;
    if (!::testing::Test::HasFailure()) {
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
