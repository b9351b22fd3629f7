// The Effects menu's 3D Extrude, Weeding, Tiling, Wave, QR Code, Shadow Layer, Pierce,
// Rhinestones, Drop Shadow, Line Fill, Knockout, Symmetrical Mirror, Puzzle Generator, Black &
// White and Nest in the running program: a scripted headless run draws a shape, opens each
// dialog through its menu command, changes it as a person would and presses OK; the history, the
// page's objects, the page's tiling and the canvas pictures follow.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::arranged_boxes;
using tarnix::test::differing_pixels;
using tarnix::test::read_text;
using tarnix::test::scripted_run_command;


// Pixels that differ between two saved pictures; -1 when one cannot be read.
long picture_difference(const std::string& a, const std::string& b) {
    cairo_surface_t* first = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* second = cairo_image_surface_create_from_png(b.c_str());
    const bool read = cairo_surface_status(first) == CAIRO_STATUS_SUCCESS &&
                      cairo_surface_status(second) == CAIRO_STATUS_SUCCESS;
    const long differing = read ? differing_pixels(first, second) : -1;
    cairo_surface_destroy(first);
    cairo_surface_destroy(second);
    return differing;
}

// The horizontal lines drawn where a filled shape gave way to a hatch: down the middle of the
// area that changed between the pictures, the runs of grey pixels in the second one.
int hatch_lines_crossed(const std::string& a, const std::string& b) {
    cairo_surface_t* first = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* second = cairo_image_surface_create_from_png(b.c_str());
    int runs = -1;
    if (cairo_surface_status(first) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_status(second) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_width(first) == cairo_image_surface_get_width(second) &&
        cairo_image_surface_get_height(first) == cairo_image_surface_get_height(second)) {
        cairo_surface_flush(first);
        cairo_surface_flush(second);
        const int w = cairo_image_surface_get_width(first);
        const int h = cairo_image_surface_get_height(first);
        const int stride = cairo_image_surface_get_stride(first);
        const auto pixel = [&](cairo_surface_t* surface, int x, int y) {
            return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                          y * stride)[x] & 0xFFFFFFu;
        };
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (pixel(first, x, y) != pixel(second, x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right >= left) {
            const int x = (left + right) / 2;
            runs = 0;
            bool inside = false;
            // The edge rows are left out: the outline runs there.
            for (int y = top + 2; y <= bottom - 2; ++y) {
                // The lines are thin grey; the grid's blue lines are not counted.
                const std::uint32_t p = pixel(second, x, y);
                const std::uint32_t g = (p >> 8) & 0xFFu;
                const bool dark = g < 0xE0u && (p >> 16) == g && (p & 0xFFu) == g;
                runs += dark && !inside ? 1 : 0;
                inside = dark;
            }
        }
    }
    cairo_surface_destroy(first);
    cairo_surface_destroy(second);
    return runs;
}

// A saved picture read back: its size and the colour (0xRRGGBB) of a pixel.
class SavedPng {
public:
    explicit SavedPng(const std::string& path)
        : surface_(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy) {}
    bool read() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }
    std::uint32_t pixel(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                                   y * cairo_image_surface_get_stride(surface_.get());
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    }

private:
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

class EffectDialogsRun : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarnix_effect_dialogs_XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        dir_ = pattern;
        at_ = dir_.string() + "/";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void run(const std::string& steps) {
        {
            std::ofstream script(dir_ / "run.script");
            script << steps << "close\n";
        }
        const std::string command = scripted_run_command(dir_);
        ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n"
                                                   << read_text(dir_ / "out.txt");
    }
    std::string text(const char* name) { return read_text(dir_ / name); }
    bool has(const std::string& path, const std::string& part) {
        return read_text(path).find(part) != std::string::npos;
    }

    std::filesystem::path dir_;
    std::string at_;
};

