// The page bar and the project bar in the running program: a scripted headless run selects and
// drags page tabs with real pointer messages and picks a page from the page menu; the page order,
// the current page and the bars' pictures follow.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/png_pixel.h"
#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::png_pixel;
using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

TEST(TabBarsRun, PageTabsSelectAndDragThePagesAndTheCurrentTabsAreLight) {
    char pattern[] = "/tmp/tarnix_tab_bars_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        // A drop right of every tab moves the page to the end.
        script << "pages duplicate\npages duplicate\npages report\n"
               << "tab-bar page edges\n"
               << "tab-bar page click 5\npages report\n"
               << "tab-bar page png " << at << "pages.png\n"
               << "tab-bar page drag 5 900\npages report\n"
               // The page menu's first page entry (after Add and Delete); then dismissed.
               << "tab-bar page menu\ntab-bar page menu-pick 2\npages report\n"
               << "tab-bar page menu\ntab-bar page menu-pick none\npages report\n"
               << "tab-bar project edges\n"
               << "tab-bar project png " << at << "projects.png\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");

    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("pages Page 1 Page 1 (Copy) [Page 1 (Copy) (Copy)]"), std::string::npos)
        << out;
    EXPECT_NE(out.find("pages [Page 1] Page 1 (Copy) Page 1 (Copy) (Copy)"), std::string::npos)
        << out;
    EXPECT_NE(out.find("pages Page 1 (Copy) Page 1 (Copy) (Copy) [Page 1]"), std::string::npos)
        << out;
    const std::string picked = "pages [Page 1 (Copy)] Page 1 (Copy) (Copy) Page 1";
    const std::size_t first = out.find(picked);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find(picked, first + 1), std::string::npos) << "kept when dismissed\n" << out;
    EXPECT_NE(out.find("page bar edges "), std::string::npos) << out;
    // One document tab before the new-project tab.
    const std::size_t project = out.find("project bar edges ");
    ASSERT_NE(project, std::string::npos) << out;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(out[project + 18]))) << out;

    // The current tab's light upper half beside the others' darker one; the one document's tab.
    EXPECT_EQ(png_pixel(dir / "pages.png", 3, 2), 0xEBEBEB);
    EXPECT_EQ(png_pixel(dir / "projects.png", 3, 2), 0xEBEBEB);
    std::filesystem::remove_all(dir);
}

}  // namespace
