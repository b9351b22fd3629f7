// Version-4 projects in the running program: opened as a project, through File > Import and
// dropped on the window, each becomes a design with the file's pages, current page, tiling,
// mat, shapes, texts and images; File > Save As writes a version-4 copy. A version-2 project opens
// with its pages, mat, layer folders and pictures, and a version-3 project under any extension
// with its pages and tiles, or in the version-2 layout with its objects.
#include <cairo.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

#include "tests/app/png_pixel.h"
#include "tests/support/golden_image.h"
#include "tests/support/script_run.h"

namespace {

using tarnix::test::headless_script_command;
using tarnix::test::read_text;

// The top-left 300 x 300 pixels of a saved canvas picture against a golden.
void legacy_top_left_matches(const std::string& png, const char* golden) {
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS) << png;
    cairo_surface_t* mat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 300);
    cairo_t* cr = cairo_create(mat);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_TRUE(tarnix::test::MatchesGolden(mat, tarnix::test::golden_path(golden)));
    cairo_surface_destroy(mat);
    cairo_surface_destroy(picture);
}

// Runs `lines` in a fresh program folder; its output, or "exit N" and the output.
std::string run_legacy_script(const std::filesystem::path& dir, const std::string& lines) {
    std::filesystem::create_directories(dir / "out");
    std::ofstream(dir / "run.script") << lines;
    const std::string command = headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
    const int status = std::system(command.c_str());
    const std::string out = read_text(dir / "out.txt");
    return status == 0 ? out : "exit " + std::to_string(status) + "\n" + out;
}

const std::string kThreePages =
    TARNIX_SOURCE_DIR "/tests/data/project/legacy/v4/three_pages.plyx4";

TEST(LegacyProjectRun, ThreePagesOpenWithTheSecondCurrent) {
    char pattern[] = "/tmp/tarnix_v4_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string out = run_legacy_script(dir, "open-project 0 " + kThreePages + "\n" +
                                                       "window-title\n"
                                                       "pages report\n"
                                                       "tiling " + at + "out/tiling.txt\n"
                                                       "canvas-png " + at + "out/v4.png\n"
                                                       "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    EXPECT_NE(out.find(" from ZORVEL: three_pages\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: pages Front [Back] Side modified 0\n"), std::string::npos) << out;
    // The second page's tiling: fixed columns of 6, custom rows of 7, one tile.
    const std::string tiling = read_text(dir / "out/tiling.txt");
    EXPECT_EQ(tiling.rfind("columns 1 1 6", 0), 0u) << tiling;
    EXPECT_NE(tiling.find("\nrows 2 1 7"), std::string::npos) << tiling;
    EXPECT_NE(tiling.find("\ntiles 1\ntile 1 2 3 4\n"), std::string::npos) << tiling;
    // The file's 24 x 12 in mat fills the picture's width and half the height a 12 x 12 mat
    // takes: white above, the canvas's cream where a square mat would reach.
    const std::filesystem::path png = dir / "out/v4.png";
    EXPECT_EQ(tarnix::test::png_pixel(png, 94, 96), 0xFFFFFF);
    EXPECT_EQ(tarnix::test::png_pixel(png, 250, 130), 0xFFFFFF);
    EXPECT_EQ(tarnix::test::png_pixel(png, 94, 200), 0xFFF8DB);
    EXPECT_EQ(tarnix::test::png_pixel(png, 250, 250), 0xFFF8DB);
    std::filesystem::remove_all(dir);
}

// File > Import adds the file's pages to the start's design, whose empty page gives way to the
// first; a drop opens it as a design of its own.
TEST(LegacyProjectRun, ImportedAndDropped) {
    char pattern[] = "/tmp/tarnix_v4_import_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string out = run_legacy_script(dir, "import-file " + kThreePages + "\n" +
                                                       "pages report\n"
                                                       "drop-file " + kThreePages + "\n" +
                                                       "window-title\n"
                                                       "pages report\n"
                                                       "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: pages Front (three_pages) Back (three_pages) "
                       "[Side (three_pages)] modified"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(" from ZORVEL: three_pages\ntarnix: pages Front [Back] Side modified 0\n"),
              std::string::npos)
        << out;
    std::filesystem::remove_all(dir);
}