TEST_F(EffectDialogsRun, ExtrudePreviewsOnTheCanvasAndOkPutsTheSolidBehind) {
    run("draw-shape 21 1 1 2 2\nselect-all\ncanvas-png " + at_ + "drawn.png\n" +
        "command 33343\ntexts-active " + at_ + "dialog.txt\ncanvas-png " + at_ +
        "previewed.png\ntext-active 1511 0.25\nbutton-active 1515\nbutton-active 1\n" +
        "arrangement " + at_ + "objects.txt\nhistory " + at_ + "history.txt\ncanvas-png " + at_ +
        "extruded.png\n");
    const std::string dialog = text("dialog.txt");
    for (const char* shown : {"3D Extrude\n", "X Offset:\n", "Use Perspective\n",
                              "Remove foreground\n", "Auto Preview\n", "1.000 in\n"}) {
        EXPECT_NE(dialog.find(shown), std::string::npos) << shown << " in\n" << dialog;
    }
    EXPECT_EQ(tarnix::test::object_lines(text("objects.txt")), 2) << text("objects.txt");
    EXPECT_NE(text("history.txt").find("item 57643 Undo (3D Extrude)"), std::string::npos)
        << text("history.txt");
    EXPECT_GT(picture_difference(at_ + "drawn.png", at_ + "previewed.png"), 200)
        << "the preview shows on the canvas";
    EXPECT_GT(picture_difference(at_ + "drawn.png", at_ + "extruded.png"), 200);
}

TEST_F(EffectDialogsRun, WeedingPlacesAClickedLineAndAddsOneShape) {
    run("draw-shape 22 1 1 3 3\nselect-all\ncanvas-png " + at_ + "drawn.png\n" +
        "command 33328\ntexts-active " + at_ + "dialog.txt\n" +
        "click-active 1079\nclick-at-active 1481 150 120\npng-active " + at_ + "dialog.png\n" +
        "button-active 1\narrangement " + at_ + "objects.txt\nhistory " + at_ +
        "history.txt\ncanvas-png " + at_ + "weeded.png\n");
    const std::string dialog = text("dialog.txt");
    for (const char* shown : {"Weeding\n", "Border\n", "Border Offset:\n", "Reset\n"}) {
        EXPECT_NE(dialog.find(shown), std::string::npos) << shown << " in\n" << dialog;
    }
    EXPECT_EQ(tarnix::test::object_lines(text("objects.txt")), 2) << text("objects.txt");
    EXPECT_NE(text("history.txt").find("item 57643 Undo (Weeding)"), std::string::npos)
        << text("history.txt");
    EXPECT_GT(picture_difference(at_ + "drawn.png", at_ + "weeded.png"), 200)
        << "the box and its line on the canvas";
    EXPECT_TRUE(std::filesystem::file_size(at_ + "dialog.png") > 0);
}

TEST_F(EffectDialogsRun, TilingASplitAndARowCountAreStoredByOkAndCancelKeepsThem) {
    run("draw-shape 21 1 1 5 3\ntiling " + at_ + "before.txt\ncommand 33419\n" + "texts-active " +
        at_ + "dialog.txt\ntype-active 1855 2\nclick-active 1486\n" +
        "click-at-active 1875 200 120\npng-active " + at_ + "dialog.png\nbutton-active 1\n" +
        "tiling " + at_ + "after.txt\nmat units mm\ncommand 33419\ntexts-active " + at_ +
        "mm.txt\ntype-active 1855 3\nbutton-active 2\ntiling " + at_ + "cancelled.txt\n");
    EXPECT_TRUE(has(at_ + "before.txt", "tiles 0\n")) << text("before.txt");
    for (const char* shown :
         {"Tiling\n", "Columns:\n", "Rows:\n", "Evenly spaced\n", "Overlap Columns\n",
          "Overlap Rows\n", "Reset\n", "Export\n", "Make Pages\n", "1 \n"}) {
        EXPECT_TRUE(has(at_ + "dialog.txt", shown)) << shown << " in\n" << text("dialog.txt");
    }
    // Two evenly spaced rows, both split by the click (the columns now custom).
    EXPECT_TRUE(has(at_ + "after.txt", "columns 2 ")) << text("after.txt");
    EXPECT_TRUE(has(at_ + "after.txt", "rows 0 2 ")) << text("after.txt");
    EXPECT_TRUE(has(at_ + "after.txt", "tiles 4\n")) << text("after.txt");
    EXPECT_TRUE(has(at_ + "mm.txt", "0.000 mm\n")) << "the overlaps in the document's unit\n"
                                                   << text("mm.txt");
    EXPECT_EQ(text("cancelled.txt"), text("after.txt")) << "Cancel stores nothing";
    EXPECT_TRUE(std::filesystem::file_size(at_ + "dialog.png") > 0);
}

