// SVG numbers, lengths, transform lists, path data and point lists, in the C locale and again
// under a decimal-comma locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>
#include <vector>

#include "formats/svg/svg_numbers.h"
#include "formats/svg/svg_trace.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace qbsvgparser;

std::vector<std::string> segments(const SvgPathData& pd) {
    static const char* kNames[] = {
        "MoveTo", "", "LineTo",           "", "", "", "",      "", "CurveTo",  "",
        "",       "", "QuadraticCurveTo", "", "", "", "ArcTo", "", "ClosePath"};
    std::vector<std::string> out;
    std::size_t at = 0;
    for (const std::uint8_t op : pd.ops) {
        std::string line = kNames[op];
        for (int i = 0; i < path_op_arity(op); ++i) {
            line += " " + svg_trace_number(pd.numbers[at++]);
        }
        out.push_back(line);
    }
    return out;
}

void check_transforms() {
    struct Case {
        const char* text;
        double x, y;
        double ex, ey;
        int status;
    };
    const Case cases[] = {
        {"translate(10) scale(2)", 1, 1, 12, 2, 0},
        {"rotate(90 10 10)", 20, 10, 10, 20, 0},
        {"translate(1,2,3)", 5, 7, 5, 7, 6},
        {"matrix(1 2 3 4 5 6)", 1, 1, 9, 12, 0},
        {"scale(2,3)", 1, 1, 2, 3, 0},
        {"scale(2)translate(1 1)", 0, 0, 2, 2, 0},
        {"rotate(90)", 1, 0, 0, 1, 0},
        {"rotate(90 10)", 1, 0, 0, 1, 0},
        {"skewX(45)", 0, 1, 1, 1, 0},
        {"skewY(45)", 1, 0, 1, 1, 0},
        {" , translate(1.5e1 , -2.5)", 0, 0, 15, -2.5, 0},
        {"", 3, 4, 3, 4, 0},
        {"translate(10,0) shear(1)", 0, 0, 10, 0, 6},
        {"translate(10", 0, 0, 0, 0, 6},
        {"matrix(1 0 0 1 0)", 0, 0, 0, 0, 6},
        {"scale(1 2 3 4 5 6 7)", 1, 1, 1, 1, 6},
        {"translate 5", 0, 0, 0, 0, 6},
        {"abcdefghijklmnopqrstuvwxyzabcdef(1)", 1, 1, 1, 1, 6},
        {"Translate(5)", 0, 0, 0, 0, 6},
    };
    for (const Case& c : cases) {
        SvgMatrix m;
        EXPECT_EQ(parse_transform(c.text, m), c.status) << c.text;
        EXPECT_NEAR(m.a * c.x + m.c * c.y + m.e, c.ex, 1e-9) << c.text;
        EXPECT_NEAR(m.b * c.x + m.d * c.y + m.f, c.ey, 1e-9) << c.text;
    }
}

void check_path_data() {
    struct Case {
        const char* d;
        std::vector<std::string> expected;
        int status;
    };
    const Case cases[] = {
        {"M10 20 30 40 50 60", {"MoveTo 10 20", "LineTo 30 40", "LineTo 50 60"}, 0},
        {"m1 1 2 2", {"MoveTo 1 1", "LineTo 3 3"}, 0},
        {"M0 0 C 0 10 10 10 10 0 S 20 -10 20 0",
         {"MoveTo 0 0", "CurveTo 0 10 10 10 10 0", "CurveTo 10 -10 20 -10 20 0"},
         0},
        {"M0 0 L10 0 Z L5 5", {"MoveTo 0 0", "LineTo 10 0", "ClosePath", "LineTo 5 5"}, 0},
        {"M1 1 L10 0 z l5 5", {"MoveTo 1 1", "LineTo 10 0", "ClosePath", "LineTo 6 6"}, 0},
        {"M0 0 X 5", {"MoveTo 0 0"}, 6},
        {"M0 0 A 5 10 30 1 0 20 20", {"MoveTo 0 0", "ArcTo 5 10 30 1 0 20 20"}, 0},
        {"M1 2 a5 5 0 0 1 10 0", {"MoveTo 1 2", "ArcTo 5 5 0 0 1 11 2"}, 0},
        {"M0 0 H10 V5 h-3 v-2",
         {"MoveTo 0 0", "LineTo 10 0", "LineTo 10 5", "LineTo 7 5", "LineTo 7 3"},
         0},
        {"M0 0 Q5 10 10 0 T20 0",
         {"MoveTo 0 0", "QuadraticCurveTo 5 10 10 0", "QuadraticCurveTo 15 -10 20 0"},
         0},
        {"M0 0 T10 0", {"MoveTo 0 0", "QuadraticCurveTo 0 0 10 0"}, 0},
        {"M0 0 S10 10 20 0", {"MoveTo 0 0", "CurveTo 0 0 10 10 20 0"}, 0},
        {"M0 0 c1 1 2 2 3 3 s1 1 2 2",
         {"MoveTo 0 0", "CurveTo 1 1 2 2 3 3", "CurveTo 4 4 4 4 5 5"},
         0},
        {"M0,0L10,0", {"MoveTo 0 0", "LineTo 10 0"}, 0},
        {"M.5.5-1-1", {"MoveTo 0.5 0.5", "LineTo -1 -1"}, 0},
        {"M0 0 L10", {"MoveTo 0 0"}, 0},
        {"M0 0 L10 X", {"MoveTo 0 0"}, 6},
        {"M0 0 Z 5", {"MoveTo 0 0", "ClosePath"}, 6},
        {"M0 0 L 1e400 0", {"MoveTo 0 0"}, 6},
        {"M0 0 L 1 -1e999", {"MoveTo 0 0"}, 6},
        {"M0 0 L inf 0", {"MoveTo 0 0"}, 6},
        {"M0 0 L nan 0", {"MoveTo 0 0"}, 6},
        {"M0 0 L 1e-400 2", {"MoveTo 0 0", "LineTo 0 2"}, 0},
        {"10 20", {}, 6},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        SvgPathData pd;
        EXPECT_EQ(parse_path_data(c.d, pd), c.status) << c.d;
        EXPECT_EQ(segments(pd), c.expected) << c.d;
    }
}

