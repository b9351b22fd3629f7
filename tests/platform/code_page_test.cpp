// Tests of the code-page conversions.
#include "platform/sys/code_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/text_case.h"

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

TEST(CodePage, ConvertersAreReusedFromAFreshState) {
    // A failure part-way through a sequence leaves nothing behind for the next conversion.
    std::wstring wide;
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(utf8_to_wide("ab\xE2\x82", wide)) << round;
        ASSERT_TRUE(utf8_to_wide("\xE2\x82\xAC", wide)) << round;
        EXPECT_EQ(wide, L"\u20AC");
        std::string bytes;
        EXPECT_FALSE(wide_to_bytes("CP1252", L"a\u4E00", bytes, false));
        EXPECT_EQ(wide_to_ansi(L"\u20AC"), "\x80");
    }
    // More code pages than the converters kept open, in turn: each still converts.
    const char* pages[] = {"CP1250", "CP1251", "CP1252", "CP1253",     "CP1254", "CP1255",
                           "CP1256", "CP1257", "CP1258", "ISO-8859-1", "UTF-8"};
    for (int round = 0; round < 2; ++round) {
        for (const char* page : pages) {
            ASSERT_TRUE(bytes_to_wide(page, "Az", wide)) << page;
            EXPECT_EQ(wide, L"Az") << page << ": the last character is flushed too";
        }
    }
    std::string shifted;
    ASSERT_TRUE(wide_to_bytes("ISO-2022-JP", L"a\u3042", shifted, false));
    ASSERT_GE(shifted.size(), 3u);
    EXPECT_EQ(shifted.substr(shifted.size() - 3), "\x1B(B") << "ends back in ASCII";
}

