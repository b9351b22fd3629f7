// The File menu's project commands in the running program: a scripted headless run saves a new
// design through the save dialog, is asked before closing it with unsaved work, saves it in place
// with Ctrl+S, closes it and opens the project again through the open dialog; New Project makes a
// second design from the welcome page and the File menu, and the preview options redraw at once.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

TEST(FileCommandsRun, SaveAskCloseAndOpenThroughTheFileMenu) {
    char pattern[] = "/tmp/tarnix_file_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        // 57603 Save, 57602 Close, 57601 Open; the question's Cancel is 2.
        script << "import-dxf " TARNIX_SOURCE_DIR "/tests/data/dxf/drawing.dxf\n"
               << "documents " << at << "drawn.txt\n"
               << "file-answer " << at << "design\ncommand 57603\n"
               << "documents " << at << "saved.txt\n"
               << "mark-changed\ncommand 57602\ntexts-active " << at << "question.txt\n"
               << "button-active 2\ndocuments " << at << "kept.txt\n"
               << "key-down ctrl\nkey-down s\nkey-up s\nkey-up ctrl\n"
               << "documents " << at << "resaved.txt\ncommand 57602\n"
               << "documents " << at << "closed.txt\nfile-answer " << at
               << "design.tx5\ncommand 57601\n"
               << "documents " << at << "opened.txt\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");

    const std::string saved_path = at + "design.tx5";
    EXPECT_EQ(read_text(dir / "drawn.txt"), "*\tUntitled-1\t\tmodified\n");
    // The save dialog proposed the title with the project extension, which the answer lacked.
    EXPECT_NE(out.find("tarnix: file dialog proposed Untitled-1.tx5"), std::string::npos) << out;
    EXPECT_EQ(read_text(dir / "saved.txt"), "*\tdesign\t" + saved_path + "\tsaved\n");
    EXPECT_TRUE(std::filesystem::exists(saved_path));
    EXPECT_EQ(read_text(dir / "question.txt").find("Save Changes\n"), 0u)
        << read_text(dir / "question.txt");
    EXPECT_NE(read_text(dir / "question.txt").find("Save changes before closing?"),
              std::string::npos);
    EXPECT_EQ(read_text(dir / "kept.txt"), "*\tdesign\t" + saved_path + "\tmodified\n");
    // Ctrl+S writes over the project without a dialog.
    EXPECT_EQ(read_text(dir / "resaved.txt"), "*\tdesign\t" + saved_path + "\tsaved\n");
    // Saved work closes without a question.
    EXPECT_EQ(read_text(dir / "closed.txt"), "");
    EXPECT_EQ(read_text(dir / "opened.txt"), "*\tdesign\t" + saved_path + "\tsaved\n");
    std::filesystem::remove_all(dir);
}

TEST(FileCommandsRun, NewProjectMakesANamedDesignAndThePreviewFollowsItsBoxes) {
    char pattern[] = "/tmp/tarnix_new_project_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        // 2339 the welcome page's New Project; 1807 the mat list (1: 12 x 24), 1809 the units
        // (1: Mm), 2326 the name; 32838 the preview and 1506 its "Show nodes". The welcome
        // page has no design, so its history is refused.
        script << "welcome\nhistory " << at << "no_history.txt\nwelcome-click 2339\n"
               << "texts-active " << at << "welcome.txt\n"
               << "button-active 2\ncommand 57600\ntexts-active " << at << "dialog.txt\n"
               << "choose-active 1807 1\nchoose-active 1809 1\ntext-active 2326 Banner\n"
               << "png-active " << at << "new_project.png\nbutton-active 1\n"
               << "documents " << at << "documents.txt\nmat report\ncommand 32838\n"
               << "png-active " << at << "preview.png\ncheck-active 1506 1\n"
               << "canvas-png " << at << "canvas.png\nbutton-active 1\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");

    EXPECT_EQ(read_text(dir / "welcome.txt").find("New Project\n"), 0u)
        << read_text(dir / "welcome.txt");
    // A refused step leaves no file behind.
    EXPECT_NE(out.find("cannot write " + at + "no_history.txt"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(dir / "no_history.txt"));
    const std::string dialog = read_text(dir / "dialog.txt");
    EXPECT_EQ(dialog.find("New Project\n"), 0u) << dialog;
    // The run starts on the welcome page without a design, so the first name is proposed.
    EXPECT_NE(dialog.find("Untitled-1\n"), std::string::npos) << dialog;
    EXPECT_NE(dialog.find("\nMm\n"), std::string::npos) << dialog;
    const std::string documents = read_text(dir / "documents.txt");
    EXPECT_EQ(documents, "*\tBanner\t\tsaved\n");
    EXPECT_NE(out.find("mat 24000x12000 orientation "), std::string::npos) << out;
    EXPECT_NE(out.find(" units mm "), std::string::npos) << out;
    for (const char* picture : {"new_project.png", "preview.png", "canvas.png"}) {
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
