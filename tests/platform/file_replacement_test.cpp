// Tests of the piecewise file replacement: temporary name, mode, commit and giving up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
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

namespace {

bool is_link(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A save through a symbolic link replaces the link's target in the target's own folder and
// leaves the link in place, whether the target is named absolutely, relatively or via a second
// link.
TEST(FileReplacement, SaveOverALinkReplacesItsTarget) {
    struct Case {
        const char* what;
        bool relative;
        bool chained;
        bool piecewise;
    };
    const Case cases[] = {
        {"absolute", false, false, false},         {"relative", true, false, false},
        {"chained", false, true, false},           {"absolute piecewise", false, false, true},
        {"relative piecewise", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        tmp.mkdir("projects");
        tmp.mkdir("desk");
        tmp.write("projects/p.plyx5", "old");
        ::chmod(tmp.at("projects/p.plyx5").c_str(), 0600);
        const std::string target = c.relative ? "../projects/p.plyx5" : tmp.at("projects/p.plyx5");
        std::string link = tmp.at("desk/p.plyx5");
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        if (c.chained) {
            const std::string second = tmp.at("desk/again.plyx5");
            ASSERT_EQ(::symlink(link.c_str(), second.c_str()), 0);
            link = second;
        }
        if (c.piecewise) {
            std::string temp;
            ASSERT_TRUE(tarnix::platform::begin_file_replacement(link, temp));
            // In the target's own folder, however the link names it.
            EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(temp).parent_path(),
                                                    tmp.at("projects")))
                << temp;
            EXPECT_EQ(std::filesystem::path(temp).filename().string().rfind(".p.plyx5.", 0), 0u);
            std::ofstream(temp) << "new";
            ASSERT_TRUE(tarnix::platform::commit_file_replacement(temp, link));
        } else {
            ASSERT_TRUE(tarnix::platform::replace_file_atomically(link, "new", 3));
        }
        EXPECT_TRUE(is_link(link));
        EXPECT_TRUE(is_link(tmp.at("desk/p.plyx5")));
        EXPECT_EQ(tmp.read("projects/p.plyx5"), "new");
        EXPECT_EQ(tmp.read("desk/p.plyx5"), "new");
        EXPECT_EQ(mode_of(tmp.at("projects/p.plyx5")), 0600u);
        EXPECT_EQ(names_in(tmp.path() + "/projects"), std::vector<std::string>{"p.plyx5"});
    }
}

// A link to a file not there yet creates that file; a loop of links fails and changes nothing.
TEST(FileReplacement, DanglingAndLoopingLinks) {
    TempFolder tmp;
    tmp.mkdir("projects");
    const std::string link = tmp.at("new.plyx5");
    ASSERT_EQ(::symlink("projects/made.plyx5", link.c_str()), 0);
    ASSERT_TRUE(tarnix::platform::replace_file_atomically(link, "new", 3));
    EXPECT_TRUE(is_link(link));
    EXPECT_EQ(tmp.read("projects/made.plyx5"), "new");

    const std::string a = tmp.at("a"), b = tmp.at("b");
    ASSERT_EQ(::symlink(b.c_str(), a.c_str()), 0);
    ASSERT_EQ(::symlink(a.c_str(), b.c_str()), 0);
    EXPECT_FALSE(tarnix::platform::replace_file_atomically(a, "x", 1));
    EXPECT_TRUE(is_link(a));
    EXPECT_TRUE(is_link(b));
    std::string temp;
    EXPECT_FALSE(tarnix::platform::begin_file_replacement(a, temp));
    std::vector<std::string> names = names_in(tmp.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "new.plyx5", "projects"}));
}

// Folder checks compare resolved paths: links, "." and ".." resolve; what does not exist or
// loops reads empty.
TEST(FileReplacement, RealPathsResolveLinksAndDots) {
    TempFolder tmp;
    tmp.mkdir("projects");
    const std::string real = tarnix::platform::real_path(tmp.at("projects"));
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real.front(), '/');
    ASSERT_EQ(::symlink("projects", tmp.at("shortcut").c_str()), 0);
    EXPECT_EQ(tarnix::platform::real_path(tmp.at("shortcut")), real);
    EXPECT_EQ(tarnix::platform::real_path(tmp.at("projects/./../projects")), real);
    EXPECT_EQ(tarnix::platform::real_path(tmp.at("missing")), "");
    EXPECT_EQ(tarnix::platform::real_path(""), "");
    ASSERT_EQ(::symlink(tmp.at("b").c_str(), tmp.at("a").c_str()), 0);
    ASSERT_EQ(::symlink(tmp.at("a").c_str(), tmp.at("b").c_str()), 0);
    EXPECT_EQ(tarnix::platform::real_path(tmp.at("a")), "");
}

}  // namespace
