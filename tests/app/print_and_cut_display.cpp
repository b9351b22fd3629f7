// The built program runs the Cutter menu's "Print-2-Cut" from a script: with a catalogue cutter on
// a pseudo-terminal the cut job driver opens the manual print-and-cut wizard, whose first Next
// opens the cutter and drives the head towards the first printed mark; Cancel ends the session.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/jog_helpers.h"
#include "tests/support/pty.h"

TEST(PrintAndCutRun, ScriptedPrintToCutOpensTheWizardAndMovesTheHead) {
    const struct termios raw = tarnix::test::raw_termios();
    tarnix::test::Pty pty(&raw);
    ASSERT_TRUE(pty.ok);
    char pattern[] = "/tmp/tarnix_print_and_cut_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "cutter zorvel 0 " << pty.slave << "\n"
               << "draw-shape 21 1 1 3 3\n"
               << "command 33287\n"
               << "texts-active " << (dir / "intro.txt").string() << "\n"
               << "button-active 1451\n"
               << "texts-active " << (dir / "first.txt").string() << "\n"
               << "png-active " << (dir / "wizard.png").string() << "\n"
               << "button-active 2\n"
               << "cut-report " << (dir / "cut.txt").string() << "\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string intro = tarnix::test::read_text(dir / "intro.txt");
    EXPECT_EQ(intro.rfind("Print and Cut\n", 0), 0u) << intro;
    EXPECT_NE(intro.find("N/A"), std::string::npos) << intro;
    EXPECT_NE(intro.find("Calibrate Laser..."), std::string::npos) << intro;
    // The first Next opened the cutter and sent the head towards the top-left mark.
    EXPECT_FALSE(tarnix::test::pen_up_moves(pty.drain()).empty());
    const std::string cut = tarnix::test::read_text(dir / "cut.txt");
    EXPECT_NE(cut.find("print-and-cut"), std::string::npos) << cut;
    EXPECT_NE(cut.find("running 0"), std::string::npos) << cut;
    EXPECT_GT(std::filesystem::file_size(dir / "wizard.png"), 0u);
    std::filesystem::remove_all(dir);
}
