// The built program opens the laser calibration wizard from the Cutter menu for a cutter added in
// the manager; without a cutter on its port the wizard stays on its intro, and Cancel leaves the
// model's laser offset as it was.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

TEST(LaserCalibrationRun, TheWizardOpensFromTheCutterMenuAndCancelKeepsTheOffset) {
    char pattern[] = "/tmp/tarnix_laser_calibration_run_XXXXXX";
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
               << "command 33142\n"
               << "texts-active " << (dir / "wizard.txt").string() << "\n"
               << "png-active " << (dir / "wizard.png").string() << "\n"
               << "button-active 2\n"
               << "cutter-settings " << (dir / "after.txt").string() << "\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string wizard = tarnix::test::read_text(dir / "wizard.txt");
    EXPECT_NE(wizard.find("Calibrate Laser"), std::string::npos) << wizard;
    EXPECT_NE(wizard.find("Previous"), std::string::npos) << wizard;
    const std::string before = tarnix::test::read_text(dir / "before.txt");
    EXPECT_NE(before.find("laser "), std::string::npos) << before;
    EXPECT_EQ(tarnix::test::read_text(dir / "after.txt"), before);
    EXPECT_TRUE(std::filesystem::file_size(dir / "wizard.png") > 0);
    std::filesystem::remove_all(dir);
}
