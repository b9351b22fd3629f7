// The built program draws an imported design on its canvas: a scripted headless run imports a
// DXF drawing, saves the canvas's picture, and the picture shows the design over the mat
// picture of the document's cutter maker.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/golden_image.h"
#include "tests/support/script_run.h"

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace tarnix::test {
namespace {


// The picture's top-left corner against a golden.
::testing::AssertionResult TopLeftMatchesGolden(cairo_surface_t* picture, int width, int height,
                                                const std::string& golden) {
    cairo_surface_t* corner = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(corner);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ::testing::AssertionResult result = MatchesGolden(corner, golden_path(golden));
    cairo_surface_destroy(corner);
    return result;
}

// Runs the program headless on the script's steps, "$DIR" in them standing for the run's own
// folder, and reads the named pictures back from that folder (null for one that could not be
// read, which is reported).
// The texts named in `texts` are read back into `read_texts` the same way.
std::vector<cairo_surface_t*> scripted_run(const std::vector<std::string>& steps,
                                           const std::vector<std::string>& pictures,
                                           const std::vector<std::string>& texts = {},
                                           std::vector<std::string>* read_texts = nullptr) {
    char pattern[] = "/tmp/tarnix_canvas_run_XXXXXX";
    EXPECT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        for (std::string step : steps) {
            if (const auto at = step.find("$DIR"); at != std::string::npos) {
                step.replace(at, 4, dir.string());
            }
            script << step << "\n";
        }
        script << "close\n";
    }
    const std::string command = "HOME='" + dir.string() + "' TMPDIR='" + dir.string() +
                                "' LSAN_OPTIONS='suppressions=" TARNIX_SOURCE_DIR
                                "/tests/lsan.supp:print_suppressions=0' '" +
                                TARNIX_APP_PATH + "' --headless --nosplash --script '" +
                                (dir / "run.script").string() + "' > '" +
                                (dir / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<cairo_surface_t*> read;
    for (const std::string& name : pictures) {
        const std::string png = (dir / name).string();
        cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            ADD_FAILURE() << png;
            cairo_surface_destroy(picture);
            picture = nullptr;
        }
        read.push_back(picture);
    }
    for (const std::string& name : texts) {
        std::ifstream in(dir / name);
        std::stringstream whole;
        whole << in.rdbuf();
        EXPECT_TRUE(in.good() || in.eof()) << name;
        if (read_texts) {
            read_texts->push_back(whole.str());
        }
    }
    std::filesystem::remove_all(dir);
    return read;
}

// How many pixels differ between two pictures of the same size, the ruler bands left out.
int changed_below_rulers(cairo_surface_t* a, cairo_surface_t* b) {
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    int changed = 0;
    for (int y = 21; y < height; ++y) {
        for (int x = 21; x < width; ++x) {
            changed += picture_pixel(a, x, y) != picture_pixel(b, x, y);
        }
    }
    return changed;
}

// A step that writes a picture into the run's folder.
std::string in_run(const std::string& verb, const std::string& name) {
    return verb + " " + "$DIR/" + name;
}

// Runs the program headless on a script that runs `import_line` (when given) and saves the
// canvas's picture; the picture (null on a failure, which is reported).
cairo_surface_t* scripted_canvas(const std::string& import_line) {
    std::vector<std::string> steps;
    if (!import_line.empty()) {
        steps.push_back(import_line);
    }
    steps.push_back(in_run("canvas-png", "canvas.png"));
    return scripted_run(steps, {"canvas.png"}).front();
}

TEST(CanvasRenderRun, AnImportedDrawingIsDrawnOnTheMat) {
    cairo_surface_t* picture =
        scripted_canvas("import-dxf " TARNIX_SOURCE_DIR "/tests/data/dxf/drawing.dxf");
    cairo_surface_t* plain = scripted_canvas("");
    ASSERT_TRUE(picture && plain);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    ASSERT_GT(width, 300);
    ASSERT_GT(height, 300);
    ASSERT_EQ(cairo_image_surface_get_width(plain), width);
    ASSERT_EQ(cairo_image_surface_get_height(plain), height);
    // The rulers: white bands with black ticks; below them the default mat picture: its body
    // and white cutting area, not the no-document grey.
    EXPECT_EQ(picture_pixel(picture, 200, 2), 0xFFFFFFu);
    EXPECT_EQ(picture_pixel(plain, 40, 40), 0xFFFFFFu);
    EXPECT_EQ(picture_pixel(plain, 100, 24), 0xC3DAEAu);
    // The design: pixels inside the ruler bands that differ from the run without it.
    int design = 0;
    for (int y = 21; y < height; ++y) {
        for (int x = 21; x < width; ++x) {
            design += picture_pixel(picture, x, y) != picture_pixel(plain, x, y);
        }
    }
    // The main window fits the whole mat, so the small drawing covers few pixels.
    EXPECT_GT(design, 40);
    EXPECT_TRUE(TopLeftMatchesGolden(picture, 200, 160, "canvas_run_drawing_200x160.png"));
    cairo_surface_destroy(plain);
    cairo_surface_destroy(picture);
}

// The overlays and the cut preview in the running program: Select All frames the drawing with
// its handles, the cut preview shows the cut lines on a plain mat, and closing it brings back
// the picture from before.
TEST(CanvasRenderRun, TheCutPreviewShowsWhatWillBeCut) {
    const std::string drawing =
        std::string("import-dxf ") + TARNIX_SOURCE_DIR + "/tests/data/dxf/drawing.dxf";
    const std::vector<cairo_surface_t*> run = scripted_run(
        {drawing, in_run("canvas-png", "design.png"), "select-all",
         in_run("canvas-png", "selected.png"), "cut-preview",
         in_run("canvas-png", "preview.png"), in_run("preview-png", "thumb.png"),
         "close-preview", in_run("canvas-png", "back.png")},
        {"design.png", "selected.png", "preview.png", "thumb.png", "back.png"});
    for (cairo_surface_t* picture : run) {
        ASSERT_TRUE(picture);
    }
    cairo_surface_t* design = run[0];
    cairo_surface_t* selected = run[1];
    cairo_surface_t* preview = run[2];
    cairo_surface_t* back = run[4];
    const int width = cairo_image_surface_get_width(design);
    const int height = cairo_image_surface_get_height(design);
    int frame = 0;
    int handles = 0;
    int red = 0;
    int red_before = 0;
    int back_differs = 0;
    for (int y = 21; y < height; ++y) {
        for (int x = 21; x < width; ++x) {
            const std::uint32_t p = picture_pixel(selected, x, y);
            if (p != picture_pixel(design, x, y)) {
                ++(p == 0x888888u ? frame : handles);
            }
            const auto is_red = [](std::uint32_t c) {
                return (c >> 16) > 200 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80;
            };
            red += is_red(picture_pixel(preview, x, y));
            red_before += is_red(picture_pixel(design, x, y));
            back_differs += picture_pixel(back, x, y) != p;
        }
    }
    EXPECT_GT(frame, 40) << "the dashed grey frame";
    EXPECT_GT(handles, 100) << "the handle icons";
    // The whole mat is fitted, so the small drawing's cut lines cover few pixels.
    EXPECT_GT(red, 3) << "cut lines in the cut colour";
    EXPECT_EQ(red_before, 0);
    EXPECT_EQ(back_differs, 0) << "the design, frame and handles as before the preview";
    EXPECT_EQ(cairo_image_surface_get_width(run[3]), 240);
    EXPECT_TRUE(TopLeftMatchesGolden(preview, 140, 70, "canvas_run_cut_preview_140x70.png"));
    for (cairo_surface_t* picture : run) {
        cairo_surface_destroy(picture);
    }
}

// The page of a PDF file comes in as shapes in their own colours: the red square and the green
// one inside the clip show on the mat.
TEST(CanvasRenderRun, AnImportedPdfPageIsDrawnOnTheMat) {
    cairo_surface_t* picture =
        scripted_canvas("import-pdf " TARNIX_SOURCE_DIR "/tests/data/pdf/shapes.pdf");
    ASSERT_TRUE(picture);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    int red = 0, green = 0;
    for (int y = 21; y < height; ++y) {
        for (int x = 21; x < width; ++x) {
            const std::uint32_t p = picture_pixel(picture, x, y);
            const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Fills are drawn a little lightened over the mat.
            red += r > 200 && g < 100 && b < 100;
            green += g > 100 && r < 100 && b < 100;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 10);
    cairo_surface_destroy(picture);
}

// A drag of the selection in the running program: Select All, then the selection dragged two
// inches right and one down through the canvas's drag step; the drawing leaves its place.
TEST(CanvasRenderRun, ADragMovesTheSelection) {
    const std::string drawing =
        std::string("import-dxf ") + TARNIX_SOURCE_DIR + "/tests/data/dxf/drawing.dxf";
    const std::vector<cairo_surface_t*> run =
        scripted_run({drawing, "select-all", in_run("canvas-png", "before.png"),
                      "drag-selection 1 1 3 2", in_run("canvas-png", "after.png")},
                     {"before.png", "after.png"});
    for (cairo_surface_t* picture : run) {
        ASSERT_TRUE(picture);
    }
    EXPECT_GT(changed_below_rulers(run[0], run[1]), 100)
        << "the drawing and its frame drawn at the new place";
    for (cairo_surface_t* picture : run) {
        cairo_surface_destroy(picture);
    }
}

// What the "selection" step wrote: the object count, the bounds in inches and the frame in
// client pixels.
struct SelectionState {
    int count = 0;
    double bounds[4] = {};
    int frame[4] = {};
};

SelectionState parse_selection(const std::string& text) {
    SelectionState state;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string word;
    while (in >> word) {
        if (word == "count") {
            in >> state.count;
        } else if (word == "bounds") {
            in >> state.bounds[0] >> state.bounds[1] >> state.bounds[2] >> state.bounds[3];
        } else if (word == "frame") {
            in >> state.frame[0] >> state.frame[1] >> state.frame[2] >> state.frame[3];
        }
    }
    return state;
}

// The selection tool in the running program: with the tool chosen as the palette chooses it, a
// rubber band drawn around the imported drawing selects it, a drag of the top-left handle moves
// it and the right arrow key nudges it by 0.1 inch.
TEST(CanvasRenderRun, TheSelectionToolSelectsMovesAndNudges) {
    const std::string drawing =
        std::string("import-dxf ") + TARNIX_SOURCE_DIR + "/tests/data/dxf/drawing.dxf";
    // The drawing lies above the mat's top edge; it is put onto the mat first.
    const std::string onto_mat = "drag-selection 0 0 0.5 4.5";
    // The drawing's frame on the canvas, through Select All in a first run.
    std::vector<std::string> texts;
    scripted_run({drawing, "select-all", onto_mat, in_run("selection", "all.txt")}, {},
                 {"all.txt"}, &texts);
    ASSERT_EQ(texts.size(), 1u);
    const SelectionState all = parse_selection(texts[0]);
    ASSERT_GE(all.count, 1);
    // The band starts beyond the 32-pixel handles of the selection Select All made.
    const int* f = all.frame;
    auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
    const int cx = (f[0] + f[2]) / 2;
    const int cy = (f[1] + f[3]) / 2;
    // The Basic top-left handle, 32 pixels square outside the frame's corner, moves.
    const int hx = f[0] - 16;
    const int hy = f[1] - 16;
    texts.clear();
    const std::vector<cairo_surface_t*> run = scripted_run(
        {drawing, "select-all", onto_mat, "tool 0", "press " + at(f[0] - 45, f[1] - 45),
         "move " + at(cx, cy), "move " + at(f[2] + 45, f[3] + 45),
         "release " + at(f[2] + 45, f[3] + 45), in_run("selection", "band.txt"),
         in_run("canvas-png", "before.png"), "press " + at(hx, hy), "move " + at(hx + 20, hy + 10),
         "move " + at(hx + 40, hy + 20), "release " + at(hx + 40, hy + 20),
         in_run("selection", "moved.txt"), in_run("canvas-png", "after.png"), "key-down right",
         "key-up right", in_run("selection", "nudged.txt")},
        {"before.png", "after.png"}, {"band.txt", "moved.txt", "nudged.txt"}, &texts);
    ASSERT_EQ(texts.size(), 3u);
    const SelectionState band = parse_selection(texts[0]);
    const SelectionState moved = parse_selection(texts[1]);
    const SelectionState nudged = parse_selection(texts[2]);
    EXPECT_GE(band.count, 1) << texts[0];
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(band.bounds[i], all.bounds[i], 1e-6) << "the band took the whole drawing";
    }
    EXPECT_GT(moved.bounds[0], band.bounds[0] + 0.05) << texts[1];
    EXPECT_GT(moved.bounds[1], band.bounds[1] + 0.02);
    EXPECT_NEAR(moved.bounds[2] - moved.bounds[0], band.bounds[2] - band.bounds[0], 1e-6);
    EXPECT_NEAR(nudged.bounds[0], moved.bounds[0] + 0.1, 1e-6) << texts[2];
    EXPECT_NEAR(nudged.bounds[1], moved.bounds[1], 1e-6);
    for (cairo_surface_t* picture : run) {
        ASSERT_TRUE(picture);
    }
    EXPECT_GT(changed_below_rulers(run[0], run[1]), 100) << "the drawing drawn at its new place";
    for (cairo_surface_t* picture : run) {
        cairo_surface_destroy(picture);
    }
}

// The cut preview control on the current document: the imported drawing on the fitted white
// mat over the grey field, with the rulers, with and without the drawing.
TEST(CanvasRenderRun, TheCutPreviewControlShowsTheDesignOnTheMat) {
    const std::vector<cairo_surface_t*> run = scripted_run(
        {in_run("cut-preview-control 240 200", "empty.png"),
         "import-dxf " TARNIX_SOURCE_DIR "/tests/data/dxf/drawing.dxf",
         in_run("cut-preview-control 240 200", "drawing.png")},
        {"empty.png", "drawing.png"});
    ASSERT_TRUE(run[0] && run[1]);
    for (cairo_surface_t* picture : run) {
        EXPECT_EQ(cairo_image_surface_get_width(picture), 240);
        EXPECT_EQ(cairo_image_surface_get_height(picture), 200);
    }
    cairo_surface_t* empty = run[0];
    cairo_surface_t* drawing = run[1];
    EXPECT_EQ(picture_pixel(empty, 1, 60), 0xDDDDDDu) << "the left ruler";
    EXPECT_EQ(picture_pixel(empty, 30, 30), 0xFFFFFFu) << "the mat";
    EXPECT_EQ(picture_pixel(empty, 235, 195), 0x777777u) << "the field beside the fitted mat";
    int design = 0;
    for (int y = 17; y < 200; ++y) {
        for (int x = 17; x < 240; ++x) {
            design += picture_pixel(drawing, x, y) != picture_pixel(empty, x, y);
        }
    }
    EXPECT_GT(design, 20) << "the drawing's cut lines";
    for (cairo_surface_t* picture : run) {
        cairo_surface_destroy(picture);
    }
}

// Ctrl+A in the running program goes through the main window's shortcut table to Select All;
// the letter alone selects nothing.
TEST(CanvasRenderRun, CtrlAThroughTheShortcutTableSelectsAll) {
    const std::string drawing =
        std::string("import-dxf ") + TARNIX_SOURCE_DIR + "/tests/data/dxf/drawing.dxf";
    std::vector<std::string> texts;
    scripted_run(
        {drawing, in_run("selection", "none.txt"), "select-all", in_run("selection", "verb.txt")},
        {}, {"none.txt", "verb.txt"}, &texts);
    scripted_run(
        {drawing, "key-down a", "key-up a", in_run("selection", "letter.txt"), "key-down ctrl",
         "key-down a", "key-up a", "key-up ctrl", in_run("selection", "keys.txt")},
        {}, {"letter.txt", "keys.txt"}, &texts);
    ASSERT_EQ(texts.size(), 4u);
    const SelectionState none = parse_selection(texts[0]);
    const SelectionState verb = parse_selection(texts[1]);
    const SelectionState letter = parse_selection(texts[2]);
    const SelectionState keys = parse_selection(texts[3]);
    EXPECT_EQ(none.count, 0) << texts[0];
    ASSERT_GE(verb.count, 1) << texts[1];
    EXPECT_EQ(letter.count, 0) << texts[2];
    EXPECT_EQ(keys.count, verb.count) << texts[3];
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(keys.bounds[i], verb.bounds[i], 1e-6);
    }
}

