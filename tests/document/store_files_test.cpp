// Tests of store file names and the safe replacement of store files.
#include "document/fills/store_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

TEST(StoreFiles, EscapedNamesRoundTrip) {
    struct Case {
        std::wstring name;
        std::wstring file_name;
    };
    const Case cases[] = {
        {L"Standard", L"Standard"},
        {L"My pens (2)", L"My pens (2)"},
        {L"\u00c9t\u00e9 \u6f22", L"\u00c9t\u00e9 \u6f22"},
        {L".", L"%2E"},
        {L"..", L"%2E%2E"},
        {L".hidden", L"%2Ehidden"},
        {L"a/../b", L"a%2F..%2Fb"},
        {L"C:\\x", L"C%3A%5Cx"},
        {L"what?*|\"<>", L"what%3F%2A%7C%22%3C%3E"},
        {L"50%", L"50%25"},
        {L"tab\there", L"tab%09here"},
        {L"trailing. ", L"trailing.%20"},
        {L"dot.", L"dot%2E"},
        {L"con", L"%63on"},
        {L"LPT1.pens", L"%4CPT1.pens"},
        {L"COM0", L"COM0"},
        {L"console", L"console"},
        {L"<Other>", L"%3COther%3E"},
    };
    for (const Case& c : cases) {
        const std::wstring escaped = tarnix::document::escape_file_name(c.name);
        EXPECT_EQ(escaped, c.file_name);
        EXPECT_EQ(tarnix::document::unescape_file_name(escaped), c.name);
    }
    // Text that is not an escape passes.
    EXPECT_EQ(tarnix::document::unescape_file_name(L"100%zz%4"), L"100%zz%4");
}

TEST(StoreFiles, PathsStayInTheFolder) {
    const CQB_FilePath folder(L"/data/Pens");
    CQB_FilePath path;
    ASSERT_TRUE(tarnix::document::store_file_path(folder, L"../../etc/x", L"pens", path));
    EXPECT_EQ(path.GetPath(), L"/data/Pens/%2E.%2F..%2Fetc%2Fx.pens");
    CQB_FilePath untouched(L"/kept");
    EXPECT_FALSE(tarnix::document::store_file_path(folder, L"", L"pens", untouched));
    EXPECT_FALSE(
        tarnix::document::store_file_path(folder, std::wstring(251, L'a'), L"pens", untouched));
    EXPECT_EQ(untouched.GetPath(), L"/kept");
    EXPECT_TRUE(
        tarnix::document::store_file_path(folder, std::wstring(250, L'a'), L"pens", untouched));
}

TEST(StoreFiles, ReplaceLeavesTheOldFileOnFailure) {
    TempFolder dir;
    const CQB_FilePath path(dir.wat("set.pens"));
    ASSERT_TRUE(tarnix::document::replace_file_contents(path, "first", 5));
    ASSERT_TRUE(tarnix::document::replace_file_contents(path, "second", 6));
    EXPECT_EQ(dir.read("set.pens"), "second");
    struct stat st {};
    ASSERT_EQ(stat(dir.at("set.pens").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // A folder where the file should be: the rename fails, nothing is left behind.
    dir.mkdir("taken.pens");
    EXPECT_FALSE(
        tarnix::document::replace_file_contents(CQB_FilePath(dir.wat("taken.pens")), "x", 1));
    EXPECT_FALSE(
        tarnix::document::replace_file_contents(CQB_FilePath(dir.wat("missing/a.pens")), "x", 1));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"set.pens", "taken.pens"}));
}

}  // namespace
