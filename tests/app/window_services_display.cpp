// The floating windows around the welcome page in the running program: a floating section hides
// while the page covers the emptied window and shows again once a new project opens.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;

TEST(WindowServicesRun, AFloatingSectionHidesUnderTheWelcomePageAndComesBack) {
    char pattern[] = "/tmp/tarnix_window_services_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const fs::path dir = pattern;
    const std::string d = dir.string();
    std::ofstream(dir / "run.script") << "float-section layers\n"
                                      << "floating\n"
                                      << "command 57602\n"
                                      << "welcome\n"
                                      << "floating\n"
                                      << "command 57600\nbutton-active 1\n"
                                      << "welcome\n"
                                      << "floating\n"
                                      << "close\n";
    const std::string command = "XDG_DATA_HOME='" + d + "/data' " + scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");

    const std::size_t floated = out.find("tarnix: floating layers\n");
    ASSERT_NE(floated, std::string::npos) << out;
    const std::size_t shown = out.find("tarnix: welcome shown", floated);
    ASSERT_NE(shown, std::string::npos) << out;
    const std::size_t none = out.find("tarnix: floating\n", shown);
    ASSERT_NE(none, std::string::npos) << "hidden under the page\n" << out;
    const std::size_t hidden = out.find("tarnix: welcome hidden", none);
    ASSERT_NE(hidden, std::string::npos) << out;
    EXPECT_NE(out.find("tarnix: floating layers\n", hidden), std::string::npos)
        << "back with the new project\n"
        << out;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