// The shape tools in the running program: a rectangle dragged with the tool the palette chooses
// is placed as one step and drawn; a polygon's corner option reshapes it as one more step.
TEST(CanvasRenderRun, TheShapeToolsDrawOnTheMat) {
    std::vector<std::string> texts;
    const std::vector<cairo_surface_t*> run = scripted_run(
        {in_run("canvas-png", "empty.png"), "draw-shape 21 1 1 3 2",
         in_run("selection", "rectangle.txt"), in_run("canvas-png", "rectangle.png"),
         "draw-shape 27 5 3 6 3", "shape-option corners 8", in_run("selection", "polygon.txt")},
        {"empty.png", "rectangle.png"}, {"rectangle.txt", "polygon.txt"}, &texts);
    ASSERT_EQ(texts.size(), 2u);
    const SelectionState rectangle = parse_selection(texts[0]);
    EXPECT_EQ(rectangle.count, 1) << texts[0];
    const double expected[4] = {1, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        // The pointer lands on whole pixels of the fitted view, about 0.05 in each.
        EXPECT_NEAR(rectangle.bounds[i], expected[i], 0.06) << texts[0];
    }
    EXPECT_NE(texts[0].find("steps \"Add shape\"\n"), std::string::npos) << texts[0];
    const SelectionState polygon = parse_selection(texts[1]);
    EXPECT_EQ(polygon.count, 1) << texts[1];
    EXPECT_NE(texts[1].find("steps \"Add shape\" \"Add shape\" \"Add shape\"\n"),
              std::string::npos)
        << texts[1];
    for (cairo_surface_t* picture : run) {
        ASSERT_TRUE(picture);
    }
    EXPECT_GT(changed_below_rulers(run[0], run[1]), 100) << "the rectangle drawn";
    for (cairo_surface_t* picture : run) {
        cairo_surface_destroy(picture);
    }
}

