// The Object menu's grouping and hiding in the running program: a scripted headless run draws
// two rectangles, groups and ungroups them, hides them and shows them again; the page's objects,
// the history, the design's changed state and the canvas pictures follow.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::differing_pixels;
using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

// The "object" lines of an arrangement report, and those of hidden objects.
struct Objects {
    int all = 0;
    int hidden = 0;
};

Objects objects_in(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    Objects count;
    while (std::getline(in, line)) {
        if (line.rfind("object ", 0) == 0) {
            ++count.all;
            count.hidden += line.ends_with(" hidden") ? 1 : 0;
        }
    }
    return count;
}

TEST(ObjectCommandsRun, GroupUngroupHideAndShowAllThroughTheObjectMenu) {
    char pattern[] = "/tmp/tarnix_object_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\ndraw-shape 21 4 1 6 3\nselect-all\n"
               << "canvas-png " << at << "drawn.png\n"
               << "object group\narrangement " << at << "grouped.txt\n"
               << "object ungroup\narrangement " << at << "ungrouped.txt\n"
               << "history " << at << "history.txt\n"
               << "select-all\nobject hide\narrangement " << at << "hidden.txt\n"
               << "documents " << at << "documents.txt\ncanvas-png " << at << "hidden.png\n"
               << "object show-all\narrangement " << at << "shown.txt\n"
               << "canvas-png " << at << "shown.png\nobject nothing-at-all\n"
               << "close\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");

    EXPECT_EQ(objects_in(read_text(dir / "grouped.txt")).all, 1) << read_text(dir / "grouped.txt");
    EXPECT_EQ(objects_in(read_text(dir / "ungrouped.txt")).all, 2);
    const std::string history = read_text(dir / "history.txt");
    EXPECT_NE(history.find("action Group\n"), std::string::npos) << history;
    EXPECT_NE(history.find("item 57643 Undo (Ungroup)"), std::string::npos) << history;
    const Objects hidden = objects_in(read_text(dir / "hidden.txt"));
    EXPECT_EQ(hidden.all, 2);
    EXPECT_EQ(hidden.hidden, 2) << read_text(dir / "hidden.txt");
    EXPECT_NE(read_text(dir / "documents.txt").find("modified"), std::string::npos);
    EXPECT_EQ(objects_in(read_text(dir / "shown.txt")).hidden, 0);
    EXPECT_NE(read_text(dir / "out.txt").find("object needs one of"), std::string::npos);

    cairo_surface_t* pictures[3] = {};
    const char* names[3] = {"drawn.png", "hidden.png", "shown.png"};
    for (int i = 0; i < 3; ++i) {
        pictures[i] = cairo_image_surface_create_from_png((at + names[i]).c_str());
        ASSERT_EQ(cairo_surface_status(pictures[i]), CAIRO_STATUS_SUCCESS) << names[i];
    }
    EXPECT_GT(differing_pixels(pictures[0], pictures[1]), 20) << "the rectangles are gone";
    EXPECT_GT(differing_pixels(pictures[1], pictures[2]), 20) << "and back";
    for (cairo_surface_t* picture : pictures) {
        cairo_surface_destroy(picture);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The left edges of the "object" lines of an arrangement report, in inches, and the width of
// the first.
std::vector<double> object_lefts(const std::string& text, double* width) {
    std::istringstream in(text);
    std::string line;
    std::vector<double> lefts;
    while (std::getline(in, line)) {
        if (line.rfind("object ", 0) == 0) {
            std::istringstream fields(line.substr(7));
            fields.imbue(std::locale::classic());
            double x = 0, y = 0, x2 = 0;
            fields >> x >> y >> x2;
            if (lefts.empty()) {
                *width = x2 - x;
            }
            lefts.push_back(x);
        }
    }
    return lefts;
}

TEST(ObjectCommandsRun, MoveByTypedValuesThenDuplicateIntoAGrid) {
    char pattern[] = "/tmp/tarnix_object_dialogs_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 2 2\ncommand 32964\ntext-active 1172 3\n"
               << "text-active 1173 4\nbutton-active 1\nselection " << at << "moved.txt\n"
               << "history " << at << "history.txt\n"
               << "command 33130\ntext-active 1282 3\ntext-active 1283 2\n"
               << "png-active " << at << "duplicate.png\nbutton-active 1\n"
               << "arrangement " << at << "grid.txt\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");

    const std::string moved = read_text(dir / "moved.txt");
    EXPECT_NE(moved.find("bounds 3 4 "), std::string::npos) << "its corner at (3, 4)\n" << moved;
    EXPECT_NE(read_text(dir / "history.txt").find("Move object"), std::string::npos);
    const std::string grid = read_text(dir / "grid.txt");
    double width = 0;
    const std::vector<double> lefts = object_lefts(grid, &width);
    ASSERT_EQ(lefts.size(), 6u) << grid;
    // Three columns and two rows, each a width and the 0.2 in gap further on.
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        EXPECT_NEAR(lefts[i], 3 + static_cast<double>(i % 3) * (width + 0.2), 0.001) << grid;
    }
    cairo_surface_t* picture = cairo_image_surface_create_from_png((at + "duplicate.png").c_str());
    EXPECT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(picture);
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The middles of the "object" lines' boxes of an arrangement report, in inches.
std::vector<std::pair<double, double>> object_middles(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::vector<std::pair<double, double>> middles;
    while (std::getline(in, line)) {
        if (line.rfind("object ", 0) == 0) {
            std::istringstream fields(line.substr(7));
            fields.imbue(std::locale::classic());
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            fields >> x1 >> y1 >> x2 >> y2;
            middles.emplace_back((x1 + x2) / 2, (y1 + y2) / 2);
        }
    }
    return middles;
}