TEST_F(EffectDialogsRun, WavePreviewsTheTypedAmplitudeAndOnlyOkKeepsAnFxStep) {
    run("draw-shape 21 1 1 3 2\nselect-all\ncanvas-png " + at_ + "drawn.png\n" +
        "command 33431\ntexts-active " + at_ + "dialog.txt\ntype-active 1951 0.5\n" +
        "button-active 1947\ncanvas-png " + at_ + "previewed.png\nbutton-active 2\nhistory " +
        at_ + "cancelled.txt\ncommand 33431\ntype-active 1951 0.5\nbutton-active 1\nhistory " +
        at_ + "kept.txt\n");
    const std::string dialog = text("dialog.txt");
    for (const char* shown : {"Wave\n", "Cycles:\n", "Amplitude:\n", "Auto Preview\n",
                              "Update Preview\n", "0.2\n"}) {
        EXPECT_NE(dialog.find(shown), std::string::npos) << shown << " in\n" << dialog;
    }
    EXPECT_GT(picture_difference(at_ + "drawn.png", at_ + "previewed.png"), 100)
        << "the wave shows on the canvas";
    EXPECT_EQ(text("cancelled.txt").find("(FX)"), std::string::npos) << text("cancelled.txt");
    EXPECT_NE(text("kept.txt").find("item 57643 Undo (FX)"), std::string::npos)
        << text("kept.txt");
}

