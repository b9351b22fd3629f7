// WPC designs in the running program: a scripted headless run imports the badge through
// File > Import and shows it upright with its pattern fill.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

struct WpcRunBox {
    double x1, y1, x2, y2;
};

std::vector<WpcRunBox> wpc_run_objects(const std::string& text) {
    std::vector<WpcRunBox> boxes;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string word;
    while (in >> word) {
        if (word == "object") {
            WpcRunBox box{};
            in >> box.x1 >> box.y1 >> box.x2 >> box.y2;
            boxes.push_back(box);
        }
    }
    return boxes;
}

std::filesystem::path wpc_run_folder() {
    std::string pattern = "/tmp/tarnix_wpc_run_XXXXXX";
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back('\0');
    return mkdtemp(text.data()) != nullptr ? std::filesystem::path(text.data())
                                           : std::filesystem::path();
}

TEST(WpcImportRun, TheBadgeShowsUprightWithItsPatternFill) {
    const std::filesystem::path dir = wpc_run_folder();
    ASSERT_FALSE(dir.empty());
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "canvas-png " << at << "before.png\n"
               << "import-file " TARNIX_SOURCE_DIR "/tests/data/wpc/badge.wpc\n"
               << "arrangement " << at << "arrangement.txt\n"
               << "deselect-all\n"
               << "canvas-png " << at << "imported.png\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("page objects: 1\n"), std::string::npos) << out;
    const std::vector<WpcRunBox> boxes = wpc_run_objects(read_text(dir / "arrangement.txt"));
    ASSERT_EQ(boxes.size(), 1u) << read_text(dir / "arrangement.txt");
    EXPECT_NEAR(boxes[0].x2 - boxes[0].x1, 3.0, 0.01);
    EXPECT_NEAR(boxes[0].y2 - boxes[0].y1, 2.0, 0.01);

    // The ink the import added, and the grey of the ellipse and the drill mark in its right
    // half. Upright the ellipse spans 40 to 75 % of the badge's height from its top and the
    // drill mark 15 to 25 %; the wrong way up the ellipse would span 25 to 60 %.
    cairo_surface_t* a = cairo_image_surface_create_from_png((at + "before.png").c_str());
    cairo_surface_t* b = cairo_image_surface_create_from_png((at + "imported.png").c_str());
    ASSERT_EQ(cairo_surface_status(a), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(b), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(b);
    const int height = cairo_image_surface_get_height(b);
    int top = -1, bottom = -1, left = width, right = -1;
    struct Grey {
        int x, y;
    };
    std::vector<Grey> greys;
    long red = 0;
    long green = 0;
    double green_y = 0;
    for (int y = 0; y < height; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        const auto* rb = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < width; ++x) {
            if ((ra[x] & 0xFFFFFF) == (rb[x] & 0xFFFFFF)) {
                continue;
            }
            top = top < 0 ? y : top;
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
            const int r = (rb[x] >> 16) & 0xFF, g = (rb[x] >> 8) & 0xFF, bl = rb[x] & 0xFF;
            red += r > 200 && g < 60 && bl < 60;
            if (g > 150 && r < 100 && bl < 100) {
                ++green;
                green_y += y;
            }
            if (r > 80 && r < 200 && std::abs(r - g) < 12 && std::abs(g - bl) < 12) {
                greys.push_back({x, y});
            }
        }
    }
    cairo_surface_destroy(a);
    cairo_surface_destroy(b);
    ASSERT_GT(bottom - top, 20) << "the badge shows";
    EXPECT_GT(red, 100) << "the red-filled rectangle shows";
    ASSERT_FALSE(greys.empty());
    const double span = bottom - top;
    int upright = 0, wrong = 0;
    for (const Grey& g : greys) {
        if (g.x - left < 0.55 * (right - left)) {
            continue;
        }
        const double at_height = (g.y - top) / span;
        upright += at_height > 0.64 && at_height < 0.72;
        wrong += at_height > 0.28 && at_height < 0.36;
    }
    EXPECT_GT(upright, 10) << "the ellipse low in the badge";
    EXPECT_EQ(wrong, 0) << "nothing grey where the ellipse would be the wrong way up";
    // The bitmap-filled rectangle lies high in the file's upward y: upright, the green of its
    // pattern shows in the top half.
    EXPECT_GT(green, 20) << "the pattern fill shows";
    if (green > 0) {
        EXPECT_LT(green_y / green, top + span / 2) << "the filled rectangle is at the top";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
