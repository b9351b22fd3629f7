// The built program draws an imported design on its canvas: a scripted headless run imports a
// DXF drawing, saves the canvas's picture, and the picture shows the design over the mat
// picture of the document's cutter maker.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/golden_image.h"

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace tarnix::test {
namespace {

std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

// Runs the program headless on a script that runs `import_line` (when given) and saves the
// canvas's picture; the picture (null on a failure, which is reported).
cairo_surface_t* scripted_canvas(const std::string& import_line) {
    char pattern[] = "/tmp/tarnix_canvas_run_XXXXXX";
    EXPECT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string png = (dir / "canvas.png").string();
    {
        std::ofstream script(dir / "run.script");
        if (!import_line.empty()) {
            script << import_line << "\n";
        }
        script << "canvas-png " << png << "\n"
               << "close\n";
    }
    const std::string command = "HOME='" + dir.string() + "' TMPDIR='" + dir.string() +
                                "' LSAN_OPTIONS='suppressions=" TARNIX_SOURCE_DIR
                                "/tests/lsan.supp:print_suppressions=0' '" +
                                TARNIX_APP_PATH + "' --headless --nosplash --script '" +
                                (dir / "run.script").string() + "' > '" +
                                (dir / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
    std::filesystem::remove_all(dir);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        ADD_FAILURE() << png;
        cairo_surface_destroy(picture);
        return nullptr;
    }
    return picture;
}

TEST(CanvasRenderRun, AnImportedDrawingIsDrawnOnTheMat) {
    cairo_surface_t* picture =
        scripted_canvas("import-dxf " TARNIX_SOURCE_DIR "/tests/data/dxf/drawing.dxf");
    cairo_surface_t* plain = scripted_canvas("");
    ASSERT_TRUE(picture && plain);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    ASSERT_GT(width, 300);
    ASSERT_GT(height, 300);
    ASSERT_EQ(cairo_image_surface_get_width(plain), width);
    ASSERT_EQ(cairo_image_surface_get_height(plain), height);
    // The rulers: white bands with black ticks; below them the default mat picture: its body
    // and white cutting area, not the no-document grey.
    EXPECT_EQ(pixel(picture, 200, 2), 0xFFFFFFu);
    EXPECT_EQ(pixel(plain, 40, 40), 0xFFFFFFu);
    EXPECT_EQ(pixel(plain, 100, 24), 0xC3DAEAu);
    // The design: pixels inside the ruler bands that differ from the run without it.
    int design = 0;
    for (int y = 21; y < height; ++y) {
        for (int x = 21; x < width; ++x) {
            design += pixel(picture, x, y) != pixel(plain, x, y);
        }
    }
    // The main window fits the whole mat, so the small drawing covers few pixels.
    EXPECT_GT(design, 40);
    cairo_surface_t* corner = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 160);
    cairo_t* cr = cairo_create(corner);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_TRUE(MatchesGolden(corner, golden_path("canvas_run_drawing_200x160.png")));
    cairo_surface_destroy(corner);
    cairo_surface_destroy(plain);
    cairo_surface_destroy(picture);
}

// The page of a PDF file comes in as shapes in their own colours: the red square and the green
// one inside the clip show on the mat.
TEST(CanvasRenderRun, AnImportedPdfPageIsDrawnOnTheMat) {
    cairo_surface_t* picture =
        scripted_canvas("import-pdf " TARNIX_SOURCE_DIR "/tests/data/pdf/shapes.pdf");
    ASSERT_TRUE(picture);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    int red = 0, green = 0;
    for (int y = 21; y < height; ++y) {
        for (int x = 21; x < width; ++x) {
            const std::uint32_t p = pixel(picture, x, y);
            const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Fills are drawn a little lightened over the mat.
            red += r > 200 && g < 100 && b < 100;
            green += g > 100 && r < 100 && b < 100;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 10);
    cairo_surface_destroy(picture);
}

}  // namespace
}  // namespace tarnix::test
