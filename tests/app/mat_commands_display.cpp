// The mat commands in the running program: a scripted headless run chooses ruler units, a mat
// size, an orientation and a material size through the menus' commands, then turns an imported
// drawing with the mat and undoes the turn; each step reports the document and the check marks.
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

TEST(MatCommandsRun, SizesOrientationAndTheUndoneTurn) {
    char pattern[] = "/tmp/tarnix_mat_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "mat units mm\nmat size 12x6\nmat orientation landscape\nmat material a4\n"
               << "import-dxf " TARNIX_SOURCE_DIR "/tests/data/dxf/drawing.dxf\n"
               << "mat orientation portrait yes\nhistory " << at << "turned.txt\n"
               << "command 57643\nmat report\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::vector<std::string> reports;
    std::istringstream out(read_text(dir / "out.txt"));
    for (std::string line; std::getline(out, line);) {
        if (line.rfind("mat ", 0) == 0) {
            reports.push_back(line);
        }
    }
    ASSERT_EQ(reports.size(), 6u) << read_text(dir / "out.txt");
    const struct {
        const char* expected;
    } steps[] = {
        {" units mm checked "},
        {"mat 12000x6000 "},
        {"orientation landscape material 12000x6000 units mm checked 32795 33195 33237 33246"},
        {"mat 12000x6000 orientation landscape material 11690x6000 units mm checked 32795 33195 "
         "33237 33246"},
        {"orientation portrait"},
        {"orientation landscape material 11690x6000"},
    };
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_NE(reports[i].find(steps[i].expected), std::string::npos)
            << i << ": " << reports[i];
    }
    EXPECT_NE(read_text(dir / "turned.txt").find("action Rotate Objects?\n"), std::string::npos)
        << read_text(dir / "turned.txt");
    std::filesystem::remove_all(dir);
}

}  // namespace
