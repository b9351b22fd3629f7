// Tests of the preferences files: text form, shared handles, locking and atomic saving.
#include "platform/sys/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/sys/files.h"

#include "tests/support/temp_folder.h"

namespace tarnix::platform {
namespace {

std::vector<std::uint8_t> bytes_of(std::initializer_list<int> list) {
    std::vector<std::uint8_t> out;
    for (int b : list) {
        out.push_back(static_cast<std::uint8_t>(b));
    }
    return out;
}

std::vector<std::uint8_t> utf16z(const std::wstring& text) {
    std::vector<std::uint8_t> out;
    append_utf16le(text, out);
    out.push_back(0);
    out.push_back(0);
    return out;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { set_prefs_roots(temp_.at("user"), temp_.at("machine")); }
    void TearDown() override {
        set_prefs_save_hook(nullptr);
        set_prefs_roots("", "");
    }
    std::unique_ptr<PrefsKey> open(bool writable, PrefsRoot root = PrefsRoot::kUser) {
        std::uint32_t error = 0;
        auto key = PrefsKey::open(root, L"SOFTWARE\\Holvane\\Tarnix2", writable, error);
        EXPECT_EQ(key != nullptr, error == kPrefsOk);
        return key;
    }
    std::string file() const { return temp_.at("user/Holvane/Tarnix2/preferences"); }
    static std::uint32_t dword_of(PrefsKey& key, const wchar_t* name) {
        PrefsValue v;
        if (key.query(name, &v) != kPrefsOk || v.bytes.size() != 4) {
            return 0xDEADBEEF;
        }
        return v.bytes[0] | (v.bytes[1] << 8) | (v.bytes[2] << 16) |
               (std::uint32_t{v.bytes[3]} << 24);
    }
    static void set_dword(PrefsKey& key, const std::wstring& name, std::uint32_t value) {
        const std::uint8_t b[4] = {
            static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        ASSERT_EQ(key.set(name, kPrefsDword, b, 4), kPrefsOk);
    }

    test::TempFolder temp_;
};

TEST(PrefsFileText, ValuesOfEveryTypeSurviveWritingAndReading) {
    const std::vector<PrefsEntry> entries = {
        {L"show_rulers", {kPrefsDword, bytes_of({5, 0, 0, 0})}},
        {L"odd dword", {kPrefsDword, bytes_of({1, 2})}},
        {L"big", {kPrefsQword, bytes_of({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})}},
        {L"user_grid_hdistance", {kPrefsBinary, bytes_of({0, 0, 0, 0, 0, 0, 0x18, 0x40})}},
        {L"empty", {kPrefsBinary, {}}},
        {L"app_path", {kPrefsString, utf16z(L"/opt/t\u00e9st \"q\"\\\n\x01")}},
        {L"astral \U0001F600", {kPrefsString, utf16z(L"\U0001F600")}},
        {L"unterminated", {kPrefsString, bytes_of({0x41, 0})}},
        {L"lone surrogate", {kPrefsString, bytes_of({0x00, 0xD8, 0, 0})}},
        {L"multi", {kPrefsMultiString, utf16z(std::wstring(L"a\0b\0", 4))}},
        {L"expand", {kPrefsExpandString, utf16z(L"%HOME%")}},
    };
    std::vector<PrefsEntry> read;
    std::string error;
    ASSERT_TRUE(parse_prefs_file(format_prefs_file(entries), read, error)) << error;
    ASSERT_EQ(read.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(read[i].name, entries[i].name);
        EXPECT_EQ(read[i].value.type, entries[i].value.type) << i;
        EXPECT_EQ(read[i].value.bytes, entries[i].value.bytes) << i;
    }
}

TEST(PrefsFileText, BadFilesAreRejectedWithAReason) {
    struct Case {
        const char* text;
    };
    const Case cases[] = {
        {""},
        {"dword \"a\" 1\n"},
        {"tarnix-prefs 2\n"},
        {"tarnix-prefs 1\nword \"a\" 1\n"},
        {"tarnix-prefs 1\ndword a 1\n"},
        {"tarnix-prefs 1\ndword \"a\"\n"},
        {"tarnix-prefs 1\ndword \"a\" 4294967296\n"},
        {"tarnix-prefs 1\nqword \"a\" 99999999999999999999\n"},
        {"tarnix-prefs 1\nbinary \"a\" 12\n"},
        {"tarnix-prefs 1\nbinary \"a\" #abc\n"},
        {"tarnix-prefs 1\nbinary \"a\" #zz\n"},
        {"tarnix-prefs 1\nbinary \"a\" \"text\"\n"},
        {"tarnix-prefs 1\nsz \"a\" \"open\n"},
        {"tarnix-prefs 1\nsz \"a\" \"bad \\q escape\"\n"},
        {"tarnix-prefs 1\nsz \"a\" \"x\" trailing\n"},
        {"tarnix-prefs 1\nsz \"a\\0b\" \"x\"\n"},
        {"tarnix-prefs 1\nsz \"\xc0\x80\" \"overlong\"\n"},
        {"tarnix-prefs 1\nsz \"a\" \"\\xff\"\n"},
    };
    for (const Case& c : cases) {
        std::vector<PrefsEntry> entries;
        std::string error;
        EXPECT_FALSE(parse_prefs_file(c.text, entries, error)) << c.text;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(entries.empty());
    }
}

TEST(PrefsFileText, LaterValueOfTheSameNameWinsIgnoringCase) {
    std::vector<PrefsEntry> entries;
    std::string error;
    ASSERT_TRUE(parse_prefs_file("# c\n\ntarnix-prefs 1\r\ndword \"Snap\" 1\ndword \"SNAP\" 2\n",
                                 entries, error));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value.bytes, bytes_of({2, 0, 0, 0}));
}

TEST(PrefsKeyPaths, KeysMapToFoldersAndUnsafePathsAreRefused) {
    set_prefs_roots("/u", "/m");
    struct Case {
        PrefsRoot root;
        const wchar_t* key;
        const char* file;
    };
    const Case cases[] = {
        {PrefsRoot::kUser, L"SOFTWARE\\Holvane\\Tarnix2", "/u/Holvane/Tarnix2/preferences"},
        {PrefsRoot::kUser, L"software\\Holvane\\Tarnix2\\Sub\\",
         "/u/Holvane/Tarnix2/Sub/preferences"},
        {PrefsRoot::kMachine, L"SOFTWARE\\Holvane\\Tarnix2", "/m/Holvane/Tarnix2/preferences"},
        {PrefsRoot::kUser, L"SOFTWARE", ""},
        {PrefsRoot::kUser, L"SOFTWARE\\..\\x", ""},
        {PrefsRoot::kUser, L"SOFTWARE\\a/b", ""},
        {PrefsRoot::kUser, L"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prefs_file_for_key(c.root, c.key), c.file);
    }
    set_prefs_roots("", "");
}

TEST_F(PrefsStoreTest, HandlesShareOneCopyAndNamesIgnoreCase) {
    auto writer = open(true);
    auto reader = open(false);
    ASSERT_TRUE(writer && reader);
    set_dword(*writer, L"Show_Rulers", 1);
    EXPECT_EQ(dword_of(*reader, L"SHOW_RULERS"), 1u);
    set_dword(*writer, L"show_rulers", 0);
    EXPECT_EQ(reader->value_names(), std::vector<std::wstring>{L"Show_Rulers"});
    EXPECT_EQ(reader->set(L"x", kPrefsDword, nullptr, 0), kPrefsAccessDenied);
    EXPECT_EQ(writer->remove(L"SHOW_rulers"), kPrefsOk);
    EXPECT_EQ(reader->query(L"show_rulers", nullptr), kPrefsNotFound);
    EXPECT_EQ(writer->remove(L"show_rulers"), kPrefsNotFound);
}

TEST_F(PrefsStoreTest, ClosingAWriterSavesAPrivateFileThatAFreshOpenReads) {
    {
        auto key = open(true);
        set_dword(*key, L"a", 7);
        EXPECT_FALSE(temp_.exists("user/Holvane/Tarnix2/preferences"));
    }
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(temp_.at("user/Holvane").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    auto key = open(false);
    EXPECT_EQ(dword_of(*key, L"A"), 7u);
}

TEST_F(PrefsStoreTest, MachineValuesAreReadOnly) {
    temp_.mkdir("machine");
    temp_.mkdir("machine/Holvane");
    temp_.mkdir("machine/Holvane/Tarnix2");
    temp_.write("machine/Holvane/Tarnix2/preferences", "tarnix-prefs 1\ndword \"edition\" 2\n");
    std::uint32_t error = 0;
    EXPECT_EQ(PrefsKey::open(PrefsRoot::kMachine, L"SOFTWARE\\Holvane\\Tarnix2", true, error),
              nullptr);
    EXPECT_EQ(error, kPrefsAccessDenied);
    auto key = open(false, PrefsRoot::kMachine);
    ASSERT_TRUE(key);
    EXPECT_EQ(dword_of(*key, L"edition"), 2u);
}

TEST_F(PrefsStoreTest, ABadFileFailsReadingAndIsKeptAsideByTheNextSave) {
    temp_.mkdir("user");
    temp_.mkdir("user/Holvane");
    temp_.mkdir("user/Holvane/Tarnix2");
    temp_.write("user/Holvane/Tarnix2/preferences", "garbage\n");
    std::uint32_t error = 0;
    EXPECT_EQ(PrefsKey::open(PrefsRoot::kUser, L"SOFTWARE\\Holvane\\Tarnix2", false, error),
              nullptr);
    EXPECT_EQ(error, kPrefsBadFile);
    {
        auto key = open(true);
        ASSERT_TRUE(key);
        set_dword(*key, L"a", 1);
    }
    EXPECT_EQ(temp_.read("user/Holvane/Tarnix2/preferences.bad"), "garbage\n");
    auto key = open(false);
    ASSERT_TRUE(key);
    EXPECT_EQ(dword_of(*key, L"a"), 1u);
}

TEST_F(PrefsStoreTest, AFileThatCannotBeReadIsNeitherReadNorReplaced) {
    temp_.mkdir("user");
    temp_.mkdir("user/Holvane");
    temp_.mkdir("user/Holvane/Tarnix2");
    temp_.mkdir("user/Holvane/Tarnix2/preferences");
    std::uint32_t error = 0;
    EXPECT_EQ(PrefsKey::open(PrefsRoot::kUser, L"SOFTWARE\\Holvane\\Tarnix2", true, error),
              nullptr);
    EXPECT_EQ(error, kPrefsAccessDenied);
    EXPECT_FALSE(temp_.exists("user/Holvane/Tarnix2/preferences.bad"));
}

TEST_F(PrefsStoreTest, ALinkedFileIsReadThroughTheLink) {
    temp_.mkdir("dotfiles");
    temp_.write("dotfiles/prefs", "tarnix-prefs 1\ndword \"a\" 9\n");
    temp_.mkdir("user");
    temp_.mkdir("user/Holvane");
    temp_.mkdir("user/Holvane/Tarnix2");
    ASSERT_EQ(::symlink(temp_.at("dotfiles/prefs").c_str(), file().c_str()), 0);
    auto key = open(false);
    ASSERT_TRUE(key);
    EXPECT_EQ(dword_of(*key, L"a"), 9u);
}

void die_now(PrefsSaveStage stage) {
    ::raise(SIGKILL);
}

TEST_F(PrefsStoreTest, AKilledSaveLeavesTheOldFileWhole) {
    {
        auto key = open(true);
        set_dword(*key, L"a", 1);
        set_dword(*key, L"b", 1);
    }
    const std::string before = temp_.read("user/Holvane/Tarnix2/preferences");
    for (PrefsSaveStage stage :
         {PrefsSaveStage::kTempPartlyWritten, PrefsSaveStage::kTempWritten}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            set_prefs_save_hook(stage == PrefsSaveStage::kTempPartlyWritten
                                    ? +[](PrefsSaveStage s) {
                                          if (s == PrefsSaveStage::kTempPartlyWritten) die_now(s);
                                      }
                                    : +[](PrefsSaveStage s) {
                                          if (s == PrefsSaveStage::kTempWritten) die_now(s);
                                      });
            auto key = open(true);
            set_dword(*key, L"a", 2);
            set_dword(*key, L"c", 2);
            key->flush();
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(temp_.read("user/Holvane/Tarnix2/preferences"), before);
    }
    // The next save clears the dead process's temporary files.
    {
        auto key = open(true);
        set_dword(*key, L"d", 4);
    }
    std::vector<std::string> names;
    ASSERT_TRUE(list_directory(temp_.at("user/Holvane/Tarnix2"), names));
    for (const std::string& n : names) {
        EXPECT_EQ(n.find("preferences.tmp."), std::string::npos) << n;
    }
    auto key = open(false);
    EXPECT_EQ(dword_of(*key, L"a"), 1u);
    EXPECT_EQ(dword_of(*key, L"d"), 4u);
}

TEST_F(PrefsStoreTest, AKillAtAnyMomentOfRepeatedSavesLeavesOneWholeVersion) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(ready[0]);
        for (std::uint32_t round = 0;; ++round) {
            auto key = open(true);
            for (int i = 0; i < 200; ++i) {
                set_dword(*key, L"v" + std::to_wstring(i), round);
            }
            key->flush();
            if (round == 1) {
                if (::write(ready[1], "x", 1) != 1) {
                    ::_exit(1);
                }
            }
        }
    }
    ::close(ready[1]);
    char c = 0;
    const ssize_t got = ::read(ready[0], &c, 1);
    ::close(ready[0]);
    ::kill(pid, SIGKILL);
    ASSERT_EQ(got, 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    auto key = open(false);
    ASSERT_TRUE(key);
    const std::uint32_t round = dword_of(*key, L"v0");
    ASSERT_GE(round, 1u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(dword_of(*key, (L"v" + std::to_wstring(i)).c_str()), round) << i;
    }
}

TEST_F(PrefsStoreTest, TwoProcessesSavingAtOnceKeepEachOthersValues) {
    constexpr int kRounds = 25;
    pid_t pids[2];
    for (int p = 0; p < 2; ++p) {
        pids[p] = ::fork();
        ASSERT_GE(pids[p], 0);
        if (pids[p] == 0) {
            for (int round = 1; round <= kRounds; ++round) {
                auto key = open(true);
                for (int i = 0; i < 40; ++i) {
                    set_dword(*key, L"p" + std::to_wstring(p) + L"_" + std::to_wstring(i), round);
                }
                set_dword(*key, L"shared", static_cast<std::uint32_t>(p));
                if (key->flush() != kPrefsOk) {
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto key = open(false);
    ASSERT_TRUE(key);
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < 40; ++i) {
            const std::wstring name = L"p" + std::to_wstring(p) + L"_" + std::to_wstring(i);
            EXPECT_EQ(dword_of(*key, name.c_str()), static_cast<std::uint32_t>(kRounds))
                << p << " " << i;
        }
    }
    EXPECT_LE(dword_of(*key, L"shared"), 1u);
}

}  // namespace
}  // namespace tarnix::platform
