// The shape import in the running program: the design library's folder menu opens Import
// Shapes, three SVG files become three design library files in the chosen folder, and the folder
// shows them as thumbnails.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace tarnix::test {
namespace {

TEST(LibraryImportRun, ThreeSvgFilesBecomeDesignsOfTheChosenFolder) {
    char pattern[] = "/tmp/tarnix_library_import_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::filesystem::path birds = dir / "Documents/Holvane/My Designs/Birds";
    std::filesystem::create_directories(birds);
    const std::string svg = TARNIX_SOURCE_DIR "/tests/data/svg_import/";
    std::ofstream(dir / "run.script")
        << "library-window show\n"
        << "library-folder My Designs/Birds\n"
        << "library-import shapes\n"
        << "file-answer " << svg << "polygon.svg | " << svg << "rounded_rect.svg | " << svg
        << "transforms.svg\n"
        << "button-active 1733\n"
        << "rows-active 1600 " << (dir / "r.txt").string() << "\n"
        // The three are edited together: the category goes to all of them.
        << "choose-active 1722 3\n"
        << "row-active 1600 0\n"
        << "text-active 1721 Heart\n"
        << "button-active 1\n"
        << "library-png " << (dir / "l.png").string() << "\n"
        << "library-report " << (dir / "report.txt").string() << "\n"
        << "library-state " << (dir / "s.txt").string() << "\nclose\n";

    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    const std::string rows = read_text(dir / "r.txt");
    EXPECT_EQ(rows, "polygon\tCut\t\nrounded_rect\tCut\t\ntransforms\tCut\t\n");
    for (const char* name : {"Heart.vemo", "rounded_rect.vemo", "transforms.vemo"}) {
        EXPECT_TRUE(std::filesystem::exists(birds / name)) << name << "\n"
                                                           << read_text(dir / "out.txt");
    }
    EXPECT_FALSE(std::filesystem::exists(birds / "polygon.vemo"));
    // The folder shows the new files at once, without being opened again.
    const std::string report = read_text(dir / "report.txt");
    EXPECT_NE(report.find("cells 3\n  Heart.vemo\n  rounded_rect.vemo\n  transforms.vemo\n"),
              std::string::npos)
        << report;
    EXPECT_NE(read_text(dir / "s.txt").find("designs 1 "), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "l.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
