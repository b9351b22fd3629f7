// The Object menu's arrange commands in the running program: a scripted headless run draws three
// rectangles, changes their order, aligns them and undoes it, locks and unlocks them and fills
// the cut area with copies; the page's arrangement, the history and the canvas pictures follow.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::differing_pixels;
using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

struct Placed {
    double x1, y1, x2, y2;
    std::string locked, selected;
};

struct Arrangement {
    std::string align_target, distribute_target, checked;
    std::vector<Placed> objects;
    long fill = -1;
};

Arrangement parse(const std::string& text) {
    Arrangement out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "align-target") {
            words >> out.align_target;
        } else if (key == "distribute-target") {
            words >> out.distribute_target;
        } else if (key == "checked") {
            std::getline(words >> std::ws, out.checked);
        } else if (key == "object") {
            Placed p;
            words >> p.x1 >> p.y1 >> p.x2 >> p.y2 >> p.locked >> p.selected;
            out.objects.push_back(p);
        } else if (key == "fill") {
            words >> out.fill;
        }
    }
    return out;
}

TEST(ArrangeCommandsRun, AlignOrderLockAndAutoFillThroughTheObjectMenu) {
    char pattern[] = "/tmp/tarnix_arrange_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 2 2\ndraw-shape 21 4 3 6 4\ndraw-shape 21 2 5 3 7\n"
               << "arrangement " << at << "drawn.txt\n"
               << "arrange send-to-back\narrangement " << at << "ordered.txt\n"
               << "select-all\narrangement " << at << "before.txt\n"
               << "canvas-png " << at << "before.png\n"
               << "arrange align-to-selection\narrange align-left\n"
               << "arrangement " << at << "aligned.txt\ncanvas-png " << at << "aligned.png\n"
               << "command 57643\narrangement " << at << "undone.txt\n"
               << "canvas-png " << at << "undone.png\n"
               << "arrange lock-all\narrangement " << at << "locked.txt\n"
               << "arrange unlock-all\ndocuments " << at << "documents.txt\n"
               << "select-all\ncommand 57634\narrange distribute-to-below\n"
               << "arrange paste-auto-fill\narrangement " << at << "filled.txt\n"
               << "history " << at << "history.txt\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");

    const Arrangement before = parse(read_text(dir / "before.txt"));
    ASSERT_EQ(before.objects.size(), 3u) << read_text(dir / "before.txt");
    EXPECT_EQ(before.align_target, "selection");
    double leftmost = before.objects[0].x1;
    for (const Placed& p : before.objects) {
        leftmost = std::min(leftmost, p.x1);
        EXPECT_EQ(p.selected, "selected");
    }

    const Arrangement aligned = parse(read_text(dir / "aligned.txt"));
    ASSERT_EQ(aligned.objects.size(), 3u);
    EXPECT_EQ(aligned.checked, "33547 33502") << "the stored targets, shown at the start";
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(aligned.objects[i].x1, leftmost, 1e-3) << i;
        EXPECT_NEAR(aligned.objects[i].y1, before.objects[i].y1, 1e-3) << i;
    }

    const Arrangement undone = parse(read_text(dir / "undone.txt"));
    ASSERT_EQ(undone.objects.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(undone.objects[i].x1, before.objects[i].x1, 1e-3) << i;
    }

    // The last rectangle drawn, still selected, goes to the back of the stack.
    const Arrangement drawn = parse(read_text(dir / "drawn.txt"));
    const Arrangement ordered = parse(read_text(dir / "ordered.txt"));
    ASSERT_EQ(drawn.objects.size(), 3u) << read_text(dir / "drawn.txt");
    ASSERT_EQ(ordered.objects.size(), 3u);
    EXPECT_EQ(drawn.objects[2].selected, "selected");
    const std::size_t moved_to[3] = {1, 2, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(ordered.objects[moved_to[i]].x1, drawn.objects[i].x1, 1e-3) << i;
        EXPECT_NEAR(ordered.objects[moved_to[i]].y1, drawn.objects[i].y1, 1e-3) << i;
    }

    const Arrangement locked = parse(read_text(dir / "locked.txt"));
    ASSERT_EQ(locked.objects.size(), 3u);
    for (const Placed& p : locked.objects) {
        EXPECT_EQ(p.locked, "locked");
    }
    EXPECT_NE(read_text(dir / "documents.txt").find("modified"), std::string::npos);

    const Arrangement filled = parse(read_text(dir / "filled.txt"));
    EXPECT_EQ(filled.distribute_target, "below");
    EXPECT_EQ(filled.checked, "33547 33542");
    EXPECT_GT(filled.fill, 0) << read_text(dir / "filled.txt");
    for (const Placed& p : filled.objects) {
        EXPECT_EQ(p.locked, "unlocked");
    }
    const std::string history = read_text(dir / "history.txt");
    EXPECT_NE(history.find("action Send to back\naction Auto fill\n"), std::string::npos)
        << history;
    EXPECT_EQ(history.find("Move object"), std::string::npos) << "undone and replaced";

    cairo_surface_t* pictures[3] = {};
    const char* names[3] = {"before.png", "aligned.png", "undone.png"};
    for (int i = 0; i < 3; ++i) {
        pictures[i] = cairo_image_surface_create_from_png((at + names[i]).c_str());
        ASSERT_EQ(cairo_surface_status(pictures[i]), CAIRO_STATUS_SUCCESS) << names[i];
    }
    EXPECT_GT(differing_pixels(pictures[0], pictures[1]), 40) << "the rectangles moved";
    EXPECT_EQ(differing_pixels(pictures[0], pictures[2]), 0) << "undo puts them back";
    for (cairo_surface_t* picture : pictures) {
        cairo_surface_destroy(picture);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
