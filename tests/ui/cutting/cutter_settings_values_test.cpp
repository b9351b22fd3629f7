// The cutter settings window's values: resolutions in inches, millimetres and device units,
// the limits of each box, and a store that takes every value or none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_cutter.h"
#include "ui/cutting/cutters/cutter_settings_values.h"

namespace tarnix::test {
namespace {

using namespace tarnix::ui;

constexpr std::uint32_t kEverything = kShowResolution | kShowBaud | kShowBladeOrigin |
                                      kShowJog | kShowToolOffsets | kShowSurfaceHeight;

class CutterSettingsValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        model_ = cutter_.test_model();
        model_->dialog_options = kEverything;
        model_->base_resolution = model_->x_resolution = model_->y_resolution = 1016;
    }
    CutterSettingsValues load(int units = kResolutionInch) {
        return LoadCutterSettingsValues(*model_, units);
    }

    TestCutter cutter_{7, L"co", L"Cutter", {L"M"}};
    TestModelSettings* model_ = nullptr;
};

TEST_F(CutterSettingsValuesTest, ResolutionIsShownInEachUnitAndSwitchingKeepsIt) {
    EXPECT_EQ(load(kResolutionInch).x_resolution, L"1.000");
    EXPECT_EQ(load(kResolutionMm).x_resolution, L"25.400");
    EXPECT_EQ(load(kResolutionHpgl).x_resolution, L"1016");
    CutterSettingsValues values = load();
    for (int units : {kResolutionMm, kResolutionHpgl, kResolutionInch, kResolutionHpgl,
                      kResolutionMm, kResolutionInch}) {
        ChangeResolutionUnits(values, units);
    }
    EXPECT_EQ(values.x_resolution, L"1.000");
    EXPECT_EQ(values.y_resolution, L"1.000");
    // An unknown index is kept and the boxes stay as they were.
    ChangeResolutionUnits(values, 7);
    EXPECT_EQ(values.units, 7);
    EXPECT_EQ(values.x_resolution, L"1.000");
}

TEST_F(CutterSettingsValuesTest, ResolutionLimits) {
    struct Case {
        int units;
        const wchar_t* x;
        bool accepted;
        std::int32_t stored;
    };
    const std::vector<Case> cases = {
        {kResolutionHpgl, L"5", false, 0},      {kResolutionHpgl, L"10", true, 10},
        {kResolutionInch, L"3.0", false, 0},    {kResolutionInch, L"2.9", true, 2946},
        {kResolutionHpgl, L"3000", true, 3000}, {kResolutionHpgl, L"3001", false, 0},
        {kResolutionMm, L"25.4", true, 1016},   {kResolutionHpgl, L"abc", false, 0},
        {kResolutionHpgl, L"", false, 0},       {kResolutionInch, L"1e300", false, 0},
    };
    for (const Case& c : cases) {
        model_->x_resolution = 1016;
        CutterSettingsValues values = load(c.units);
        values.x_resolution = c.x;
        CutterSettingsRefusal refusal;
        EXPECT_EQ(StoreCutterSettingsValues(values, *model_, &refusal), c.accepted) << c.x;
        if (c.accepted) {
            EXPECT_EQ(model_->x_resolution, c.stored) << c.x;
        } else {
            EXPECT_EQ(model_->x_resolution, 1016) << c.x;
            EXPECT_EQ(refusal.caption, 180u) << c.x;
            EXPECT_EQ(refusal.text, 476u) << c.x;
        }
    }
}

TEST_F(CutterSettingsValuesTest, ARefusedValueLeavesEveryOtherValueUnstored) {
    model_->jog_values[2] = 20;
    CutterSettingsValues values = load(kResolutionHpgl);
    values.x_resolution = L"1000";
    values.y_resolution = L"9";
    values.jog_normal = L"1.000";
    CutterSettingsRefusal refusal;
    EXPECT_FALSE(StoreCutterSettingsValues(values, *model_, &refusal));
    EXPECT_EQ(refusal.text, 477u);
    EXPECT_EQ(model_->x_resolution, 1016);
    EXPECT_EQ(model_->jog_values[2], 20);

    // A tool offset whose device units overflow is refused, with nothing stored.
    values = load(kResolutionHpgl);
    values.x_resolution = L"1000";
    values.tool_offset_x = L"1e12";
    EXPECT_FALSE(StoreCutterSettingsValues(values, *model_, &refusal));
    EXPECT_EQ(refusal.caption, 180u);
    EXPECT_EQ(refusal.text, 476u);
    EXPECT_EQ(model_->x_resolution, 1016);
    EXPECT_EQ(model_->second_tool_offset_x, 0);
    values.tool_offset_x = L"0.5";
    values.tool_offset_y = L"-1e12";
    EXPECT_FALSE(StoreCutterSettingsValues(values, *model_, &refusal));
    EXPECT_EQ(refusal.text, 477u);

    values.tool_offset_y = L"-0.25";
    EXPECT_TRUE(StoreCutterSettingsValues(values, *model_, &refusal));
    EXPECT_EQ(model_->x_resolution, 1000);
    EXPECT_EQ(model_->second_tool_offset_x, 508);
    EXPECT_EQ(model_->second_tool_offset_y, -254);
}

