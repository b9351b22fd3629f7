// Tests of CQB_PrefsManager: typed reads by size, strings, multi-strings and colour texts.
#include "core/settings/prefs_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/color.h"
#include "core/text/wstring.h"
#include "platform/sys/prefs_store.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const wchar_t* kPrefsKey = L"SOFTWARE\\Holvane\\Tarnix2";

class PrefsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tarnix::platform::set_prefs_roots(temp_.at("user"), temp_.at("machine"));
        ASSERT_TRUE(
            prefs_.Open(kPrefsKey, CQB_PrefsManager::kRootUser, CQB_PrefsManager::kAccessAll));
    }
    void TearDown() override {
        prefs_.Close();
        tarnix::platform::set_prefs_roots("", "");
    }
    tarnix::test::TempFolder temp_;
    CQB_PrefsManager prefs_;
};

TEST_F(PrefsManagerTest, ReadsAskForASizeAndAcceptAnyTypeOfThatSize) {
    ASSERT_TRUE(prefs_.WriteDword(L"dw", std::int32_t{-2}));
    ASSERT_TRUE(prefs_.WriteDouble(L"real", 1.5));
    double d = 9.0;
    EXPECT_FALSE(prefs_.ReadDouble(L"dw", d));
    EXPECT_EQ(d, 9.0);
    std::int64_t q = 0;
    ASSERT_TRUE(prefs_.ReadQword(L"REAL", q));
    EXPECT_EQ(q, 0x3FF8000000000000LL);
    float f = 0;
    EXPECT_TRUE(prefs_.ReadFloat(L"dw", f));
    std::uint32_t u = 0;
    ASSERT_TRUE(prefs_.ReadDword(L"dw", u));
    EXPECT_EQ(u, 0xFFFFFFFEu);
    std::int32_t missing = 4;
    EXPECT_FALSE(prefs_.ReadDword(L"nothing", missing));
    EXPECT_EQ(missing, 4);
    EXPECT_EQ(prefs_.GetLastError(), 2);
}

TEST_F(PrefsManagerTest, FlagsReadAnyNonZeroAsTrueAndWriteZeroOrOne) {
    ASSERT_TRUE(prefs_.WriteDword(L"flag", std::uint32_t{2}));
    bool b = false;
    ASSERT_TRUE(prefs_.ReadBool(L"flag", b));
    EXPECT_TRUE(b);
    ASSERT_TRUE(prefs_.WriteBool(L"flag", true));
    std::uint32_t u = 0;
    ASSERT_TRUE(prefs_.ReadDword(L"flag", u));
    EXPECT_EQ(u, 1u);
}

TEST_F(PrefsManagerTest, BinaryReadsAreBoundedByTheCallersBuffer) {
    const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(prefs_.WriteBinary(L"bin", bytes, 6));
    std::uint8_t small[4] = {};
    EXPECT_EQ(prefs_.ReadBinary(L"bin", small, 4), 0u);
    std::uint8_t big[8] = {};
    EXPECT_EQ(prefs_.ReadBinary(L"bin", big, 8), 6u);
    std::vector<std::uint8_t> whole;
    EXPECT_EQ(prefs_.ReadBinaryWhole(L"bin", whole), 6u);
    EXPECT_EQ(whole, std::vector<std::uint8_t>(bytes, bytes + 6));
    std::uint32_t size = 0;
    auto copy = prefs_.ReadBinaryAlloc(L"bin", size);
    ASSERT_TRUE(copy);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(prefs_.ReadBinaryAlloc(L"none", size), nullptr);
}

TEST_F(PrefsManagerTest, StringsOfAnyLengthAndMultiStringsJoinedWithLineBreaks) {
    const std::wstring long_text(5000, L'\u00e9');
    ASSERT_TRUE(prefs_.WriteString(L"long", long_text.c_str()));
    CQB_WString text(L"old");
    ASSERT_TRUE(prefs_.ReadString(L"long", text));
    EXPECT_EQ(text.ToStdWString(), long_text);

    wchar_t buffer[16] = L"keep";
    EXPECT_FALSE(prefs_.ReadStringToBuffer(L"long", buffer, 16));
    EXPECT_STREQ(buffer, L"");
    ASSERT_TRUE(prefs_.WriteString(L"short", L"fits"));
    EXPECT_TRUE(prefs_.ReadStringToBuffer(L"short", buffer, 16));
    EXPECT_STREQ(buffer, L"fits");
    EXPECT_FALSE(prefs_.ReadStringToBuffer(L"short", buffer, 4));

    CQB_WString unchanged(L"x");
    EXPECT_FALSE(prefs_.ReadString(L"missing", unchanged));
    EXPECT_STREQ(unchanged.c_str(), L"x");

    tarnix::platform::set_prefs_roots(temp_.at("user"), temp_.at("machine"));
    prefs_.Close();
    {
        std::uint32_t error = 0;
        auto key = tarnix::platform::PrefsKey::open(tarnix::platform::PrefsRoot::kUser, kPrefsKey,
                                                    true, error);
        std::vector<std::uint8_t> multi;
        tarnix::platform::append_utf16le(std::wstring(L"a\0b\0\0", 5), multi);
        ASSERT_EQ(
            key->set(L"multi", tarnix::platform::kPrefsMultiString, multi.data(), multi.size()),
            0u);
    }
    ASSERT_TRUE(prefs_.Open(kPrefsKey, CQB_PrefsManager::kRootUser, CQB_PrefsManager::kAccessRead));
    struct Case {
        const wchar_t* before;
        const wchar_t* after;
    };
    for (const Case& c : {Case{L"", L"a\r\nb\r\n"}, Case{L"x", L"xa\r\nb\r\n"}}) {
        CQB_WString joined(c.before);
        ASSERT_TRUE(prefs_.ReadString(L"multi", joined));
        EXPECT_STREQ(joined.c_str(), c.after);
    }
    EXPECT_FALSE(prefs_.WriteString(L"no", L"write access"));
}

