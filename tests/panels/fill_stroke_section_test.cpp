// What the Fill and stroke section shows for a selection, mixed values included, and for the
// global appearance style, with its swatch buttons on real push buttons.
#include "ui/panels/properties/fill_stroke_section.h"
#include "tests/panels/panel_colors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/fills/gradient.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "core/files/file_path.h"
#include "document/objects/appearance_style.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "tests/ui/controls/control_host.h"
#include "ui/controls/swatch_button.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using tarnix::ui::FillStrokeDisplay;

std::uint32_t packed(const CQB_Color& c) {
    CQB_Color copy = c;
    return copy.ToColorRef();
}

struct NoChoosers : CQB_VemoSwatchOwner {
    void ShowPatternChooser() override {}
    void ShowGradientEditor() override {}
    void ShowPenColorChooser() override {}
};

class FillStrokeSection : public ControlHostTest {
protected:
    void SetUp() override {
        open_host(L"FillStrokeSectionHost", 200, 100);
        ASSERT_TRUE(button(1204));
        ASSERT_TRUE(button(1206));
        ASSERT_TRUE(fill_.AttachToDialogItem(1204, host_, 0));
        ASSERT_TRUE(stroke_.AttachToDialogItem(1206, host_, 0));
        display_.InitLists();
        GetGlobalAppearanceStyle().Reset();
    }
    void TearDown() override {
        GetGlobalAppearanceStyle().Reset();
        ControlHostTest::TearDown();
    }
    HWND button(int id) {
        return CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_BITMAP, 4, 4, 36, 18,
                               host_, HMENU(static_cast<std::uint64_t>(id)), module_, nullptr);
    }
    CQB_VemoObjectShape* shape() {
        auto made = std::make_unique<CQB_VemoObjectShape>();
        CQB_VemoObjectShape* raw = made.get();
        objects_.push_back(std::move(made));
        return raw;
    }

    NoChoosers owner_;
    CQB_VemoControlFillButton4 fill_{&owner_};
    CQB_VemoControlStrokeButton4 stroke_{&owner_};
    FillStrokeDisplay display_{fill_, stroke_};
    std::vector<std::unique_ptr<CQB_VemoObject>> objects_;
};

TEST_F(FillStrokeSection, ListsCarryTheTypes) {
    const auto& shown = display_.Shown();
    EXPECT_EQ(shown.fill_types,
              (std::vector<std::wstring>{L"None", L"Color", L"Pattern", L"Gradient"}));
    EXPECT_EQ(shown.stroke_types, (std::vector<std::wstring>{L"None", L"Color", L"Pen Color"}));
}

TEST_F(FillStrokeSection, SameTypeDifferentColoursIsMixedSwatchDifferentTypesIsMarker) {
    CQB_VemoObjectShape* a = shape();
    CQB_VemoObjectShape* b = shape();
    a->SetFillColor(rgb(255, 0, 0));
    b->SetFillColor(rgb(0, 0, 255));
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {a, b};
    display_.ReadFill(selection);
    EXPECT_EQ(display_.Shown().fill_type, 1);
    EXPECT_EQ(display_.Shown().fill_types.size(), 4u);
    EXPECT_TRUE(display_.Shown().fill_swatch_enabled);
    EXPECT_EQ(fill_.Kind(), 1);
    EXPECT_TRUE(fill_.IsMixed());

    // Different types: the marker, a disabled swatch, and no colour read.
    fill_.SetColor(rgb(0, 255, 0), false);
    b->SetFillType(kFillNone);
    display_.ReadFill(selection);
    EXPECT_EQ(display_.Shown().fill_type, 4);
    ASSERT_EQ(display_.Shown().fill_types.size(), 5u);
    EXPECT_EQ(display_.Shown().fill_types[4], L"---------");
    EXPECT_FALSE(display_.Shown().fill_swatch_enabled);
    EXPECT_EQ(packed(fill_.GetColor()), RGB(0, 255, 0));
    EXPECT_FALSE(fill_.IsMixed());

    // The same on the stroke side.
    b->SetStrokeType(kStrokeNone);
    display_.ReadStroke(selection);
    EXPECT_EQ(display_.Shown().stroke_type, 3);
    EXPECT_EQ(display_.Shown().stroke_types.size(), 4u);
    EXPECT_FALSE(display_.Shown().stroke_swatch_enabled);

    // Back to one type: the markers go.
    b->SetFillType(kFillColor);
    b->SetStrokeType(kStrokeColor);
    display_.ReadFill(selection);
    display_.ReadStroke(selection);
    EXPECT_EQ(display_.Shown().fill_types.size(), 4u);
    EXPECT_EQ(display_.Shown().stroke_types.size(), 3u);
    EXPECT_TRUE(display_.Shown().fill_swatch_enabled);
    EXPECT_TRUE(display_.Shown().stroke_swatch_enabled);
}

