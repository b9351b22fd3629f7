// Stitch files imported in the running program: scripted headless runs import a flower of three
// thread colours (as PES and as HUS) and letters (as DST and as JEF) and show their outlines in
// the files' colours.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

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
                const int r = static_cast<int>((row[x] >> 16) & 0xFF);
                const int g = static_cast<int>((row[x] >> 8) & 0xFF);
                const int b = static_cast<int>(row[x] & 0xFF);
                if constexpr (std::is_invocable_v<Lean, int, int, int, int, int>) {
                    count += dominant(x, y, r, g, b);
                } else {
                    count += dominant(r, g, b);
                }
            }
        }
    }
    cairo_surface_destroy(p);
    return count;
}

// What a scripted run of imports left: the program's output, the outlines' boxes in inches in
// the order of their layers, and the canvas picture.
struct EmbroideryRunResult {
    std::string out;
    std::vector<std::array<double, 4>> boxes;
    std::filesystem::path png;
    std::filesystem::path dir;
    // The canvas's zoom and the page's top left in the picture's pixels.
    double zoom = 0;
    double origin_x = 0;
    double origin_y = 0;
};

EmbroideryRunResult run_embroidery_imports(const std::vector<std::string>& files,
                                           const std::string& then = "") {
    char pattern[] = "/tmp/tarnix_embroidery_run_XXXXXX";
    EmbroideryRunResult result;
    if (!mkdtemp(pattern)) {
        ADD_FAILURE() << "no temporary folder";
        return result;
    }
    result.dir = pattern;
    const std::string at = result.dir.string() + "/";
    {
        std::ofstream script(result.dir / "run.script");
        script << "pages new-document\n";
        for (const std::string& file : files) {
            script << "import-file " << TARNIX_SOURCE_DIR << "/tests/data/embroidery/" << file
                   << "\n";
        }
        script << then << "arrangement " << at << "arrangement.txt\n"
               << "canvas-png " << at << "canvas.png\nview " << at << "view.txt\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(result.dir);
    EXPECT_EQ(std::system(command.c_str()), 0) << command << "\n"
                                               << read_text(result.dir / "out.txt");
    result.out = read_text(result.dir / "out.txt");
    std::istringstream arrangement(read_text(result.dir / "arrangement.txt"));
    std::string line;
    while (std::getline(arrangement, line)) {
        std::istringstream words(line);
        std::string key;
        std::array<double, 4> box{};
        if (words >> key && key == "object" && words >> box[0] >> box[1] >> box[2] >> box[3]) {
            result.boxes.push_back(box);
        }
    }
    result.png = result.dir / "canvas.png";
    std::istringstream view(read_text(result.dir / "view.txt"));
    while (std::getline(view, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "zoom") {
            words >> result.zoom;
        } else if (key == "origin") {
            words >> result.origin_x >> result.origin_y;
        }
    }
    return result;
}

// Pixels inside the box (inches) of the picture where `dominant` holds.
template <class Lean>
int leaning_pixels_in(const EmbroideryRunResult& run, const std::array<double, 4>& box,
                      Lean dominant) {
    const double scale = 96 * run.zoom;
    const int x1 = static_cast<int>(run.origin_x + box[0] * scale) - 1;
    const int y1 = static_cast<int>(run.origin_y + box[1] * scale) - 1;
    const int x2 = static_cast<int>(run.origin_x + box[2] * scale) + 2;
    const int y2 = static_cast<int>(run.origin_y + box[3] * scale) + 2;
    return leaning_pixels(run.png, [&](int x, int y, int r, int g, int b) {
        return x >= x1 && x < x2 && y >= y1 && y < y2 && dominant(r, g, b);
    });
}

// The box around boxes [from, to).
std::array<double, 4> union_of_boxes(const std::vector<std::array<double, 4>>& boxes,
                                     std::size_t from, std::size_t to) {
    std::array<double, 4> u = {1e9, 1e9, -1e9, -1e9};
    for (std::size_t i = from; i < to && i < boxes.size(); ++i) {
        u[0] = std::min(u[0], boxes[i][0]);
        u[1] = std::min(u[1], boxes[i][1]);
        u[2] = std::max(u[2], boxes[i][2]);
        u[3] = std::max(u[3], boxes[i][3]);
    }
    return u;
}

// The petals: rings of 150 about points 300 from the centre, 750 x 820 tenths of a millimetre in
// all, in red, green and yellow.
void expect_three_coloured_petals(const EmbroideryRunResult& run) {
    // One layer named after the file, of one outline a thread.
    EXPECT_NE(run.out.find("page objects: 3"), std::string::npos) << run.out;
    ASSERT_EQ(run.boxes.size(), 3u);
    const std::array<double, 4> all = union_of_boxes(run.boxes, 0, 3);
    EXPECT_NEAR(all[2] - all[0], 750 / 254.0, 0.02);
    EXPECT_NEAR(all[3] - all[1], 820 / 254.0, 0.02);
    EXPECT_GT(leaning_pixels(run.png, [](int r, int g, int b) { return r > g + 25 && r > b + 15; }),
              5)
        << "the red petal";
    EXPECT_GT(leaning_pixels(run.png, [](int r, int g, int b) { return g > r + 15 && g > b + 15; }),
              5)
        << "the green petal";
    EXPECT_GT(leaning_pixels(run.png,
                             [](int r, int g, int b) {
                                 return r > b + 25 && g > b + 25 && std::abs(r - g) < 20;
                             }),
              5)
        << "the yellow petal";
}

TEST(EmbroideryImportRun, AFlowerOfThreeThreadsBecomesThreeColouredOutlines) {
    const EmbroideryRunResult run = run_embroidery_imports({"three_colours.pes"});
    expect_three_coloured_petals(run);
    std::filesystem::remove_all(run.dir);
}

// The same flower as a HUS file: its streams expanded, the layer flipped, the chart's colours.
TEST(EmbroideryImportRun, TheHusFlowerComesInAsThePesFlowerInItsChartColours) {
    const EmbroideryRunResult run = run_embroidery_imports({"three_colours.hus"});
    expect_three_coloured_petals(run);
    std::filesystem::remove_all(run.dir);
}

// One design as DST and as JEF: two layers of one size, the DST one in its header's colours, the
// JEF one (moved below the first to be seen) in the chart's.
TEST(EmbroideryImportRun, DstAndJefLettersComeInAsEqualLayersInTheirOwnColours) {
    const EmbroideryRunResult run =
        run_embroidery_imports({"letters.dst", "letters.jef"}, "drag-selection 4 4 4 7.5\n");
    EXPECT_NE(run.out.find("page objects: 6"), std::string::npos) << run.out;
    ASSERT_EQ(run.boxes.size(), 6u) << "three letters a layer";
    const std::array<double, 4> dst = union_of_boxes(run.boxes, 0, 3);
    const std::array<double, 4> jef = union_of_boxes(run.boxes, 3, 6);
    // T, V and L: 840 x 400 tenths of a millimetre less the first stitch of a stroke.
    EXPECT_NEAR(dst[2] - dst[0], jef[2] - jef[0], 1e-3);
    EXPECT_NEAR(dst[3] - dst[1], jef[3] - jef[1], 1e-3);
    EXPECT_NEAR(dst[3] - dst[1], 400 / 254.0, 0.02);
    EXPECT_NEAR(jef[1] - dst[1], 3.5, 0.01) << "the JEF layer moved down";
    struct Thread {
        const char* name;
        bool dst;
        bool (*lean)(int r, int g, int b);
    };
    const Thread threads[] = {
        {"DST green", true, [](int r, int g, int b) { return g > r + 15 && g > b + 15; }},
        {"DST purple", true, [](int r, int g, int b) { return r > g + 15 && b > g + 15; }},
        {"DST orange", true, [](int r, int g, int b) { return r > g + 20 && g > b + 20; }},
        {"JEF Red", false,
         [](int r, int g, int b) { return r > g + 25 && r > b + 25 && std::abs(g - b) < 10; }},
        {"JEF Yellow", false,
         [](int r, int g, int b) { return r > b + 25 && g > b + 25 && std::abs(r - g) < 15; }},
    };
    for (const Thread& t : threads) {
        SCOPED_TRACE(t.name);
        EXPECT_GT(leaning_pixels_in(run, t.dst ? dst : jef, t.lean), 5);
        EXPECT_LE(leaning_pixels_in(run, t.dst ? jef : dst, t.lean), 3) << "not the other layer's";
    }
    std::filesystem::remove_all(run.dir);
}

}  // namespace