// The preview of "http://a.b" (a 21-module code): the quiet zone white, the top-left finder's
// ring black and the light ring inside it white at module centres; then a 2 by 3 inch shape.
TEST_F(EffectDialogsRun, QRCodePreviewsTheTypedUrlAndPlacesItAtTheEnteredSize) {
    run("command 33582\ntexts-active " + at_ + "dialog.txt\ntext-active 2030 http://a.b\n" +
        "button-active 1947\npng-item-active 1957 " + at_ + "preview.png\n" +
        "text-active 1599 2\ntext-active 1600 3\nbutton-active 1\narrangement " + at_ +
        "objects.txt\nhistory " + at_ + "history.txt\n");
    const std::string dialog = text("dialog.txt");
    for (const char* shown : {"QR Code\n", "Data Type:\n", "Update Preview\n", "URL:\n"}) {
        EXPECT_NE(dialog.find(shown), std::string::npos) << shown << " in\n" << dialog;
    }
    const SavedPng preview(at_ + "preview.png");
    ASSERT_TRUE(preview.read());
    const int w = preview.width();
    const int h = preview.height();
    const auto pixel = [&](int x, int y) { return preview.pixel(x, y); };
    const auto dark = [&](int x, int y) { return (pixel(x, y) & 0x808080u) == 0; };
    // The dark modules span modules 0 to 20 of the symbol.
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (dark(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GT(right, left) << "no dark module drawn";
    const double mx = (right + 1 - left) / 21.0;
    const double my = (bottom + 1 - top) / 21.0;
    const auto at_module = [&](double col, double row) {
        return pixel(static_cast<int>(left + (col + 0.5) * mx),
                     static_cast<int>(top + (row + 0.5) * my));
    };
    struct Module {
        double col, row;
        bool black;
    };
    for (const Module& m : {Module{0, 0, true}, Module{6, 0, true}, Module{0, 6, true},
                            Module{6, 6, true}, Module{3, 0, true}, Module{1, 1, false},
                            Module{3, 1, false}, Module{5, 5, false}, Module{3, 3, true},
                            Module{-2, -2, false}, Module{-2, 10, false}, Module{10, -2, false}}) {
        const std::uint32_t p = at_module(m.col, m.row);
        EXPECT_EQ(p & 0xF0F0F0u, m.black ? 0u : 0xF0F0F0u) << m.col << "," << m.row;
    }

    const std::vector<tarnix::test::ArrangedBox> boxes = arranged_boxes(text("objects.txt"));
    ASSERT_EQ(boxes.size(), 1u) << text("objects.txt");
    EXPECT_NEAR(boxes[0].x2 - boxes[0].x1, 2.0, 1e-3);
    EXPECT_NEAR(boxes[0].y2 - boxes[0].y1, 3.0, 1e-3);
    EXPECT_NE(text("history.txt").find("Undo (Add shape)"), std::string::npos)
        << text("history.txt");
}

TEST_F(EffectDialogsRun, ShadowLayerGoesBehindTheSquareAndPierceCancelKeepsNoStep) {
    run("draw-shape 21 1 1 2 2\nselect-all\ncanvas-png " + at_ + "drawn.png\n" +
        "command 33209\ntexts-active " + at_ + "dialog.txt\ntype-active 1406 0.25\n" +
        "canvas-png " + at_ + "previewed.png\nbutton-active 1\narrangement " + at_ +
        "objects.txt\nhistory " + at_ + "history.txt\nselect-all\ncommand 33483\n" +
        "type-active 2037 0.25\nbutton-active 2038\nbutton-active 2\nhistory " + at_ +
        "pierce.txt\n");
    const std::string dialog = text("dialog.txt");
    for (const char* shown : {"Shadow Layer\n", "Inset Shadow\n", "Blackout Shadow\n",
                              "Layer size variance:\n", "0.050 in\n"}) {
        EXPECT_NE(dialog.find(shown), std::string::npos) << shown << " in\n" << dialog;
    }
    EXPECT_GT(picture_difference(at_ + "drawn.png", at_ + "previewed.png"), 200)
        << "the outline band around the square";
    EXPECT_EQ(tarnix::test::object_lines(text("objects.txt")), 2) << text("objects.txt");
    // The band 0.25 in wide around the square, drawn before it.
    std::istringstream lines(text("objects.txt"));
    std::string line;
    std::vector<std::vector<double>> boxes;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string word;
        std::vector<double> box(4);
        if (fields >> word >> box[0] >> box[1] >> box[2] >> box[3] && word == "object") {
            boxes.push_back(box);
        }
    }
    ASSERT_EQ(boxes.size(), 2u) << text("objects.txt");
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(boxes[1][i] - boxes[0][i], i < 2 ? 0.25 : -0.25, 0.002) << i;
    }
    EXPECT_NE(text("history.txt").find("Undo (Shadow layer)"), std::string::npos)
        << text("history.txt");
    EXPECT_EQ(text("pierce.txt"), text("history.txt")) << "Cancel keeps no Pierce step";
}

TEST_F(EffectDialogsRun, RhinestonesLayStonesAlongACircleAsOneStep) {
    run("draw-shape 22 1 1 2 2\nselect-all\ncanvas-png " + at_ + "drawn.png\n" +
        "command 33131\nrows-active 1327 " + at_ + "sizes.txt\n" +
        "click-at-active 1333 50 10\nbutton-active 1330\ntexts-active " + at_ + "dialog.txt\n" +
        "png-active " + at_ + "dialog.png\nbutton-active 1\nhistory " + at_ +
        "history.txt\ncanvas-png " + at_ + "stones.png\n");
    EXPECT_TRUE(has(at_ + "sizes.txt", "SS 12\tPP 24\t3.00 - 3.20\t0.12 - 0.13\n"))
        << text("sizes.txt");
    const std::string dialog = text("dialog.txt");
    for (const char* shown : {"Rhinestone\n", "Stone Size:\n", "Adjust spacing to fit path\n",
                              "Stone Count:\n", "3.20 mm\n", "2.00 mm\n"}) {
        EXPECT_NE(dialog.find(shown), std::string::npos) << shown << " in\n" << dialog;
    }
    EXPECT_NE(text("history.txt").find("item 57643 Undo (Rhinestones)"), std::string::npos)
        << text("history.txt");
    EXPECT_GT(picture_difference(at_ + "drawn.png", at_ + "stones.png"), 100)
        << "the stones along the circle";
    EXPECT_TRUE(std::filesystem::file_size(at_ + "dialog.png") > 0);
}

