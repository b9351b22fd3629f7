// Tests of ZIP packing, listing and contained extraction.
#include "core/files/zip_archive.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

struct Entry {
    std::string name;
    std::string data;
    unsigned long mode = 0100644;
    int method = Z_DEFLATED;
};

// An archive with every entry dated 2021-03-04 05:06:08 local time.
void make_zip(const std::string& path, const std::vector<Entry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const Entry& e : entries) {
        zip_fileinfo zi{};
        zi.tmz_date.tm_year = 2021;
        zi.tmz_date.tm_mon = 2;
        zi.tmz_date.tm_mday = 4;
        zi.tmz_date.tm_hour = 5;
        zi.tmz_date.tm_min = 6;
        zi.tmz_date.tm_sec = 8;
        zi.external_fa = e.mode << 16;
        ASSERT_EQ(
            zipOpenNewFileInZip4_64(zip, e.name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr,
                                    e.method, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0, 0),
            ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())),
                  ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

std::time_t local_time(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::vector<std::string> tree_of(const std::string& root) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        names.push_back(std::filesystem::relative(e.path(), root).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ZipArchive, NestedEntryRoundTripsWithItsDate) {
    TempFolder tmp;
    tmp.mkdir("D");
    make_zip(tmp.at("a.zip"), {{"x/y/z.txt", "zed"}, {"x/empty/", ""}});
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_TRUE(UnzipArchive(CQB_FilePath(tmp.wat("a.zip")), CQB_FilePath(tmp.wat("D")), true));
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
    EXPECT_EQ(tmp.read("D/x/y/z.txt"), "zed");
    EXPECT_TRUE(std::filesystem::is_directory(tmp.at("D/x/empty")));
    struct stat st {};
    ASSERT_EQ(::stat(tmp.at("D/x/y/z.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, local_time(2021, 3, 4, 5, 6, 8));
}

TEST(ZipArchive, EntriesLeavingTheFolderRefuseTheArchive) {
    const std::vector<Entry> evil[] = {
        {{"good.txt", "g"}, {"../evil", "e"}},
        {{"/tmp/evil-absolute", "e"}},
        {{"a/../../evil", "e"}},
        {{"..\\evil", "e"}},
        {{"C:\\evil", "e"}},
        {{"good.txt", "g"}, {"link", "/etc/passwd", 0120777}},
    };
    for (const auto& entries : evil) {
        TempFolder tmp;
        tmp.mkdir("D");
        make_zip(tmp.at("e.zip"), entries);
        EXPECT_FALSE(UnzipArchive(CQB_FilePath(tmp.wat("e.zip")), CQB_FilePath(tmp.wat("D")), true))
            << entries.back().name;
        EXPECT_TRUE(tree_of(tmp.at("D")).empty()) << entries.back().name;
        EXPECT_FALSE(tmp.exists("evil"));
    }
}

TEST(ZipArchive, SizesAreCapped) {
    TempFolder tmp;
    tmp.mkdir("D");
    make_zip(tmp.at("big.zip"), {{"a.bin", std::string(100000, '\0')}});
    CQB_UnzipLimits limits;
    limits.max_entry_bytes = 1000;
    EXPECT_FALSE(
        UnzipArchive(CQB_FilePath(tmp.wat("big.zip")), CQB_FilePath(tmp.wat("D")), true, limits));
    EXPECT_TRUE(tree_of(tmp.at("D")).empty());
    make_zip(tmp.at("many.zip"), {{"a", std::string(600, 'a')}, {"b", std::string(600, 'b')}});
    limits.max_total_bytes = 1000;
    EXPECT_FALSE(
        UnzipArchive(CQB_FilePath(tmp.wat("many.zip")), CQB_FilePath(tmp.wat("D")), true, limits));
    limits.max_total_bytes = 1200;
    EXPECT_TRUE(
        UnzipArchive(CQB_FilePath(tmp.wat("many.zip")), CQB_FilePath(tmp.wat("D")), true, limits));
}

TEST(ZipArchive, ExistingFilesWithoutOverwrite) {
    TempFolder tmp;
    tmp.mkdir("D");
    tmp.write("D/a.txt", "mine");
    make_zip(tmp.at("a.zip"), {{"a.txt", "theirs"}, {"b.txt", "b"}});
    EXPECT_TRUE(UnzipArchive(CQB_FilePath(tmp.wat("a.zip")), CQB_FilePath(tmp.wat("D")), false));
    EXPECT_EQ(tmp.read("D/a.txt"), "mine");
    EXPECT_EQ(tmp.read("D/b.txt"), "b");
    EXPECT_TRUE(UnzipArchive(CQB_FilePath(tmp.wat("a.zip")), CQB_FilePath(tmp.wat("D")), true));
    EXPECT_EQ(tmp.read("D/a.txt"), "theirs");
}

TEST(ZipArchive, DamagedEntryStopsAndFails) {
    TempFolder tmp;
    tmp.mkdir("D");
    make_zip(tmp.at("d.zip"),
             {{"a.txt", "first"}, {"b.txt", "SECOND-ENTRY-DATA", 0100644, 0}, {"c.txt", "third"}});
    std::string bytes = tmp.read("d.zip");
    const std::size_t at = bytes.find("SECOND-ENTRY-DATA");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'X';
    tmp.write("d.zip", bytes);
    EXPECT_FALSE(UnzipArchive(CQB_FilePath(tmp.wat("d.zip")), CQB_FilePath(tmp.wat("D")), true));
    EXPECT_EQ(tmp.read("D/a.txt"), "first");
    EXPECT_FALSE(tmp.exists("D/b.txt"));
    EXPECT_FALSE(tmp.exists("D/c.txt"));
}

TEST(ZipArchive, MissingArchiveOrDestination) {
    TempFolder tmp;
    make_zip(tmp.at("a.zip"), {{"a.txt", "a"}});
    EXPECT_FALSE(UnzipArchive(CQB_FilePath(tmp.wat("none.zip")), CQB_FilePath(tmp.wat("")), true));
    EXPECT_FALSE(
        UnzipArchive(CQB_FilePath(tmp.wat("a.zip")), CQB_FilePath(tmp.wat("missing")), true));
    tmp.write("junk.zip", "not an archive");
    tmp.mkdir("D");
    EXPECT_FALSE(UnzipArchive(CQB_FilePath(tmp.wat("junk.zip")), CQB_FilePath(tmp.wat("D")), true));
}

TEST(ZipArchive, ZipFilesPacksNamesAndReportsFailures) {
    TempFolder tmp;
    tmp.mkdir("src");
    tmp.write("src/one.txt", "1");
    tmp.write("src/\xc3\xa9t\xc3\xa9.txt", "2");
    CQB_FilePathList files;
    files.Add(CQB_FilePath(tmp.wat("src/one.txt")));
    files.Add(CQB_FilePath(tmp.wpath() + L"/src/\u00e9t\u00e9.txt"));
    ASSERT_TRUE(ZipFiles(files, CQB_FilePath(tmp.wat("out.zip"))));

    CQB_ZipEntryList list;
    ListZipEntries(CQB_FilePath(tmp.wat("out.zip")), list);
    ASSERT_EQ(list.count, 2u);
    EXPECT_STREQ(list.names[0]->c_str(), L"one.txt");
    EXPECT_STREQ(list.names[1]->c_str(), L"\u00e9t\u00e9.txt");

    tmp.mkdir("D");
    ASSERT_TRUE(UnzipArchive(CQB_FilePath(tmp.wat("out.zip")), CQB_FilePath(tmp.wat("D")), true));
    EXPECT_EQ(tmp.read("D/\xc3\xa9t\xc3\xa9.txt"), "2");

    files.Add(CQB_FilePath(tmp.wat("src/missing.txt")));
    CQB_FilePathList failed;
    EXPECT_FALSE(ZipFiles(files, CQB_FilePath(tmp.wat("out2.zip")), &failed));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].Text(), tmp.wat("src/missing.txt"));
    ListZipEntries(CQB_FilePath(tmp.wat("out2.zip")), list);
    EXPECT_EQ(list.count, 2u);

    EXPECT_FALSE(ZipFiles(files, CQB_FilePath(tmp.wat("no/such/folder.zip"))));
    ListZipEntries(CQB_FilePath(tmp.wat("none.zip")), list);
    EXPECT_EQ(list.count, 0u);
}

TEST(ZipArchive, SingleEntryRefusesNamesOutside) {
    TempFolder tmp;
    tmp.mkdir("D");
    make_zip(tmp.at("a.zip"), {{"ok/a.txt", "a"}, {"../evil", "e"}});
    unzFile zip = unzOpen64(tmp.at("a.zip").c_str());
    ASSERT_NE(zip, nullptr);
    ASSERT_EQ(unzGoToFirstFile(zip), UNZ_OK);
    EXPECT_EQ(UnzipCurrentEntry(zip, CQB_FilePath(tmp.wat("D")), true), UNZ_OK);
    ASSERT_EQ(unzGoToNextFile(zip), UNZ_OK);
    EXPECT_EQ(UnzipCurrentEntry(zip, CQB_FilePath(tmp.wat("D")), true), kUnzipRefusedEntry);
    unzClose(zip);
    EXPECT_EQ(tmp.read("D/ok/a.txt"), "a");
    EXPECT_FALSE(tmp.exists("evil"));
}

TEST(ZipArchive, NamesLongerThanTheNameBufferAreRefused) {
    // Components stay within the file system's 255 bytes; whole names are 511 and 512 bytes.
    const std::string fits =
        std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(109, 'c');
    const std::string too_long = fits + "d";
    ASSERT_EQ(fits.size(), 511u);
    {
        TempFolder tmp;
        tmp.mkdir("D");
        make_zip(tmp.at("ok.zip"), {{fits, "x"}});
        EXPECT_TRUE(
            UnzipArchive(CQB_FilePath(tmp.wat("ok.zip")), CQB_FilePath(tmp.wat("D")), true));
        EXPECT_EQ(tmp.read("D/" + fits), "x");
    }
    {
        TempFolder tmp;
        tmp.mkdir("D");
        make_zip(tmp.at("long.zip"), {{"good.txt", "g"}, {too_long, "x"}});
        EXPECT_FALSE(
            UnzipArchive(CQB_FilePath(tmp.wat("long.zip")), CQB_FilePath(tmp.wat("D")), true));
        EXPECT_TRUE(tree_of(tmp.at("D")).empty());
        unzFile zip = unzOpen64(tmp.at("long.zip").c_str());
        ASSERT_NE(zip, nullptr);
        ASSERT_EQ(unzGoToFirstFile(zip), UNZ_OK);
        ASSERT_EQ(unzGoToNextFile(zip), UNZ_OK);
        EXPECT_EQ(UnzipCurrentEntry(zip, CQB_FilePath(tmp.wat("D")), true), kUnzipRefusedEntry);
        unzClose(zip);
        EXPECT_TRUE(tree_of(tmp.at("D")).empty()) << "no entry under the cut name";
    }
}

TEST(ZipArchive, CommonTopFolder) {
    struct Case {
        std::vector<const wchar_t*> names;
        bool common;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {{L"fonts/a.ttf", L"fonts/b.ttf"}, true, L"fonts"},
        {{L"a.ttf", L"fonts/b.ttf"}, false, L""},
        {{L"fonts/a.ttf", L"Fonts/b.ttf"}, false, L""},
        {{L"fonts/"}, true, L"fonts"},
        {{}, false, L""},
    };
    for (const Case& c : cases) {
        CQB_ZipEntryList list;
        for (const wchar_t* n : c.names) {
            WStringVectorAppendCopy(list.names, CQB_WString(n));
        }
        list.count = static_cast<std::uint32_t>(c.names.size());
        CQB_WString folder;
        EXPECT_EQ(list.GetCommonTopFolder(&folder), c.common);
        EXPECT_STREQ(folder.c_str(), c.folder);
    }
    CQB_WString out;
    EXPECT_FALSE(CQB_WString(L"plain").GetFirstPathComponent(out));
    EXPECT_TRUE(CQB_WString(L"a/b/c").GetFirstPathComponent(out));
    EXPECT_STREQ(out.c_str(), L"a");
}

}  // namespace
