// The built program's Text > Font menu from a script: one row per installed font in the list's
// order, rows painted through the main window as the open menu paints them, and a font picked
// by its command.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/golden_image.h"
#include "tests/support/script_run.h"

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace tarnix::test {
namespace {

constexpr int kRowHeight = 20;


// The sample's first column in a row: the first ink after a gap of at least six blank columns
// behind the name; -1 when none.
int sample_start(cairo_surface_t* s, int row) {
    const int width = cairo_image_surface_get_width(s);
    const std::uint32_t back = picture_pixel(s, width - 1, row * kRowHeight + 1);
    bool seen_name = false;
    int blank = 0;
    for (int x = 0; x < width; ++x) {
        bool ink = false;
        for (int y = row * kRowHeight + 2; y < (row + 1) * kRowHeight - 2 && !ink; ++y) {
            ink = picture_pixel(s, x, y) != back;
        }
        if (ink && seen_name && blank >= 6) {
            return x;
        }
        seen_name = seen_name || ink;
        blank = ink ? 0 : blank + 1;
    }
    return -1;
}

TEST(FontMenuRun, TheFontMenuListsTheInstalledFontsWithTheirSamples) {
    char pattern[] = "/tmp/tarnix_font_menu_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "font-menu " << (dir / "menu.txt").string() << "\n"
               << "font-menu-png 3 1 " << (dir / "rows.png").string() << "\n"
               << "command 7001\n"
               << "font-menu " << (dir / "after.txt").string() << "\n"
               << "close\n";
    }
    const std::string command = "HOME='" + dir.string() + "' TMPDIR='" + dir.string() +
                                "' LSAN_OPTIONS='suppressions=" TARNIX_SOURCE_DIR
                                "/tests/lsan.supp:print_suppressions=0' '" TARNIX_APP_PATH
                                "' --headless --nosplash --script '" +
                                (dir / "run.script").string() + "' > '" +
                                (dir / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // The pinned fonts: DejaVu and Liberation families, one command each from 7000.
    std::ifstream menu(dir / "menu.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(menu, line);) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_EQ(std::stoul(line.substr(0, tab)), 7000 + names.size()) << line;
        names.push_back(line.substr(tab + 1));
    }
    ASSERT_GE(names.size(), 3u);
    EXPECT_NE(std::find(names.begin(), names.end(), "DejaVu Sans"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Liberation Sans"), names.end());
    std::ifstream after(dir / "after.txt");
    EXPECT_TRUE(after.good());

    cairo_surface_t* rows = cairo_image_surface_create_from_png((dir / "rows.png").c_str());
    ASSERT_EQ(cairo_surface_status(rows), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(rows), 300);
    ASSERT_EQ(cairo_image_surface_get_height(rows), 3 * kRowHeight);
    // The selected second row: the highlight colour with white name and sample pixels.
    const std::uint32_t highlight = picture_pixel(rows, 299, kRowHeight + 1);
    EXPECT_NE(highlight, picture_pixel(rows, 299, 1));
    int white = 0;
    for (int x = 0; x < 300; ++x) {
        for (int y = kRowHeight; y < 2 * kRowHeight; ++y) {
            white += picture_pixel(rows, x, y) == 0xFFFFFF ? 1 : 0;
        }
    }
    EXPECT_GT(white, 20);
    // The samples line up behind the widest name.
    const int first = sample_start(rows, 0);
    ASSERT_GT(first, 0);
    EXPECT_NEAR(sample_start(rows, 1), first, 1);
    EXPECT_NEAR(sample_start(rows, 2), first, 1);

    cairo_surface_t* flat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 3 * kRowHeight);
    cairo_t* cr = cairo_create(flat);
    cairo_set_source_surface(cr, rows, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_TRUE(MatchesGolden(flat, golden_path("font_menu_rows_300x60.png")));
    cairo_surface_destroy(flat);
    cairo_surface_destroy(rows);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
