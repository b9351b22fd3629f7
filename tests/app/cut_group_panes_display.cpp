// The built program shows the cut settings window's Cut By Color tab from a script: the design's
// colour listed and checked, its check box clicked off, the window saved as a picture, and "Cut"
// refused with every colour off.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

TEST(CutGroupPanesRun, ScriptedColourTabTogglesItsRowAndRefusesTheCut) {
    char pattern[] = "/tmp/tarnix_cut_group_panes_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\n"
               << "cut-settings zorvel 0\n"
               << "cut-settings-tab 2\n"
               << "cut-settings-report " << (dir / "open.txt").string() << "\n"
               << "cut-color-row 0 12\n"
               << "cut-settings-report " << (dir / "off.txt").string() << "\n"
               << "png-active " << (dir / "window.png").string() << "\n"
               << "button-active 1369\n"
               << "cut-settings-report " << (dir / "refused.txt").string() << "\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string open = tarnix::test::read_text(dir / "open.txt");
    for (const char* line : {"tabs 5\n", "tab 2\n", ":1\n",
                             "color-jobs Cut each color separately (Separate jobs)|Cut all colors "
                             "(Single job)\n",
                             "layer-jobs Separate jobs"}) {
        EXPECT_NE(open.find(line), std::string::npos) << line << open;
    }
    const std::string off = tarnix::test::read_text(dir / "off.txt");
    const std::size_t groups = off.find("color-groups ");
    ASSERT_NE(groups, std::string::npos) << off;
    const std::string row = off.substr(groups, off.find('\n', groups) - groups);
    EXPECT_NE(row.find(":0"), std::string::npos) << row;
    EXPECT_EQ(row.find(":1"), std::string::npos) << row;
    EXPECT_GT(std::filesystem::file_size(dir / "window.png"), 0u);
    const std::string refused = tarnix::test::read_text(dir / "refused.txt");
    EXPECT_NE(refused.find("end-code 0\n"), std::string::npos) << refused;
    std::filesystem::remove_all(dir);
}
