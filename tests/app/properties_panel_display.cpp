// The properties panel in the running program: the side bar shows every section's tab beside the
// panel view, a pressed tab shows its section there, and a double click splits the group.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/support/script_run.h"
#include "tests/support/temp_folder.h"

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace {

using tarnix::test::has;

// Runs the program headless on the folder's "run.script", its output in "out.txt".
int run_script(const tarnix::test::TempFolder& dir) {
    const std::string& d = dir.path();
    const std::string command = "HOME='" + d + "' TMPDIR='" + d + "' XDG_DATA_HOME='" + d +
                                "/data' XDG_CONFIG_HOME='" + d +
                                "/config' LSAN_OPTIONS='suppressions=" TARNIX_SOURCE_DIR
                                "/tests/lsan.supp:print_suppressions=0' '" TARNIX_APP_PATH
                                "' --headless --nosplash --script '" +
                                d + "/run.script' > '" + d + "/out.txt' 2>&1";
    return std::system(command.c_str());
}

// The start applies the advanced layout: the sections above, Layers and Hints in a second group.
TEST(PropertiesPanelRun, TabsSwitchTheSectionsAndADoubleClickSplits) {
    const tarnix::test::TempFolder dir;
    const std::string& d = dir.path();
    dir.write("run.script", "side-bar " + d + "/first.txt\nside-bar-tab 9\nside-bar " + d +
                                "/hints.txt\nside-bar-tab 3\nside-bar " + d +
                                "/document.txt\nside-bar-split 5\nside-bar " + d +
                                "/split.txt\npng " + d + "/window.png\nclose\n");
    ASSERT_EQ(run_script(dir), 0) << dir.read("out.txt");

    const std::string first = dir.read("first.txt");
    EXPECT_EQ(first.rfind("group 0 ", 0), 0u) << first;
    EXPECT_TRUE(has(first, " shown 2 tabs 2 3 4 5 6 7\ngroup ")) << first;
    EXPECT_TRUE(has(first, " shown 8 tabs 8 9\n")) << first;
    EXPECT_TRUE(has(first, "section 2 shown\nsection 3 hidden\n")) << first;
    EXPECT_TRUE(has(first, "section 8 shown\nsection 9 hidden\n")) << first;

    const std::string hints = dir.read("hints.txt");
    EXPECT_TRUE(has(hints, " shown 9 tabs 8 9\n")) << hints;
    EXPECT_TRUE(has(hints, "section 8 hidden\nsection 9 shown\n")) << hints;
    EXPECT_TRUE(has(hints, "section 2 shown\n")) << hints;

    const std::string document = dir.read("document.txt");
    EXPECT_TRUE(has(document, " shown 3 tabs 2 3 4 5 6 7\n")) << document;
    EXPECT_TRUE(has(document, "section 2 hidden\nsection 3 shown\n")) << document;
    EXPECT_TRUE(has(document, "section 9 shown\n")) << document;

    const std::string split = dir.read("split.txt");
    // The upper group shows its first tab again, the new one its own first.
    EXPECT_TRUE(has(split, " shown 2 tabs 2 3 4\ngroup ")) << split;
    EXPECT_TRUE(has(split, " shown 5 tabs 5 6 7\ngroup ")) << split;
    EXPECT_TRUE(has(split, "section 2 shown\nsection 3 hidden\n")) << split;
    EXPECT_TRUE(has(split, "section 5 shown\n")) << split;
    EXPECT_TRUE(has(split, " shown 9 tabs 8 9\n")) << split;
    EXPECT_TRUE(dir.exists("window.png"));
}

// At the window's first size the Layers group holds the whole section: the two small buttons
// under the list are not cut off.
TEST(PropertiesPanelRun, TheLayersGroupHoldsTheWholeSection) {
    const tarnix::test::TempFolder dir;
    const std::string& d = dir.path();
    dir.write("run.script", "side-bar-tab 8\nside-bar " + d + "/layers.txt\npng " + d +
                                "/window.png\nclose\n");
    ASSERT_EQ(run_script(dir), 0) << dir.read("out.txt");
    const std::string report = dir.read("layers.txt");
    const std::size_t at = report.find("room 8 ");
    ASSERT_NE(at, std::string::npos) << report;
    std::istringstream room(report.substr(at + 7));
    int content = 0;
    int made = 0;
    ASSERT_TRUE(room >> content >> made) << report;
    EXPECT_GT(made, 100) << report;
    EXPECT_GE(content, made) << report;
    EXPECT_TRUE(dir.exists("window.png"));
}

}  // namespace