TEST_F(EffectDialogsRun, DropShadowPreviewsTheOffsetShadowAndOkPutsItBehindAsOneFxStep) {
    run("draw-shape 21 1 1 2 2\nselect-all\ncanvas-png " + at_ + "drawn.png\ncommand 33575\n" +
        "texts-active " + at_ + "dialog.txt\ntext-active 1599 0.1\ntext-active 1600 0.1\n" +
        "button-active 1947\ncanvas-png " + at_ + "previewed.png\nbutton-active 1\n" +
        "arrangement " + at_ + "objects.txt\nhistory " + at_ + "history.txt\n");
    const std::string dialog = text("dialog.txt");
    for (const char* shown : {"Drop Shadow\n", "X Offset:\n", "Inset:\n", "Remove foreground\n",
                              "0.100 in\n"}) {
        EXPECT_NE(dialog.find(shown), std::string::npos) << shown << " in\n" << dialog;
    }
    EXPECT_GT(picture_difference(at_ + "drawn.png", at_ + "previewed.png"), 100)
        << "the grey strip below and right of the square";
    EXPECT_EQ(tarnix::test::object_lines(text("objects.txt")), 2) << text("objects.txt");
    EXPECT_NE(text("history.txt").find("item 57643 Undo (FX)"), std::string::npos)
        << text("history.txt");
}

// A black 2 in square hatched at 0 degrees every 0.25 in (seven lines inside its edges) as one
// "Line fill" step; then the square and one over its corner knocked out into one "<Knockout>"
// layer.
TEST_F(EffectDialogsRun, LineFillHatchesTheSquareAndKnockoutMakesOneLayer) {
    run("draw-shape 21 1 1 3 3\nselect-all\ncanvas-png " + at_ + "drawn.png\ncommand 33482\n" +
        "texts-active " + at_ + "dialog.txt\ntext-active 2017 0\ntext-active 1599 0.25\n" +
        "button-active 2039\ncanvas-png " + at_ + "filled.png\nbutton-active 1\nhistory " + at_ +
        "history.txt\ndraw-shape 21 2 2 4 4\nselect-all\ncommand 33513\ntext-active 1599 0.1\n" +
        "button-active 1\narrangement " + at_ + "objects.txt\nhistory " + at_ + "knockout.txt\n");
    const std::string dialog = text("dialog.txt");
    for (const char* shown : {"Line Fill\n", "Line Spacing:\n", "Cross Hatch:\n",
                              "Alternate line direction\n", "Auto Preview\n"}) {
        EXPECT_NE(dialog.find(shown), std::string::npos) << shown << " in\n" << dialog;
    }
    const int lines = hatch_lines_crossed(at_ + "drawn.png", at_ + "filled.png");
    EXPECT_GE(lines, 7) << "the hatch lines across the square";
    EXPECT_LE(lines, 9);
    EXPECT_NE(text("history.txt").find("Undo (Line fill)"), std::string::npos)
        << text("history.txt");
    const std::string objects = text("objects.txt");
    EXPECT_NE(objects.find("knockout 2\n"), std::string::npos) << objects;
    EXPECT_EQ(tarnix::test::object_lines(objects), 0) << "the squares went into the layer\n" << objects;
    EXPECT_NE(text("knockout.txt").find("Undo (FX)"), std::string::npos) << text("knockout.txt");
}

