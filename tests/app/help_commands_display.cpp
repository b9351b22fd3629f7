// The Help menu's own commands in the running program: Help with no help pages installed
// explains where they belong, and Install Driver tells what a cutter's port needs; neither
// starts another program.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

TEST(HelpCommandsRun, HelpAndInstallDriverExplainWhatIsMissing) {
    char pattern[] = "/tmp/tarnix_help_commands_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        // 32783 Help, 33326 Install Driver; 1 is the boxes' OK.
        script << "command 32783\n"
               << "texts-active " << (dir / "help.txt").string() << "\n"
               << "button-active 1\n"
               << "command 33326\n"
               << "texts-active " << (dir / "driver.txt").string() << "\n"
               << "button-active 1\n"
               << "close\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string help = read_text(dir / "help.txt");
    EXPECT_EQ(help.rfind("Help\n", 0), 0u) << help;
    EXPECT_NE(help.find("The help pages are not installed."), std::string::npos) << help;
    EXPECT_NE(help.find("/Tarnix Help\""), std::string::npos) << help;
    const std::string driver = read_text(dir / "driver.txt");
    EXPECT_EQ(driver.rfind("Install Driver\n", 0), 0u) << driver;
    EXPECT_NE(driver.find("group \"dialout\""), std::string::npos) << driver;
    EXPECT_NE(driver.find("TAG+=\"uaccess\""), std::string::npos) << driver;
    std::filesystem::remove_all(dir);
}

}  // namespace
