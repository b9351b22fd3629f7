// The built program runs the Cutter menu's "Cut with..." from a script: without a cutter no cut
// starts; with a catalogue cutter on a pseudo-terminal the cut job driver runs its session, which
// prepares the design and opens the cut settings step, and a plain cut sends the design to the
// pseudo-terminal behind the progress window.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/pty.h"

TEST(CutCommandsRun, ScriptedCutWithRunsTheCutJobDriver) {
    const struct termios raw = tarnix::test::raw_termios();
    tarnix::test::Pty pty(&raw);
    ASSERT_TRUE(pty.ok);
    char pattern[] = "/tmp/tarnix_cut_commands_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "menu-text 32780\n"
               << "command 32780\n"
               << "cut-report " << (dir / "none.txt").string() << "\n"
               // The cutter manager it opened is closed unchanged.
               << "button-active 1\n"
               << "cutter zorvel 0 " << pty.slave << "\n"
               << "draw-shape 21 1 1 3 3\n"
               << "command 32780\n"
               << "texts-active " << (dir / "window.txt").string() << "\n"
               << "cut-report " << (dir / "cut.txt").string() << "\n"
               << "button-active 2\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string out = tarnix::test::read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: menu 32780 Cut with...\tCtrl+Shift+C"), std::string::npos) << out;
    // No cutter chosen: the cutter manager's turn, no cut step.
    const std::string none = tarnix::test::read_text(dir / "none.txt");
    EXPECT_NE(none.find("running 0\nsteps\n"), std::string::npos) << none;
    // The session reached its cut settings step.
    const std::string cut = tarnix::test::read_text(dir / "cut.txt");
    EXPECT_NE(cut.find("steps cut-settings"), std::string::npos) << cut;
    EXPECT_NE(cut.find("errors 0"), std::string::npos) << cut;
    // The menu command opens the cut settings window over the main window.
    const std::string window = tarnix::test::read_text(dir / "window.txt");
    EXPECT_EQ(window.rfind("Cut Settings\n", 0), 0u) << window;
    std::filesystem::remove_all(dir);
}

TEST(CutCommandsRun, ScriptedPlainCutSendsTheDesignToAPseudoTerminal) {
    const struct termios raw = tarnix::test::raw_termios();
    tarnix::test::Pty pty(&raw);
    ASSERT_TRUE(pty.ok);
    char pattern[] = "/tmp/tarnix_plain_cut_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "cutter zorvel 0 " << pty.slave << "\n"
               << "draw-shape 21 1 1 3 3\n"
               << "cut\n"
               // The progress window has ended; the session's box says the data went out.
               << "texts-active " << (dir / "sent.txt").string() << "\n"
               << "button-active 1\n"
               << "cut-report " << (dir / "cut.txt").string() << "\n"
               << "close\n";
    }
    // The cutter's end of the line is read while the program writes, as a cutter would.
    std::string received;
    const int status = tarnix::test::scripted_run_reading(dir, pty, received);
    ASSERT_EQ(status, 0) << tarnix::test::read_text(dir / "out.txt");

    const std::string out = tarnix::test::read_text(dir / "out.txt");
    // The model's DMPL job of the 2 in square: set up, the square's first side drawn at 1000
    // steps an inch, the pen home and the page ended, in that order.
    const std::size_t side = received.find("U9041,9053;D9041,11041;");
    EXPECT_EQ(received.rfind(";:H A L0 ", 0), 0u) << received << out;
    EXPECT_NE(side, std::string::npos) << received;
    EXPECT_GT(received.rfind(" U0,0; U F @ "), side) << received;
    const std::string sent = tarnix::test::read_text(dir / "sent.txt");
    EXPECT_NE(sent.find("Cutting data was sent to the cutting machine"), std::string::npos)
        << sent << out;
    // The walk ran and the session ended without an error.
    const std::string cut = tarnix::test::read_text(dir / "cut.txt");
    EXPECT_NE(cut.find("running 0\nsteps cut-settings build-jobs\n"), std::string::npos) << cut;
    EXPECT_NE(cut.find("errors 0\n"), std::string::npos) << cut;
    std::filesystem::remove_all(dir);
}