TEST(CodePage, ThreadsConvertAtTheSameTime) {
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 2000; ++i) {
                std::wstring wide;
                std::string bytes;
                if (!bytes_to_wide("CP1252", "\x80x", wide) || wide != L"\u20ACx" ||
                    !wide_to_utf8(L"\u00E9", bytes) || bytes != "\xC3\xA9") {
                    ++wrong[t];
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(CodePage, UnknownCodePageFails) {
    std::wstring out;
    EXPECT_FALSE(bytes_to_wide("NO-SUCH-CODE-PAGE", "abc", out));
}

// The replacing form puts U+FFFD where a byte does not convert, and once for a sequence the
// text ends inside; CP1252 still passes its unassigned bytes through.
TEST(CodePage, ReplacingFormMarksBytesThatDoNotConvert) {
    struct Case {
        const char* page;
        std::string bytes;
        bool strict_converts;
        std::wstring replaced;
    };
    const Case cases[] = {
        {"UTF-8", "a\xFF" "b", false, L"a\uFFFDb"},
        {"UTF-8", "\xC3\xA9t\xE2\x82", false, L"\u00E9t\uFFFD"},
        {"UTF-8", "\x80\x80", false, L"\uFFFD\uFFFD"},
        {"UTF-8", "plain", true, L"plain"},
        {"CP1252", "\x80\x81z", true, L"\u20AC\u0081z"},
        {"ASCII", "ok\xE9", false, L"ok\uFFFD"},
    };
    for (const Case& c : cases) {
        std::wstring strict;
        EXPECT_EQ(bytes_to_wide(c.page, c.bytes, strict), c.strict_converts) << c.bytes;
        std::wstring replaced;
        ASSERT_TRUE(bytes_to_wide(c.page, c.bytes, replaced, true)) << c.bytes;
        EXPECT_EQ(replaced, c.replaced) << c.bytes;
    }
}

// The value forms give what the out-parameter forms give, empty where those fail.
TEST(CodePage, ValueFormsMatchTheOutParameterForms) {
    for (const std::string& bytes : {std::string("plain"), std::string("\xC3\xA9t\xC3\xA9"),
                                     std::string("bad \xC3"), std::string()}) {
        std::wstring out;
        const bool converted = utf8_to_wide(bytes, out);
        EXPECT_EQ(utf8_to_wide(bytes), converted ? out : std::wstring()) << bytes;
    }
    EXPECT_EQ(wide_to_utf8(std::wstring(L"\u00E9t\u00E9")), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(wide_to_utf8(std::wstring(1, wchar_t(0xD800))), "");
}

// One code point at a time gives iconv's bytes at each length's edges; a surrogate still
// encodes, as three bytes.
TEST(CodePage, AppendedCodePointsMatchTheConverter) {
    for (const std::uint32_t code_point : {0x0u, 0x41u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0x20ACu,
                                           0xFFFDu, 0x10000u, 0x1F600u, 0x10FFFFu}) {
        std::string appended = "x";
        append_utf8(code_point, appended);
        EXPECT_EQ(appended, "x" + wide_to_utf8(std::wstring(1, wchar_t(code_point))))
            << std::hex << code_point;
    }
    std::string surrogate;
    append_utf8(0xD800, surrogate);
    EXPECT_EQ(surrogate, "\xED\xA0\x80");
}

// Names of unknown encoding read as UTF-8 when they are, else byte by byte in the ANSI page.
TEST(CodePage, Utf8OrAnsiKeepsEveryNameReadable) {
    EXPECT_EQ(utf8_or_ansi_to_wide("\xC3\xA9t\xC3\xA9"), L"\u00E9t\u00E9");
    EXPECT_EQ(utf8_or_ansi_to_wide("caf\xE9"), L"caf\u00E9");
    EXPECT_EQ(utf8_or_ansi_to_wide("\x80 \xC3"), L"\u20AC \u00C3");
    EXPECT_EQ(utf8_or_ansi_to_wide(""), L"");
}

TEST(TextCase, NamesCompareAndLowerWithoutCase) {
    using tarnix::platform::equal_ignoring_case;
    using tarnix::platform::lower_case;
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool equal;
    };
    for (const Case& c :
         {Case{L"EDIT", L"edit", true}, Case{L"Plyx5", L"pLYX5", true}, Case{L"", L"", true},
          Case{L"edit", L"edits", false}, Case{L"edit", L"", false}, Case{L"a1", L"a2", false}}) {
        EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal) << c.a << L" " << c.b;
        EXPECT_EQ(equal_ignoring_case(c.b, c.a), c.equal) << c.b << L" " << c.a;
    }
    EXPECT_EQ(lower_case(L"Design.SVG"), L"design.svg");
    EXPECT_EQ(lower_case(L""), L"");
}

// Words defined in ASCII fold A to Z alone: other letters and signs keep their case.
TEST(TextCase, AsciiWordsFoldOnlyAToZ) {
    using tarnix::platform::equal_ignoring_ascii_case;
    using tarnix::platform::lower_ascii;
    EXPECT_EQ(lower_ascii(L"PLYX5.\u00C9T\u00C9@[Z]"), L"plyx5.\u00C9t\u00C9@[z]");
    EXPECT_EQ(lower_ascii('Q'), 'q');
    EXPECT_EQ(lower_ascii('@'), '@');
    EXPECT_EQ(tarnix::platform::upper_ascii(L"plyx5.\u00E9T\u00E9@{z}`"),
              L"PLYX5.\u00E9T\u00E9@{Z}`");
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    for (const Case& c :
         {Case{"TRUE", "true", true}, Case{"xMl", "XmL", true}, Case{"", "", true},
          Case{"true", "tru", false}, Case{"@", "`", false}, Case{"[", "{", false}}) {
        EXPECT_EQ(equal_ignoring_ascii_case(c.a, c.b), c.equal) << c.a << " " << c.b;
    }
    EXPECT_TRUE(equal_ignoring_ascii_case(L"OPF", L"opf"));
    EXPECT_FALSE(equal_ignoring_ascii_case(L"\u00C9", L"\u00E9"));
}

// A static object's destructor (a document deleting its files, say) converts text after the
// thread's converter cache has closed at exit.
struct ConvertsWhenDestroyed {
    ~ConvertsWhenDestroyed() {
        std::string bytes;
        if (!wide_to_utf8(L"\u00E9", bytes) || bytes != "\xC3\xA9") {
            std::_Exit(3);
        }
    }
};

TEST(CodePage, ConvertsAfterTheThreadCacheClosedAtExit) {
    EXPECT_EXIT(
        {
            std::string bytes;
            wide_to_utf8(L"x", bytes);
            static ConvertsWhenDestroyed last;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