// The greys (equal channels strictly between black and white) of each of two pictures of the
// canvas, counted inside the box of the pixels that differ between them: the placed ramp and
// its selection handles against the filtered picture, which keeps only its anti-aliased rim.
std::pair<long, long> ramp_mid_greys(const std::string& before_path,
                                     const std::string& after_path) {
    const SavedPng before(before_path);
    const SavedPng after(after_path);
    if (!before.read() || !after.read() || before.width() != after.width() ||
        before.height() != after.height()) {
        return {-1, -1};
    }
    int x0 = before.width(), y0 = before.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    const auto greys = [&](const SavedPng& picture) {
        long count = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const std::uint32_t p = picture.pixel(x, y);
                const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                count += r == g && g == b && r > 40 && r < 215 ? 1 : 0;
            }
        }
        return count;
    };
    return {greys(before), greys(after)};
}

// Black & White on the grey ramp: the threshold slid to the middle, the preview black at the
// ramp's dark end and white at its light end, then OK's one "FX" step on the canvas.
TEST_F(EffectDialogsRun, BlackAndWhiteTurnsTheRampBlackThenWhiteInOneStep) {
    run("import-file " + std::string(TARNIX_SOURCE_DIR) + "/tests/data/pictures/grey_ramp.png\n" +
        "select-all\ncanvas-png " + at_ + "placed.png\ncommand 33535\ntexts-active " + at_ +
        "dialog.txt\nslide-active 1805 128\nbutton-active 2111\npng-item-active 2114 " + at_ +
        "preview.png\nbutton-active 1\nhistory " + at_ + "history.txt\ncanvas-png " + at_ +
        "filtered.png\n");
    const std::string dialog = text("dialog.txt");
    for (const char* shown : {"Threshold:\n", "Auto Preview\n", "Update Preview\n", "128\n"}) {
        EXPECT_NE(dialog.find(shown), std::string::npos) << shown << " in\n" << dialog;
    }
    const SavedPng preview(at_ + "preview.png");
    ASSERT_TRUE(preview.read());
    const int w = preview.width();
    const int h = preview.height();
    const auto pixel = [&](int x, int y) { return preview.pixel(x, y); };
    // The ramp fills the preview's width less the fit's rim: 15 % across is dark grey and 85 %
    // light grey before the filter.
    EXPECT_EQ(pixel(w * 15 / 100, h / 2), 0x000000u) << "the dark end black";
    EXPECT_EQ(pixel(w * 85 / 100, h / 2), 0xFFFFFFu) << "the light end white";
    EXPECT_NE(text("history.txt").find("Undo (FX)"), std::string::npos) << text("history.txt");
    const auto [before, after] = ramp_mid_greys(at_ + "placed.png", at_ + "filtered.png");
    EXPECT_GT(before, 100) << "the ramp's greys on the canvas";
    EXPECT_GE(after, 0);
    EXPECT_LT(after, before / 5) << "only black and white left";
}

// The pixels of a saved preview that are not white; -1 when it cannot be read.
long preview_ink(const std::string& path) {
    const SavedPng picture(path);
    if (!picture.read()) {
        return -1;
    }
    long ink = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ink += picture.pixel(x, y) != 0xFFFFFFu ? 1 : 0;
        }
    }
    return ink;
}

