// The Help menu's own commands in the running program: Help opens the help start page installed
// beside the program in the desktop's browser (the run records the address instead), and Install
// Driver tells what a cutter's port needs.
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

TEST(HelpCommandsRun, HelpOpensTheStartPageAndInstallDriverExplainsWhatIsMissing) {
    char pattern[] = "/tmp/tarnix_help_commands_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        // 32783 Help, 33326 Install Driver; 1 is the boxes' OK.
        script << "addresses-opened " << (dir / "opened.txt").string() << "\n"
               << "command 32783\n"
               << "texts-active " << (dir / "help.txt").string() << "\n"
               << "command 33326\n"
               << "texts-active " << (dir / "driver.txt").string() << "\n"
               << "button-active 1\n"
               << "close\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // The build put the start page beside the program: no notice, the main window stays active.
    const std::string opened = read_text(dir / "opened.txt");
    EXPECT_EQ(opened.rfind("file:///", 0), 0u) << opened;
    EXPECT_NE(opened.find("/Tarnix%20Help/index.html\n"), std::string::npos) << opened;
    const std::string help = read_text(dir / "help.txt");
    EXPECT_EQ(help.find("The help pages are not installed."), std::string::npos) << help;
    EXPECT_EQ(help.rfind("Tarnix - ", 0), 0u) << help;
    const std::string driver = read_text(dir / "driver.txt");
    EXPECT_EQ(driver.rfind("Install Driver\n", 0), 0u) << driver;
    EXPECT_NE(driver.find("group \"dialout\""), std::string::npos) << driver;
    EXPECT_NE(driver.find("TAG+=\"uaccess\""), std::string::npos) << driver;
    std::filesystem::remove_all(dir);
}

}  // namespace
