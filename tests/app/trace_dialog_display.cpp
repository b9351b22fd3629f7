// File > Trace Image and File > Export in the running program: a scripted run chooses a picture
// in the trace dialog, traces it onto the page and exports the page as SVG.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "tests/app/scripted_run.h"
#include "tests/support/picture_assets.h"

namespace {

using tarnix::test::read_text;

TEST(TraceDialogRun, TraceImagePlacesTheTracedPictureAndExportWritesIt) {
    char pattern[] = "/tmp/tarnix_trace_dialog_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    CQB_Image picture;
    // A dark disc on white, 120 pixels across at 96 dpi.
    tarnix::test::make_picture(picture, 120, 120, 96, [](int x, int y) {
        const int dx = x - 60;
        const int dy = y - 60;
        const bool ink = dx * dx + dy * dy < 50 * 50;
        return tarnix::test::Rgba{std::uint8_t(ink ? 20 : 255), std::uint8_t(ink ? 20 : 255),
                                  std::uint8_t(ink ? 20 : 255), 255};
    });
    tarnix::test::write_png(CQB_FilePath(std::filesystem::path(at + "disc.png").wstring()),
                            picture);
    {
        std::ofstream script(dir / "run.script");
        script << "file-answer " << at << "disc.png\n"
               << "command 32884\n"
               << "button-active 1143\n"
               << "texts-active " << at << "trace.txt\n"
               << "png-active " << at << "trace.png\n"
               << "button-active 1\n"
               << "pages objects\n"
               << "file-answer " << at << "traced.svg\n"
               << "command 33126\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string texts = read_text(dir / "trace.txt");
    EXPECT_NE(texts.find("Trace Image"), std::string::npos) << texts;
    EXPECT_NE(texts.find("disc.png"), std::string::npos) << texts;
    EXPECT_NE(texts.find("(120 x 120)"), std::string::npos) << texts;
    EXPECT_TRUE(std::filesystem::exists(dir / "trace.png"));
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: page objects Page 1:1"), std::string::npos) << out;
    const std::string svg = read_text(dir / "traced.svg");
    EXPECT_NE(svg.find("<path"), std::string::npos) << svg.substr(0, 300);
    std::filesystem::remove_all(dir);
}

}  // namespace
