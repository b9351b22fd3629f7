// The Path menu in the running program: a scripted headless run draws two overlapping
// rectangles, unites them, undoes the union and strokes one to a path; the page's objects, the
// history with the Undo item's text and the canvas pictures follow. A second run opens the
// Simplify and Path Offset dialogs and applies each.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::differing_pixels;
using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

// The "object" lines of an arrangement report.

// A run's canvas pictures, freed with it.
struct Pictures {
    Pictures(const std::string& at, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            all.push_back(cairo_image_surface_create_from_png((at + name).c_str()));
        }
    }
    ~Pictures() {
        for (cairo_surface_t* picture : all) {
            cairo_surface_destroy(picture);
        }
    }
    bool loaded() const {
        return std::all_of(all.begin(), all.end(), [](cairo_surface_t* picture) {
            return cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS;
        });
    }
    std::vector<cairo_surface_t*> all;
};

struct Bounds {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The first "object" line of an arrangement report, in inches.
Bounds first_object(const std::string& text) {
    Bounds box;
    const std::size_t at = text.find("object ");
    if (at != std::string::npos) {
        std::istringstream line(text.substr(at + 7));
        line >> box.x1 >> box.y1 >> box.x2 >> box.y2;
    }
    return box;
}

TEST(PathCommandsRun, UnionUndoAndStrokeToPathThroughThePathMenu) {
    char pattern[] = "/tmp/tarnix_path_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\ndraw-shape 21 2 2 4 4\nselect-all\n"
               << "arrangement " << at << "drawn.txt\ncanvas-png " << at << "drawn.png\n"
               << "path union\narrangement " << at << "united.txt\n"
               << "canvas-png " << at << "united.png\nhistory " << at << "united-history.txt\n"
               << "command 57643\narrangement " << at << "undone.txt\n"
               << "canvas-png " << at << "undone.png\n"
               << "path intersection-of-nothing\n"
               << "select-all\npath stroke-to-path\nhistory " << at << "stroked.txt\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");

    EXPECT_EQ(tarnix::test::object_lines(read_text(dir / "drawn.txt")), 2) << read_text(dir / "drawn.txt");
    EXPECT_EQ(tarnix::test::object_lines(read_text(dir / "united.txt")), 1) << read_text(dir / "united.txt");
    EXPECT_EQ(tarnix::test::object_lines(read_text(dir / "undone.txt")), 2);
    const std::string united = read_text(dir / "united-history.txt");
    EXPECT_NE(united.find("action Union\n"), std::string::npos) << united;
    EXPECT_NE(united.find("item 57643 Undo (Union)"), std::string::npos) << united;
    const std::string stroked = read_text(dir / "stroked.txt");
    EXPECT_NE(stroked.find("item 57643 Undo (Stroke to Path)"), std::string::npos) << stroked;
    EXPECT_EQ(stroked.find("action Union"), std::string::npos) << "undone and replaced";
    EXPECT_NE(read_text(dir / "out.txt").find("path needs one of"), std::string::npos);

    const Pictures pictures(at, {"drawn.png", "united.png", "undone.png"});
    ASSERT_TRUE(pictures.loaded());
    const std::vector<cairo_surface_t*>& shown = pictures.all;
    EXPECT_GT(differing_pixels(shown[0], shown[1]), 20) << "the inner edges are gone";
    EXPECT_EQ(differing_pixels(shown[0], shown[2]), 0) << "undo puts them back";
    std::filesystem::remove_all(dir);
}

TEST(PathCommandsRun, SimplifyAndPathOffsetDialogsOpenAndApply) {
    char pattern[] = "/tmp/tarnix_path_dialogs_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 22 1 1 3 3\nselect-all\narrangement " << at << "drawn.txt\n"
               << "canvas-png " << at << "drawn.png\n"
               << "path simplify\ntexts-active " << at << "simplify.txt\n"
               << "text-active 1238 40\nbutton-active 1\nhistory " << at << "simplified.txt\n"
               << "path offset\ncheck-active 1169 0\ntexts-active " << at << "offset.txt\n"
               << "canvas-png " << at << "previewed.png\n"
               << "text-active 1599 0.25\nbutton-active 1\n"
               << "arrangement " << at << "offset-objects.txt\nhistory " << at
               << "offset-history.txt\ncanvas-png " << at << "offset.png\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");

    const std::string simplify = read_text(dir / "simplify.txt");
    for (const char* text : {"Simplify\n", "Threshold (0-100):\n", "Show Nodes\n", "Preview\n"}) {
        EXPECT_NE(simplify.find(text), std::string::npos) << text << " in\n" << simplify;
    }
    const std::string simplified = read_text(dir / "simplified.txt");
    EXPECT_NE(simplified.find("item 57643 Undo (Simplify)"), std::string::npos) << simplified;

    const std::string offset = read_text(dir / "offset.txt");
    for (const char* text : {"Path Offset\n", "Inset Offset\n", "Miter:\n", "0.100 in\n"}) {
        EXPECT_NE(offset.find(text), std::string::npos) << text << " in\n" << offset;
    }
    const std::string history = read_text(dir / "offset-history.txt");
    EXPECT_NE(history.find("item 57643 Undo (Path offset)"), std::string::npos) << history;
    EXPECT_NE(history.find("action Simplify\n"), std::string::npos) << history;
    // The circle grown by a quarter inch all round.
    const std::string drawn = read_text(dir / "drawn.txt");
    const std::string objects = read_text(dir / "offset-objects.txt");
    EXPECT_EQ(tarnix::test::object_lines(objects), 1) << objects;
    const Bounds before = first_object(drawn);
    const Bounds after = first_object(objects);
    EXPECT_NEAR(after.x2 - after.x1, before.x2 - before.x1 + 0.5, 0.01) << drawn << objects;
    EXPECT_NEAR(after.y2 - after.y1, before.y2 - before.y1 + 0.5, 0.01) << drawn << objects;
    EXPECT_NEAR(after.x1, before.x1 - 0.25, 0.01);

    const Pictures pictures(at, {"drawn.png", "previewed.png", "offset.png"});
    ASSERT_TRUE(pictures.loaded());
    const std::vector<cairo_surface_t*>& shown = pictures.all;
    EXPECT_GT(differing_pixels(shown[0], shown[1]), 20) << "the preview over the design";
    EXPECT_GT(differing_pixels(shown[1], shown[2]), 20) << "the preview gone, the design grown";
    std::filesystem::remove_all(dir);
}

}  // namespace
