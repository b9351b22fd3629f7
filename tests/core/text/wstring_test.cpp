// Tests of CQB_WString, the string-vector helpers and the std conversions.
#include "core/text/wstring.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

TEST(WString, EmptyFormsHaveCapacityOne) {
    const CQB_WString plain;
    const CQB_WString from_null_wide(static_cast<const wchar_t*>(nullptr));
    const CQB_WString from_null_ansi(static_cast<const char*>(nullptr));
    const CQB_WString from_wide = CQB_WString::FromWide(nullptr);
    for (const CQB_WString* s : {&plain, &from_null_wide, &from_null_ansi, &from_wide}) {
        EXPECT_STREQ(s->c_str(), L"");
        EXPECT_EQ(s->Capacity(), 1u);
    }
}

TEST(WString, SetReportsNullInput) {
    CQB_WString s(L"abc");
    EXPECT_FALSE(s.Set(nullptr));
    EXPECT_STREQ(s.c_str(), L"");
    EXPECT_TRUE(s.Set(L"xyz"));
    EXPECT_STREQ(s.c_str(), L"xyz");
    EXPECT_FALSE(s.SetAnsi(nullptr));
    EXPECT_STREQ(s.c_str(), L"");
    s.Set(L"q");
    EXPECT_FALSE(s.SetUtf8(nullptr));
    EXPECT_STREQ(s.c_str(), L"");
}

TEST(WString, CopyIsDeepAndExact) {
    CQB_WString a;
    a.Reserve(50);
    a.Set(L"hello");
    const CQB_WString b(a);
    EXPECT_EQ(b.Capacity(), 6u);
    EXPECT_NE(a.c_str(), b.c_str());
    a.Set(L"HELLO");
    EXPECT_STREQ(b.c_str(), L"hello");
    CQB_WString c;
    c = a;
    EXPECT_STREQ(c.c_str(), L"HELLO");
    CQB_WString d(std::move(c));
    EXPECT_STREQ(d.c_str(), L"HELLO");
    EXPECT_STREQ(c.c_str(), L"");
}

TEST(WString, ReserveKeepsOrDropsText) {
    CQB_WString s(L"abcd");
    ASSERT_EQ(s.Capacity(), 5u);
    s.Reserve(3);
    EXPECT_STREQ(s.c_str(), L"abcd");
    s.Reserve(5);
    EXPECT_STREQ(s.c_str(), L"abcd");
    s.Reserve(6);
    EXPECT_STREQ(s.c_str(), L"");
    EXPECT_EQ(s.Capacity(), 6u);
}

TEST(WString, CapacityOnlyGrows) {
    CQB_WString s(L"a long text here");
    const auto capacity = s.Capacity();
    s.Set(L"x");
    EXPECT_EQ(s.Capacity(), capacity);
    EXPECT_STREQ(s.c_str(), L"x");
}

TEST(WString, AppendBuildsExactly) {
    CQB_WString s(L"ab");
    EXPECT_TRUE(s.Append(L"cde"));
    EXPECT_STREQ(s.c_str(), L"abcde");
    EXPECT_EQ(s.Capacity(), 6u);
    EXPECT_FALSE(s.Append(nullptr));
    EXPECT_TRUE(s.AppendString(s));
    EXPECT_STREQ(s.c_str(), L"abcdeabcde");
}

TEST(WString, AppendCharsBuildsZeroSeparatedList) {
    CQB_WString s;
    EXPECT_TRUE(s.AppendChars(L"All Files", 9));
    EXPECT_TRUE(s.AppendChars(L"\0", 1));
    EXPECT_TRUE(s.AppendChars(L"*.*", 3));
    EXPECT_TRUE(s.AppendChars(L"\0", 1));
    EXPECT_TRUE(s.AppendChars(L"\0", 1));
    ASSERT_EQ(s.Capacity(), 16u);
    const wchar_t expected[16] = {L'A', L'l', L'l', L' ', L'F', L'i', L'l', L'e',
                                  L's', 0,    L'*', L'.', L'*', 0,    0,    0};
    EXPECT_EQ(std::wmemcmp(s.c_str(), expected, 16), 0);
    EXPECT_STREQ(s.c_str(), L"All Files");
    EXPECT_FALSE(s.AppendChars(nullptr, 2));
    EXPECT_EQ(s.Capacity(), 16u);
}

