// File > Trace Image and File > Export in the running program: a scripted run chooses a picture
// (or the page's canvas background) in the trace dialog, traces it onto the page and exports the
// page as SVG or FCM.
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

// A disc of the given colour on white, 120 pixels across, 100 wide.
bool write_disc(const std::string& path, double red, double green, double blue) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 120);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_arc(cr, 60, 60, 50, 0, 6.2832);
    cairo_fill(cr);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

TEST(TraceDialogRun, TraceImagePlacesTheTracedPictureAndExportWritesIt) {
    char pattern[] = "/tmp/tarnix_trace_dialog_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    ASSERT_TRUE(write_disc(at + "disc.png", 0.08, 0.08, 0.08));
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

TEST(TraceDialogRun, PicksACropsAndSavesTheTraceAsSvg) {
    char pattern[] = "/tmp/tarnix_trace_preview_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    ASSERT_TRUE(write_disc(at + "disc.png", 0.8, 0.1, 0.1));
    {
        std::ofstream script(dir / "run.script");
        script << "file-answer " << at << "disc.png\n"
               << "command 32884\n"
               << "button-active 1143\n"
               << "choose-active 1260 2\n"
               << "button-active 1999\n"
               << "trace-preview-drag 60 60 60 60\n"
               << "choose-active 2389 1\n"
               << "trace-preview-drag 0 60 60 60\n"
               << "button-active 1409\n"
               << "button-active 1151\n"
               << "texts-active " << at << "trace.txt\n"
               << "png-active " << at << "trace.png\n"
               << "file-answer " << at << "half.svg\n"
               << "button-active 1152\n"
               << "button-active 1\n"
               << "pages objects\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string texts = read_text(dir / "trace.txt");
    EXPECT_NE(texts.find("Single color"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Crop"), std::string::npos) << texts;
    EXPECT_TRUE(std::filesystem::exists(dir / "trace.png"));
    const std::string svg = read_text(dir / "half.svg");
    EXPECT_NE(svg.find("<path"), std::string::npos) << svg.substr(0, 300);
    EXPECT_NE(svg.find("fill:#CC1"), std::string::npos) << "the picked red" << svg.substr(0, 600);
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: page objects Page 1:1"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

TEST(TraceDialogRun, TraceBackgroundTracesTheCanvasOfAnOpenedProjectAndExportsFcm) {
    char pattern[] = "/tmp/tarnix_trace_background_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/background.plyx5\n"
               << "command 32884\n"
               << "button-active 2466\n"
               << "texts-active " << at << "trace.txt\n"
               << "button-active 1151\n"
               << "png-active " << at << "trace.png\n"
               << "button-active 1\n"
               << "pages objects\n"
               << "file-answer " << at << "page.fcm\n"
               << "command 33126\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string texts = read_text(dir / "trace.txt");
    EXPECT_NE(texts.find("Trace Background"), std::string::npos) << texts;
    EXPECT_NE(texts.find("(selection)"), std::string::npos) << texts;
    EXPECT_NE(texts.find("(96 x 48)"), std::string::npos) << texts;
    EXPECT_TRUE(std::filesystem::exists(dir / "trace.png"));
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: page objects Page 1:1"), std::string::npos) << out;
    const std::string fcm = read_text(dir / "page.fcm");
    EXPECT_EQ(fcm.rfind("#FCM0100", 0), 0u) << "File > Export wrote the traced half as FCM";
    EXPECT_NE(fcm.find("A01"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