// A square mirrored right to left through the dialog's previews in one "FX" step; then a
// puzzle of 3 columns and 2 rows previewed and placed as one new shape.
TEST_F(EffectDialogsRun, SymmetricalMirrorAndPuzzleGeneratorPlaceWhatTheyPreview) {
    run("draw-shape 21 1 1 2 2\nselect-all\ncommand 33602\ntexts-active " + at_ +
        "mirror.txt\nchoose-active 2311 1\nbutton-active 2309\npng-item-active 1760 " + at_ +
        "mirrored.png\nbutton-active 1\nhistory " + at_ + "history.txt\narrangement " + at_ +
        "before.txt\ncommand 33429\ntexts-active " + at_ +
        "puzzle.txt\ntext-active 1954 3\ntext-active 1955 2\nbutton-active 1947\n" +
        "png-item-active 1957 " + at_ + "puzzle.png\nbutton-active 1\narrangement " + at_ +
        "after.txt\n");
    const std::string mirror = text("mirror.txt");
    for (const char* shown :
         {"Symmetrical Mirror\n", "Left to Right\n", "Add center line\n", "Update Preview\n"}) {
        EXPECT_NE(mirror.find(shown), std::string::npos) << shown << " in\n" << mirror;
    }
    EXPECT_GT(preview_ink(at_ + "mirrored.png"), 50) << "the mirrored square in the output";
    EXPECT_NE(text("history.txt").find("Undo (FX)"), std::string::npos) << text("history.txt");
    const std::string puzzle = text("puzzle.txt");
    for (const char* shown : {"Puzzle Generator\n", "Corner Radius:\n", "Variance:\n"}) {
        EXPECT_NE(puzzle.find(shown), std::string::npos) << shown << " in\n" << puzzle;
    }
    EXPECT_GT(preview_ink(at_ + "puzzle.png"), 50) << "the puzzle in its preview";
    EXPECT_EQ(tarnix::test::object_lines(text("after.txt")), tarnix::test::object_lines(text("before.txt")) + 1)
        << text("after.txt");
}

// The pixels of a saved nest preview that are drawn shapes: on the sheet and off the ruler bands,
// neither the white sheet nor the grey field around it; -1 when it cannot be read.
long nest_sheet_ink(const std::string& path) {
    const SavedPng picture(path);
    if (!picture.read()) {
        return -1;
    }
    constexpr int kRulerBand = 16;
    long ink = 0;
    for (int y = kRulerBand + 1; y < picture.height(); ++y) {
        for (int x = kRulerBand + 1; x < picture.width(); ++x) {
            const std::uint32_t p = picture.pixel(x, y);
            ink += p != 0xFFFFFFu && p != 0x777777u ? 1 : 0;
        }
    }
    return ink;
}

// The drawn shapes of a saved nest preview inside a page box (inches), on one side of its middle
// along its longer side (0 the first half, 1 the second). The sheet's corner lies an inch of
// the preview past its margin, which gives the scale: the first white pixel of a row through
// the sheet.
long nest_box_ink(const SavedPng& picture, const tarnix::test::ArrangedBox& box, int half) {
    constexpr int kMargin = 20;
    const int row = picture.height() / 2;
    int sheet_left = kMargin;
    while (sheet_left < picture.width() && picture.pixel(sheet_left, row) != 0xFFFFFFu) {
        ++sheet_left;
    }
    const double per_inch = sheet_left - kMargin;
    const auto px = [&](double inches) { return kMargin + per_inch * (1 + inches); };
    // Outlines lie on the box's edges: two pixels around it are counted too.
    double x1 = px(box.x1) - 2, y1 = px(box.y1) - 2, x2 = px(box.x2) + 2, y2 = px(box.y2) + 2;
    if (x2 - x1 >= y2 - y1) {
        (half == 0 ? x2 : x1) = (x1 + x2) / 2;
    } else {
        (half == 0 ? y2 : y1) = (y1 + y2) / 2;
    }
    long ink = 0;
    for (int y = std::max(0, static_cast<int>(y1));
         y <= std::min(picture.height() - 1, static_cast<int>(y2)); ++y) {
        for (int x = std::max(0, static_cast<int>(x1));
             x <= std::min(picture.width() - 1, static_cast<int>(x2)); ++x) {
            const std::uint32_t p = picture.pixel(x, y);
            ink += p != 0xFFFFFFu && p != 0x777777u ? 1 : 0;
        }
    }
    return ink;
}