TEST_F(CutterSettingsValuesTest, BaudSurfaceHeightAndJog) {
    model_->comm_settings.baudRate = 2400;
    CutterSettingsValues values = load();
    EXPECT_EQ(values.baud_index, kDefaultBaudIndex);
    ASSERT_TRUE(StoreCutterSettingsValues(values, *model_, nullptr));
    EXPECT_EQ(model_->comm_settings.baudRate, 9600u);

    struct Height {
        const wchar_t* typed;
        std::int32_t stored;
    };
    for (const Height& h : std::vector<Height>{{L"0", 1}, {L"700", 670}, {L"", 1}, {L"42", 42}}) {
        values = load();
        values.surface_height = h.typed;
        ASSERT_TRUE(StoreCutterSettingsValues(values, *model_, nullptr)) << h.typed;
        EXPECT_EQ(model_->tool_surface_height, h.stored) << h.typed;
    }

    // 0.0495 in at 1016 is 50.29 device units, cut toward zero.
    values = load();
    values.jog_normal = L"0.0495";
    values.jog_fast = L"";
    ASSERT_TRUE(StoreCutterSettingsValues(values, *model_, nullptr));
    EXPECT_EQ(model_->jog_values[2], 50);
    EXPECT_EQ(model_->jog_values[3], 0);

    // Boxes left as loaded keep the stored steps: 50 and 300 show 0.049 and 0.295, which cut
    // toward zero would store as 49 and 299.
    model_->jog_values[2] = 50;
    model_->jog_values[3] = 300;
    values = load();
    EXPECT_EQ(values.jog_normal, L"0.049");
    ASSERT_TRUE(StoreCutterSettingsValues(values, *model_, nullptr));
    EXPECT_EQ(model_->jog_values[2], 50);
    EXPECT_EQ(model_->jog_values[3], 300);
}

TEST_F(CutterSettingsValuesTest, BladeOriginOutsideFortyMillimetresIsRefused) {
    ASSERT_TRUE(model_->SetOriginOffset(2.0, -3.0, CQB_VemoCutterSettings::kUnitMillimetres));
    CutterSettingsValues values = load();
    const std::wstring stored_x = values.origin_x;
    values.origin_x = L"41";
    CutterSettingsRefusal refusal;
    EXPECT_FALSE(StoreCutterSettingsValues(values, *model_, &refusal));
    EXPECT_EQ(refusal.caption, 133u);
    EXPECT_EQ(refusal.text, 486u);
    EXPECT_EQ(refusal.low, -40);
    EXPECT_EQ(refusal.high, 40);
    EXPECT_EQ(values.origin_x, stored_x);

    values.origin_y = L"-40.5";
    EXPECT_FALSE(StoreCutterSettingsValues(values, *model_, &refusal));
    EXPECT_EQ(refusal.text, 487u);

    values.origin_x = L"40";
    values.origin_y = L"-12.5";
    ASSERT_TRUE(StoreCutterSettingsValues(values, *model_, &refusal));
    double x = 0;
    double y = 0;
    model_->GetOriginOffset(&x, &y, CQB_VemoCutterSettings::kUnitMillimetres);
    EXPECT_NEAR(x, 40.0, 0.03);
    EXPECT_NEAR(y, -12.5, 0.03);
}

TEST_F(CutterSettingsValuesTest, HiddenGroupsAreNeitherCheckedNorStored) {
    model_->dialog_options = 0;
    const std::int32_t height = model_->tool_surface_height;
    CutterSettingsValues values = load();
    values.x_resolution = L"5";
    values.surface_height = L"700";
    EXPECT_TRUE(StoreCutterSettingsValues(values, *model_, nullptr));
    EXPECT_EQ(model_->x_resolution, 1016);
    EXPECT_EQ(model_->tool_surface_height, height);
}

}  // namespace
}  // namespace tarnix::test
