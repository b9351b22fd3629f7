// The store window in the running program: opened on a local start page, its refresh button,
// hidden and opened again from the Window menu's command on the same page.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace tarnix::test {
namespace {

TEST(StoreRun, TheStoreWindowKeepsItsPageWhenClosedAndOpenedAgain) {
    char pattern[] = "/tmp/tarnix_store_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    std::ofstream(dir / "home.html") << "<p>store</p>";
    const std::string home = "file://" + (dir / "home.html").string();
    std::ofstream(dir / "run.script")
        << "store home " << home << "\n"
        << "store show\n"
        << "store state " << (dir / "state1.txt").string() << "\n"
        << "store refresh\n"
        << "store hide\n"
        << "store state " << (dir / "state2.txt").string() << "\n"
        << "command 33309\n"
        << "store state " << (dir / "state3.txt").string() << "\nclose\n";

    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    const std::string first = read_text(dir / "state1.txt");
    EXPECT_EQ(first, "shown 1\naddress " + home + "\nhome " + home + "\nback 0\nreloads 0\n");
    const std::string second = read_text(dir / "state2.txt");
    EXPECT_NE(second.find("shown 0\n"), std::string::npos) << second;
    EXPECT_NE(second.find("reloads 1\n"), std::string::npos) << second;
    const std::string third = read_text(dir / "state3.txt");
    EXPECT_EQ(third, "shown 1\naddress " + home + "\nhome " + home + "\nback 0\nreloads 1\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