// The shapes of a version-4 page come back where their outlines put them, and are drawn.
TEST(LegacyProjectRun, ShapesGroupsAndLayersAppear) {
    char pattern[] = "/tmp/tarnix_v4_shapes_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string out = run_legacy_script(
        dir, "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/legacy/v4/shapes.plyx4\n"
             "pages objects\n"
             "arrangement " + at + "out/v4-objects.txt\n"
             "canvas-png " + at + "out/v4-shapes.png\n"
             "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: page objects Shapes:3\n"), std::string::npos) << out;
    // The rectangle, the group of the square, then the second layer's line and cubic.
    const std::string arrangement = read_text(dir / "out/v4-objects.txt");
    EXPECT_NE(arrangement.find("\nobject 1.0000 1.0000 2.0000 3.0000 unlocked -\n"
                               "object 3.0000 1.0000 4.0000 2.0000 unlocked -\n"
                               "object 5.0000 0.0000 7.0000 1.0000 unlocked -\n"),
              std::string::npos)
        << arrangement;
    // On the 12 x 12 in mat, about 21.7 pixels an inch: the red rectangle about (1.5, 2) in,
    // the green square about (3.5, 1.5) in.
    const std::filesystem::path png = dir / "out/v4-shapes.png";
    EXPECT_EQ(tarnix::test::png_pixel(png, 59, 70), 0xFF0000);
    EXPECT_EQ(tarnix::test::png_pixel(png, 103, 59), 0x00FF00);
    std::filesystem::remove_all(dir);
}

// Texts of three layouts, a text on its path and an image come back from a version-4 file, and
// Save As under a ".plyx4" name writes a copy that opens with as many objects.
TEST(LegacyProjectRun, TextsAndImagesSaveAsVersionFour) {
    char pattern[] = "/tmp/tarnix_v4_texts_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string out = run_legacy_script(
        dir, "open-project 0 " TARNIX_SOURCE_DIR
             "/tests/data/project/legacy/v4/texts_images.plyx4\n"
             "pages objects\n"
             "canvas-png " + at + "out/v4-texts.png\n"
             "file-answer " + at + "out/copy.plyx4\n"
             "command 32784\n"
             "documents " + at + "out/v4-docs.txt\n"
             "open-project 0 " + at + "out/copy.plyx4\n"
             "pages objects\n"
             "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    const std::string counted = "tarnix: page objects Texts:5\n";
    const std::size_t first = out.find(counted);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find(counted, first + counted.size()), std::string::npos) << out;
    const std::string documents = read_text(dir / "out/v4-docs.txt");
    EXPECT_NE(documents.find("\tcopy\t" + at + "out/copy.plyx4\tsaved\n"), std::string::npos)
        << documents;
    EXPECT_NE(read_text(dir / "out/copy.plyx4").find("<vemo4_data"), std::string::npos);
    // The mat's top-left with the texts, the text on its red path and the picture.
    const std::string png = (dir / "out/v4-texts.png").string();
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS) << png;
    cairo_surface_t* corner = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 220);
    cairo_t* cr = cairo_create(corner);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_TRUE(tarnix::test::MatchesGolden(
        corner, tarnix::test::golden_path("legacy_v4_texts_images_300x220.png")));
    cairo_surface_destroy(corner);
    cairo_surface_destroy(picture);
    std::filesystem::remove_all(dir);
}


// A version-2 project: its three pages with the second current, its mat in millimetres and the
// first page's layer folders with their visibility and locks.
TEST(LegacyProjectRun, VersionTwoPagesMatAndLayers) {
    char pattern[] = "/tmp/tarnix_v2_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string out = run_legacy_script(
        dir, "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/legacy/v2/pages.plyx2\n"
             "pages report\n"
             "mat report\n"
             "layers rows " + at + "out/v2-layers.txt\n"
             "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: pages [Front] Back Side modified 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("mat 24000x12000 orientation landscape material 24000x12000 units mm "),
              std::string::npos)
        << out;
    // The panel lists the top layer first: the locked layer "Cut" with its shape, the hidden,
    // locked folder, then the shown one with its group.
    EXPECT_EQ(read_text(dir / "out/v2-layers.txt"),
              "0 Cut shown locked -\n"
              "0 Guides hidden locked -\n"
              "0 Outline shown unlocked -\n"
              "1  shown unlocked -\n");
    std::filesystem::remove_all(dir);
}

