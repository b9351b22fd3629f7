// Numbers in files round-trip in the C locale even while the user's locale writes "1,5".
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/streams/ofstream.h"
#include "core/system/debug_log.h"
#include "core/text/c_format.h"
#include "core/text/wstring.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::core::format_c;
using tarnix::core::parse_c_double;
using tarnix::test::set_decimal_comma_locale;
using tarnix::test::TempFolder;

class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        TARNIX_IGNORE_LIBC_LOCALE_ALLOCATIONS;
        // The formatters make their C locales once; make them before LOCPATH is set.
        format_c("%d", 1);
        CQB_WString().Format(L"%d", 1);
        name_ = set_decimal_comma_locale(scratch_);
        if (name_.empty()) {
            GTEST_SKIP() << "no decimal-comma locale installed";
        }
        std::locale::global(std::locale(name_.c_str()));
    }
    void TearDown() override {
        TARNIX_IGNORE_LIBC_LOCALE_ALLOCATIONS;
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
    }

    TempFolder scratch_;
    std::string name_;
};

TEST_F(DecimalCommaLocale, NumbersRoundTripInTheCLocale) {
    char native[32];
    std::snprintf(native, sizeof native, "%.1f", 1.5);
    ASSERT_STREQ(native, "1,5");  // the user's locale is really in force

    const double values[] = {0.2, 1.5, -1234.5678, 96.0};
    for (const double v : values) {
        const std::string text = format_c("%.4f", v);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        double back = 0;
        ASSERT_TRUE(parse_c_double(text, back)) << text;
        EXPECT_NEAR(back, v, 5e-5);
    }

    CQB_WString colour;
    colour.Format(L"rgb;%.4f;%.4f;%.4f", 0.2, 0.5, 1.0);
    EXPECT_STREQ(colour.c_str(), L"rgb;0.2000;0.5000;1.0000");

    TempFolder tmp;
    {
        CQB_OFStream out;
        ASSERT_TRUE(out.Open(tmp.wat("n.txt").c_str(), std::ios::binary, 65001));
        out << 2.5 << ';' << 1234567 << ';' << 0.125;
    }
    EXPECT_EQ(tmp.read("n.txt"), "2.5;1234567;0.125");

    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(tmp.wat("log.txt"))));
    LogMessage(&log, "%f", 0.75);
    EXPECT_EQ(tmp.read("log.txt"), "0.750000\r\n");

    std::vector<double> parsed;
    std::string field;
    std::istringstream fields(tmp.read("n.txt"));
    while (std::getline(fields, field, ';')) {
        double v = 0;
        ASSERT_TRUE(parse_c_double(field, v)) << field;
        parsed.push_back(v);
    }
    EXPECT_EQ(parsed, (std::vector<double>{2.5, 1234567, 0.125}));
}

TEST(CNumbers, ParseRejectsPartialAndLocaleText) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5}, {" -2e3 ", true, -2000}, {"+0.25", true, 0.25}, {"1,5", false, 0},
        {"", false, 0},     {"1.5x", false, 0},      {"abc", false, 0},     {"+-1", false, 0},
    };
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(parse_c_double(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
    long long n = 0;
    EXPECT_TRUE(tarnix::core::parse_c_int(" 42", n));
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(tarnix::core::parse_c_int("4.2", n));
}

}  // namespace
