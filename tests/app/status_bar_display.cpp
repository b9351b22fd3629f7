// The built program's status bar follows the tool palette: the message field names the chosen
// tool, and a tool without a name clears the name of the one before.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;

// The "message" line of a bars report.
std::string message_of(const std::string& report) {
    const std::string key = "message ";
    const auto at = report.find("\n" + key);
    if (at == std::string::npos) {
        return "<none>";
    }
    const auto start = at + 1 + key.size();
    return report.substr(start, report.find('\n', start) - start);
}

TEST(StatusBarRun, TheMessageFieldNamesTheChosenTool) {
    struct Case {
        int tool;
        const char* message;
    };
    // 21 is the rectangle tool, which has no name of its own; 9 the draw tool.
    const Case cases[] = {{0, "Selection Tool"}, {21, ""}, {9, "Draw Tool"}, {21, ""}};
    char pattern[] = "/tmp/tarnix_status_bar_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const fs::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            script << "tool " << cases[i].tool << "\nbars " << (dir / std::to_string(i)).string()
                   << ".txt\n";
        }
        script << "close\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string report = read_text(dir / (std::to_string(i) + ".txt"));
        EXPECT_EQ(message_of(report), cases[i].message) << "tool " << cases[i].tool << "\n"
                                                        << report;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