// A version-2 page of texts, saved by File > Save As under ".plyx2" and opened again, keeps its
// objects and draws exactly as the original did.
TEST(LegacyProjectRun, VersionTwoTextsSaveAsVersionTwo) {
    char pattern[] = "/tmp/tarnix_v2_texts_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string out = run_legacy_script(
        dir, "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/legacy/v2/text.plyx2\n"
             "pages objects\n"
             "canvas-png " + at + "out/v2-text.png\n"
             "file-answer " + at + "out/copy.plyx2\n"
             "command file-save-project-as\n"
             "open-project 0 " + at + "out/copy.plyx2\n"
             "pages objects\n"
             "canvas-png " + at + "out/v2-copy.png\n"
             "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    // The same counts for the original and the copy.
    const std::size_t first = out.find("tarnix: page objects ");
    ASSERT_NE(first, std::string::npos) << out;
    const std::string counted = out.substr(first, out.find('\n', first) + 1 - first);
    EXPECT_EQ(counted, "tarnix: page objects Text:2\n");
    EXPECT_NE(out.find(counted, first + counted.size()), std::string::npos) << out;
    EXPECT_NE(read_text(dir / "out/copy.plyx2").find("<layers"), std::string::npos);
    const std::string original_png = (dir / "out/v2-text.png").string();
    const std::string copy_png = (dir / "out/v2-copy.png").string();
    cairo_surface_t* original = cairo_image_surface_create_from_png(original_png.c_str());
    cairo_surface_t* copy = cairo_image_surface_create_from_png(copy_png.c_str());
    ASSERT_EQ(cairo_surface_status(original), CAIRO_STATUS_SUCCESS) << original_png;
    ASSERT_EQ(cairo_surface_status(copy), CAIRO_STATUS_SUCCESS) << copy_png;
    ASSERT_EQ(cairo_image_surface_get_width(original), cairo_image_surface_get_width(copy));
    ASSERT_EQ(cairo_image_surface_get_height(original), cairo_image_surface_get_height(copy));
    EXPECT_EQ(tarnix::test::differing_pixels(original, copy), 0);
    // The glyphs' grey (about 21.7 pixels an inch on the 12 x 12 in mat): the two lines from
    // 1,1 in, and the two glyphs standing on the guide from 1,5 in, turned along it.
    const std::filesystem::path png = original_png;
    EXPECT_EQ(tarnix::test::png_pixel(png, 55, 55), 0x888888);
    EXPECT_EQ(tarnix::test::png_pixel(png, 70, 88), 0x888888);
    EXPECT_EQ(tarnix::test::png_pixel(png, 52, 122), 0x888888);
    EXPECT_EQ(tarnix::test::png_pixel(png, 70, 118), 0x888888);
    EXPECT_EQ(tarnix::test::png_pixel(png, 55, 100), 0xFFFFFF);
    cairo_surface_destroy(original);
    cairo_surface_destroy(copy);
    std::filesystem::remove_all(dir);
}

