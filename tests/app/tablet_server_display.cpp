// The Tablet Server dialog in the running program: Cutter > Tablet Connection... opens it, the
// password is required and typed, Start Server is pressed, and the dialog's texts are read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::read_text;

bool tablet_run_has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(TabletServerRun, PasswordTypedAndServerStartedFromTheDialog) {
    const tarnix::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string at = folder.path() + "/";
    {
        std::ofstream script(dir / "run.script");
        // 1169 "Require password", 1599 the password, 1798 Start Server.
        script << "command 33405\n"
               << "texts-active " << at << "opened.txt\n"
               << "check-active 1169 1\ntext-active 1599 secret12\nbutton-active 1798\n"
               << "texts-active " << at << "after.txt\nclose-active\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");
    const std::string opened = read_text(dir / "opened.txt");
    EXPECT_TRUE(tablet_run_has(opened, "Tablet Server")) << opened;
    EXPECT_TRUE(tablet_run_has(opened, "Start Server")) << opened;
    EXPECT_TRUE(tablet_run_has(opened, "Require password to connect to this software")) << opened;
    // Without a DNS-SD daemon the start fails and the dialog stays; with one it closes.
    EXPECT_TRUE(std::filesystem::exists(dir / "after.txt"));
}

}  // namespace
