// Tests of the program's folders on XDG systems: temporary, desktop, documents, data, special.
#include "core/files/program_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "core/files/file_path.h"
#include "platform/sys/user_folders.h"
#include "tests/support/temp_folder.h"

namespace {

// Points HOME and the XDG folders at a temporary folder for one test.
class ProgramFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_.emplace_back(value != nullptr, value != nullptr ? value : "");
        }
        ::setenv("HOME", temp_.at("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", temp_.at("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", temp_.at("data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", temp_.at("cache").c_str(), 1);
        temp_.mkdir("home");
        temp_.mkdir("config");
        tarnix::platform::set_program_folder(temp_.at("prefix/bin"));
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i].first) {
                ::setenv(kVariables[i], saved_[i].second.c_str(), 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
        tarnix::platform::set_program_folder("");
    }
    std::wstring text(const std::string& relative) const { return temp_.wat(relative); }

    static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                 "XDG_CACHE_HOME"};
    std::vector<std::pair<bool, std::string>> saved_;
    tarnix::test::TempFolder temp_;
};

TEST_F(ProgramFoldersTest, TheTemporarySubfolderIsPrivateToTheUser) {
    ASSERT_TRUE(EnsureProgramTempFolder());
    struct stat st {};
    ASSERT_EQ(::stat(temp_.at("cache/Holvane/_tarnix2").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
    CQB_FilePath path;
    path.SetToTempFolder();
    EXPECT_EQ(path.GetPath(), text("cache/Holvane/"));
    path.SetInTempFolder(L"Import", true);
    EXPECT_EQ(path.GetPath(), text("cache/Holvane/_tarnix2/Import"));
    path.SetInTempFolder(L"x", false);
    EXPECT_EQ(path.GetPath(), text("cache/Holvane/x"));

    // Opened up by someone: taken back; a link in its place: refused.
    ASSERT_EQ(::chmod(temp_.at("cache/Holvane/_tarnix2").c_str(), 0777), 0);
    EXPECT_TRUE(EnsureProgramTempFolder());
    ASSERT_EQ(::stat(temp_.at("cache/Holvane/_tarnix2").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::rmdir(temp_.at("cache/Holvane/_tarnix2").c_str()), 0);
    ASSERT_EQ(::symlink("/tmp", temp_.at("cache/Holvane/_tarnix2").c_str()), 0);
    EXPECT_FALSE(EnsureProgramTempFolder());
}

TEST_F(ProgramFoldersTest, RunFoldersAreNewAndPrivateEachTime) {
    struct Case {
        const wchar_t* prefix;
    };
    for (const Case& c : {Case{L"mtc-"}, Case{L"publish-"}, Case{L""}}) {
        const std::wstring first = MakePrivateRunFolder(c.prefix);
        const std::wstring second = MakePrivateRunFolder(c.prefix);
        ASSERT_FALSE(first.empty());
        EXPECT_NE(first, second);
        const std::wstring parent = text("cache/Holvane/") + c.prefix;
        EXPECT_EQ(first.substr(0, parent.size()), parent);
        EXPECT_EQ(first.size(), parent.size() + 6);
        struct stat st {};
        CQB_FilePath path(first);
        ASSERT_EQ(::stat(path.GetPathUtf8().c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, ::getuid());
    }
    // Without a cache folder to make it in: empty.
    ::setenv("XDG_CACHE_HOME", "/proc/tarnix-none", 1);
    ::setenv("HOME", "/proc/tarnix-none", 1);
    EXPECT_TRUE(MakePrivateRunFolder(L"mtc-").empty());
}

TEST_F(ProgramFoldersTest, SpecialFoldersMapToTheXdgFolders) {
    temp_.write("config/user-dirs.dirs",
                "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                "XDG_DESKTOP_DIR=\"$HOME\"\n");
    struct Case {
        int id;
        int mode;
        const char* expected;
    };
    const Case cases[] = {
        {kCsidlPersonal, 1, "home/Dokumente/Holvane"},
        {kCsidlCommonDocuments, 1, "data/Holvane"},
        {kCsidlAppData, 1, "data/Holvane"},
        {kCsidlCommonAppData, 2, "data/Holvane"},
        {kCsidlCommonAppData, 1, "prefix/bin/../share/tarnix2/Holvane"},
        {0x7777, 1, "cache/Holvane/Holvane"},
    };
    for (const Case& c : cases) {
        CQB_FilePath path;
        ASSERT_TRUE(path.SetInSpecialFolder(L"Holvane", c.id, c.mode));
        EXPECT_EQ(path.GetPath(), text(c.expected)) << c.id;
    }
    EXPECT_TRUE(temp_.exists("home/Dokumente"));
    CQB_FilePath data;
    data.SetInUserDataFolder();
    EXPECT_EQ(data.GetPath(), text("data/Holvane"));
}

TEST_F(ProgramFoldersTest, DesktopFallsBackToHomeDesktopThenTheTemporaryFolder) {
    CQB_FilePath path;
    path.SetInDesktopFolder(L"DoVemoLog.txt");
    EXPECT_EQ(path.GetPath(), text("cache/Holvane/DoVemoLog.txt"));
    temp_.mkdir("home/Desktop");
    path.SetInDesktopFolder(L"DoVemoLog.txt");
    EXPECT_EQ(path.GetPath(), text("home/Desktop/DoVemoLog.txt"));
    path.SetToDesktopFolder();
    EXPECT_EQ(path.GetPath(), text("home/Desktop"));
}

TEST_F(ProgramFoldersTest, InstalledFilesComeFromTheSharedDataFolderWhenThereIsOne) {
    CQB_FilePath path;
    path.SetToExeFolder();
    EXPECT_EQ(path.GetPath(), text("prefix/bin"));
    path.SetInExeFolder(L"Installer.xml");
    EXPECT_EQ(path.GetPath(), text("prefix/bin/Installer.xml"));
    temp_.mkdir("prefix");
    temp_.mkdir("prefix/bin");
    temp_.mkdir("prefix/share");
    temp_.mkdir("prefix/share/tarnix2");
    path.SetInExeFolder(L"Installer.xml");
    EXPECT_EQ(path.GetPath(), text("prefix/bin/../share/tarnix2/Installer.xml"));
}

TEST(LanguageModule, AMissingPackFailsAndKeepsTheCurrentTexts) {
    EXPECT_FALSE(LoadResourceModule(CQB_FilePath(L"/nonexistent/VEMO5_FR.str")));
    EXPECT_FALSE(LoadResourceModule(CQB_FilePath()));
    EXPECT_TRUE(UnloadResourceModule());
    std::wstring path = L"/a";
    AppendBackslashW(path);
    AppendBackslashW(path);
    EXPECT_EQ(path, L"/a/");
}

}  // namespace
