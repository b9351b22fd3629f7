// Packaging files into the design library in the running program: the designs written into My
// Designs show in the library window once the library is read again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <cairo.h>

#include "tests/app/scripted_run.h"

namespace tarnix::test {
namespace {

// How many pixels of a saved picture are plainly red (the thumbnails' outlines); -1 when
// unreadable.
long publish_red_pixels(const std::filesystem::path& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    long count = -1;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        count = 0;
        const int width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = row[x];
                count += ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 120 && (p & 0xFF) < 120;
            }
        }
    }
    cairo_surface_destroy(surface);
    return count;
}

TEST(PublishRun, PackagedFilesShowInMyDesigns) {
    char pattern[] = "/tmp/tarnix_publish_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::filesystem::path user = dir / "Documents/Holvane";
    std::filesystem::create_directories(user / "My Designs");
    const std::string fixtures = TARNIX_SOURCE_DIR "/tests/data/svg_import/";
    std::ofstream(dir / "run.script")
        << "publish-files my-designs " << fixtures << "polygon.svg " << fixtures
        << "rounded_rect.svg\n"
        << "reinitialize\n"
        << "library-window show\n"
        << "library-window size 600x400\n"
        << "library-zoom 9\n"
        << "library-folder My Designs\n"
        << "library-png " << (dir / "after.png").string() << "\n"
        // Into the folder already shown: choosing it again reads it again.
        << "publish-files my-designs " << fixtures << "transforms.svg\n"
        << "library-folder My Designs\n"
        << "library-png " << (dir / "third.png").string() << "\n"
        << "close\n";

    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("publish: 2 written\npolygon.vemo\nrounded_rect.vemo\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("not done"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(user / "My Designs/polygon.vemo"));
    EXPECT_TRUE(std::filesystem::exists(user / "My Designs/rounded_rect.vemo"));
    // The pentagon's and the rounded rectangle's outlines, drawn in their thumbnails (cells of
    // 90 pixels, the largest zoom: outlines of 0.9 the length they had in 100-pixel cells).
    const long two = publish_red_pixels(dir / "after.png");
    EXPECT_GT(two, 2 * 135);
    EXPECT_NE(out.find("publish: 1 written\ntransforms.vemo\n"), std::string::npos) << out;
    EXPECT_GT(publish_red_pixels(dir / "third.png"), two) << "the third design shows";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