// A text, a group of two squares and a rectangle: the preview draws each whole, at opening
// where the page has them and after Update Preview inside the boxes OK then gives them.
TEST_F(EffectDialogsRun, NestPreviewDrawsEveryGlyphAndEveryChildOfAGroup) {
    const std::string design =
        "draw-shape 21 1 5 2 6\ndraw-shape 21 4 5 5 6\nselect-all\nobject group\n"
        "draw-shape 21 6 1 8 2\ntext-at 2 1 1 Sweep\ndeselect-all\n";
    run(design + "arrangement " + at_ + "before.txt\ncommand 33579\n" +       //
        "png-item-active 2320 " + at_ + "opened.png\nbutton-active 1947\n" +  //
        "png-item-active 2320 " + at_ + "nested.png\nbutton-active 1\n" +     //
        "arrangement " + at_ + "after.txt\n");
    const std::vector<tarnix::test::ArrangedBox> before = arranged_boxes(text("before.txt"));
    const std::vector<tarnix::test::ArrangedBox> after = arranged_boxes(text("after.txt"));
    ASSERT_EQ(before.size(), 3u) << text("before.txt");
    ASSERT_EQ(after.size(), 3u) << text("after.txt");
    const SavedPng opened(at_ + "opened.png");
    const SavedPng nested(at_ + "nested.png");
    ASSERT_TRUE(opened.read());
    ASSERT_TRUE(nested.read());
    // Back to front: the group, the rectangle, the text.
    const char* const names[] = {"the group", "the rectangle", "the text"};
    for (std::size_t i = 0; i < before.size(); ++i) {
        for (int half : {0, 1}) {
            SCOPED_TRACE(std::string(names[i]) + (half == 0 ? ", first half" : ", second half"));
            EXPECT_GT(nest_box_ink(opened, before[i], half), 30) << "at opening";
            EXPECT_GT(nest_box_ink(nested, after[i], half), 30) << "after the preview";
        }
    }
}

// Six rectangles nested on a 6 x 6 inch area: the preview shows them on the sheet, OK moves
// them apart from one another as one "Nest" step.
TEST_F(EffectDialogsRun, NestPreviewsTheLayoutAndOkAppliesIt) {
    std::string steps;
    for (int i = 0; i < 6; ++i) {
        const std::string x = std::to_string(1 + i % 3 * 2);
        const std::string y = std::to_string(1 + i / 3 * 2);
        steps += "draw-shape 21 " + x + " " + y + " " + std::to_string(2 + i % 3 * 2) + ".5 " +
                 std::to_string(2 + i / 3 * 2) + "\n";
    }
    run(steps + "arrangement " + at_ + "before.txt\ncommand 33579\ntexts-active " + at_ +
        "nest.txt\ntext-active 1599 6\ntext-active 1600 6\nbutton-active 1947\n" +
        "png-item-active 2320 " + at_ + "nest.png\nbutton-active 1\narrangement " + at_ +
        "after.txt\nhistory " + at_ + "history.txt\n");
    const std::string dialog = text("nest.txt");
    for (const char* shown : {"Nest\n", "Area Width:\n", "Fit Threshold:\n", "Update Preview\n"}) {
        EXPECT_NE(dialog.find(shown), std::string::npos) << shown << " in\n" << dialog;
    }
    EXPECT_GT(nest_sheet_ink(at_ + "nest.png"), 50) << "the six shapes on the sheet";
    const std::vector<tarnix::test::ArrangedBox> before = arranged_boxes(text("before.txt"));
    const std::vector<tarnix::test::ArrangedBox> after = arranged_boxes(text("after.txt"));
    ASSERT_EQ(before.size(), 6u) << text("before.txt");
    ASSERT_EQ(after.size(), 6u) << text("after.txt");
    int moved = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        moved += std::abs(after[i].x1 - before[i].x1) + std::abs(after[i].y1 - before[i].y1) > 1e-3;
        for (std::size_t j = i + 1; j < after.size(); ++j) {
            const bool apart = after[i].x2 <= after[j].x1 || after[j].x2 <= after[i].x1 ||
                               after[i].y2 <= after[j].y1 || after[j].y2 <= after[i].y1;
            EXPECT_TRUE(apart) << i << " and " << j << " overlap";
        }
    }
    EXPECT_GT(moved, 0);
    EXPECT_NE(text("history.txt").find("Undo (Nest)"), std::string::npos) << text("history.txt");
}

}  // namespace
