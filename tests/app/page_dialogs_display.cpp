// The page dialogs in the running program: a scripted headless run draws a square, adds a page
// through Add Page, sends the square there through Send Layer to Page, adds a guide line through
// Edit Guidelines and copies the page into a new design.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

std::string line_of(const std::string& out, const std::string& start, std::size_t from = 0) {
    const std::size_t at = out.find(start, from);
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

TEST(PageDialogsRun, AddPageSendLayerGuidelinesAndNewDocument) {
    char pattern[] = "/tmp/tarnix_page_dialogs_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\n"
               << "command 32863\ntext-active 1699 Cover\nclick-active 1\npages report\n"
               << "pages go 0\ncommand 32949\nclick-active 1\npages objects\n"
               << "command 33597\nchoose-active 2336 1\ntext-active 2333 2\n"
               << "click-active 2330\nclick-active 1\npages guides\n"
               << "pages go 1\npages new-document\npages report\npages objects\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string out = read_text(dir / "out.txt");
    EXPECT_EQ(line_of(out, "tarnix: pages "), "tarnix: pages Page 1 [Cover] modified 1") << out;
    EXPECT_EQ(line_of(out, "tarnix: page objects "), "tarnix: page objects Page 1:0 Cover:1")
        << out;
    EXPECT_EQ(line_of(out, "tarnix: guides"), "tarnix: guides v2,0") << out;
    // The new design holds a copy of the page with the square.
    const std::size_t first = out.find("tarnix: page objects ");
    EXPECT_EQ(line_of(out, "tarnix: pages ", out.find("tarnix: guides")),
              "tarnix: pages [Cover] modified 1")
        << out;
    EXPECT_EQ(line_of(out, "tarnix: page objects ", first + 1), "tarnix: page objects Cover:1")
        << out;
    std::filesystem::remove_all(dir);
}

}  // namespace
