// File > Import of a GSD sign in the running program: a scripted headless run imports
// tests/data/gsd/sign.gsd into a new design; the page holds the sign's layer with its frame, half
// circle, wave and lettering, the arrangement gives the frame's extents and the canvas shows it.
// A file with a wrong header is refused with its reason, and a dropped sign is placed too.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

struct GsdPlaced {
    double x1, y1, x2, y2;
};

std::vector<GsdPlaced> gsd_arrangement_objects(const std::string& text) {
    std::vector<GsdPlaced> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        GsdPlaced p{};
        if (words >> key && key == "object" && words >> p.x1 >> p.y1 >> p.x2 >> p.y2) {
            out.push_back(p);
        }
    }
    return out;
}

TEST(GsdImportRun, TheSignLandsOnTheMatAsOneLayer) {
    char pattern[] = "/tmp/tarnix_gsd_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        // 57600 File > New, then its dialog's OK.
        std::ofstream script(dir / "run.script");
        script << "command 57600\nbutton-active 1\n"
               << "canvas-png " << at << "before.png\n"
               << "import-file " TARNIX_SOURCE_DIR "/tests/data/gsd/sign.gsd\n"
               << "arrangement " << at << "sign.txt\n"
               << "canvas-png " << at << "sign.png\n"
               << "import-file " TARNIX_SOURCE_DIR "/tests/data/gsd/not_gsd.gsd\n"
               << "texts-active " << at << "refused.txt\nbutton-active 1\n"
               << "drop-file " TARNIX_SOURCE_DIR "/tests/data/gsd/sign.gsd\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    // The layer's four objects: the frame (its inner edge nested into it), the half circle, the
    // wave and the lettering.
    const std::size_t first = out.find("page objects: 4\n");
    EXPECT_NE(first, std::string::npos) << out;
    // A file with a wrong header is refused with its reason and leaves the page as it was.
    EXPECT_NE(out.find("page objects: 4\n", first + 1), std::string::npos) << out;
    const std::string refused = read_text(dir / "refused.txt");
    EXPECT_NE(refused.find("not a GSD file"), std::string::npos) << refused;
    // A dropped sign comes as a second layer.
    EXPECT_NE(out.find("page objects: 8\n"), std::string::npos) << out;

    const std::vector<GsdPlaced> objects = gsd_arrangement_objects(read_text(dir / "sign.txt"));
    ASSERT_EQ(objects.size(), 4u) << read_text(dir / "sign.txt");
    GsdPlaced all = objects.front();
    for (const GsdPlaced& p : objects) {
        all = {std::min(all.x1, p.x1), std::min(all.y1, p.y1), std::max(all.x2, p.x2),
               std::max(all.y2, p.y2)};
    }
    // The frame's outer edge, 280 x 180 mm, holds everything else.
    EXPECT_NEAR(all.x2 - all.x1, 280 / 25.4, 1e-3);
    EXPECT_NEAR(all.y2 - all.y1, 180 / 25.4, 1e-3);
    EXPECT_NEAR(objects.front().x2 - objects.front().x1, 280 / 25.4, 1e-3);

    // The sign shows on the mat.
    cairo_surface_t* before = cairo_image_surface_create_from_png((at + "before.png").c_str());
    cairo_surface_t* sign = cairo_image_surface_create_from_png((at + "sign.png").c_str());
    ASSERT_EQ(cairo_surface_status(before), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(sign), CAIRO_STATUS_SUCCESS);
    EXPECT_GT(tarnix::test::differing_pixels(before, sign), 200);
    cairo_surface_destroy(before);
    cairo_surface_destroy(sign);
    std::filesystem::remove_all(dir);
}

}  // namespace