// File > Import merges a version-2 file's pages into the start's design, whose empty page gives
// way to the first; a drop opens it as a design of its own.
TEST(LegacyProjectRun, VersionTwoImportedAndDropped) {
    char pattern[] = "/tmp/tarnix_v2_import_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string file = TARNIX_SOURCE_DIR "/tests/data/project/legacy/v2/pages.plyx2";
    const std::string out = run_legacy_script(dir, "import-file " + file + "\n" +
                                                       "pages report\n"
                                                       "drop-file " + file + "\n" +
                                                       "pages report\n"
                                                       "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: pages Front (pages) Back (pages) [Side (pages)] modified"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("tarnix: pages [Front] Back Side modified 0\n"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

// A version-2 page's shapes, its group of two shapes and a plain object with rhinestone
// settings come back at the boxes their outlines give; the picture shows the stones.
TEST(LegacyProjectRun, VersionTwoShapesGroupsAndStones) {
    char pattern[] = "/tmp/tarnix_v2_shapes_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string out = run_legacy_script(
        dir, "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/legacy/v2/shapes.plyx2\n"
             "pages objects\n"
             "arrangement " + at + "out/v2-shapes.txt\n"
             "canvas-png " + at + "out/v2-shapes.png\n"
             "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: page objects Shapes:3\n"), std::string::npos) << out;
    // The rectangle, the rhinestone object, then the group of the two squares.
    const std::string arrangement = read_text(dir / "out/v2-shapes.txt");
    EXPECT_NE(arrangement.find("\nobject 1.0000 1.0000 2.0000 3.0000 unlocked -\n"
                               "object 1.0000 5.0000 3.0000 7.0000 unlocked -\n"
                               "object 3.0000 1.0000 6.0000 2.0000 unlocked -\n"),
              std::string::npos)
        << arrangement;
    // The picture shows the stones laid over the grey object.
    cairo_surface_t* picture =
        cairo_image_surface_create_from_png((dir / "out/v2-shapes.png").c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    EXPECT_TRUE(tarnix::test::MatchesGolden(picture, tarnix::test::golden_path("legacy_v2_shapes_313x565.png")));
    cairo_surface_destroy(picture);
    std::filesystem::remove_all(dir);
}


// A version-2 page's embedded picture and picture pattern: the picture's quarters show at its
// place on the canvas.
TEST(LegacyProjectRun, VersionTwoPictureAndPattern) {
    char pattern[] = "/tmp/tarnix_v2_picture_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string out = run_legacy_script(
        dir, "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/legacy/v2/picture.plyx2\n"
             "pages objects\n"
             "canvas-png " + at + "out/v2-picture.png\n"
             "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: page objects Picture:2\n"), std::string::npos) << out;
    // About 21.7 pixels an inch from (26.5, 26.5): the picture from 1 to 2 in, each quarter's
    // middle sampled.
    struct Sample {
        double x_in, y_in;
        long colour;
    };
    const Sample samples[] = {{1.25, 1.25, 0xFF0000},
                              {1.75, 1.25, 0x00FF00},
                              {1.25, 1.75, 0x0000FF},
                              {1.75, 1.75, 0xFFFF00}};
    const std::filesystem::path png = dir / "out/v2-picture.png";
    for (const Sample& s : samples) {
        const int x = static_cast<int>(26.5 + 21.7 * s.x_in);
        const int y = static_cast<int>(26.5 + 21.7 * s.y_in);
        EXPECT_EQ(tarnix::test::png_pixel(png, x, y), s.colour) << x << "," << y;
    }
    std::filesystem::remove_all(dir);
}


// A project under an extension of no known version opens as a version-3 file, with its pages,
// current page and the first page's tiles.
TEST(LegacyProjectRun, VersionThreeUnderAnyExtension) {
    char pattern[] = "/tmp/tarnix_v3_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string out = run_legacy_script(
        dir, "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/legacy/v3/other.tx9\n"
             "window-title\n"
             "pages report\n"
             "tiling " + at + "out/v3-tiling.txt\n"
             "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    EXPECT_NE(out.find(" from ZORVEL: other\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: pages [Front] Back Side modified 0\n"), std::string::npos) << out;
    const std::string tiling = read_text(dir / "out/v3-tiling.txt");
    EXPECT_EQ(tiling.rfind("columns 0 2 6", 0), 0u) << tiling;
    EXPECT_NE(tiling.find("\ntiles 2\ntile 0 0 6000 12000\ntile 6000 0 12000 12000\n"),
              std::string::npos)
        << tiling;
    std::filesystem::remove_all(dir);
}

