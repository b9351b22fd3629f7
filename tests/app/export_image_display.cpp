// File > Export of a picture in the running program: a cropped PNG with a drop shadow, sized by
// the design exporter and shadowed beside the object.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

TEST(ExportImageRun, TheCroppedPictureMakesRoomForItsShadow) {
    std::string pattern = "/tmp/tarnix_export_image_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    // A one-inch black square half an inch from the mat's corner.
    std::ofstream(dir / "square.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2in\" height=\"2in\" "
           "viewBox=\"0 0 192 192\"><rect x=\"48\" y=\"48\" width=\"96\" height=\"96\" "
           "fill=\"#000000\"/></svg>\n";
    {
        std::ofstream script(dir / "run.script");
        script << "import-file " << at << "square.svg\n"
               << "file-answer " << at << "page.png\n"
               << "command 33126\n"
               << "choose-active 1517 2\n"
               << "choose-active 1807 1\n"
               << "check-active 2134 1\n"
               << "check-active 2133 1\n"
               << "text-active 2104 0.25\n"
               << "text-active 2105 0.25\n"
               << "text-active 2106 100\n"
               << "text-active 1017 0\n"
               << "button-active 1\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    cairo_surface_t* png = cairo_image_surface_create_from_png((at + "page.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << read_text(dir / "out.txt");
    // 96 dpi: the inch, the quarter-inch offset (24) and two pixels more, the blur being 0.
    const int width = cairo_image_surface_get_width(png);
    const int height = cairo_image_surface_get_height(png);
    EXPECT_EQ(width, 122);
    EXPECT_EQ(height, 122);
    if (width == 122 && height == 122) {
        const std::uint8_t* data = cairo_image_surface_get_data(png);
        const int stride = cairo_image_surface_get_stride(png);
        auto alpha = [&](int x, int y) { return data[y * stride + x * 4 + 3]; };
        EXPECT_EQ(alpha(48, 48), 255) << "the square";
        EXPECT_EQ(alpha(110, 110), 255) << "its shadow, beside it";
        EXPECT_EQ(alpha(10, 110), 0) << "the transparent ground";
    }
    cairo_surface_destroy(png);
    std::filesystem::remove_all(dir);
}

}  // namespace
