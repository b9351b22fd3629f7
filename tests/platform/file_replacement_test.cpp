// Tests of the piecewise file replacement: temporary name, mode, commit and giving up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/atomic_file.h"
#include "platform/sys/files.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    tarnix::platform::list_directory(folder, names);
    return names;
}

unsigned mode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(FileReplacement, CommitReplacesAndKeepsTheOldMode) {
    struct Case {
        const char* what;
        bool old_file;
        unsigned old_mode;
        unsigned expected_mode;
    };
    const Case cases[] = {
        {"new file", false, 0, 0644},
        {"private old file", true, 0600, 0600},
        {"shared old file", true, 0664, 0664},
    };
    for (const Case& c : cases) {
        TempFolder tmp;
        const std::string target = tmp.at("t.svg");
        if (c.old_file) {
            tmp.write("t.svg", "old");
            ::chmod(target.c_str(), c.old_mode);
        }
        std::string temp;
        ASSERT_TRUE(tarnix::platform::begin_file_replacement(target, temp)) << c.what;
        EXPECT_EQ(temp.rfind(tmp.path() + "/.t.svg.", 0), 0u) << temp;
        EXPECT_EQ(mode_of(temp), c.expected_mode) << c.what;
        std::ofstream(temp) << "new";
        if (c.old_file) {
            EXPECT_EQ(tmp.read("t.svg"), "old");
        }
        ASSERT_TRUE(tarnix::platform::commit_file_replacement(temp, target)) << c.what;
        EXPECT_EQ(tmp.read("t.svg"), "new");
        EXPECT_EQ(mode_of(target), c.expected_mode) << c.what;
        EXPECT_EQ(names_in(tmp.path()), std::vector<std::string>{"t.svg"}) << c.what;
    }
}

TEST(FileReplacement, FailuresLeaveTheTarget) {
    TempFolder tmp;
    std::string temp = "unchanged";
    EXPECT_FALSE(tarnix::platform::begin_file_replacement(tmp.at("none/t.svg"), temp));
    EXPECT_TRUE(temp.empty());
    EXPECT_FALSE(tarnix::platform::begin_file_replacement("", temp));
    EXPECT_FALSE(tarnix::platform::begin_file_replacement(tmp.path() + "/", temp));

    tmp.write("t.svg", "old");
    ASSERT_TRUE(tarnix::platform::begin_file_replacement(tmp.at("t.svg"), temp));
    tarnix::platform::discard_file_replacement(temp);
    EXPECT_EQ(names_in(tmp.path()), std::vector<std::string>{"t.svg"});
    EXPECT_FALSE(tarnix::platform::commit_file_replacement(temp, tmp.at("t.svg")));
    EXPECT_EQ(tmp.read("t.svg"), "old");

    // A folder in the target's place refuses the rename; the temporary file goes.
    tmp.mkdir("d");
    tmp.write("d/x", "x");
    ASSERT_TRUE(tarnix::platform::begin_file_replacement(tmp.at("d"), temp));
    EXPECT_FALSE(tarnix::platform::commit_file_replacement(temp, tmp.at("d")));
    EXPECT_FALSE(tarnix::platform::path_exists(temp));
    EXPECT_EQ(tmp.read("d/x"), "x");
}

}  // namespace