// The stroke tools in the running program: a brush stroke is placed as one step and drawn, an
// eraser stroke across it is one "Erase" step, and a pencil stroke is one more shape.
TEST(CanvasRenderRun, TheStrokeToolsDrawAndErase) {
    std::vector<std::string> texts;
    const std::vector<cairo_surface_t*> run = scripted_run(
        {in_run("canvas-png", "empty.png"), "draw-stroke 16 1 2 2 2 3 2 4 2",
         in_run("selection", "brush.txt"), in_run("canvas-png", "brush.png"),
         "draw-stroke 17 2.5 1 2.5 3", in_run("selection", "erased.txt"),
         "draw-stroke 14 1 4 2 4.5 3 4 4 4.5", in_run("selection", "pencil.txt")},
        {"empty.png", "brush.png"}, {"brush.txt", "erased.txt", "pencil.txt"}, &texts);
    ASSERT_EQ(texts.size(), 3u);
    const SelectionState brush = parse_selection(texts[0]);
    EXPECT_EQ(brush.count, 1) << texts[0];
    // The 0.25 in round brush sweeps from 1 to 4 in along y = 2.
    const double expected[4] = {0.875, 1.875, 4.125, 2.125};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(brush.bounds[i], expected[i], 0.08) << texts[0];
    }
    EXPECT_NE(texts[0].find("steps \"Add shape\"\n"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("steps \"Add shape\" \"Erase\"\n"), std::string::npos) << texts[1];
    EXPECT_NE(texts[2].find("steps \"Add shape\" \"Erase\" \"Add shape\"\n"),
              std::string::npos)
        << texts[2];
    for (cairo_surface_t* picture : run) {
        ASSERT_TRUE(picture);
    }
    EXPECT_GT(changed_below_rulers(run[0], run[1]), 100) << "the stroke drawn";
    for (cairo_surface_t* picture : run) {
        cairo_surface_destroy(picture);
    }
}

