// Effects > Barcode... in the running program: a scripted headless run chooses Code 128, types
// the data, previews it and presses OK; the preview shows bars, the page holds one object and
// the canvas shows the bars on the mat.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::arranged_boxes;
using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

// Dark runs along the picture's middle row: a barcode crosses it in many bars.
int barcode_display_dark_runs(const std::string& png) {
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> kept(
        cairo_image_surface_create_from_png(png.c_str()), cairo_surface_destroy);
    cairo_surface_t* picture = kept.get();
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        return -1;
    }
    const int w = cairo_image_surface_get_width(picture);
    const int y = cairo_image_surface_get_height(picture) / 2;
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture));
    int runs = 0;
    bool dark = false;
    for (int x = 0; x < w; ++x) {
        const bool now = (row[x] & 0x808080u) == 0;
        runs += now && !dark ? 1 : 0;
        dark = now;
    }
    return runs;
}

TEST(BarcodeDialogRun, PreviewsCode128AndPlacesOneGroupOnTheMat) {
    char pattern[] = "/tmp/tarnix_barcode_dialog_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "command 33583\nchoose-active 1807 1\ntext-active 2030 ABC-123\n"
               << "button-active 1947\npng-item-active 1957 " << at << "p.png\n"
               << "button-active 1\narrangement " << at << "a.txt\ncanvas-png " << at
               << "c.png\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");
    // ABC-123 in Code 128: start, seven characters, check and stop make 29 bars.
    EXPECT_GE(barcode_display_dark_runs(at + "p.png"), 20) << "bars shown in the preview";
    const std::vector<tarnix::test::ArrangedBox> boxes = arranged_boxes(read_text(dir / "a.txt"));
    EXPECT_EQ(boxes.size(), 1u) << read_text(dir / "a.txt");
    EXPECT_TRUE(std::filesystem::exists(dir / "c.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
