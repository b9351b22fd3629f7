// FCM cut files in the running program: a scripted headless run imports the exporter's file of a
// heart and a star through File > Import and shows both the right way up; a second run converts
// a folder of SVG files with "fcm-batch" and imports one of the results.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

struct FcmRunBox {
    double x1, y1, x2, y2;
};

// The "object" lines of an arrangement file.
std::vector<FcmRunBox> fcm_run_objects(const std::string& text) {
    std::vector<FcmRunBox> boxes;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string word;
    while (in >> word) {
        if (word != "object") {
            continue;
        }
        FcmRunBox box{};
        in >> box.x1 >> box.y1 >> box.x2 >> box.y2;
        boxes.push_back(box);
    }
    return boxes;
}

// The pixels that differ between two canvases, as a mask of rows.
std::vector<std::vector<bool>> fcm_run_ink(const std::string& before_png,
                                           const std::string& after_png) {
    cairo_surface_t* a = cairo_image_surface_create_from_png(before_png.c_str());
    cairo_surface_t* b = cairo_image_surface_create_from_png(after_png.c_str());
    std::vector<std::vector<bool>> ink;
    if (cairo_surface_status(a) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_status(b) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_width(a) == cairo_image_surface_get_width(b) &&
        cairo_image_surface_get_height(a) == cairo_image_surface_get_height(b)) {
        const int width = cairo_image_surface_get_width(a);
        const int height = cairo_image_surface_get_height(a);
        for (int y = 0; y < height; ++y) {
            const auto* ra = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
            const auto* rb = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
            std::vector<bool> row(static_cast<std::size_t>(width));
            for (int x = 0; x < width; ++x) {
                row[static_cast<std::size_t>(x)] = (ra[x] & 0xFFFFFF) != (rb[x] & 0xFFFFFF);
            }
            ink.push_back(std::move(row));
        }
    }
    cairo_surface_destroy(a);
    cairo_surface_destroy(b);
    return ink;
}

// Across how many pixels row `y` of the ink spans between columns x1 and x2.
int fcm_run_span(const std::vector<std::vector<bool>>& ink, int y, int x1, int x2) {
    int first = -1;
    int last = -1;
    for (int x = x1; x <= x2; ++x) {
        if (ink[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

std::filesystem::path fcm_run_folder(const char* name) {
    std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back('\0');
    return mkdtemp(text.data()) != nullptr ? std::filesystem::path(text.data())
                                           : std::filesystem::path();
}

TEST(FcmImportRun, TheExportersFileComesBackTheRightWayUp) {
    const std::filesystem::path dir = fcm_run_folder("tarnix_fcm_run");
    ASSERT_FALSE(dir.empty());
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "canvas-png " << at << "before.png\n"
               << "import-file " TARNIX_SOURCE_DIR "/tests/data/fcm/two_pieces.fcm\n"
               << "arrangement " << at << "grouped.txt\n"
               << "deselect-all\n"
               << "canvas-png " << at << "imported.png\n"
               << "select-all\nobject ungroup\n"
               << "arrangement " << at << "arrangement.txt\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("page objects: 1\n"), std::string::npos) << "one group\n" << out;
    // One group as the file is read; ungrouped, the heart and the star at the places the
    // exporter read them from, relative to each other (the import is placed in view).
    EXPECT_EQ(fcm_run_objects(read_text(dir / "grouped.txt")).size(), 1u);
    const std::vector<FcmRunBox> boxes = fcm_run_objects(read_text(dir / "arrangement.txt"));
    ASSERT_EQ(boxes.size(), 2u) << read_text(dir / "arrangement.txt");
    const FcmRunBox& heart = boxes[0].x1 < boxes[1].x1 ? boxes[0] : boxes[1];
    const FcmRunBox& star = boxes[0].x1 < boxes[1].x1 ? boxes[1] : boxes[0];
    EXPECT_NEAR(heart.x2 - heart.x1, 1.0, 0.001);
    EXPECT_NEAR(heart.y2 - heart.y1, 1.0040, 0.001);
    EXPECT_NEAR(star.x2 - star.x1, 1.1888, 0.001);
    EXPECT_NEAR(star.y2 - star.y1, 1.1306, 0.001);
    EXPECT_NEAR(star.x1 - heart.x1, 1.9056, 0.001);
    EXPECT_NEAR(star.y1 - heart.y1, 0.9375 - 1.0793, 0.001);

    // On the canvas the heart (the ink left of the gap between the two) is wide near its top
    // and comes to its point at the bottom.
    const auto ink = fcm_run_ink(at + "before.png", at + "imported.png");
    ASSERT_FALSE(ink.empty());
    const int width = static_cast<int>(ink[0].size());
    std::vector<bool> used(static_cast<std::size_t>(width));
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < static_cast<int>(ink.size()); ++y) {
        for (int x = 0; x < width; ++x) {
            if (ink[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
                used[static_cast<std::size_t>(x)] = true;
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    int left = 0;
    while (left < width && !used[static_cast<std::size_t>(left)]) {
        ++left;
    }
    int gap = left;
    while (gap < width && used[static_cast<std::size_t>(gap)]) {
        ++gap;
    }
    ASSERT_LT(gap, width) << "the heart and the star are apart";
    int heart_top = -1;
    int heart_bottom = -1;
    for (int y = top; y <= bottom; ++y) {
        if (fcm_run_span(ink, y, left, gap - 1) > 0) {
            heart_top = heart_top < 0 ? y : heart_top;
            heart_bottom = y;
        }
    }
    ASSERT_GT(heart_bottom - heart_top, 20) << "the heart shows";
    const int h = heart_bottom - heart_top;
    const int near_top = fcm_run_span(ink, heart_top + h / 4, left, gap - 1);
    const int near_bottom = fcm_run_span(ink, heart_top + h * 9 / 10, left, gap - 1);
    EXPECT_GT(near_top, 2 * near_bottom) << near_top << " across near the top, " << near_bottom
                                         << " near the bottom";
    std::filesystem::remove_all(dir);
}

TEST(FcmImportRun, ABatchOfSvgFilesBecomesCutFilesThatImport) {
    const std::filesystem::path dir = fcm_run_folder("tarnix_fcm_batch_run");
    ASSERT_FALSE(dir.empty());
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "fcm-batch " TARNIX_SOURCE_DIR "/tests/data/svg_import " << at << "cut\n"
               << "canvas-png " << at << "before.png\n"
               << "import-file " << at << "cut/polygon.fcm\n"
               << "deselect-all\n"
               << "canvas-png " << at << "imported.png\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    // Every SVG file of the folder is written; its Python helper is skipped.
    int svg_files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(TARNIX_SOURCE_DIR "/tests/data/svg_import")) {
        svg_files += entry.path().extension() == ".svg";
    }
    int cut_files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "cut")) {
        cut_files += entry.path().extension() == ".fcm";
    }
    EXPECT_EQ(cut_files, svg_files);
    EXPECT_NE(out.find("fcm-batch: " + std::to_string(svg_files) + " written, 1 skipped\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("page objects: 1\n"), std::string::npos) << out;
    const auto ink = fcm_run_ink(at + "before.png", at + "imported.png");
    long changed = 0;
    for (const auto& row : ink) {
        for (bool pixel : row) {
            changed += pixel;
        }
    }
    EXPECT_GT(changed, 40) << "the polygon shows";
    std::filesystem::remove_all(dir);
}

}  // namespace
