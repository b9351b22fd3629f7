// A design of ten thousand shapes in the running program: a scripted headless run imports them,
// drags all of them with the selection tool and undoes the drag, timing every step; opening a
// project draws its design once.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;

constexpr int kScaleColumns = 100;
constexpr int kScaleRows = 100;

// Tiles with no gap between them over 10 x 8 in, so that any point of the design is on a shape.
std::string scale_drag_svg() {
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10in\" height=\"8in\" "
        "viewBox=\"0 0 1000 800\">";
    char rect[160];
    for (int i = 0; i < kScaleColumns * kScaleRows; ++i) {
        std::snprintf(rect, sizeof rect,
                      "<rect x=\"%d\" y=\"%d\" width=\"10\" height=\"8\" fill=\"#%02x%02x%02x\"/>",
                      i % kScaleColumns * 10, i / kScaleColumns * 8, i * 37 % 256, i * 11 % 256,
                      200);
        svg += rect;
    }
    return svg + "</svg>";
}

// The four numbers after "bounds" in a `selection` report (inches), or none.
std::vector<double> scale_drag_bounds(const std::string& report) {
    std::istringstream in(report);
    in.imbue(std::locale::classic());
    std::string word;
    std::vector<double> box;
    while (in >> word) {
        if (word == "bounds") {
            double value = 0;
            for (int i = 0; i < 4 && in >> value; ++i) {
                box.push_back(value);
            }
            break;
        }
    }
    return box;
}

TEST(ScaleDragRun, ADragOfTenThousandShapesIsUndoneAndEveryStepIsTimed) {
    char pattern[] = "/tmp/tarnix_scale_drag_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const fs::path dir = pattern;
    {
        std::ofstream(dir / "many.svg") << scale_drag_svg();
    }
    // The main window fits the 12 in mat at about 21.6 pixels an inch, the import lands at
    // (3, 3) in: client point (100, 100) is on a shape; the drag moves 20 by 8 pixels.
    const std::vector<std::string> steps = {
        "step-times " + (dir / "times.txt").string(),
        "import-file " + (dir / "many.svg").string(),
        "select-all",
        "selection " + (dir / "imported.txt").string(),
        "canvas-png " + (dir / "before.png").string(),
        "press 100 100",
        "move 105 102",
        "move 110 104",
        "move 120 108",
        "release 120 108",
        "selection " + (dir / "moved.txt").string(),
        "canvas-png " + (dir / "moved.png").string(),
        "command edit-undo",
        "selection " + (dir / "undone.txt").string(),
        "canvas-png " + (dir / "undone.png").string(),
    };
    {
        std::ofstream script(dir / "run.script");
        for (const std::string& step : steps) {
            script << step << "\n";
        }
        script << "close\n";
    }
    const std::string command = headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");
    EXPECT_NE(read_text(dir / "out.txt").find("page objects: 10000"), std::string::npos)
        << read_text(dir / "out.txt");

    const std::vector<double> imported = scale_drag_bounds(read_text(dir / "imported.txt"));
    const std::vector<double> moved = scale_drag_bounds(read_text(dir / "moved.txt"));
    const std::vector<double> undone = scale_drag_bounds(read_text(dir / "undone.txt"));
    ASSERT_EQ(imported.size(), 4u) << read_text(dir / "imported.txt");
    ASSERT_EQ(moved.size(), 4u) << read_text(dir / "moved.txt");
    ASSERT_EQ(undone.size(), 4u) << read_text(dir / "undone.txt");
    EXPECT_NEAR(imported[2] - imported[0], 10, 1e-3);
    EXPECT_NEAR(imported[3] - imported[1], 8, 1e-3);
    // 20 by 8 pixels at the fitted zoom: nearly an inch right, over a third down; the size kept.
    EXPECT_NEAR(moved[0] - imported[0], 0.92, 0.1);
    EXPECT_NEAR(moved[1] - imported[1], 0.37, 0.1);
    EXPECT_NEAR(moved[2] - moved[0], 10, 1e-3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(undone[i], imported[i]) << i;
    }

    // The strip the drag uncovered shows the mat at the drop and the design again after the
    // undo.
    cairo_surface_t* before = cairo_image_surface_create_from_png((dir / "before.png").c_str());
    cairo_surface_t* dropped = cairo_image_surface_create_from_png((dir / "moved.png").c_str());
    cairo_surface_t* after = cairo_image_surface_create_from_png((dir / "undone.png").c_str());
    for (cairo_surface_t* picture : {before, dropped, after}) {
        ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    }
    int uncovered = 0;
    int differing = 0;
    for (int y = 100; y < 250; y += 5) {
        for (int x = 93; x < 110; ++x) {
            uncovered += picture_pixel(before, x, y) != picture_pixel(dropped, x, y);
            differing += picture_pixel(before, x, y) != picture_pixel(after, x, y);
        }
    }
    EXPECT_GT(uncovered, 300);
    EXPECT_LT(differing, 20);
    for (cairo_surface_t* picture : {before, dropped, after}) {
        cairo_surface_destroy(picture);
    }

    // One line for every step after step-times: its wall time and the step.
    std::istringstream times(read_text(dir / "times.txt"));
    times.imbue(std::locale::classic());
    std::vector<std::string> timed;
    double ms = 0;
    std::string step;
    while (times >> ms && std::getline(times >> std::ws, step)) {
        EXPECT_TRUE(std::isfinite(ms) && ms >= 0) << step;
        timed.push_back(step);
    }
    ASSERT_GE(timed.size(), steps.size() - 1);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_EQ(timed[i - 1], steps[i]);
    }
    fs::remove_all(dir);
}

