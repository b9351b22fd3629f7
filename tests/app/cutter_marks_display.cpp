// The built program sets the registration marks of a cutter added in the manager through
// "Cutter Settings": the thickness and placement chosen reach the model on Save.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

TEST(CutterMarksRun, ScriptedMarkSettingsReachTheModelOnSave) {
    char pattern[] = "/tmp/tarnix_cutter_marks_run_XXXXXX";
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
               << "choose-active 1825 0\n"
               << "choose-active 2438 2\n"
               << "text-active 1770 0.5\n"
               << "texts-active " << (dir / "dialog.txt").string() << "\n"
               << "png-active " << (dir / "marks.png").string() << "\n"
               << "button-active 1\n"
               << "cutter-settings " << (dir / "saved.txt").string() << "\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string dialog = tarnix::test::read_text(dir / "dialog.txt");
    EXPECT_NE(dialog.find("Registration Marks"), std::string::npos) << dialog;
    // "marks TYPE OFFSET SIZE THICKNESS PLACEMENT BARCODE"
    const auto marks_of = [](const std::string& report) {
        std::istringstream in(report.substr(std::min(report.find("marks "), report.size())));
        std::string word;
        std::vector<std::string> words;
        while (words.size() < 7 && in >> word) {
            words.push_back(word);
        }
        return words;
    };
    const std::vector<std::string> before = marks_of(tarnix::test::read_text(dir / "before.txt"));
    const std::vector<std::string> saved = marks_of(tarnix::test::read_text(dir / "saved.txt"));
    ASSERT_EQ(before.size(), 7u);
    ASSERT_EQ(saved.size(), 7u);
    EXPECT_EQ(saved[4], "0.5") << "thickness";
    EXPECT_EQ(saved[5], "2") << "placement inset from the page";
    EXPECT_NE(before[4], saved[4]);
    EXPECT_TRUE(std::filesystem::file_size(dir / "marks.png") > 0);
    std::filesystem::remove_all(dir);
}
