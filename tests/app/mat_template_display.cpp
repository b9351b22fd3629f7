// The "Mat Template" window in the running program: a scripted headless run reaches it from the
// Document section, chooses "Heart Mat" in "My Mats/Cards", its size "8x4" and a place 1 inch
// from the mat's left edge, confirms, and finds the template named and drawn on the mat, and
// the save question asked at the close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::has;
using tarnix::test::read_text;

// Where the template's light grey fill and the mat's dark border beside it lie in one row of the
// canvas's picture, a little below the template's top edge.
struct TemplateRow {
    int border_left = -1;
    int border_right = -1;
    int fill_first = -1;
    int fill_last = -1;
};

TemplateRow template_row(const std::string& png) {
    TemplateRow row;
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        return row;
    }
    const int w = cairo_image_surface_get_width(picture);
    const int h = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const auto channel = [&](int x, int y, int shift) {
        return int(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> shift & 0xFF);
    };
    const auto dark = [&](int x, int y) {
        return channel(x, y, 16) < 60 && channel(x, y, 8) < 60 && channel(x, y, 0) < 60;
    };
    // The record's fill, grey 0.9.
    const auto filled = [&](int x, int y) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(channel(x, y, shift) - 0xE6) > 4) {
                return false;
            }
        }
        return true;
    };
    // The first row holding a run of 20 filled pixels, then 10 pixels further down, clear of the
    // template's top edge.
    int at = -1;
    for (int y = 0; y < h && at < 0; ++y) {
        for (int x = 0, run = 0; x < w && at < 0; ++x) {
            run = filled(x, y) ? run + 1 : 0;
            at = run >= 20 ? y + 10 : -1;
        }
    }
    for (int x = 0; at >= 0 && at < h && x < w; ++x) {
        if (filled(x, at)) {
            row.fill_first = row.fill_first < 0 ? x : row.fill_first;
            row.fill_last = x;
        }
    }
    // The border's inner edges beside the fill.
    for (int x = row.fill_first; x >= 0 && row.border_left < 0; --x) {
        row.border_left = dark(x, at) ? x : -1;
    }
    for (int x = std::max(row.fill_last, 0); row.fill_last >= 0 && x < w && row.border_right < 0;
         ++x) {
        row.border_right = dark(x, at) ? x : -1;
    }
    cairo_surface_destroy(picture);
    return row;
}

TEST(MatTemplateRun, ChosenFromTheDocumentSectionAndDrawnOnTheMat) {
    const tarnix::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string at = folder.path() + "/";
    const std::filesystem::path user = dir / "Documents/Holvane";
    std::filesystem::create_directories(user / "My Mats/Cards");
    std::filesystem::create_directories(user / "Data");
    const std::filesystem::path fixtures = TARNIX_SOURCE_DIR "/tests/data/mats";
    std::filesystem::copy_file(fixtures / "heart_mat.vemomat", user / "My Mats/Cards/heart.vemomat");
    std::filesystem::copy_file(fixtures / "heart_sizes.dat", user / "Data/Mats.dat");
    {
        std::ofstream script(dir / "run.script");
        // Tab 3 is Document; 2275 "Show Template", 1897 "Set Template"; in the window 2353 the
        // Size list, 2359 X.
        script << "side-bar-tab 3\ndocument-section-press 2275 1\ndocument-section-press 1897\n"
               << "browser-folder My Mats/Cards\nbrowser-click 0\nchoose-active 2353 1\n"
               << "type-active 2359 1\n"
               << "mat-template-report " << at << "report.txt\npng-active " << at
               << "window.png\nbutton-active 1\ndocument-section " << at << "section.txt\n"
               << "canvas-png " << at << "canvas.png\nclose\ntexts-active " << at
               << "question.txt\nbutton-active 7\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    EXPECT_FALSE(has(out, "not done")) << out;

    const std::string report = read_text(dir / "report.txt");
    for (const char* line :
         {"title Heart Mat\n", "view Large|Small selected 0\n", "size Custom|8x4|10x5 selected 1\n",
          "x 1.000 in\n", "y 0.000 in\n", "w 8.000 in\n", "h 4.000 in\n", "angle 0.00 \n",
          "mirror-horizontal 0\n", "mirror-vertical 0\n", "fill 1\n", " 2371 "}) {
        EXPECT_TRUE(has(report, line)) << line << " in\n" << report;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "window.png"));

    // The section names the page's template.
    const std::string section = read_text(dir / "section.txt");
    EXPECT_TRUE(has(section, "template 1 Heart Mat")) << section;

    // On the 12-inch mat: the template's fill from 1 inch right of the mat's left edge, 8 inches
    // wide.
    const TemplateRow row = template_row(at + "canvas.png");
    ASSERT_GE(row.border_left, 0);
    ASSERT_GT(row.fill_first, row.border_left);
    ASSERT_GT(row.border_right, row.fill_last);
    const double inch = (row.border_right - row.border_left) / 12.0;
    EXPECT_NEAR(row.fill_first - row.border_left, inch, 3);
    EXPECT_NEAR(row.fill_last + 1 - row.fill_first, 8 * inch, 3);

    // Closing asked whether to save the changed design.
    EXPECT_TRUE(has(read_text(dir / "question.txt"), "Save")) << read_text(dir / "question.txt");
}

}  // namespace
