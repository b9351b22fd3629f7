// The built program opens "Cutter Settings" from the Cutter menu for a cutter added in the
// manager: new resolutions typed in HP-GL units are saved and read back by the next start from
// the maker's preference file; Set Defaults followed by Cancel changes nothing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

TEST(CutterSettingsRun, ScriptedSaveReachesThePreferenceFileAndCancelKeepsIt) {
    char pattern[] = "/tmp/tarnix_cutter_settings_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "command 33382\n"
               << "choose-active 1781 1\n"
               << "choose-active 1782 0\n"
               << "button-active 1758\n"
               << "button-active 1\n"
               << "cutter-settings " << (dir / "before.txt").string() << "\n"
               << "command 33427\n"
               << "texts-active " << (dir / "dialog.txt").string() << "\n"
               << "choose-active 1765 2\n"
               << "text-active 1766 1000\n"
               << "text-active 1767 1000\n"
               << "png-active " << (dir / "settings.png").string() << "\n"
               << "button-active 1\n"
               << "cutter-settings " << (dir / "saved.txt").string() << "\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string dialog = tarnix::test::read_text(dir / "dialog.txt");
    EXPECT_NE(dialog.find("Set Defaults"), std::string::npos) << dialog;
    EXPECT_NE(dialog.find("X Resolution:"), std::string::npos) << dialog;
    const std::string saved = tarnix::test::read_text(dir / "saved.txt");
    EXPECT_NE(saved.find("resolution 1000 1000\n"), std::string::npos) << saved;
    EXPECT_NE(tarnix::test::read_text(dir / "before.txt"), saved);
    EXPECT_TRUE(std::filesystem::file_size(dir / "settings.png") > 0);

    // The next start reads the saved model back; Set Defaults then Cancel leaves it.
    {
        std::ofstream script(dir / "run.script");
        script << "cutter-settings " << (dir / "again.txt").string() << "\n"
               << "command 33427\n"
               << "button-active 1768\n"
               << "button-active 2\n"
               << "cutter-settings " << (dir / "cancelled.txt").string() << "\n"
               << "close\n";
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(tarnix::test::read_text(dir / "again.txt"), saved);
    EXPECT_EQ(tarnix::test::read_text(dir / "cancelled.txt"), saved);
    std::filesystem::remove_all(dir);
}
