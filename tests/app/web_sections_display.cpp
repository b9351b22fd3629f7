// The properties panel's web sections in the running program: the edition information page at
// start without the user's name, the Hints section opening on its index page, a tool turning
// the page, and home and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::has;

TEST(WebSectionsRun, HintsFollowTheToolAndTheInformationPageLeavesTheNameOut) {
    const tarnix::test::TempFolder dir;
    const std::string& d = dir.path();
    const std::string pages = TARNIX_SOURCE_DIR "/tests/data/hints";
    dir.write("run.script", "hints-folder " + pages + "\nweb-sections " + d +
                                "/start.txt\nside-bar-tab 9\nweb-sections " + d +
                                "/shown.txt\ntool 0\nweb-sections " + d +
                                "/tool.txt\nhints-press 1404\nhints-press 1138\nweb-sections " + d +
                                "/back.txt\nclose\n");
    const std::string command = tarnix::test::scripted_run_command(d);
    ASSERT_EQ(std::system(command.c_str()), 0) << dir.read("out.txt");
    EXPECT_FALSE(has(dir.read("out.txt"), "no Hints section")) << dir.read("out.txt");

    // The information address is a placeholder no server answers: nothing is fetched (the
    // section shows its local page), so no address and no name leave the program.
    const std::string info = "info \n";
    const std::string start = dir.read("start.txt");
    // The selection tool chosen at start is remembered; the browser waits for the first showing.
    EXPECT_TRUE(has(start, "hint 1\nhints \n")) << start;
    EXPECT_TRUE(has(start, info)) << start;

    const std::string file = "hints file://" + pages + "/";
    const std::string shown = dir.read("shown.txt");
    EXPECT_TRUE(has(shown, "hint 0\n" + file + "index.html\n")) << shown;
    EXPECT_TRUE(has(shown, "hints-back 0\n")) << shown;

    const std::string tool = dir.read("tool.txt");
    EXPECT_TRUE(has(tool, "hint 1\n" + file + "select_objects.html\n")) << tool;
    EXPECT_TRUE(has(tool, "hints-back 1\n")) << tool;

    // Home loads the index again; back returns to the tool's page.
    const std::string back = dir.read("back.txt");
    EXPECT_TRUE(has(back, "hint 0\n" + file + "index.html\n")) << back;
    EXPECT_TRUE(has(back, "hints-page file://" + pages + "/select_objects.html\n")) << back;
    EXPECT_TRUE(has(back, "hints-back 1\n")) << back;
    EXPECT_TRUE(has(back, info)) << back;
}

}  // namespace
