// The Document section in the running program: a scripted headless run shows the section from
// its side bar tab, types a grid spacing in another unit, switches the document to centimetres,
// picks the 12 x 24 mat and moves the alpha slider, then reads the section back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::read_text;

using tarnix::test::has;

TEST(DocumentSectionRun, GridUnitsMatAndAlphaThroughTheSection) {
    const tarnix::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string at = folder.path() + "/";
    {
        std::ofstream script(dir / "run.script");
        // Tab 3 is Document; 1599 grid spacing, 1114 units, 1089 mat, 1805 alpha.
        script << "side-bar-tab 3\n"
               << "document-section " << at << "first.txt\n"
               << "document-section-type 1599 2 cm\n"
               << "document-section-press 1114 2\ndocument-section-press 1089 1\n"
               << "document-section-press 1805 40\n"
               << "document-section " << at << "changed.txt\npng " << at << "window.png\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");

    const std::string first = read_text(dir / "first.txt");
    EXPECT_TRUE(has(first, "units 0\n")) << first;
    EXPECT_TRUE(has(first, "mats\n12\" x 12\"\n12\" x 24\"\n")) << first;
    EXPECT_TRUE(has(first, "Custom Size...\n")) << first;

    const std::string changed = read_text(dir / "changed.txt");
    EXPECT_TRUE(has(changed, "mat 1 of ")) << changed;
    EXPECT_TRUE(has(changed, "units 2\n")) << changed;
    EXPECT_TRUE(has(changed, " 2.00 cm ")) << changed;
    EXPECT_TRUE(has(changed, "alpha 40\n")) << changed;
    EXPECT_TRUE(std::filesystem::exists(dir / "window.png"));
}

}  // namespace
