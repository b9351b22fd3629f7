// Grids and rings of copies in the running program: a scripted headless run duplicates a
// square into a grid, undoes it, and turns it into a ring about a point below it.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::arranged_boxes;
using tarnix::test::read_text;

TEST(DuplicateRun, AGridOfCopiesIsOneStepAndARingIsOneGroup) {
    char pattern[] = "/tmp/tarnix_duplicate_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 2 2\narrangement " << at << "drawn.txt\n"
               << "duplicate grid 2 3 0.25 0.25\narrangement " << at << "grid.txt\n"
               << "history " << at << "history.txt\ncanvas-png " << at << "grid.png\n"
               << "command 57643\narrangement " << at << "undone.txt\n"
               << "duplicate rotated 6 auto 1 1 1 0 1.5 group\narrangement " << at
               << "ring.txt\ncanvas-png " << at << "ring.png\n"
               << "duplicate grid 0 3 0.25 0.25 group\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("duplicate: 6 objects\nduplicate: 1 objects\nduplicate: 0 objects"),
              std::string::npos)
        << out;

    const std::vector<tarnix::test::ArrangedBox> drawn = arranged_boxes(read_text(dir / "drawn.txt"));
    ASSERT_EQ(drawn.size(), 1u);
    const double w = drawn[0].x2 - drawn[0].x1;
    const double h = drawn[0].y2 - drawn[0].y1;
    const std::vector<tarnix::test::ArrangedBox> grid = arranged_boxes(read_text(dir / "grid.txt"));
    ASSERT_EQ(grid.size(), 6u) << read_text(dir / "grid.txt");
    for (std::size_t i = 0; i < grid.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(grid[i].x1, drawn[0].x1 + static_cast<double>(i % 3) * (w + 0.25), 2e-4);
        EXPECT_NEAR(grid[i].y1, drawn[0].y1 + static_cast<double>(i / 3) * (h + 0.25), 2e-4);
    }
    const std::string history = read_text(dir / "history.txt");
    EXPECT_NE(history.find("action Duplicate\n"), std::string::npos) << history;
    EXPECT_EQ(arranged_boxes(read_text(dir / "undone.txt")).size(), 1u);

    // Six squares about a point 1.5 in below the square's middle: one group three inches tall
    // and wide, the square on top.
    const std::vector<tarnix::test::ArrangedBox> ring = arranged_boxes(read_text(dir / "ring.txt"));
    ASSERT_EQ(ring.size(), 1u) << read_text(dir / "ring.txt");
    EXPECT_NEAR(ring[0].y1, drawn[0].y1, 2e-3);
    EXPECT_GT(ring[0].y2 - ring[0].y1, 3 + h - 0.1);
    EXPECT_GT(ring[0].x2 - ring[0].x1, 2.5);
    cairo_surface_t* grid_png = cairo_image_surface_create_from_png((dir / "grid.png").c_str());
    cairo_surface_t* ring_png = cairo_image_surface_create_from_png((dir / "ring.png").c_str());
    EXPECT_GT(tarnix::test::differing_pixels(grid_png, ring_png), 1000);
    cairo_surface_destroy(grid_png);
    cairo_surface_destroy(ring_png);
    std::filesystem::remove_all(dir);
}

}  // namespace
