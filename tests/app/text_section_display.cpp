// The Text section in the running program: a scripted headless run types a text, shows the
// section from its side bar tab, types a size, tracking and angle, justifies the text fully and
// reads the section and the history back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::read_text;

using tarnix::test::has;

TEST(TextSectionRun, TypedAttributesAndJustificationThroughTheSection) {
    const tarnix::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string at = folder.path() + "/";
    {
        std::ofstream script(dir / "run.script");
        // Tab 7 is Text; 1116 size, 1125 tracking, 1128 angle, 1123 rotation kind, 1411 full.
        script << "text-at 2 2 2 hi\ntool 0\nside-bar-tab 7\n"
               << "text-section " << at << "typed.txt\n"
               << "text-section-type 1116 2\ntext-section-type 1125 150\n"
               << "text-section-press 1123 1\ntext-section-type 1128 20\n"
               << "text-section-press 1411\n"
               << "text-section " << at << "changed.txt\n"
               << "history " << at << "history.txt\npng " << at << "window.png\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");

    const std::string typed = read_text(dir / "typed.txt");
    EXPECT_TRUE(has(typed, "view 0\n")) << typed;
    EXPECT_TRUE(has(typed, "marker 0\n")) << typed;
    EXPECT_TRUE(has(typed, "entry 20 300\n")) << typed;
    EXPECT_TRUE(has(typed, "tracking 100.00 %\n")) << typed;
    EXPECT_TRUE(has(typed, "rotate 0 of 2\n")) << typed;
    EXPECT_FALSE(has(typed, "fonts 0\n")) << typed;

    const std::string changed = read_text(dir / "changed.txt");
    EXPECT_TRUE(has(changed, "size 2.00 in\n")) << changed;
    EXPECT_TRUE(has(changed, "tracking 150.00 %\n")) << changed;
    EXPECT_TRUE(has(changed, "angle 20.00\n")) << changed;
    EXPECT_TRUE(has(changed, "rotate 1 of 2\n")) << changed;
    EXPECT_TRUE(has(changed, "options 1\n")) << changed;

    const std::string history = read_text(dir / "history.txt");
    EXPECT_TRUE(has(history, "action Text size\naction Text tracking\naction Text rotate\n"
                             "action Text rotate\naction Text justification\n"))
        << history;
    EXPECT_TRUE(std::filesystem::exists(dir / "window.png"));
}

// The justification options button opens Justification; OK after a preview is one step.
TEST(TextSectionRun, JustificationDialogPreviewsAndRecordsOneStep) {
    const tarnix::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string at = folder.path() + "/";
    {
        std::ofstream script(dir / "run.script");
        // 1807 "Adjust:" (0 "Char and word"), 2350 Preview, 1 OK.
        script << "text-at 2 1 1 two words\ntool 0\nselect-all\nside-bar-tab 7\n"
               << "text-section-press 1411\ntext-section-press 1412\n"
               << "texts-active " << at << "dialog.txt\n"
               << "choose-active 1807 0\nbutton-active 2350\nbutton-active 1\n"
               << "history " << at << "history.txt\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");
    const std::string dialog = read_text(dir / "dialog.txt");
    EXPECT_TRUE(has(dialog, "Justification")) << dialog;
    EXPECT_TRUE(has(dialog, "Auto Preview")) << dialog;
    const std::string history = read_text(dir / "history.txt");
    EXPECT_TRUE(has(history, "action Text justification\naction Text justification\n"))
        << history;
}

}  // namespace