TEST(ObjectCommandsRun, RotatedDuplicateMakesARingOfFourAsOneStep) {
    char pattern[] = "/tmp/tarnix_rotated_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 2 1 2.5 1.5\ncanvas-png " << at << "before.png\n"
               << "command 33458\ntype-active 2007 4\npng-active " << at << "ring.png\n"
               << "canvas-png " << at << "preview.png\nbutton-active 1\n"
               << "arrangement " << at << "ring.txt\nhistory " << at << "history.txt\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");

    const std::string ring = read_text(dir / "ring.txt");
    const std::vector<std::pair<double, double>> middles = object_middles(ring);
    ASSERT_EQ(middles.size(), 4u) << ring;
    // The square turned in quarters about a point 0.75 of its height below its middle: the
    // copies' middles lie on a circle of that radius about their own mean.
    double px = 0, py = 0;
    for (const auto& [x, y] : middles) {
        px += x / 4;
        py += y / 4;
    }
    const double height = 2 * (py - middles[0].second) / 1.5;
    EXPECT_NEAR(px, middles[0].first, 0.001) << "the centre lies straight below the first";
    EXPECT_NEAR(height, 0.5, 0.02) << ring;
    for (const auto& [x, y] : middles) {
        EXPECT_NEAR(std::hypot(x - px, y - py), 0.75 * height, 0.001) << ring;
    }
    EXPECT_NE(read_text(dir / "history.txt").find("Duplicate"), std::string::npos);
    cairo_surface_t* before = cairo_image_surface_create_from_png((at + "before.png").c_str());
    cairo_surface_t* preview = cairo_image_surface_create_from_png((at + "preview.png").c_str());
    cairo_surface_t* dialog = cairo_image_surface_create_from_png((at + "ring.png").c_str());
    EXPECT_EQ(cairo_surface_status(dialog), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(before), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(preview), CAIRO_STATUS_SUCCESS);
    EXPECT_GT(differing_pixels(before, preview), 20) << "the copies show on the canvas";
    for (cairo_surface_t* picture : {before, preview, dialog}) {
        cairo_surface_destroy(picture);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
