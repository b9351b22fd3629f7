// The text tools in the running program: a scripted headless run clicks on the mat with the
// straight and the vertical text tool, types, deletes with Backspace and undoes; the reports,
// the history and the canvas pictures follow.
#include <gtest/gtest.h>

#include <cairo.h>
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

using tarnix::test::differing_pixels;
using tarnix::test::headless_script_command;
using tarnix::test::read_text;

TEST(TextToolsRun, TypesStraightAndVerticalTextAndDeletesACharacter) {
    char pattern[] = "/tmp/tarnix_text_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        // 57643 Undo.
        script << "canvas-png " << at << "empty.png\n"
               << "text-at 2 2 3 tarnix\n"
               << "text-report\n"
               << "canvas-png " << at << "typed.png\n"
               << "key-down backspace\nkey-up backspace\n"
               << "text-report\n"
               << "text-at 3 6 2 up\n"
               << "text-report\n"
               << "history " << at << "history.txt\n"
               << "command 57643\ncommand 57643\n"
               << "text-report\n"
               << "close\n";
    }
    const std::string command = headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: text \"tarnix\" layout 0, 6 glyphs, caret 6; texts 1\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("tarnix: text \"tarni\" layout 0, 5 glyphs, caret 5; texts 1\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("tarnix: text \"up\" layout 1, 2 glyphs, caret 2; texts 2\n"),
              std::string::npos)
        << out;
    const std::string history = read_text(dir / "history.txt");
    EXPECT_EQ(history.rfind("action Add text\naction Add text\naction Add text\naction Add text\n"
                            "action Add text\naction Add text\naction Delete text\n"
                            "action Add text\naction Add text\nposition 9\n",
                            0),
              0u)
        << history;
    // Two undos take the vertical text's letters away again.
    EXPECT_NE(out.find("; texts 1\n", out.rfind("tarnix: text")), std::string::npos) << out;

    cairo_surface_t* empty = cairo_image_surface_create_from_png((at + "empty.png").c_str());
    cairo_surface_t* typed = cairo_image_surface_create_from_png((at + "typed.png").c_str());
    ASSERT_EQ(cairo_surface_status(empty), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(typed), CAIRO_STATUS_SUCCESS);
    EXPECT_GT(differing_pixels(empty, typed), 200) << "the typed text shows";
    cairo_surface_destroy(empty);
    cairo_surface_destroy(typed);
    std::filesystem::remove_all(dir);
}

}  // namespace
