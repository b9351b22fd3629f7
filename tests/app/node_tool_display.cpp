// The node tool in the running program: a scripted headless run drags a node of a pen path with
// real pointer input, nudges it with the arrow key and deletes it; the reports, the history and
// the canvas pictures follow.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::differing_pixels;
using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

struct Report {
    int selected = -1;
    double x = 0;
    double y = 0;
};

// The reports of the run's output, in order.
std::vector<Report> node_reports(const std::string& out) {
    std::vector<Report> reports;
    const std::string mark = "tarnix: node tool: ";
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
        Report r;
        if (std::sscanf(out.c_str() + at + mark.size(), "%d selected, first at %lf %lf",
                        &r.selected, &r.x, &r.y) >= 1) {
            reports.push_back(r);
        }
    }
    return reports;
}

TEST(NodeToolRun, DragsNudgesAndDeletesANodeOfAPath) {
    char pattern[] = "/tmp/tarnix_node_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "pen-path open 2 2 4 2 4 4\n"
               << "canvas-png " << at << "before.png\n"
               << "node-drag 4 2 5 1\nnode-report\n"
               << "key-down right\nkey-up right\nnode-report\n"
               << "history " << at << "moved.txt\n"
               << "canvas-png " << at << "moved.png\n"
               << "key-down delete\nkey-up delete\nnode-report\n"
               << "history " << at << "deleted.txt\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string out = read_text(dir / "out.txt");
    const std::vector<Report> reports = node_reports(out);
    ASSERT_EQ(reports.size(), 3u) << out;
    EXPECT_EQ(reports[0].selected, 1) << out;
    // The node lands under the release pixel; a pixel is a few hundredths of an inch at most.
    EXPECT_NEAR(reports[0].x, 5, 0.05) << out;
    EXPECT_NEAR(reports[0].y, 1, 0.05) << out;
    EXPECT_EQ(reports[1].selected, 1);
    EXPECT_NEAR(reports[1].x - reports[0].x, 0.01, 0.006) << "one 1/96 inch nudge";
    EXPECT_EQ(reports[2].selected, 0) << "deleted";

    const std::string moved = read_text(dir / "moved.txt");
    EXPECT_NE(moved.find("action Draw path\naction Draw path\naction Draw path\n"
                         "action Move nodes\naction Move nodes\nposition 5\n"),
              std::string::npos)
        << moved;
    const std::string deleted = read_text(dir / "deleted.txt");
    EXPECT_NE(deleted.find("action Move nodes\naction Delete nodes\nposition 6\n"),
              std::string::npos)
        << deleted;

    cairo_surface_t* before =
        cairo_image_surface_create_from_png((at + "before.png").c_str());
    cairo_surface_t* after = cairo_image_surface_create_from_png((at + "moved.png").c_str());
    ASSERT_EQ(cairo_surface_status(before), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(after), CAIRO_STATUS_SUCCESS);
    EXPECT_GT(differing_pixels(before, after), 100) << "the moved node shows";
    cairo_surface_destroy(before);
    cairo_surface_destroy(after);
    std::filesystem::remove_all(dir);
}

}  // namespace
