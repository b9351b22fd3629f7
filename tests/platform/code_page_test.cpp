// Tests of the code-page conversions.
#include "platform/sys/code_page.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnix::platform;

TEST(CodePage, Cp1252BothWays) {
    struct Case {
        std::string ansi;
        std::wstring wide;
    };
    const Case cases[] = {
        {"", L""},
        {"abc", L"abc"},
        {"\x80\x9F\xA0\xFF", L"\u20AC\u0178\u00A0\u00FF"},
        {"\x81\x8D\x8F\x90\x9D", L"\u0081\u008D\u008F\u0090\u009D"},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ansi_to_wide(c.ansi), c.wide);
        EXPECT_EQ(wide_to_ansi(c.wide), c.ansi);
    }
}

TEST(CodePage, UnmappableCharacters) {
    EXPECT_EQ(wide_to_ansi(L"a\u4E2Db\U0001F600"), "a?b?");
    std::string out = "x";
    EXPECT_FALSE(wide_to_bytes(kAnsiCodePage, L"a\u4E2D", out, false));
    EXPECT_EQ(out, "");
}

TEST(CodePage, LongTextsGrowTheirBuffers) {
    const std::wstring wide(5000, L'\u20AC');
    std::string utf8;
    ASSERT_TRUE(wide_to_utf8(wide, utf8));
    EXPECT_EQ(utf8.size(), 15000u);
    std::wstring back;
    ASSERT_TRUE(utf8_to_wide(utf8, back));
    EXPECT_EQ(back, wide);
    const std::wstring mixed = std::wstring(3000, L'\u4E2D') + L"end";
    EXPECT_EQ(wide_to_ansi(mixed), std::string(3000, '?') + "end");
}

TEST(CodePage, UnknownCodePageFails) {
    std::wstring out;
    EXPECT_FALSE(bytes_to_wide("NO-SUCH-CODE-PAGE", "abc", out));
}

}  // namespace
