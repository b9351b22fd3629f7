// Effects > Tiling in the running program: a scripted headless run draws a rectangle, opens the
// dialog through its menu command, splits the tiles with a tool and a click in the preview, types
// a row count and presses OK; a second opening in millimetres is cancelled. The page's stored
// tiling follows OK and stays through Cancel.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

class TilingDialogRun : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarnix_tiling_dialog_XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        dir_ = pattern;
        at_ = dir_.string() + "/";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void run(const std::string& steps) {
        {
            std::ofstream script(dir_ / "run.script");
            script << steps << "close\n";
        }
        const std::string command = scripted_run_command(dir_);
        ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n"
                                                   << read_text(dir_ / "out.txt");
    }
    std::string text(const char* name) { return read_text(dir_ / name); }
    bool has(const char* name, const std::string& part) {
        return text(name).find(part) != std::string::npos;
    }

    std::filesystem::path dir_;
    std::string at_;
};

TEST_F(TilingDialogRun, ASplitAndARowCountAreStoredByOkAndCancelKeepsThem) {
    run("draw-shape 21 1 1 5 3\ntiling " + at_ + "before.txt\ncommand 33419\ntexts-active " +
        at_ + "dialog.txt\nclick-active 1486\nclick-at-active 1875 200 120\n" +
        "type-active 1855 2\npng-active " + at_ + "dialog.png\nbutton-active 1\ntiling " + at_ +
        "after.txt\nmat units mm\ncommand 33419\ntexts-active " + at_ + "mm.txt\n" +
        "type-active 1855 3\nbutton-active 2\ntiling " + at_ + "cancelled.txt\n");
    EXPECT_TRUE(has("before.txt", "tiles 0\n")) << text("before.txt");
    for (const char* shown : {"Tiling\n", "Columns:\n", "Rows:\n", "Evenly spaced\n",
                              "Overlap Columns\n", "Overlap Rows\n", "Reset\n", "Export\n",
                              "Make Pages\n", "1 \n"}) {
        EXPECT_TRUE(has("dialog.txt", shown)) << shown << " in\n" << text("dialog.txt");
    }
    // The click split the columns (now custom); the rows are two evenly spaced.
    EXPECT_TRUE(has("after.txt", "columns 2 ")) << text("after.txt");
    EXPECT_TRUE(has("after.txt", "rows 0 2 ")) << text("after.txt");
    EXPECT_TRUE(has("after.txt", "tiles 4\n")) << text("after.txt");
    EXPECT_TRUE(has("mm.txt", "0.000 mm\n")) << "the overlaps in the document's unit\n"
                                             << text("mm.txt");
    EXPECT_EQ(text("cancelled.txt"), text("after.txt")) << "Cancel stores nothing";
    EXPECT_TRUE(std::filesystem::file_size(at_ + "dialog.png") > 0);
}

}  // namespace