TEST(WString, EqualsCaseFlag) {
    const CQB_WString s(L"Design.SVG");
    EXPECT_TRUE(s.Equals(L"design.svg", false));
    EXPECT_FALSE(s.Equals(L"design.svg", true));
    EXPECT_TRUE(s.Equals(L"Design.SVG", true));
    EXPECT_FALSE(s.Equals(L"Design.SV", false));
    EXPECT_TRUE(CQB_WString().Equals(nullptr, true));
    EXPECT_FALSE(s.Equals(nullptr, false));
}

TEST(WString, AnsiIsCp1252) {
    // 0x80 is the euro sign, 0xE9 e-acute, 0x93/0x94 curly quotes; 0x81 is unassigned and
    // passes through.
    const CQB_WString s("\x80 caf\xE9 \x93q\x94 \x81");
    EXPECT_STREQ(s.c_str(), L"\u20AC caf\u00E9 \u201Cq\u201D \u0081");
    EXPECT_TRUE(s.EqualsAnsi("\x80 caf\xE9 \x93q\x94 \x81"));
    EXPECT_FALSE(s.EqualsAnsi("\x80 cafe \x93q\x94 \x81"));
}

TEST(WString, Utf8RoundTrip) {
    struct Case {
        const char* utf8;
        const wchar_t* wide;
    };
    const Case cases[] = {
        {"", L""},
        {"plain", L"plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC", L"caf\u00E9 \u20AC"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},
    };
    for (const Case& c : cases) {
        CQB_WString s;
        EXPECT_TRUE(s.SetUtf8(c.utf8)) << c.utf8;
        EXPECT_STREQ(s.c_str(), c.wide);
        EXPECT_EQ(s.ToUtf8StdString(), c.utf8);
        char* owned = s.ToUtf8();
        EXPECT_STREQ(owned, c.utf8);
        delete[] owned;
    }
}

