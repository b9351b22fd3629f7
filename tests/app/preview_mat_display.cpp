// The built program runs the Cutter menu's Preview and the mat commands from a script: the
// preview options window comes up at its remembered place and "Done" ends the mode; Load Mat
// without a cutter starts nothing, with a catalogue cutter on a pseudo-terminal it runs its job
// and returns once the worker has ended.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/pty.h"

TEST(PreviewMatRun, ScriptedPreviewModeAndLoadMat) {
    const struct termios raw = tarnix::test::raw_termios();
    tarnix::test::Pty pty(&raw);
    ASSERT_TRUE(pty.ok);
    char pattern[] = "/tmp/tarnix_preview_mat_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\n"
               << "menu-text 32838\n"
               << "command 32838\n"
               << "preview-report " << (dir / "in.txt").string() << "\n"
               << "preview-done\n"
               << "preview-report " << (dir / "left.txt").string() << "\n"
               << "mat-job load " << (dir / "none.txt").string() << "\n"
               << "cutter zorvel 0 " << pty.slave << "\n"
               << "mat-job load " << (dir / "load.txt").string() << "\n"
               << "mat-job toggle " << (dir / "toggle.txt").string() << "\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string run = tarnix::test::read_text(dir / "out.txt");
    EXPECT_NE(run.find("tarnix: menu 32838 Preview\tCtrl+Shift+P"), std::string::npos) << run;
    const std::string out = tarnix::test::read_text(dir / "left.txt");
    const std::string shown = tarnix::test::read_text(dir / "in.txt");
    EXPECT_NE(shown.find("options 1\nid 2991\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("hidden 0\nmode 0\n"), std::string::npos) << shown;
    EXPECT_NE(out.find("options 0\nhidden 0\nmode -1\n"), std::string::npos) << out;
    EXPECT_NE(tarnix::test::read_text(dir / "none.txt").find("answer 0\nrunning 0\n"),
              std::string::npos);
    for (const char* name : {"load.txt", "toggle.txt"}) {
        const std::string job = tarnix::test::read_text(dir / name);
        EXPECT_NE(job.find("answer 1\nrunning 0\n"), std::string::npos) << name << ": " << job;
    }
    std::filesystem::remove_all(dir);
}