// The numbers of the "canvas renders: N" lines of a run's output, in order.
std::vector<int> scale_drag_render_counts(const std::string& out) {
    std::vector<int> counts;
    const std::string mark = "canvas renders: ";
    for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
        counts.push_back(std::atoi(out.c_str() + at + mark.size()));
    }
    return counts;
}

// The tool, the mat, the fit and the redraw of an opening each ask for a repaint; the design is
// drawn once, and so is the design the Window menu switches to.
TEST(ScaleDragRun, OpeningAProjectDrawsItsDesignOnce) {
    char pattern[] = "/tmp/tarnix_scale_open_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const fs::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "canvas-renders\n"
               << "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/objects.plyx5\n"
               << "canvas-renders\n"
               << "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/three_pages.plyx5\n"
               << "canvas-renders\n"
               << "command 4000\n"
               << "canvas-renders\n"
               << "close\n";
    }
    const std::string command = headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    const std::vector<int> counts = scale_drag_render_counts(out);
    ASSERT_EQ(counts.size(), 4u) << out;
    EXPECT_EQ(counts[1] - counts[0], 1) << out;
    EXPECT_EQ(counts[2] - counts[1], 1) << out;
    EXPECT_EQ(counts[3] - counts[2], 1) << "a switch of designs draws the one shown once";
    fs::remove_all(dir);
}

// The undo and the redo of a move each draw the design once, in the running program's command
// path (the tool chosen again and the selection refreshed join the step's own redraw).
TEST(ScaleDragRun, AnUndoAndARedoEachDrawTheDesignOnce) {
    char pattern[] = "/tmp/tarnix_scale_undo_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const fs::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/objects.plyx5\n"
               << "select-all\n"
               << "drag-selection 1 1 2 1.5\n"
               << "canvas-renders\n"
               << "command 57643\n"
               << "canvas-renders\n"
               << "command 57644\n"
               << "canvas-renders\n"
               << "close\n";
    }
    const std::string command = headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    const std::vector<int> counts = scale_drag_render_counts(out);
    ASSERT_EQ(counts.size(), 3u) << out;
    EXPECT_EQ(counts[1] - counts[0], 1) << "the undo\n" << out;
    EXPECT_EQ(counts[2] - counts[1], 1) << "the redo\n" << out;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
