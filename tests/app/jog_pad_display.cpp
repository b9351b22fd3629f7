// The built program opens the blade jog pad from a script: the arrow keys it presses jog a
// catalogue cutter whose serial port is a pseudo-terminal, the readout follows the head and the
// window is saved as a picture.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/pty.h"

TEST(JogPadRun, ScriptedArrowKeysJogTheCutterOnItsPort) {
    const struct termios raw = tarnix::test::raw_termios();
    tarnix::test::Pty pty(&raw);
    ASSERT_TRUE(pty.ok);
    char pattern[] = "/tmp/tarnix_jog_pad_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "jog-pad zorvel 0 " << pty.slave << "\n"
               << "jog right shift\njog up\njog left ctrl\n"
               << "texts-active " << (dir / "texts.txt").string() << "\n"
               << "png-active " << (dir / "pad.png").string() << "\n"
               << "close-active\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // Three jogs, each one pen-up move written out at once.
    const std::string bytes = pty.drain();
    EXPECT_FALSE(bytes.empty());
    const std::string texts = tarnix::test::read_text(dir / "texts.txt");
    EXPECT_NE(texts.find("Move the Cutter"), std::string::npos) << texts;
    EXPECT_TRUE(std::regex_search(texts, std::regex("\\([0-9]+\\.[0-9]{2}, [0-9]+\\.[0-9]{2}\\)")))
        << texts;
    EXPECT_GT(std::filesystem::file_size(dir / "pad.png"), 0u);
    std::filesystem::remove_all(dir);
}
