// The welcome page in the running program: a start without a design shows it over the dimmed
// main window; Recovered Projects lists the crash-recovery folder's project and a press on its
// thumbnail opens it, which takes the page away.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;

TEST(WelcomePageRun, TheRecoveredProjectOpensFromThePage) {
    char pattern[] = "/tmp/tarnix_welcome_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const fs::path dir = pattern;
    const fs::path recovery = dir / "data/Holvane/TARNIX2/Recovery";
    fs::create_directories(recovery);
    fs::copy_file(TARNIX_SOURCE_DIR "/tests/data/project/objects.plyx5",
                  recovery / "2026_12_15_10_00_00.plyx5");
    const std::string d = dir.string();
    std::ofstream(dir / "run.script")
        << "welcome\n"
        << "png " << d << "/welcome.png\n"
        << "welcome-click 2394\n"
        << "texts-active " << d << "/recovered.txt\n"
        << "png-active " << d << "/recovered.png\n"
        << "press-thumb 0\n"
        << "welcome\n"
        << "window-title\n"
        << "close\n";
    const std::string command =
        "XDG_DATA_HOME='" + d + "/data' " + scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");

    const std::size_t shown = out.find("tarnix: welcome shown overlay ");
    ASSERT_NE(shown, std::string::npos) << out;
    EXPECT_NE(out.find("recent 0 hover \"\"", shown), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: welcome hidden", shown), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: title "), std::string::npos) << out;
    const std::string texts = read_text(dir / "recovered.txt");
    EXPECT_NE(texts.find("Recovered Projects"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Remove All"), std::string::npos) << texts;

    // The page sits on the dimmed still: the corner is dark, the page itself is not.
    cairo_surface_t* picture = cairo_image_surface_create_from_png((dir / "welcome.png").c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    const auto pixel = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture) +
                                                      y * cairo_image_surface_get_stride(picture))[x];
    };
    const auto brightest = [](std::uint32_t p) {
        return std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF});
    };
    EXPECT_LE(brightest(pixel(width - 5, height - 5)), 26u);
    EXPECT_GT(brightest(pixel(width / 2, height / 2)), 100u);
    cairo_surface_destroy(picture);
    EXPECT_TRUE(fs::exists(dir / "recovered.png"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
