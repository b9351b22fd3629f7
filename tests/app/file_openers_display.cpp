// File > Import in the running program: a PNG chosen in the Import dialog comes in traced for
// print and cut (the picture and its cut outline), and a plot file through the import table.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

// A 60 x 40 picture whose top half is opaque red and bottom half clear.
void write_half_opaque_png(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 40);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 60, 20);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

TEST(FileOpenersRun, ImportTracesAPngAndPlacesAPlotFile) {
    char pattern[] = "/tmp/tarnix_file_openers_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    write_half_opaque_png(at + "picture.png");
    std::ofstream(at + "square.plt") << "IN;PU0,0;PD1016,0,1016,1016;";
    {
        std::ofstream script(dir / "run.script");
        script << "canvas-png " << at << "before.png\n"
               << "file-answer " << at << "picture.png\n"
               << "command 32831\n"
               << "canvas-png " << at << "traced.png\n"
               << "import-file " << at << "square.plt\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    // The group of the picture and its outline, then the plot file's drawing.
    EXPECT_NE(out.find("page objects: 2\n"), std::string::npos) << out;
    cairo_surface_t* before = cairo_image_surface_create_from_png((at + "before.png").c_str());
    cairo_surface_t* traced = cairo_image_surface_create_from_png((at + "traced.png").c_str());
    ASSERT_EQ(cairo_surface_status(before), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(traced), CAIRO_STATUS_SUCCESS);
    EXPECT_GT(tarnix::test::differing_pixels(before, traced), 40);
    cairo_surface_destroy(before);
    cairo_surface_destroy(traced);
    std::filesystem::remove_all(dir);
}

}  // namespace
