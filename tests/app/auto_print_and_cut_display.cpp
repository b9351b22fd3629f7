// The built program runs the Cutter menu's "Print-2-Cut" from a script for a catalogue model
// whose sensor reads the marks: the cut job driver opens the automatic print-and-cut wizard, which
// starts on its scan step (the model's layout has no manual start); "Start Scan" in the layout's
// mode 2 ends the wizard so that the cut runs with the cutter still open.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/pty.h"

TEST(AutoPrintAndCutRun, ScriptedPrintToCutOpensTheScanStepAndCuts) {
    const struct termios raw = tarnix::test::raw_termios();
    tarnix::test::Pty pty(&raw);
    ASSERT_TRUE(pty.ok);
    char pattern[] = "/tmp/tarnix_auto_print_and_cut_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        // Model 18 (QDrive 24) is one of the family's models whose sensor reads the marks.
        script << "cutter zorvel 18 " << pty.slave << "\n"
               << "draw-shape 21 1 1 3 3\n"
               << "command 33287\n"
               << "texts-active " << (dir / "scan.txt").string() << "\n"
               << "png-active " << (dir / "wizard.png").string() << "\n"
               << "button-active 1451\n"
               << "cut-report " << (dir / "cut.txt").string() << "\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string scan = tarnix::test::read_text(dir / "scan.txt");
    EXPECT_EQ(scan.rfind("Print and Cut\n", 0), 0u) << scan;
    EXPECT_NE(scan.find("Start Scan"), std::string::npos) << scan;
    const std::string cut = tarnix::test::read_text(dir / "cut.txt");
    EXPECT_NE(cut.find("print-and-cut"), std::string::npos) << cut;
    EXPECT_GT(std::filesystem::file_size(dir / "wizard.png"), 0u);
    std::filesystem::remove_all(dir);
}