// The crop frame and the knife in the running program: a rectangle cropped to a frame dragged
// with the crop tool and Enter, then cut by a knife line; each one step "Knife".
TEST(CanvasRenderRun, TheCropFrameAndTheKnifeCutTheDesign) {
    std::vector<std::string> texts;
    const std::vector<cairo_surface_t*> run = scripted_run(
        {"draw-shape 21 1 1 3 2", in_run("canvas-png", "before.png"), "drag-tool 20 2 0.5 4 2.5",
         in_run("canvas-png", "frame.png"), "key-down enter", "key-up enter", "select-all",
         in_run("selection", "cropped.txt"), "drag-tool 11 2.5 0.25 2.5 2.75", "select-all",
         in_run("selection", "cut.txt")},
        {"before.png", "frame.png"}, {"cropped.txt", "cut.txt"}, &texts);
    ASSERT_EQ(texts.size(), 2u);
    const SelectionState cropped = parse_selection(texts[0]);
    ASSERT_GE(cropped.count, 1) << texts[0];
    const double expected[4] = {2, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        // The pointer lands on whole pixels of the fitted view, about 0.05 in each.
        EXPECT_NEAR(cropped.bounds[i], expected[i], 0.06) << texts[0];
    }
    EXPECT_NE(texts[0].find("steps \"Add shape\" \"Knife\"\n"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("steps \"Add shape\" \"Knife\" \"Knife\"\n"), std::string::npos)
        << texts[1];
    for (cairo_surface_t* picture : run) {
        ASSERT_TRUE(picture);
    }
    EXPECT_GT(changed_below_rulers(run[0], run[1]), 1000) << "the outside of the frame shaded";
    for (cairo_surface_t* picture : run) {
        cairo_surface_destroy(picture);
    }
}

// The selection tool's own redraws keep the rulers: a click on the empty mat (a marquee of
// nothing), a hover over a shape and a drag of it leave the ruler bands as they were drawn.
TEST(CanvasRenderRun, TheRulersStayWhileTheSelectionToolWorks) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
    };
    // At zoom 0.5 the mat's origin lies at 42, 42 and an inch is 48 pixels: the shape covers
    // 66..138 both ways.
    const Case cases[] = {
        {"a click on the empty mat", {"press 300 300", "release 300 300"}},
        {"a hover over the shape", {"move 100 100", "move 101 101"}},
        {"a drag of the shape", {"press 100 100", "move 110 110", "move 120 120",
                                 "release 120 120"}},
    };
    // The outer edges of the corner and of both bands, where no tick reaches.
    const int points[][2] = {{2, 2}, {250, 2}, {2, 250}};
    for (const Case& c : cases) {
        std::vector<std::string> steps = {"zoom 0.5 0 0", "draw-shape 21 0.5 0.5 2 2",
                                          "deselect-all", "tool 0"};
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        steps.push_back(in_run("canvas-png", "after.png"));
        std::vector<cairo_surface_t*> read = scripted_run(steps, {"after.png"});
        ASSERT_TRUE(read.front()) << c.what;
        for (const auto& at : points) {
            EXPECT_EQ(picture_pixel(read.front(), at[0], at[1]), 0xFFFFFFu)
                << c.what << " at " << at[0] << ", " << at[1];
        }
        cairo_surface_destroy(read.front());
    }
}

}  // namespace
}  // namespace tarnix::test
