// The pages of a design in the running program: a scripted headless run adds pages, goes to one
// through its Page menu item, moves one and reports them; the move leaves the design to be saved.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

TEST(PagesRun, PagesAreListedGoneToAndMoved) {
    char pattern[] = "/tmp/tarnix_pages_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "pages duplicate\npages duplicate\ncommand 6500\npages report\n"
               << "menu-text 6502\npages move 0 3\npages report\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string out = read_text(dir / "out.txt");
    // The first page current again, then its copy and the copy's copy.
    const std::size_t first = out.find("tarnix: pages [");
    ASSERT_NE(first, std::string::npos) << out;
    const std::string listed = out.substr(first, out.find('\n', first) - first);
    EXPECT_NE(listed.find("] "), std::string::npos) << listed;
    EXPECT_NE(listed.find(" (Copy) (Copy) modified"), std::string::npos) << listed;
    EXPECT_NE(out.find("tarnix: menu 6502 "), std::string::npos) << out;
    // The first page moved last stays current, and the design is to be saved.
    const std::size_t second = out.find("tarnix: pages ", first + 1);
    ASSERT_NE(second, std::string::npos) << out;
    const std::string moved = out.substr(second, out.find('\n', second) - second);
    EXPECT_NE(moved.find(" (Copy) (Copy) ["), std::string::npos) << moved;
    EXPECT_NE(moved.find("] modified 1"), std::string::npos) << moved;
    std::filesystem::remove_all(dir);
}

}  // namespace