TEST_F(PrefsManagerTest, ColoursAreWrittenAsModelLetterAndNumbers) {
    struct Case {
        int model;
        double r, g, b, alpha;
        const wchar_t* text;
    };
    const Case cases[] = {
        {CQB_Color::kModelRgb, 1, 0.5, 0, 1, L"r;1.000000;0.500000;0.000000;1.000000;"},
        {CQB_Color::kModelHsv, 1, 0, 0, 0.25, L"h;0.000000;1.000000;1.000000;0.250000;"},
        {CQB_Color::kModelHsv, 1.5, 0, 0, 1, L"h;0.000000;0.000000;0.000000;1.000000;"},
        {CQB_Color::kModelHsv, 0, 0, 1, 1, L"h;240.000000;1.000000;1.000000;1.000000;"},
        {CQB_Color::kModelGrey, 0.5, 0.5, 0.5, 1, L"g;0.500000;1.000000;"},
        {7, 0, 0, 0, 0.5, L"0.500000;"},
    };
    for (const Case& c : cases) {
        CQB_Color color;
        color.model = c.model;
        color.red = c.r;
        color.green = c.g;
        color.blue = c.b;
        color.alpha = c.alpha;
        ASSERT_TRUE(prefs_.WriteColor(L"colour", color));
        CQB_WString text;
        ASSERT_TRUE(prefs_.ReadString(L"colour", text));
        EXPECT_STREQ(text.c_str(), c.text);
    }
    CQB_Color cmyk;
    cmyk.model = CQB_Color::kModelCmyk;
    cmyk.SetCmyk(0.1, 0.2, 0.3, 0.4);
    ASSERT_TRUE(prefs_.WriteColor(L"cmyk", cmyk));
    CQB_Color back;
    ASSERT_TRUE(prefs_.ReadColor(L"cmyk", back));
    EXPECT_TRUE(back.IsEqual(cmyk));
}

TEST_F(PrefsManagerTest, ColourTextsReadByTheirFirstLetter) {
    struct Case {
        const wchar_t* text;
        bool ok;
        int model;
        double red, alpha;
    };
    const Case cases[] = {
        {L"g;0.5;1", true, CQB_Color::kModelGrey, 0.5, 1},
        {L"g;0.5", true, CQB_Color::kModelGrey, 0.5, 0.75},
        {L"r;0.25;0;0;0.5;", true, CQB_Color::kModelRgb, 0.25, 0.5},
        {L"rgb;0.25;0;0", true, CQB_Color::kModelRgb, 0.25, 0.75},
        {L"r;0.25;0", true, CQB_Color::kModelRgb, 0.9, 0.75},
        {L"x;0.5;1", false, CQB_Color::kModelCmyk, 0.9, 0.75},
        {L"", false, CQB_Color::kModelCmyk, 0.9, 0.75},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(prefs_.WriteString(L"c", c.text));
        CQB_Color color;
        color.model = CQB_Color::kModelCmyk;
        color.red = 0.9;
        color.alpha = 0.75;
        EXPECT_EQ(prefs_.ReadColor(L"c", color), c.ok) << c.text;
        EXPECT_EQ(color.model, c.model) << c.text;
        EXPECT_DOUBLE_EQ(color.red, c.red) << c.text;
        EXPECT_DOUBLE_EQ(color.alpha, c.alpha) << c.text;
    }
}

TEST_F(PrefsManagerTest, OpenCloseAndDelete) {
    CQB_PrefsManager other;
    EXPECT_FALSE(other.Open(kPrefsKey, 2, CQB_PrefsManager::kAccessRead));
    EXPECT_FALSE(other.Close());
    EXPECT_FALSE(
        other.Open(kPrefsKey, CQB_PrefsManager::kRootMachine, CQB_PrefsManager::kAccessWrite));
    ASSERT_TRUE(prefs_.WriteDword(L"gone", std::int32_t{1}));
    EXPECT_TRUE(prefs_.ValueExists(L"GONE"));
    EXPECT_TRUE(prefs_.DeleteValue(L"gone"));
    EXPECT_FALSE(prefs_.ValueExists(L"gone"));
    EXPECT_FALSE(prefs_.DeleteValue(L"gone"));
    ASSERT_TRUE(prefs_.WriteDword(L"kept", std::int32_t{3}));
    EXPECT_TRUE(prefs_.Close());
    ASSERT_TRUE(other.Open(kPrefsKey, CQB_PrefsManager::kRootUser, CQB_PrefsManager::kAccessRead));
    std::int32_t v = 0;
    EXPECT_TRUE(other.ReadDword(L"kept", v));
    EXPECT_EQ(v, 3);
    ASSERT_TRUE(prefs_.Open(kPrefsKey, CQB_PrefsManager::kRootUser, CQB_PrefsManager::kAccessAll));
}

}  // namespace
