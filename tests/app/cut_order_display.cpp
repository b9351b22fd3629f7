// The built program opens "Cut Order" from the cut settings window in a script: the rows of two
// shapes, an order chosen, the travel moves turned on and a step shown, the window saved as a
// picture, and OK keeping the order for the document.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

TEST(CutOrderRun, ScriptedWindowListsThePathsAndShowsAStep) {
    char pattern[] = "/tmp/tarnix_cut_order_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\n"
               << "draw-shape 21 5 1 7 3\n"
               << "cut-settings zorvel 0\n"
               << "button-active 1756\n"
               << "cut-order-report " << (dir / "open.txt").string() << "\n"
               << "choose-active 1752 1\n"
               << "click-active 2313\n"
               << "slide-active 1805 5\n"
               << "cut-order-report " << (dir / "step.txt").string() << "\n"
               << "png-active " << (dir / "window.png").string() << "\n"
               << "button-active 1\n"
               << "cut-settings-report " << (dir / "after.txt").string() << "\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string open = tarnix::test::read_text(dir / "open.txt");
    for (const char* line : {"rows 2\n", "range 4\n", "position 0\n", "state 0\n", "timer 0\n"}) {
        EXPECT_NE(open.find(line), std::string::npos) << line << open;
    }
    EXPECT_NE(open.find("row 1 "), std::string::npos) << open;
    EXPECT_NE(open.find("row 2 "), std::string::npos) << open;
    const std::string step = tarnix::test::read_text(dir / "step.txt");
    for (const char* line : {"order 1\n", "range 8\n", "position 5\n", "selected 1\n"}) {
        EXPECT_NE(step.find(line), std::string::npos) << line << step;
    }
    EXPECT_GT(std::filesystem::file_size(dir / "window.png"), 0u);
    // OK closed the order window only: the cut settings window is still open.
    const std::string after = tarnix::test::read_text(dir / "after.txt");
    EXPECT_NE(after.find("end-code 0\n"), std::string::npos) << after;
    std::filesystem::remove_all(dir);
}
