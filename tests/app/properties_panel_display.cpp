// The properties panel in the running program: the side bar shows every section's tab beside the
// panel view, a pressed tab shows its section there, and a double click splits the group.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace {

std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The start applies the advanced layout: the sections above, Layers and Hints in a second group.
TEST(PropertiesPanelRun, TabsSwitchTheSectionsAndADoubleClickSplits) {
    char pattern[] = "/tmp/tarnix_side_bar_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string d = dir.string();
    std::ofstream(dir / "run.script") << "side-bar " << d << "/first.txt\n"
                                      << "side-bar-tab 9\nside-bar " << d << "/hints.txt\n"
                                      << "side-bar-tab 3\nside-bar " << d << "/document.txt\n"
                                      << "side-bar-split 5\nside-bar " << d << "/split.txt\n"
                                      << "png " << d << "/window.png\nclose\n";
    const std::string command =
        "HOME='" + d + "' TMPDIR='" + d + "' XDG_DATA_HOME='" + d + "/data' XDG_CONFIG_HOME='" +
        d + "/config' LSAN_OPTIONS='suppressions=" TARNIX_SOURCE_DIR
        "/tests/lsan.supp:print_suppressions=0' '" TARNIX_APP_PATH
        "' --headless --nosplash --script '" + d + "/run.script' > '" + d + "/out.txt' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_all(dir / "out.txt");

    const std::string first = read_all(dir / "first.txt");
    EXPECT_EQ(first.rfind("group 0 ", 0), 0u) << first;
    EXPECT_TRUE(has(first, " shown 2 tabs 2 3 4 5 6 7\ngroup ")) << first;
    EXPECT_TRUE(has(first, " shown 8 tabs 8 9\n")) << first;
    EXPECT_TRUE(has(first, "section 2 shown\nsection 3 hidden\n")) << first;
    EXPECT_TRUE(has(first, "section 8 shown\nsection 9 hidden\n")) << first;

    const std::string hints = read_all(dir / "hints.txt");
    EXPECT_TRUE(has(hints, " shown 9 tabs 8 9\n")) << hints;
    EXPECT_TRUE(has(hints, "section 8 hidden\nsection 9 shown\n")) << hints;
    EXPECT_TRUE(has(hints, "section 2 shown\n")) << hints;

    const std::string document = read_all(dir / "document.txt");
    EXPECT_TRUE(has(document, " shown 3 tabs 2 3 4 5 6 7\n")) << document;
    EXPECT_TRUE(has(document, "section 2 hidden\nsection 3 shown\n")) << document;
    EXPECT_TRUE(has(document, "section 9 shown\n")) << document;

    const std::string split = read_all(dir / "split.txt");
    // The upper group shows its first tab again, the new one its own first.
    EXPECT_TRUE(has(split, " shown 2 tabs 2 3 4\ngroup ")) << split;
    EXPECT_TRUE(has(split, " shown 5 tabs 5 6 7\ngroup ")) << split;
    EXPECT_TRUE(has(split, "section 2 shown\nsection 3 hidden\n")) << split;
    EXPECT_TRUE(has(split, "section 5 shown\n")) << split;
    EXPECT_TRUE(has(split, " shown 9 tabs 8 9\n")) << split;
    EXPECT_TRUE(std::filesystem::exists(dir / "window.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
