// The position-reference picker's geometry and the two split bars of the properties panel.
#include "ui/panels/bars/panel_bars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialogs/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/panels/fake_panel_view.h"
#include "tests/panels/panel_window_test.h"
#include "ui/panels/properties/prop_side_bar.h"

namespace {

using Point = CQB_VemoPickerPoint;

TEST(PositionPicker, AClickPicksTheCellUnderIt) {
    struct Case {
        int x, y, width, height;
        int reference;
    };
    const Case cases[] = {
        {15, 15, 31, 31, 4},  // centre
        {30, 30, 31, 31, 8},  // bottom-right corner
        {30, 0, 31, 31, 2},   // last pixel column of a width that is no multiple of 3
        {0, 0, 31, 31, 0},   {9, 10, 31, 31, 3}, {10, 9, 31, 31, 1}, {15, 29, 31, 30, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PositionReferenceAt(c.x, c.y, c.width, c.height), c.reference)
            << c.x << "," << c.y;
    }
    EXPECT_EQ(PositionReferenceAt(1, 1, 2, 30), std::nullopt) << "too narrow";
    EXPECT_EQ(PositionReferenceAt(1, 1, 30, 2), std::nullopt) << "too low";
}

TEST(PositionPicker, TheCentreIsACrossAndTheCornerAnL) {
    const auto cross = PositionReferenceMarker(4, 45, 41);
    ASSERT_EQ(cross.size(), 2u);
    EXPECT_EQ(cross[0], (std::vector<Point>{{22, 12}, {22, 28}}));
    EXPECT_EQ(cross[1], (std::vector<Point>{{14, 20}, {30, 20}}));
    const auto corner = PositionReferenceMarker(8, 45, 41);
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_EQ(corner[0], (std::vector<Point>{{43, 31}, {43, 39}, {35, 39}}));
    EXPECT_TRUE(PositionReferenceMarker(9, 45, 41).empty());
    EXPECT_TRUE(PositionReferenceMarker(-1, 45, 41).empty());
}

TEST(PanelSplitBar, LimitsAndClamping) {
    EXPECT_EQ(PanelSplitLimits(1000, 8).minimum, 700);
    EXPECT_EQ(PanelSplitLimits(320, 8).minimum, 50);
    EXPECT_EQ(PanelSplitLimits(1000, 8).maximum, 992);
    const CQB_VemoPanelSplitLimits limits{700, 992};
    EXPECT_EQ(PanelSplitBarLeft(803, 3, 8, limits), 800);
    EXPECT_EQ(PanelSplitBarLeft(600, 3, 8, limits), 700);
    EXPECT_EQ(PanelSplitBarLeft(1200, 3, 8, limits), 984);
}

class Resizer : public CQB_VemoPanelResizer {
public:
    void ResizePropertiesPanel(int delta) override { deltas.push_back(delta); }
    std::vector<int> deltas;
};

class PanelBars : public PanelWindowTest {
protected:
    void SetUp() override {
        PanelWindowTest::SetUp();
        ::win::MoveWindow(workspace_.GetHwnd(), 0, 0, 1100, 700, ::win::TRUE);
        ::win::ShowWindow(workspace_.GetHwnd(), ::win::SW_SHOW);
        ui_.pump();
    }
    ::win::RECT RectInWorkspace(::win::HWND hwnd) {
        ::win::RECT rect{};
        ::win::GetWindowRect(hwnd, &rect);
        ::win::POINT a{rect.left, rect.top};
        ::win::POINT b{rect.right, rect.bottom};
        ::win::ScreenToClient(workspace_.GetHwnd(), &a);
        ::win::ScreenToClient(workspace_.GetHwnd(), &b);
        return {a.x, a.y, b.x, b.y};
    }
};

TEST_F(PanelBars, DraggingThePanelSplitBarWidensThePanelAndStopsAtTheMinimum) {
    Resizer resizer;
    CQB_VemoControlPropertiesSplitBar bar(&resizer);
    ASSERT_TRUE(bar.Create(::win::RECT{800, 10, 808, 500}, workspace_.GetHwnd()));
    bar.SetLimits(PanelSplitLimits(1000, 8));
    ui_.pump();
    ui_.drag(bar.GetHwnd(), {4, 100}, {-36, 100});
    EXPECT_EQ(RectInWorkspace(bar.GetHwnd()).left, 760);
    int total = 0;
    for (int delta : resizer.deltas) {
        total += delta;
    }
    EXPECT_EQ(total, 40) << "the panel is 40 pixels wider";

    resizer.deltas.clear();
    ui_.drag(bar.GetHwnd(), {4, 100}, {-300, 100});
    EXPECT_EQ(RectInWorkspace(bar.GetHwnd()).left, 700);
    total = 0;
    for (int delta : resizer.deltas) {
        total += delta;
    }
    EXPECT_EQ(total, 60) << "only the clamped move";
}

TEST_F(PanelBars, DraggingAGroupSplitBarGrowsItsGroupByTheDistance) {
    FakePanelView view;
    CQB_VemoPropSideBarUI side_bar(&view, nullptr);
    side_bar.Attach();
    side_bar.OnSize(600);
    CQB_VemoPropGroupList& list = side_bar.DockedList();
    list.SplitAt(side_bar.EntryOfKind(CQB_VemoPropSideBarUI_Entry::kLayers));
    ASSERT_EQ(list.groups.size(), 2u);
    CQB_VemoPropContainerView* group = list.groups[0].get();
    const int start = group->height;
    CQB_VemoControlPropertiesGroupSplitBar bar(&side_bar, group);
    ASSERT_TRUE(bar.Create(::win::RECT{0, 200, 200, 208}, workspace_.GetHwnd()));
    ui_.pump();
    ui_.drag(bar.GetHwnd(), {50, 4}, {50, 34});
    EXPECT_EQ(group->height, start + 30);
}

TEST_F(PanelBars, ClickingThePickerMovesTheMarker) {
    std::int32_t reference = 0;
    int changes = 0;
    CQB_VemoControlPropertiesPosition picker(&reference, [&] { ++changes; });
    ASSERT_TRUE(picker.Create(::win::RECT{10, 10, 55, 51}, workspace_.GetHwnd()))
        << picker.LastError();
    ui_.pump();
    ui_.click(picker.GetHwnd(), {22, 20});
    EXPECT_EQ(reference, 4);
    EXPECT_EQ(changes, 1);
    ::win::HDC dc = ::win::CreateCompatibleDC(::win::HDC());
    ::win::HBITMAP bitmap = ::win::CreateBitmap(45, 41, 1, 32, nullptr);
    const ::win::HGDIOBJ old = ::win::SelectObject(dc, bitmap);
    picker.Paint(dc);
    EXPECT_EQ(::win::GetPixel(dc, 22, 14), ::win::RGB(255, 0, 0)) << "the cross's upright";
    EXPECT_EQ(::win::GetPixel(dc, 16, 20), ::win::RGB(255, 0, 0)) << "the cross's bar";
    EXPECT_EQ(::win::GetPixel(dc, 3, 3), ::win::RGB(0, 0, 0)) << "an anchor square";
    EXPECT_EQ(::win::GetPixel(dc, 30, 30), ::win::RGB(255, 255, 255));
    ::win::SelectObject(dc, old);
    ::win::DeleteObject(bitmap);
    ::win::DeleteDC(dc);

    ui_.click(picker.GetHwnd(), {44, 40});
    EXPECT_EQ(reference, 8);
    picker.Enable(false);
    ui_.click(picker.GetHwnd(), {1, 1});
    EXPECT_EQ(reference, 8) << "a disabled picker swallows clicks";
    EXPECT_EQ(changes, 2);
}

}  // namespace
