// View > Grid Options in the running program: a scripted headless run opens Preferences on its
// Grid page, types a spacing and a subdivision count, presses OK and reads the Document section,
// which shows the new grid.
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

TEST(GridOptionsRun, TheGridPageSetsTheGridTheDocumentSectionShows) {
    const tarnix::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string at = folder.path() + "/";
    {
        std::ofstream script(dir / "run.script");
        // Tab 3 is Document; 33125 Grid Options; 1190 spacing and 1191 subdivisions of the page.
        script << "side-bar-tab 3\n"
               << "document-section " << at << "before.txt\n"
               << "command 33125\n"
               << "texts-active " << at << "dialog.txt\n"
               << "png-active " << at << "preferences.png\n"
               << "text-active 1190 2\ntext-active 1191 4\nbutton-active 1\n"
               << "document-section " << at << "after.txt\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");

    EXPECT_TRUE(has(read_text(dir / "dialog.txt"), "Preferences")) << read_text(dir / "dialog.txt");
    EXPECT_TRUE(std::filesystem::exists(dir / "preferences.png"));
    // The section shows the spacing in the document's unit: 2 in as inches or millimetres.
    const std::string before = read_text(dir / "before.txt");
    EXPECT_TRUE(has(before, "grid 1 6.00 in 6\n")) << before;
    const std::string after = read_text(dir / "after.txt");
    EXPECT_TRUE(has(after, "grid 1 2.00 in 4\n") || has(after, "grid 1 50.80 mm 4\n")) << after;
    EXPECT_FALSE(has(read_text(dir / "out.txt"), "text-active needs")) << read_text(dir / "out.txt");
}

}  // namespace
