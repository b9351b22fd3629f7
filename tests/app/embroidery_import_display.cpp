// A stitch file imported in the running program: a scripted headless run imports a PES flower of
// three thread colours and shows its outlines in those colours.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

// Pixels of the picture where `dominant` says the colour leans to the thread's (thin outlines
// are drawn light at the canvas's zoom).
template <class Lean>
int leaning_pixels(const std::filesystem::path& png, Lean dominant) {
    cairo_surface_t* p = cairo_image_surface_create_from_png(png.c_str());
    int count = -1;
    if (cairo_surface_status(p) == CAIRO_STATUS_SUCCESS) {
        count = 0;
        for (int y = 0; y < cairo_image_surface_get_height(p); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(p) + y * cairo_image_surface_get_stride(p));
            for (int x = 0; x < cairo_image_surface_get_width(p); ++x) {
                count += dominant(static_cast<int>((row[x] >> 16) & 0xFF),
                                  static_cast<int>((row[x] >> 8) & 0xFF),
                                  static_cast<int>(row[x] & 0xFF));
            }
        }
    }
    cairo_surface_destroy(p);
    return count;
}

TEST(EmbroideryImportRun, AFlowerOfThreeThreadsBecomesThreeColouredOutlines) {
    char pattern[] = "/tmp/tarnix_embroidery_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "pages new-document\nimport-file " << TARNIX_SOURCE_DIR
               << "/tests/data/embroidery/three_colours.pes\n"
               << "arrangement " << at << "arrangement.txt\n"
               << "canvas-png " << at << "flower.png\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    // One layer named after the file, of one outline a thread.
    EXPECT_NE(out.find("page objects: 3"), std::string::npos) << out;
    // The petals: rings of 150 about points 300 from the centre, 750 x 820 tenths of a
    // millimetre in all.
    std::istringstream arrangement(read_text(dir / "arrangement.txt"));
    std::string line;
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    int outlines = 0;
    while (std::getline(arrangement, line)) {
        std::istringstream words(line);
        std::string key;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (words >> key && key == "object" && words >> x1 >> y1 >> x2 >> y2) {
            left = std::min(left, x1);
            top = std::min(top, y1);
            right = std::max(right, x2);
            bottom = std::max(bottom, y2);
            ++outlines;
        }
    }
    ASSERT_EQ(outlines, 3) << read_text(dir / "arrangement.txt");
    EXPECT_NEAR(right - left, 750 / 254.0, 0.02);
    EXPECT_NEAR(bottom - top, 820 / 254.0, 0.02);
    const std::filesystem::path png = dir / "flower.png";
    EXPECT_GT(leaning_pixels(png, [](int r, int g, int b) { return r > g + 25 && r > b + 15; }), 5)
        << "the red petal";
    EXPECT_GT(leaning_pixels(png, [](int r, int g, int b) { return g > r + 15 && g > b + 15; }), 5)
        << "the green petal";
    EXPECT_GT(
        leaning_pixels(png, [](int r, int g,
                               int b) { return r > b + 25 && g > b + 25 && std::abs(r - g) < 20; }),
        5)
        << "the yellow petal";
    std::filesystem::remove_all(dir);
}

}  // namespace
