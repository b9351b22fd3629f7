// The built program runs "Cut with..." without a cutter from a script: "Manage My Cutters" opens,
// a catalogue maker and model are chosen and added, and Done leaves it the current cutter, which
// the next start reads back from the settings.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

TEST(CutterManagerRun, ScriptedCutWithWithoutACutterAddsOneInTheManager) {
    char pattern[] = "/tmp/tarnix_cutter_manager_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "cutters " << (dir / "before.txt").string() << "\n"
               << "command 32780\n"
               << "texts-active " << (dir / "dialog.txt").string() << "\n"
               << "choose-active 1781 1\n"
               << "choose-active 1782 0\n"
               << "button-active 1758\n"
               << "row-active 1600 0\n"
               << "png-active " << (dir / "manager.png").string() << "\n"
               << "texts-active " << (dir / "added.txt").string() << "\n"
               << "button-active 1\n"
               << "cutters " << (dir / "after.txt").string() << "\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    EXPECT_EQ(tarnix::test::read_text(dir / "before.txt"), "none\n");
    const std::string dialog = tarnix::test::read_text(dir / "dialog.txt");
    EXPECT_NE(dialog.find("Manage My Cutters"), std::string::npos) << dialog;
    EXPECT_NE(dialog.find("<-- Add to list"), std::string::npos) << dialog;
    const std::string after = tarnix::test::read_text(dir / "after.txt");
    EXPECT_NE(after.find(" model 0 current\n"), std::string::npos) << after;
    EXPECT_TRUE(std::filesystem::file_size(dir / "manager.png") > 0);

    // The list was saved with Done: a second run starts with it.
    {
        std::ofstream script(dir / "run.script");
        script << "cutters " << (dir / "again.txt").string() << "\n"
               << "command 33382\n"
               << "button-active 1410\n"
               << "button-active 1\n"
               << "cutters " << (dir / "emptied.txt").string() << "\n"
               << "close\n";
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(tarnix::test::read_text(dir / "again.txt"), after);
    EXPECT_EQ(tarnix::test::read_text(dir / "emptied.txt"), "none\n");
    std::filesystem::remove_all(dir);
}
