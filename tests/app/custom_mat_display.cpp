// The custom mat size dialog in the running program: a scripted headless run opens it from the
// Cutter menu's "Custom...", types a size in millimetres, keeps it as a named preset and applies
// it; the Mat Size menu then lists the preset, checked.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

TEST(CustomMatRun, APresetFromTheDialogIsAppliedAndListed) {
    char pattern[] = "/tmp/tarnix_custom_mat_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "mat units mm\ncommand 33200\ntext-active 1385 508\ntext-active 1386 254\n"
               << "check-active 1169 1\ntext-active 1599 Poster\ntexts-active " << at
               << "dialog.txt\nbutton-active 1\nmat report\nmenu-text 6900\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string dialog = read_text(dir / "dialog.txt");
    for (const char* text : {"Custom Mat Size\n", "508\n", "254\n", "Poster\n", "Save Preset\n"}) {
        EXPECT_NE(dialog.find(text), std::string::npos) << text << " in\n" << dialog;
    }
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("mat 20000x10000 orientation "), std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: menu 6900 Poster (508.00 x 254.00 mm)\n"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

}  // namespace
