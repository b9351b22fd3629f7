// File > Trace Image and File > Export in the running program: a scripted run chooses a picture
// in the trace dialog, traces it onto the page and exports the page as SVG.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <cairo.h>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

TEST(TraceDialogRun, TraceImagePlacesTheTracedPictureAndExportWritesIt) {
    char pattern[] = "/tmp/tarnix_trace_dialog_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    // A dark disc on white, 120 pixels across.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 120);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);
    cairo_arc(cr, 60, 60, 50, 0, 6.2832);
    cairo_fill(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, (at + "disc.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    {
        std::ofstream script(dir / "run.script");
        script << "file-answer " << at << "disc.png\n"
               << "command 32884\n"
               << "button-active 1143\n"
               << "texts-active " << at << "trace.txt\n"
               << "png-active " << at << "trace.png\n"
               << "button-active 1\n"
               << "pages objects\n"
               << "file-answer " << at << "traced.svg\n"
               << "command 33126\n"
               << "button-active 1\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string texts = read_text(dir / "trace.txt");
    EXPECT_NE(texts.find("Trace Image"), std::string::npos) << texts;
    EXPECT_NE(texts.find("disc.png"), std::string::npos) << texts;
    EXPECT_NE(texts.find("(120 x 120)"), std::string::npos) << texts;
    EXPECT_TRUE(std::filesystem::exists(dir / "trace.png"));
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: page objects Page 1:1"), std::string::npos) << out;
    const std::string svg = read_text(dir / "traced.svg");
    EXPECT_NE(svg.find("<path"), std::string::npos) << svg.substr(0, 300);
    std::filesystem::remove_all(dir);
}

}  // namespace
