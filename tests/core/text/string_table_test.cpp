// Tests of string-table look-up with and without a language pack.
#include "core/text/string_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/text/wstring.h"

namespace {

using namespace tarnix::core;

std::string data_file(const char* name) {
    const char* root = std::getenv("TARNIX_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/strings/" + name;
}

class StringTable : public ::testing::Test {
protected:
    void TearDown() override { unload_language_pack(); }
};

TEST_F(StringTable, BuiltInText) {
    CQB_WString s(133u);
    EXPECT_STREQ(s.c_str(), L"Error");
    EXPECT_TRUE(s.LoadResource(133));
}

TEST_F(StringTable, LanguagePackFirstThenProgram) {
    ASSERT_TRUE(load_language_pack(data_file("pack_de.str")));
    struct Case {
        unsigned int id;
        bool found;
        std::wstring expected;
    };
    const Case cases[] = {
        {133, true, L"Fehler"},
        {60000, true, std::wstring(255, L'L')},
        {60001, false, L"kept"},  // a format with no original to match
        {60002, true, L"Mit Zeilen\numbruch \u00E4"},
        {60999, false, L"kept"},
    };
    for (const Case& c : cases) {
        CQB_WString s(L"kept");
        EXPECT_EQ(s.LoadResource(c.id), c.found) << c.id;
        EXPECT_EQ(s.ToStdWString(), c.expected) << c.id;
    }
}

TEST_F(StringTable, PackFormatMustMatchOriginal) {
    ASSERT_TRUE(load_language_pack(data_file("pack_bad_format.str")));
    CQB_WString s;
    EXPECT_TRUE(s.LoadResource(133));
    EXPECT_STREQ(s.c_str(), L"Error");
}

TEST_F(StringTable, BadPackKeepsThePreviousOne) {
    ASSERT_TRUE(load_language_pack(data_file("pack_de.str")));
    std::string error;
    EXPECT_FALSE(load_language_pack(data_file("pack_malformed.str"), &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(load_language_pack(data_file("no_such_pack.str")));
    EXPECT_STREQ(CQB_WString(133u).c_str(), L"Fehler");
    unload_language_pack();
    EXPECT_STREQ(CQB_WString(133u).c_str(), L"Error");
}

TEST(FormatConversions, ListsConversionsInOrder) {
    struct Case {
        const wchar_t* text;
        const char* expected;
    };
    const Case cases[] = {
        {L"plain", ""},        {L"%d of %s", "ds"}, {L"%-5.2f%%", "f"},
        {L"%*d %I64u", "*du"}, {L"%ls %hs", "ss"},  {L"100%", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_conversions(c.text), c.expected) << c.text;
    }
}

}  // namespace
