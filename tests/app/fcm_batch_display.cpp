// File > FCM Batch Convert in the running program: a folder of SVG files dropped on the window
// as a file manager drops it is converted into the chosen folder, and one result imports.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/png_pixel.h"
#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

std::filesystem::path fcm_batch_run_folder() {
    std::string pattern = "/tmp/tarnix_fcm_batch_window_XXXXXX";
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back('\0');
    return mkdtemp(text.data()) != nullptr ? std::filesystem::path(text.data())
                                           : std::filesystem::path();
}

int fcm_batch_png_width(const std::filesystem::path& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    const int width = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS
                          ? cairo_image_surface_get_width(surface)
                          : 0;
    cairo_surface_destroy(surface);
    return width;
}

TEST(FcmBatchWindowRun, ADroppedFolderIsConvertedAndTheResultImports) {
    const std::filesystem::path dir = fcm_batch_run_folder();
    ASSERT_FALSE(dir.empty());
    const std::string at = dir.string() + "/";
    std::filesystem::create_directory(dir / "cut");
    {
        std::ofstream script(dir / "run.script");
        script << "command 33485\n"
               << "file-answer " << at << "cut\n"
               << "check-active 1169 1\ncheck-active 2041 1\n"
               << "drop-active " TARNIX_SOURCE_DIR "/tests/data/svg_import\n"
               << "texts-active " << at << "t.txt\n"
               << "png-active " << at << "w.png\n"
               << "png-item-active 2042 " << at << "bar.png\n"
               << "button-active 2\n"
               << "import-file " << at << "cut/polygon.fcm\n"
               << "arrangement " << at << "a.txt\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");

    const std::string texts = read_text(dir / "t.txt");
    EXPECT_NE(texts.find("FCM Batch Convert\n"), std::string::npos) << texts;
    EXPECT_NE(texts.find("\nFinished\n"), std::string::npos) << texts;
    EXPECT_NE(texts.find("\n" + at + "cut\n"), std::string::npos) << "the output path shows\n"
                                                                  << texts;
    int svg_files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(TARNIX_SOURCE_DIR "/tests/data/svg_import")) {
        svg_files += entry.path().extension() == ".svg";
    }
    int cut_files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "cut")) {
        cut_files += entry.path().extension() == ".fcm";
    }
    EXPECT_EQ(cut_files, svg_files);

    // The bar is full: its fill reaches from one end to the other.
    const int width = fcm_batch_png_width(dir / "bar.png");
    ASSERT_GT(width, 20);
    const long left = tarnix::test::png_pixel(dir / "bar.png", 4, 5);
    EXPECT_EQ(tarnix::test::png_pixel(dir / "bar.png", width - 5, 5), left);
    EXPECT_NE(left, 0xFFFFFF) << "filled, not empty";
    EXPECT_TRUE(std::filesystem::exists(dir / "w.png"));

    EXPECT_NE(out.find("page objects: 1\n"), std::string::npos) << out;
    EXPECT_EQ(tarnix::test::arranged_boxes(read_text(dir / "a.txt")).size(), 1u)
        << read_text(dir / "a.txt");
    std::filesystem::remove_all(dir);
}

}  // namespace
