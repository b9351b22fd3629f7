// Font files and sizes in the running program: a scripted headless run loads a font file
// through "Load Font File...", types a text, sets a size from the Size menu and undoes it; a
// second one types a size into Font Size and opens Font Preview.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

#include "tests/support/script_run.h"

namespace {

using tarnix::test::headless_script_command;
using tarnix::test::read_text;

TEST(FontCommandsRun, LoadsAFontFileAndSetsTheSizeOfATextUndoably) {
    char pattern[] = "/tmp/tarnix_font_commands_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               dir / "Mine.opf");
    {
        std::ofstream script(dir / "run.script");
        // 33054 Load Font File..., 33032 size 3, 57643 Undo.
        script << "file-answer " << at << "Mine.opf\n"
               << "command 33054\n"
               << "button-active 1\n"
               << "font-report\n"
               << "text-at 2 2 2 hi\n"
               << "tool 0\n"
               << "command 33032\n"
               << "font-report\n"
               << "history " << at << "history.txt\n"
               << "command 57643\n"
               << "font-report\n"
               << "close\n";
    }
    const std::string command = headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string out = read_text(dir / "out.txt");
    const std::size_t loaded = out.find("tarnix: fonts: size 1, glyph size none, loaded files 1\n");
    EXPECT_NE(loaded, std::string::npos) << out;
    const std::size_t sized = out.find("tarnix: fonts: size 3, glyph size 3, loaded files 1\n");
    EXPECT_NE(sized, std::string::npos) << out;
    // Undone, the text is back at size 1, which the selection gives the current size again.
    EXPECT_NE(out.find("tarnix: fonts: size 1, glyph size 1, loaded files 1\n", sized),
              std::string::npos)
        << out;
    const std::string history = read_text(dir / "history.txt");
    EXPECT_NE(history.find("action Add text\naction Add text\naction Font size\n"),
              std::string::npos)
        << history;
    std::filesystem::remove_all(dir);
}

TEST(FontCommandsRun, FontSizeTakesATypedSizeAndFontPreviewOpensOnTheText) {
    char pattern[] = "/tmp/tarnix_font_dialogs_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        // 33019 Size > Other..., 33488 Font Preview; box 1205 is the size, 2 cancels.
        script << "text-at 2 2 2 hi\n"
               << "tool 0\n"
               << "command 33019\n"
               << "text-active 1205 2.5\n"
               << "button-active 1\n"
               << "font-report\n"
               << "command 33488\n"
               << "texts-active " << at << "preview.txt\n"
               << "button-active 2\n"
               << "history " << at << "history.txt\n"
               << "close\n";
    }
    const std::string command = headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: fonts: size 2.5, glyph size 2.5"), std::string::npos) << out;
    const std::string preview = read_text(dir / "preview.txt");
    EXPECT_NE(preview.find("Font Preview"), std::string::npos) << preview;
    EXPECT_NE(preview.find("Change font"), std::string::npos) << preview;
    const std::string history = read_text(dir / "history.txt");
    EXPECT_NE(history.find("action Font size\n"), std::string::npos) << history;
    std::filesystem::remove_all(dir);
}

}  // namespace
