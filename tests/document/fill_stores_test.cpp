// Tests of the start-up and exit of the fill stores.
#include "document/fills/fill_stores.h"

#include <gtest/gtest.h>

#include "document/fills/gradient.h"
#include "document/fills/line_style.h"
#include "document/fills/pen_set.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

class FillStores : public testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        tarnix::document::free_fill_stores();
        g_gradient_preset_sets.clear();
        tarnix::document::set_closest_pen_finder(nullptr);
    }
};

TEST_F(FillStores, StartUpFillsEachStoreOnce) {
    TempFolder dir;
    dir.mkdir("program");
    dir.mkdir("user");
    dir.write("user/mine.grad", "<xml><gradient name=\"Mine\"/></xml>");
    dir.write("user/custom_strokes.xml", "<xml><custom_stroke p0=\"3\" p1=\"1\"/></xml>");
    dir.write("program/standard.pens",
              "<xml><pen_set name=\"Standard\"><pen r=\"255\" name=\"Red\"/></pen_set></xml>");
    dir.write("user/mine.pens", "<xml><pen_set name=\"Mine\"><pen b=\"255\"/></pen_set></xml>");
    const CQB_FilePath program(dir.wat("program"));
    const CQB_FilePath user(dir.wat("user"));

    CQB_VemoGradientPresetSet* presets = tarnix::document::start_gradient_presets(user);
    ASSERT_NE(presets, nullptr);
    ASSERT_EQ(presets->gradients.size(), 3u);
    EXPECT_TRUE(presets->gradients[2]->name.Equals(L"Mine", true));
    EXPECT_EQ(presets->current, presets->gradients[0].get());
    EXPECT_EQ(tarnix::document::start_gradient_presets(user), presets);
    EXPECT_EQ(presets->gradients.size(), 3u);

    CQB_VemoLineStyleSet* styles = tarnix::document::start_line_styles(user);
    ASSERT_NE(styles, nullptr);
    ASSERT_EQ(styles->styles.size(), 7u);
    EXPECT_EQ(styles->styles[6]->custom, 1);
    EXPECT_TRUE(styles->folder.IsSamePath(user));
    EXPECT_EQ(tarnix::document::start_line_styles(user), styles);
    EXPECT_EQ(styles->styles.size(), 7u);

    CQB_VemoPenSetList* pens = tarnix::document::start_pen_sets(program, user);
    ASSERT_NE(pens, nullptr);
    EXPECT_EQ(pens->sets.size(), 2u);
    EXPECT_TRUE(pens->folder.IsSamePath(user));
    ASSERT_NE(pens->default_set, nullptr);
    // The default set answers however far its pens are.
    CQB_Color blue;
    blue.blue = 1;
    const CQB_VemoPen* pen = tarnix::document::find_closest_pen(blue);
    ASSERT_NE(pen, nullptr);
    EXPECT_TRUE(pen->name.Equals(L"Red", true));

    tarnix::document::free_fill_stores();
    EXPECT_EQ(GetFreeLineStyleSet(), nullptr);
    EXPECT_EQ(GetFreePenSetList(), nullptr);
    EXPECT_EQ(tarnix::document::find_closest_pen(blue), nullptr);
}

}  // namespace
