// The built program cuts a design of two colours job by job from a script: the cut settings'
// Cut By Color tab sends each colour as its own job, and the walk stops before each in the
// "Job" window, which is zoomed, saved as a picture, passed over and then stops the cut.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/pty.h"

TEST(CutColorJobRun, ScriptedWalkShowsEachJobAndStops) {
    const struct termios raw = tarnix::test::raw_termios();
    tarnix::test::Pty pty(&raw);
    ASSERT_TRUE(pty.ok);
    char pattern[] = "/tmp/tarnix_cut_color_job_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream svg(dir / "two.svg");
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8in\" height=\"4in\" "
               "viewBox=\"0 0 768 384\">"
               "<rect x=\"96\" y=\"96\" width=\"192\" height=\"192\" fill=\"#ff0000\"/>"
               "<rect x=\"480\" y=\"96\" width=\"192\" height=\"192\" fill=\"#0000ff\"/>"
               "</svg>";
    }
    {
        std::ofstream script(dir / "run.script");
        script << "cutter zorvel 0 " << pty.slave << "\n"
               << "import-file " << (dir / "two.svg").string() << "\n"
               << "command 32780\n"
               // Cut By Color: each colour a job of its own.
               << "choose-active 1487 0\n"
               << "button-active 1369\n"
               << "cut-job-report " << (dir / "first.txt").string() << "\n"
               << "button-active 1494\n"
               << "cut-job-report " << (dir / "zoomed.txt").string() << "\n"
               << "png-active " << (dir / "job.png").string() << "\n"
               << "button-active 1493\n"
               << "cut-job-report " << (dir / "second.txt").string() << "\n"
               << "button-active 1491\n"
               << "cut-report " << (dir / "cut.txt").string() << "\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string out = tarnix::test::read_text(dir / "out.txt");
    const std::string first = tarnix::test::read_text(dir / "first.txt");
    for (const char* line : {"counter Job (1 of 2):\n", "button Cut\n", "cut-color 1\n",
                             "thumbnail 1\n", "pen 0 \n", "end-code 0\n"}) {
        EXPECT_NE(first.find(line), std::string::npos) << line << first << out;
    }
    const auto zoom_of = [](const std::string& report) {
        const std::size_t at = report.find("zoom ");
        return at == std::string::npos ? 0.0 : std::stod(report.substr(at + 5));
    };
    EXPECT_NEAR(zoom_of(tarnix::test::read_text(dir / "zoomed.txt")), zoom_of(first) + 0.1, 1e-6);
    EXPECT_GT(std::filesystem::file_size(dir / "job.png"), 0u);
    // Skip Job passed the first colour over: the window shows the second.
    const std::string second = tarnix::test::read_text(dir / "second.txt");
    EXPECT_NE(second.find("counter Job (2 of 2):\n"), std::string::npos) << second << out;
    // Stop ended the session without a job started.
    const std::string cut = tarnix::test::read_text(dir / "cut.txt");
    EXPECT_NE(cut.find("running 0\n"), std::string::npos) << cut;
    EXPECT_NE(cut.find("jobs 0\n"), std::string::npos) << cut;
    std::filesystem::remove_all(dir);
}
