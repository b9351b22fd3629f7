// The font usage list: use counts per face name, the changed flag, merging page lists.
#include "document/text/font_usage_list.h"

#include <gtest/gtest.h>

#include "document/text/font.h"

namespace {

void set_name(CQB_VemoFont& font, const wchar_t* name) {
    font.faceName.Set(name);
}

TEST(FontUsageList, RemovingCountsDownThenErases) {
    CQB_VemoFont sans;
    set_name(sans, L"DejaVu Sans");
    CQB_VemoFontUsageList list;
    EXPECT_EQ(list.AddFont(&sans), 1);
    EXPECT_EQ(list.changed, 1);
    list.changed = 0;
    EXPECT_EQ(list.AddFont(&sans), 2);
    EXPECT_EQ(list.changed, 0);

    struct Case {
        int expected;
        std::uint8_t changed;
        int count_after;
    };
    const Case cases[] = {{1, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        list.changed = 0;
        EXPECT_EQ(list.RemoveFont(&sans), c.expected);
        EXPECT_EQ(list.changed, c.changed) << "returned " << c.expected;
        EXPECT_EQ(list.CountOf(L"DejaVu Sans"), c.count_after);
    }
    EXPECT_TRUE(list.Empty());
}

TEST(FontUsageList, NullFontsAreRefused) {
    CQB_VemoFontUsageList list;
    EXPECT_EQ(list.AddFont(nullptr), -1);
    EXPECT_EQ(list.RemoveFont(nullptr), -1);
    EXPECT_EQ(list.changed, 0);
    EXPECT_TRUE(list.Empty());
}

TEST(FontUsageList, NamesCompareCaseSensitively) {
    CQB_VemoFont upper;
    set_name(upper, L"Sans");
    CQB_VemoFont lower;
    set_name(lower, L"sans");
    CQB_VemoFontUsageList list;
    list.AddFont(&upper);
    EXPECT_EQ(list.AddFont(&lower), 1);
    EXPECT_EQ(list.GetCounts().size(), 2u);
    EXPECT_EQ(list.RemoveFont(&lower), 0);
    EXPECT_EQ(list.CountOf(L"Sans"), 1);
}

TEST(FontUsageList, MergeSumsCountsAndLeavesChangedAlone) {
    CQB_VemoFont sans;
    set_name(sans, L"DejaVu Sans");
    CQB_VemoFont serif;
    set_name(serif, L"DejaVu Serif");
    CQB_VemoFontUsageList first;
    CQB_VemoFontUsageList second;
    first.AddFont(&sans);
    first.AddFont(&sans);
    second.AddFont(&sans);
    second.AddFont(&serif);

    CQB_VemoFontUsageList total;
    total.Merge(&first);
    total.Merge(&second);
    total.Merge(nullptr);
    EXPECT_EQ(total.CountOf(L"DejaVu Sans"), 3);
    EXPECT_EQ(total.CountOf(L"DejaVu Serif"), 1);
    EXPECT_EQ(total.changed, 0);

    total.changed = 1;
    total.Merge(&total);
    EXPECT_EQ(total.CountOf(L"DejaVu Sans"), 6);
    EXPECT_EQ(total.changed, 1);
}

}  // namespace