void check_lengths() {
    struct Case {
        const char* text;
        bool ok;
        double value;
        int unit;
    };
    const Case cases[] = {
        {"50%", true, 50, SvgUnitPercent},
        {"10mm", true, 10, SvgUnitMm},
        {"10 Mm", true, 10, SvgUnitPx},
        {"12px  ", true, 12, SvgUnitPx},
        {"3in", true, 3, SvgUnitIn},
        {"2.5cm", true, 2.5, SvgUnitCm},
        {"1e2pt", true, 100, SvgUnitPt},
        {"7pc", true, 7, SvgUnitPc},
        {"1.5em", true, 1.5, SvgUnitEm},
        {"-2ex", true, -2, SvgUnitEx},
        {" 5", true, 5, SvgUnitPx},
        {"5 mm", true, 5, SvgUnitPx},
        {"5MM", true, 5, SvgUnitPx},
        {"abc", false, 0, 0},
        {"", false, 0, 0},
        {"1,5mm", true, 1, SvgUnitPx},
    };
    for (const Case& c : cases) {
        SvgLength length{-1, -1, 1};
        EXPECT_EQ(parse_length(c.text, length), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(length.value, c.value) << c.text;
            EXPECT_EQ(length.unit, c.unit) << c.text;
            EXPECT_EQ(length.orientation, 1) << c.text;
        }
    }
}

void check_points() {
    struct Case {
        const char* points;
        bool polygon;
        std::vector<std::string> expected;
        int status;
    };
    const Case cases[] = {
        {"0,0 10,0 10,10", false, {"MoveTo 0 0", "LineTo 10 0", "LineTo 10 10"}, 0},
        {"0,0 10,0 10,10 5", false, {"MoveTo 0 0", "LineTo 10 0", "LineTo 10 10"}, 6},
        {"0,0 10,0 10,10", true, {"MoveTo 0 0", "LineTo 10 0", "LineTo 10 10", "ClosePath"}, 0},
        {"0,0 10,0 10,10 5", true, {"MoveTo 0 0", "LineTo 10 0", "LineTo 10 10"}, 6},
        {" 1.5 2.5,-3-4 ", false, {"MoveTo 1.5 2.5", "LineTo -3 -4"}, 0},
        {"0 0 x 1", false, {"MoveTo 0 0"}, 6},
        {"0 0 1e999 1", false, {"MoveTo 0 0"}, 6},
    };
    for (const Case& c : cases) {
        SvgPathData pd;
        EXPECT_EQ(parse_points(c.points, pd, c.polygon), c.status) << c.points;
        EXPECT_EQ(segments(pd), c.expected) << c.points;
    }
}

void check_numbers() {
    struct Case {
        const char* text;
        std::size_t used;
        double value;
    };
    const Case cases[] = {{"1.5", 3, 1.5}, {"+0.25x", 5, 0.25}, {"-.5", 3, -0.5}, {"1e3", 3, 1000},
                          {"1e", 1, 1},    {"1,5", 1, 1},       {".", 0, 0},      {"+-1", 0, 0},
                          {"inf", 0, 0},   {"nan", 0, 0},       {"0x10", 1, 0},   {"", 0, 0}};
    for (const Case& c : cases) {
        const std::string text = c.text;
        double v = 0;
        const char* after = read_number(text.data(), text.data() + text.size(), v);
        EXPECT_EQ(static_cast<std::size_t>(after - text.data()), c.used) << c.text;
        if (c.used > 0) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(SvgNumbers, Numbers) {
    check_numbers();
}
TEST(SvgNumbers, Transforms) {
    check_transforms();
}
TEST(SvgNumbers, PathData) {
    check_path_data();
}
TEST(SvgNumbers, Lengths) {
    check_lengths();
}
TEST(SvgNumbers, Points) {
    check_points();
}

// GTK sets the numeric locale from the environment at start-up; numbers must not follow it.
class SvgNumbersDecimalComma : public ::testing::Test {
protected:
    void SetUp() override {
        TARNIX_IGNORE_LIBC_LOCALE_ALLOCATIONS;
        name_ = tarnix::test::set_decimal_comma_locale(scratch_);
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

    tarnix::test::TempFolder scratch_;
    std::string name_;
};

TEST_F(SvgNumbersDecimalComma, SameResults) {
    check_numbers();
    check_transforms();
    check_path_data();
    check_lengths();
    check_points();
}

}  // namespace
