// File > Export in the running program: a scripted run imports a square, exports the page as a
// cropped PNG through the picture options dialog and as a plot file through its options.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

// A fresh folder holding a one-inch black square as square.svg; empty when it cannot be made.
std::filesystem::path folder_with_square(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    const std::filesystem::path dir = pattern;
    std::ofstream svg(dir / "square.svg");
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2in\" height=\"2in\" "
           "viewBox=\"0 0 192 192\"><rect x=\"48\" y=\"48\" width=\"96\" height=\"96\" "
           "fill=\"#000000\"/></svg>\n";
    return dir;
}

TEST(ExportDialogRun, ExportWritesTheCroppedPictureAndThePlotFileThroughTheirOptions) {
    const std::filesystem::path dir = folder_with_square("tarnix_export_dialog");
    ASSERT_FALSE(dir.empty());
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "import-file " << at << "square.svg\n"
               << "file-answer " << at << "square.png\n"
               << "command 33126\n"
               << "choose-active 1517 2\n"
               << "check-active 2133 1\n"
               << "text-active 1599 0.5\n"
               << "text-active 2017 0.25\n"
               << "button-active 1897\n"
               << "texts-active " << at << "options.txt\n"
               << "png-active " << at << "options.png\n"
               << "button-active 1\n"
               << "file-answer " << at << "square.plt\n"
               << "command 33126\n"
               << "choose-active 1763 2\n"
               << "texts-active " << at << "plot.txt\n"
               << "button-active 1\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string texts = read_text(dir / "options.txt");
    EXPECT_NE(texts.find("Export Options"), std::string::npos) << texts;
    EXPECT_NE(texts.find("96 DPI"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Drop Shadow"), std::string::npos) << texts;
    EXPECT_TRUE(std::filesystem::exists(dir / "options.png"));

    cairo_surface_t* png = cairo_image_surface_create_from_png((at + "square.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << read_text(dir / "out.txt");
    EXPECT_EQ(cairo_image_surface_get_width(png), 192) << "one inch and two half-inch borders";
    EXPECT_EQ(cairo_image_surface_get_height(png), 144) << "one inch and two quarter-inch borders";
    cairo_surface_destroy(png);

    EXPECT_NE(read_text(dir / "plot.txt").find("Bottom Left"), std::string::npos);
    EXPECT_EQ(read_text(dir / "square.plt").rfind("IN;VS32,1;PW0.350,1;P0;", 0), 0u);
    std::filesystem::remove_all(dir);
}

TEST(ExportDialogRun, QuickExportAsksForTheOptionsThenWritesTheNamedFiles) {
    const std::filesystem::path dir = folder_with_square("tarnix_quick_export");
    ASSERT_FALSE(dir.empty());
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "import-file " << at << "square.svg\n"
               << "file-answer " << at << "quick.png\n"
               << "command 33702\n"
               << "check-active 2133 1\n"
               << "texts-active " << at << "options.txt\n"
               << "button-active 1\n"
               << "file-answer " << at << "quick.svg\n"
               << "command 33700\n"
               << "button-active 1\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_NE(read_text(dir / "options.txt").find("Drop Shadow"), std::string::npos);
    cairo_surface_t* png = cairo_image_surface_create_from_png((at + "quick.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << read_text(dir / "out.txt");
    cairo_surface_destroy(png);
    EXPECT_NE(read_text(dir / "quick.svg").find("<path"), std::string::npos)
        << read_text(dir / "out.txt");
    std::filesystem::remove_all(dir);
}

}  // namespace