// File > Import merges a version-3 file's pages into the start's design; a drop opens it.
TEST(LegacyProjectRun, VersionThreeImportedAndDropped) {
    char pattern[] = "/tmp/tarnix_v3_import_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string file = TARNIX_SOURCE_DIR "/tests/data/project/legacy/v3/pages.plyx3";
    const std::string out = run_legacy_script(dir, "import-file " + file + "\n" +
                                                       "pages report\n"
                                                       "drop-file " + file + "\n" +
                                                       "pages report\n"
                                                       "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: pages Front (pages) Back (pages) [Side (pages)] modified"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("tarnix: pages [Front] Back Side modified 0\n"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

// A version-3 project of the version-2 layout opens with its objects: the gradient-filled
// rectangle, the plain object's square, the folder's group of two squares, the two-glyph text
// and the picture.
TEST(LegacyProjectRun, VersionThreeObjectsOfTheVersionTwoLayout) {
    char pattern[] = "/tmp/tarnix_v3_objects_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string out = run_legacy_script(
        dir, "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/legacy/v3/v2layout.plyx3\n"
             "pages objects\n"
             "arrangement " + at + "out/v3-v2layout.txt\n"
             "canvas-png " + at + "out/v3-v2layout.png\n"
             "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: page objects Objects:5\n"), std::string::npos) << out;
    // The plain object has no outline of its own: its box is its square's.
    const std::string arrangement = read_text(dir / "out/v3-v2layout.txt");
    EXPECT_NE(arrangement.find("\nobject 1.0000 1.0000 4.0000 3.0000 unlocked -\n"
                               "object 1.0000 5.0000 3.0000 7.0000 unlocked -\n"
                               "object 6.0000 1.0000 9.0000 2.0000 unlocked -\n"
                               "object 6.0000 5.0000 7.4583 5.7292 unlocked -\n"
                               "object 1.0000 8.0000 2.0000 9.0000 unlocked -\n"),
              std::string::npos)
        << arrangement;
    const std::string png = (dir / "out/v3-v2layout.png").string();
    legacy_top_left_matches(png, "legacy_v3_v2layout_300x300.png");
    std::filesystem::remove_all(dir);
}

// A version-3 project of the version-3 layout opens with its shape of an open, a closed and a
// cubic sub-path and its picture of embedded PNG data, both where their point texts put them.
TEST(LegacyProjectRun, VersionThreeShapesAndPicturesOfTheVersionThreeLayout) {
    char pattern[] = "/tmp/tarnix_v3_outlines_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string out = run_legacy_script(
        dir, "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/legacy/v3/outlines.plyx3\n"
             "pages objects\n"
             "arrangement " + at + "out/v3-outlines.txt\n"
             "canvas-png " + at + "out/v3-outlines.png\n"
             "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: page objects Outlines:2\n"), std::string::npos) << out;
    const std::string arrangement = read_text(dir / "out/v3-outlines.txt");
    EXPECT_NE(arrangement.find("\nobject 1.0000 1.0000 6.0000 6.0000 unlocked -\n"
                               "object 7.0000 1.0000 9.0000 3.0000 unlocked -\n"),
              std::string::npos)
        << arrangement;
    const std::string png = (dir / "out/v3-outlines.png").string();
    legacy_top_left_matches(png, "legacy_v3_outlines_300x300.png");
    std::filesystem::remove_all(dir);
}

// A version-3 project of the version-3 layout opens whole: the groups nested as in the file, the
// folder with its two squares, the text, the text on its guide and the picture. Save As under a
// ".plyx3" name writes a copy that opens to the same picture.
TEST(LegacyProjectRun, VersionThreeContainersOfTheVersionThreeLayout) {
    char pattern[] = "/tmp/tarnix_v3_whole_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string out = run_legacy_script(
        dir, "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/legacy/v3/whole.plyx3\n"
             "pages objects\n"
             "layers rows " + at + "out/v3-layers.txt\n"
             "canvas-png " + at + "out/v3-whole.png\n"
             "file-answer " + at + "out/copy.plyx3\n"
             "command 32784\n"
             "documents " + at + "out/v3-docs.txt\n"
             "open-project 0 " + at + "out/copy.plyx3\n"
             "canvas-png " + at + "out/v3-after.png\n"
             "close\n");
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    EXPECT_EQ(out.find("not opened"), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: page objects Whole:"), std::string::npos) << out;
    const std::string rows = read_text(dir / "out/v3-layers.txt");
    EXPECT_FALSE(rows.empty());
    const std::string png = (dir / "out/v3-whole.png").string();
    legacy_top_left_matches(png, "legacy_v3_whole_300x300.png");
    const std::string documents = read_text(dir / "out/v3-docs.txt");
    EXPECT_NE(documents.find("\tcopy\t" + at + "out/copy.plyx3\tsaved\n"), std::string::npos)
        << documents;
    EXPECT_NE(read_text(dir / "out/copy.plyx3").find("<vemo3_data"), std::string::npos);
    cairo_surface_t* before = cairo_image_surface_create_from_png(png.c_str());
    cairo_surface_t* after =
        cairo_image_surface_create_from_png((dir / "out/v3-after.png").string().c_str());
    ASSERT_EQ(cairo_surface_status(after), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(after), cairo_image_surface_get_width(before));
    ASSERT_EQ(cairo_image_surface_get_height(after), cairo_image_surface_get_height(before));
    EXPECT_EQ(tarnix::test::differing_pixels(before, after), 0);
    cairo_surface_destroy(after);
    cairo_surface_destroy(before);
    std::filesystem::remove_all(dir);
}

}  // namespace
