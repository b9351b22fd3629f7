// File > Import in the running program: a scripted headless run imports an SVG drawing onto the
// start-up design through the worker, shows it on the canvas and deletes it again, and places a
// design library file.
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

// How many pixels differ between the run's "before.png" and "imported.png" canvases; -1 when
// either cannot be read.
long canvas_change(const std::string& at) {
    cairo_surface_t* before = cairo_image_surface_create_from_png((at + "before.png").c_str());
    cairo_surface_t* imported = cairo_image_surface_create_from_png((at + "imported.png").c_str());
    long changed = -1;
    if (cairo_surface_status(before) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_status(imported) == CAIRO_STATUS_SUCCESS) {
        changed = tarnix::test::differing_pixels(before, imported);
    }
    cairo_surface_destroy(before);
    cairo_surface_destroy(imported);
    return changed;
}

TEST(ImportCommandsRun, ImportShowsTheDrawingAndDeleteRemovesIt) {
    char pattern[] = "/tmp/tarnix_import_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "canvas-png " << at << "before.png\n"
               << "import-file " TARNIX_SOURCE_DIR "/tests/data/svg_import/polygon.svg\n"
               << "canvas-png " << at << "imported.png\n"
               << "select-all\ndelete-selected\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    const std::size_t first = out.find("page objects: ");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.compare(first, 16, "page objects: 0\n"), 0) << "the import placed nothing\n"
                                                            << out;
    EXPECT_NE(out.find("page objects: 0\n", first + 1), std::string::npos) << out;
    // The drawing shows on the canvas.
    EXPECT_GT(canvas_change(at), 40);
    std::filesystem::remove_all(dir);
}

TEST(ImportCommandsRun, ImportPlacesALibraryDesignFile) {
    char pattern[] = "/tmp/tarnix_design_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "canvas-png " << at << "before.png\n"
               << "import-file " TARNIX_SOURCE_DIR "/tests/data/designs/star.vemo\n"
               << "canvas-png " << at << "imported.png\n"
               << "selection " << at << "selection.txt\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("page objects: 1\n"), std::string::npos) << "the design's group\n" << out;
    const std::string selection = read_text(dir / "selection.txt");
    EXPECT_NE(selection.find("Add shape"), std::string::npos) << selection;
    // The design's squares show on the canvas.
    EXPECT_GT(canvas_change(at), 40);
    std::filesystem::remove_all(dir);
}

}  // namespace
