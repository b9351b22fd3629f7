// The built program runs print and cut from a script: with a catalogue cutter on a
// pseudo-terminal the cut job driver opens the manual print-and-cut wizard, whose first Next
// opens the cutter and drives the head towards the first printed mark; Cancel ends the session.
// Each step's hint pane shows the page installed for it.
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

// The cut settings window's Print+Cut on the edition's cutter: each step's hint pane is sent to
// its installed page, the calibration wizard's too, and the Hints section shows its index.
TEST(PrintAndCutRun, EachWizardStepShowsItsInstalledHintPage) {
    const struct termios raw = tarnix::test::raw_termios();
    tarnix::test::Pty pty(&raw);
    ASSERT_TRUE(pty.ok);
    char pattern[] = "/tmp/tarnix_hint_pages_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    struct Step {
        const char* steps;  // before the pane's address is written
        const char* file;
        const char* page;   // the end of the address
    };
    const Step steps[] = {
        {"button-active 1462", "intro.txt", "/Hints/zorvel/PrintCut_QRange/intro.html"},
        {"button-active 1451\nwait 2500", "wizard.txt",
         "/Hints/zorvel/PrintCut_QRange/regmarkTL.html"},
        {"button-active 1449", "calibrate.txt", "/Hints/hpgl/Calibrate/intro.html"},
        {"button-active 1458", "blade.txt", "/Hints/hpgl/Calibrate/moveblade.html"},
        {"button-active 1458", "laser.txt", "/Hints/hpgl/Calibrate/movelaser.html"},
    };
    {
        std::ofstream script(dir / "run.script");
        // The README's steps: the model chosen, File > Print with the marks ticked, then Cut
        // with... and Print+Cut.
        script << "draw-shape 21 2 2 5 4\n"
               << "cutter zorvel 0 " << pty.slave << "\n"
               << "print file:" << (dir / "marks.pdf").string() << " marks\n"
               << "cut-settings zorvel 0 " << pty.slave << "\n";
        for (const Step& step : steps) {
            script << step.steps << "\nhint-page-active " << (dir / step.file).string() << "\n";
        }
        // Cancel ends the calibration, then the wizard it came back to.
        script << "button-active 2\nbutton-active 2\n"
               << "hint-page-active " << (dir / "main.txt").string() << "\n"
               << "side-bar-tab 9\n"
               << "web-sections " << (dir / "hints.txt").string() << "\n";
    }
    std::string received;
    ASSERT_EQ(tarnix::test::scripted_run_reading(dir, pty, received), 0)
        << tarnix::test::read_text(dir / "out.txt");
    for (const Step& step : steps) {
        const std::string address = tarnix::test::read_text(dir / step.file);
        EXPECT_EQ(address.rfind("file:///", 0), 0u) << step.file << ": " << address;
        EXPECT_NE(address.find(std::string(step.page) + "\n"), std::string::npos)
            << step.file << ": " << address;
    }
    EXPECT_GT(std::filesystem::file_size(dir / "marks.pdf"), 0u);
    // The main window has no hint pane of its own.
    EXPECT_EQ(tarnix::test::read_text(dir / "main.txt"), "none\n");
    EXPECT_NE(tarnix::test::read_text(dir / "hints.txt").find("/Hints/Hints/index.html\n"),
              std::string::npos)
        << tarnix::test::read_text(dir / "hints.txt");
    std::filesystem::remove_all(dir);
}