TEST(WString, Utf8FailuresLeaveNothingPartial) {
    CQB_WString s(L"before");
    EXPECT_FALSE(s.SetUtf8("ab\xC3"));  // cut sequence
    EXPECT_STREQ(s.c_str(), L"");
    s.Set(L"before");
    EXPECT_FALSE(
        s.SetUtf8("a\xFF"
                  "b"));
    EXPECT_STREQ(s.c_str(), L"");
    EXPECT_FALSE(s.SetUtf8("\xC0\xAF"));  // overlong '/'
    const wchar_t lone_surrogate[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    s.Set(lone_surrogate);
    EXPECT_EQ(s.ToUtf8StdString(), "");
    char* owned = s.ToUtf8();
    EXPECT_EQ(owned[0], '\0');
    delete[] owned;
}

TEST(WString, FormatTakesWideStrings) {
    CQB_WString s;
    EXPECT_TRUE(s.Format(L"%s has %d cuts at %.2f mm", L"D\u00E9cor", 3, 2.5));
    EXPECT_STREQ(s.c_str(), L"D\u00E9cor has 3 cuts at 2.50 mm");
    EXPECT_TRUE(s.Format(L"[%5s|%-4s|%.2s]", L"ab", L"c", L"xyz"));
    EXPECT_STREQ(s.c_str(), L"[   ab|c   |xy]");
    EXPECT_TRUE(s.Format(L"%hs and %S and %ls", "narrow", "also", L"wide"));
    EXPECT_STREQ(s.c_str(), L"narrow and also and wide");
    EXPECT_TRUE(s.Format(L"%c%c %I64d %u %x 100%%", L'\u00E9', L'z', 1LL << 40, 7u, 255));
    EXPECT_STREQ(s.c_str(), L"\u00E9z 1099511627776 7 ff 100%");
    EXPECT_TRUE(s.Format(L"%2$s-%1$s", L"a", L"b"));
    EXPECT_STREQ(s.c_str(), L"b-a");
}

TEST(WString, FormatGrowsByDoubling) {
    struct Case {
        std::size_t length;
    };
    const Case cases[] = {{0}, {255}, {256}, {10000}};
    for (const Case& c : cases) {
        const std::wstring arg(c.length, L'x');
        CQB_WString s;
        EXPECT_TRUE(s.Format(L"%s", arg.c_str()));
        EXPECT_EQ(s.Length(), c.length);
        EXPECT_EQ(s.ToStdWString(), arg);
        EXPECT_EQ(s.Capacity(), c.length + 1);
    }
}

TEST(WString, LoadResourceMissingKeepsText) {
    CQB_WString s(L"kept");
    EXPECT_FALSE(s.LoadResource(0xFFFFFFF0u));
    EXPECT_STREQ(s.c_str(), L"kept");
    const CQB_WString missing(0xFFFFFFF0u);
    EXPECT_STREQ(missing.c_str(), L"");
    EXPECT_EQ(missing.Capacity(), 1u);
}

CQB_WStringVector make_vector(std::initializer_list<const wchar_t*> texts) {
    CQB_WStringVector vec;
    for (const wchar_t* t : texts) {
        WStringVectorAppendCopy(vec, CQB_WString(t));
    }
    return vec;
}

TEST(WStringVector, MakeUniqueName) {
    struct Case {
        std::initializer_list<const wchar_t*> entries;
        const wchar_t* name;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {{}, L"Layer", L"Layer_1"},
        {{L"Layer", L"Layer_1"}, L"Layer", L"Layer_2"},
        {{L"Layer_1", L"Layer_3"}, L"Layer", L"Layer_2"},
        {{L"layer_1"}, L"Layer", L"Layer_1"},
    };
    for (const Case& c : cases) {
        const CQB_WStringVector vec = make_vector(c.entries);
        CQB_WString name(c.name);
        WStringVectorMakeUniqueName(vec, name);
        EXPECT_STREQ(name.c_str(), c.expected);
    }
}

TEST(WStringVector, RemoveAndIndexOf) {
    CQB_WStringVector vec = make_vector({L"a", L"b", L"a", L"c"});
    EXPECT_EQ(WStringVectorIndexOf(vec, L"a"), 0);
    EXPECT_EQ(WStringVectorIndexOf(vec, L"A"), -1);
    EXPECT_TRUE(WStringVectorRemove(vec, L"a"));
    ASSERT_EQ(vec.size(), 3u);
    EXPECT_STREQ(vec[0]->c_str(), L"b");
    EXPECT_EQ(WStringVectorIndexOf(vec, L"a"), 1);
    EXPECT_FALSE(WStringVectorRemove(vec, L"z"));
    WStringVectorClear(vec);
    EXPECT_TRUE(vec.empty());
    EXPECT_EQ(WStringVectorIndexOf(vec, L"a"), -1);
    vec = make_vector({L"x"});
    WStringVectorFree(vec);
    EXPECT_EQ(vec.capacity(), 0u);
}

TEST(StdStringConversion, CurrentLocaleMultibyte) {
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = previous ? previous : "C";
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    EXPECT_EQ(AnsiStdStringToWide("caf\xC3\xA9"), L"caf\u00E9");
    EXPECT_EQ(WideStdStringToAnsi(L"caf\u00E9"), "caf\xC3\xA9");
    EXPECT_EQ(AnsiStdStringToWide("bad\xFF"), L"");
    EXPECT_EQ(AnsiStdStringToWide(""), L"");
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(WideStdStringToAnsi(L"caf\u00E9"), "");
    EXPECT_EQ(WideStdStringToAnsi(L"plain"), "plain");
    std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
