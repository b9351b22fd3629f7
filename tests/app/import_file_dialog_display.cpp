// The Import and Open Project choosers' panes in the running program: a selected SVG drawn with
// its size, kept when a kind without a preview is selected next, and a project's stored picture.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/png_pixel.h"

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace tarnix::test {
namespace {

std::string read_pane_run(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Pixels darker than mid-grey inside the pane's preview square.
int dark_preview_pixels(const std::filesystem::path& png) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    int dark = 0;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_width(surface) >= 196 &&
        cairo_image_surface_get_height(surface) >= 274) {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 80; y < 272; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 2; x < 194; ++x) {
                dark += ((row[x] >> 8) & 255) < 128;
            }
        }
    }
    cairo_surface_destroy(surface);
    return dark;
}

TEST(ImportPaneRun, TheImportPaneDrawsTheSvgAndTheOpenPaneTheProjectsPicture) {
    char pattern[] = "/tmp/tarnix_import_pane_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string d = dir.string();
    const std::string data = TARNIX_SOURCE_DIR "/tests/data/";
    const std::string svg = data + "import_preview/rect_4x3in.svg";
    std::ofstream(dir / "run.script")
        << "file-answer cancel show " << svg << " show " << data << "import_preview/line.dxf pane "
        << d << "/p1.png\n"
        << "command 32831\n"
        << "file-answer cancel show " << data << "project/preview.plyx5 pane " << d << "/p2.png\n"
        << "command 57601\n"
        << "close\n";
    const std::string command =
        "HOME='" + d + "' TMPDIR='" + d + "' XDG_DATA_HOME='" + d + "/data' XDG_CONFIG_HOME='" + d +
        "/config' XDG_CACHE_HOME='" + d + "/cache' LSAN_OPTIONS='suppressions=" +
        TARNIX_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0' '" + TARNIX_APP_PATH +
        "' --headless --nosplash --script '" + d + "/run.script' > '" + d + "/run.txt' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_pane_run(dir / "run.txt");
    const std::string out = read_pane_run(dir / "run.txt");
    EXPECT_NE(out.find("tarnix: pane size 4.0 x 3.0 in. preview 1 outlines 1\n"), std::string::npos)
        << out;
    EXPECT_GT(dark_preview_pixels(dir / "p1.png"), 100) << "the rectangle's outline";
    EXPECT_NE(out.find("tarnix: pane size  preview 1 outlines 0\n"), std::string::npos) << out;
    // The 40 x 20 red picture centred in the image pane.
    EXPECT_EQ(png_pixel(dir / "p2.png", 98, 176), 0xD02020L);
    EXPECT_EQ(png_pixel(dir / "p2.png", 98, 100), 0xCCCCCCL);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
