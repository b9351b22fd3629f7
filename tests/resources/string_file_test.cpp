// Tests of the string-table file reader and the built-in table.
#include "resources/string_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "resources/string_data.h"

namespace {

using tarnix::resources::parse_string_file;

TEST(StringFile, ReadsEntriesAndEscapes) {
    std::map<unsigned int, std::string> got;
    std::string error;
    const std::string file =
        "\xEF\xBB\xBF# comment\n\n1\tOne\r\n20\tTab\\there\\nand \\\\ "
        "slash\n65535\t\n7\tcaf\xC3\xA9";
    ASSERT_TRUE(parse_string_file(
        file, [&](unsigned int id, const std::string& text) { got[id] = text; }, error))
        << error;
    const std::map<unsigned int, std::string> expected = {
        {1, "One"}, {20, "Tab\there\nand \\ slash"}, {65535, ""}, {7, "caf\xC3\xA9"}};
    EXPECT_EQ(got, expected);
}

TEST(StringFile, RejectsBadLinesNamingThem) {
    struct Case {
        std::string file;
        std::string error_start;
    };
    const Case cases[] = {
        {"1\tok\nx\tbad\n", "line 2: "},    {"65536\ttoo big\n", "line 1: "},
        {"\tno id\n", "line 1: "},          {"12 no tab\n", "line 1: "},
        {"3\tbad \xFF byte\n", "line 1: "}, {"3\toverlong \xC0\xAF\n", "line 1: "},
        {"3\tcut \xE2\x82", "line 1: "},    {"3\tunknown \\q escape\n", "line 1: "},
        {"3\ttrailing \\", "line 1: "},     {"4\t" + std::string(5000, 'x') + "\n", "line 1: "},
    };
    for (const Case& c : cases) {
        std::string error;
        int seen = 0;
        EXPECT_FALSE(parse_string_file(
            c.file, [&](unsigned int, const std::string&) { ++seen; }, error))
            << c.file.substr(0, 40);
        EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << error;
    }
}

TEST(BuiltinStrings, SortedAndUnique) {
    std::size_t count = 0;
    const tarnix::resources::StringEntry* entries = tarnix::resources::builtin_strings(count);
    ASSERT_GT(count, 0u);
    for (std::size_t i = 1; i < count; ++i) {
        EXPECT_LT(entries[i - 1].id, entries[i].id);
    }
}

}  // namespace