TEST_F(FillStrokeSection, EmptyLayerOrNothingSelectedShowsTheGlobalStyle) {
    CQB_VemoPage page(nullptr);
    auto* layer = new CQB_VemoObjectGroupFolder();
    ASSERT_TRUE(page.GetRoot()->AdoptChild(std::unique_ptr<CQB_VemoObject>(layer)));
    page.selection.objects.push_back(layer);
    CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
    style.fill_type = 1;
    style.fill_color = rgb(10, 20, 30);
    style.stroke_type = 0;
    style.stroke_cap = 2;
    style.stroke_join = 1;
    style.stroke_width = 2.5;
    style.fill_alpha = 0.555;
    display_.Refresh(&page, nullptr);
    EXPECT_EQ(display_.Shown().fill_type, 1);
    EXPECT_EQ(packed(fill_.GetColor()), RGB(10, 20, 30));
    EXPECT_EQ(stroke_.Kind(), 0);
    EXPECT_EQ(display_.Shown().caps, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(display_.Shown().joins, (std::array<bool, 3>{false, true, false}));
    EXPECT_FALSE(display_.Shown().miter_enabled);
    EXPECT_EQ(display_.Shown().width_text, L"2.50");
    EXPECT_EQ(display_.Shown().miter_text, L"10.00");
    EXPECT_EQ(display_.Shown().fill_opacity, 55);
    EXPECT_FALSE(display_.Shown().line_style_enabled);

    // Nothing selected, a gradient fill: "Gradient" in the list, the swatch as it was.
    page.selection.objects.clear();
    style.fill_type = 3;
    const HBITMAP before = fill_.ShownBitmap();
    ASSERT_TRUE(before);
    display_.Refresh(nullptr, nullptr);
    EXPECT_EQ(display_.Shown().fill_types[display_.Shown().fill_type], L"Gradient");
    EXPECT_EQ(fill_.ShownBitmap(), before);
    EXPECT_EQ(fill_.Kind(), 1);
}

TEST_F(FillStrokeSection, SharedPatternWithoutPictureShowsColor) {
    CQB_VemoObjectShape* a = shape();
    CQB_VemoObjectShape* b = shape();
    CQB_VemoPatternFill pattern;  // no stored picture
    for (CQB_VemoObjectShape* s : {a, b}) {
        s->SetFillColor(rgb(0, 128, 0));
        s->SetPatternObject(&pattern);
        s->SetFillType(kFillPattern);
    }
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {a, b};
    display_.ReadFill(selection);
    EXPECT_EQ(display_.Shown().fill_types[display_.Shown().fill_type], L"Color");
    EXPECT_EQ(fill_.Kind(), 1);
    EXPECT_EQ(packed(fill_.GetColor()), RGB(0, 128, 0));
    std::uint32_t p = 0;
    ASSERT_TRUE(fill_.ShownPixel(3, 3, &p));
    EXPECT_EQ(p, 0x008000u);
}

TEST_F(FillStrokeSection, SharedPatternGradientAndPenAreShownOnTheSwatches) {
    CQB_VemoObjectShape* a = shape();
    CQB_VemoObjectShape* b = shape();
    CQB_VemoPatternFill pattern;
    const std::string picture = TARNIX_SOURCE_DIR "/tests/data/golden/quadrants_64.png";
    pattern.thumbnail_path = CQB_FilePath(std::wstring(picture.begin(), picture.end()));
    for (CQB_VemoObjectShape* s : {a, b}) {
        s->SetPatternObject(&pattern);
        s->SetFillType(kFillPattern);
    }
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {a, b};
    display_.ReadFill(selection);
    EXPECT_EQ(display_.Shown().fill_types[display_.Shown().fill_type], L"Pattern");
    EXPECT_EQ(fill_.Kind(), 2);
    EXPECT_EQ(fill_.Pattern().width, 18u) << "a square fitted to the 18-pixel height";
    EXPECT_EQ(fill_.Pattern().height, 18u);

    // A common gradient, then two different ones: the same type, the swatch mixed but enabled.
    CQB_VemoGradient first;
    CQB_VemoGradient second;
    second.ClearStops();
    second.SetStop(0, rgb(255, 0, 0), 1);
    second.SetStop(1, rgb(0, 0, 255), 1);
    for (CQB_VemoObjectShape* s : {a, b}) {
        s->SetGradient(&first, nullptr);
        s->SetFillType(kFillGradient);
    }
    display_.ReadFill(selection);
    EXPECT_EQ(fill_.Kind(), 3);
    EXPECT_FALSE(fill_.IsMixed());
    ASSERT_TRUE(GetGlobalAppearanceStyle().gradient);
    b->SetGradient(&second, nullptr);
    display_.ReadFill(selection);
    EXPECT_EQ(display_.Shown().fill_type, 3);
    EXPECT_TRUE(fill_.IsMixed());
    EXPECT_TRUE(display_.Shown().fill_swatch_enabled);

    // A common pen: its colour on the stroke swatch, and the global style's pen a copy.
    CQB_VemoPen pen;
    pen.color = rgb(0, 0, 200);
    for (CQB_VemoObjectShape* s : {a, b}) {
        s->SetStrokeType(kStrokePen);  // takes the nearest pen of a set; there is none here
        s->SetPen(&pen);
    }
    display_.ReadStroke(selection);
    EXPECT_EQ(display_.Shown().stroke_types[display_.Shown().stroke_type], L"Pen Color");
    EXPECT_EQ(stroke_.Kind(), 2);
    EXPECT_EQ(packed(stroke_.GetColor()), RGB(0, 0, 200));
    ASSERT_TRUE(GetGlobalAppearanceStyle().pen);
    EXPECT_EQ(packed(GetGlobalAppearanceStyle().pen->color), RGB(0, 0, 200));
}

TEST_F(FillStrokeSection, DifferentCapsAndJoinsCheckNothing) {
    CQB_VemoObjectShape* a = shape();
    CQB_VemoObjectShape* b = shape();
    a->SetStrokeCap(1);
    b->SetStrokeCap(1);
    a->SetStrokeJoin(0);
    b->SetStrokeJoin(0);
    a->SetStrokeMiter(4);
    b->SetStrokeMiter(4);
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {a, b};
    display_.ReadStroke(selection);
    EXPECT_EQ(display_.Shown().caps, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(display_.Shown().joins, (std::array<bool, 3>{true, false, false}));
    EXPECT_TRUE(display_.Shown().miter_enabled);
    EXPECT_EQ(display_.Shown().miter_text, L"4.0");

    b->SetStrokeCap(2);
    b->SetStrokeJoin(2);
    b->SetStrokeMiter(6);
    display_.ReadStroke(selection);
    EXPECT_EQ(display_.Shown().caps, (std::array<bool, 3>{}));
    EXPECT_EQ(display_.Shown().joins, (std::array<bool, 3>{}));
    EXPECT_FALSE(display_.Shown().miter_enabled);
    EXPECT_EQ(display_.Shown().miter_text, L"4.0") << "differing limits keep the text";
}

TEST_F(FillStrokeSection, OpacityIsCutToWholePercents) {
    struct Case {
        double alpha;
        int percent;
    };
    const Case cases[] = {{0.555, 55}, {0.29, 29}, {1.0, 100}, {0.0, 0}, {0.999, 99}};
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::ui::OpacityPercent(c.alpha), c.percent) << c.alpha;
    }
    CQB_VemoObjectShape* a = shape();
    a->SetFillAlpha(0.555);
    a->SetStrokeAlpha(0.29);
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {a};
    display_.ReadFill(selection);
    display_.ReadStroke(selection);
    EXPECT_EQ(display_.Shown().fill_opacity, 55);
    EXPECT_EQ(display_.Shown().stroke_opacity, 29);

    // Mixed opacities keep what was shown.
    CQB_VemoObjectShape* b = shape();
    b->SetFillAlpha(0.2);
    CQB_VemoSelectionList both(nullptr);
    both.objects = {a, b};
    display_.ReadFill(both);
    EXPECT_EQ(display_.Shown().fill_opacity, 55);
}

TEST_F(FillStrokeSection, MixedMarkerIsAddedOnceAndOnlyRemovedWhenThere) {
    display_.ShowFillMixed(true);
    display_.ShowFillMixed(true);
    EXPECT_EQ(display_.Shown().fill_types.size(), 5u);
    display_.ShowFillMixed(false);
    display_.ShowFillMixed(false);
    EXPECT_EQ(display_.Shown().fill_types.size(), 4u) << "nothing removed from four types";
    EXPECT_EQ(display_.Shown().fill_types.back(), L"Gradient");
    display_.ShowStrokeMixed(true);
    display_.ShowStrokeMixed(true);
    EXPECT_EQ(display_.Shown().stroke_types.size(), 4u);
    display_.ShowStrokeMixed(false);
    display_.ShowStrokeMixed(false);
    EXPECT_EQ(display_.Shown().stroke_types.size(), 3u);
}

}  // namespace
}  // namespace tarnix::test
