// The recent projects in the running program: a project opened in one run is offered by the File
// menu's Recent Projects popup of the next, and choosing it opens the project again.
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

namespace tarnix::test {
namespace {

std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program headless in `dir` (its home and data folders) on the script's lines.
int run(const std::filesystem::path& dir, const std::string& name, const std::string& script,
        const std::string& argument) {
    std::ofstream(dir / (name + ".script")) << script;
    const std::string d = dir.string();
    const std::string command =
        "HOME='" + d + "' TMPDIR='" + d + "' XDG_DATA_HOME='" + d + "/data' XDG_CONFIG_HOME='" +
        d + "/config' XDG_CACHE_HOME='" + d + "/cache' LSAN_OPTIONS='suppressions=" +
        TARNIX_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0' '" + TARNIX_APP_PATH +
        "' --headless --nosplash --script '" + d + "/" + name + ".script' " + argument + " > '" +
        d + "/" + name + ".txt' 2>&1";
    return std::system(command.c_str());
}

TEST(RecentProjectsRun, TheNextRunOffersAndReopensTheProject) {
    char pattern[] = "/tmp/tarnix_recent_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string project = TARNIX_SOURCE_DIR "/tests/data/project/objects.plyx5";
    const std::string d = dir.string();
    ASSERT_EQ(run(dir, "first", "recent " + d + "/first.menu\nclose\n", "'" + project + "'"), 0)
        << read_all(dir / "first.txt");
    EXPECT_EQ(read_all(dir / "first.menu"), "5000\t" + project + "\n");
    const std::filesystem::path file = dir / "data/Holvane/TARNIX2/Recent/RecentProjects.dat";
    EXPECT_NE(read_all(file).find("path=\"" + project + "\" t=\"l\""), std::string::npos)
        << read_all(file);

    ASSERT_EQ(run(dir, "second",
                  "recent " + d + "/second.menu\ncommand 5000\nexport " + d +
                      "/reopened.svg\nclose\n",
                  ""),
              0)
        << read_all(dir / "second.txt");
    EXPECT_EQ(read_all(dir / "second.menu"), "5000\t" + project + "\n");
    EXPECT_NE(read_all(dir / "reopened.svg").find("id=\"Square\""), std::string::npos)
        << read_all(dir / "second.txt");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
