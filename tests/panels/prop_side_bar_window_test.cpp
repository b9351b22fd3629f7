// The side bar in its window beside the panel view: the painted strip, tab presses, double
// clicks and the group split bars, with real input on the headless backend.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/panels/panel_window_test.h"
#include "ui/panels/bars/panel_bars.h"
#include "ui/panels/properties/prop_side_bar.h"
#include "ui/panels/properties/properties_panel.h"

namespace {

using Entry = CQB_VemoPropSideBarUI_Entry;

// The rim of the shown tab's plate (picture 758).
constexpr ::win::COLORREF kRim = ::win::RGB(120, 140, 150);

class SideBarWindow : public PanelWindowTest {
protected:
    void SetUp() override {
        PanelWindowTest::SetUp();
        const ::win::HWND parent = workspace_.GetHwnd();
        ::win::MoveWindow(parent, 0, 0, 400, 700, ::win::TRUE);
        ::win::ShowWindow(parent, ::win::SW_SHOW);
        make(CQB_VemoPropertiesParentView::kClassName, 1902, 100, 200);
        make(CQB_VemoPropSideBarUI::kClassName, 1900, 300, 40);
        view_.SetSideBar(&side_bar_);
        ASSERT_TRUE(view_.AttachToDialogItem(1902, parent, 0));
        ASSERT_TRUE(side_bar_.AttachToDialogItem(1900, parent, 0));
        ui_.pump();
    }
    void make(const wchar_t* class_name, int id, int left, int width) {
        ASSERT_TRUE(::win::CreateWindowExW(0, class_name, L"", ::win::WS_CHILD | ::win::WS_VISIBLE,
                                           left, 0, width, 600, workspace_.GetHwnd(),
                                           ::win::HMENU(static_cast<std::uint64_t>(id)),
                                           tarnix::platform::program_module(), nullptr));
    }
    CQB_VemoPropGroupList& list() { return side_bar_.DockedList(); }
    // A point inside the tab of `kind`.
    ::win::POINT Tab(int kind) {
        Entry* entry = side_bar_.EntryOfKind(kind);
        const CQB_VemoPropContainerView& group = *entry->docked_group;
        for (std::size_t i = 0; i < group.entries.size(); ++i) {
            if (group.entries[i] == entry) {
                return {16, group.TabTop(i) + 16};
            }
        }
        return {-1, -1};
    }
    ::win::COLORREF Pixel(int x, int y) {
        return ::win::GetPixel(side_bar_.Buffer().GetSurfaceDC(), x, y);
    }
    // The first row of a tab: the shown tab's plate has its rim there.
    int TabTop(int kind) { return Tab(kind).y - 16; }

    class Host : public CQB_VemoPropSideBarHost {
    public:
        bool CurrentDocumentHasProjectText() const override { return text; }
        bool text = false;
    } host_;
    CQB_VemoPropSideBarUI side_bar_{&view_, &host_};
    CQB_VemoPropertiesParentView view_{&workspace_, &side_bar_.DockedList()};
};

TEST_F(SideBarWindow, AttachingShowsOneGroupOfEveryTabReachingTheBottom) {
    ASSERT_EQ(list().groups.size(), 1u);
    const CQB_VemoPropContainerView& group = *list().groups[0];
    ASSERT_EQ(group.entries.size(), 8u);
    EXPECT_EQ(group.entries[0]->kind, Entry::kTarnixInfo);
    EXPECT_EQ(group.active, group.entries[0]);
    EXPECT_EQ(group.height, 600) << "the last group reaches the bottom";
    // The strip: frame, background, the shown tab's plate, a band at the bottom.
    EXPECT_EQ(Pixel(0, 5), 0x000000u) << "frame";
    EXPECT_EQ(Pixel(36, 10), 0xA5BABFu) << "background";
    EXPECT_EQ(Pixel(36, TabTop(Entry::kTarnixInfo)), kRim) << "active tab";
    EXPECT_EQ(Pixel(36, TabTop(Entry::kDocument)), 0xA5BABFu) << "a tab not shown";
    EXPECT_EQ(Pixel(20, 599), 0x696969u) << "the split band's last row";
    // The plate is wider than the strip: narrowed, its right rim ends inside the right frame.
    const int middle = TabTop(Entry::kTarnixInfo) + 16;
    EXPECT_EQ(Pixel(38, middle), kRim) << "the plate's right rim";
    EXPECT_EQ(Pixel(39, middle), 0x000000u) << "the strip's right frame";
}

TEST_F(SideBarWindow, PressingATabShowsItsSection) {
    ui_.click(side_bar_.GetHwnd(), Tab(Entry::kLayers));
    const CQB_VemoPropContainerView& group = *list().groups[0];
    EXPECT_EQ(group.active, side_bar_.EntryOfKind(Entry::kLayers));
    EXPECT_EQ(Pixel(36, TabTop(Entry::kLayers)), kRim) << "plate moved";
    EXPECT_EQ(Pixel(36, TabTop(Entry::kTarnixInfo)), 0xA5BABFu);
}

TEST_F(SideBarWindow, DoubleClicksSplitAtATabAndMergeAtABand) {
    ui_.double_click(side_bar_.GetHwnd(), Tab(Entry::kLayers));
    ASSERT_EQ(list().groups.size(), 2u);
    EXPECT_EQ(list().groups[1]->entries.front()->kind, Entry::kLayers);
    // Each docked group got its split bar in the panel view, along its band.
    CQB_VemoControlPropertiesGroupSplitBar* bar = view_.SplitBarOf(*list().groups[0]);
    ASSERT_TRUE(bar);
    ::win::RECT rect{};
    ASSERT_TRUE(bar->GetRectInParent(&rect));
    EXPECT_EQ(rect.bottom, list().groups[0]->Bottom());
    EXPECT_EQ(rect.bottom - rect.top, 8);

    const int band = list().groups[0]->Bottom() - 3;
    ui_.double_click(side_bar_.GetHwnd(), {16, band});
    EXPECT_EQ(list().groups.size(), 1u);
}

TEST_F(SideBarWindow, TheViewsHeadersShowTheDockedMark) {
    const int width = view_.HostClientWidth();
    ::win::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -30;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const ::win::HDC dc = ::win::CreateCompatibleDC(::win::HDC());
    const ::win::HBITMAP bitmap =
        ::win::CreateDIBSection(dc, &info, ::win::DIB_RGB_COLORS, &bits, nullptr, 0);
    const ::win::HGDIOBJ old = ::win::SelectObject(dc, bitmap);
    view_.Paint(dc);
    // Icon 956 at right edge less 24, top + 3: a window with its title bar, white inside.
    EXPECT_EQ(::win::GetPixel(dc, width - 24 + 8, 3 + 3), ::win::RGB(31, 122, 140));
    EXPECT_EQ(::win::GetPixel(dc, width - 24 + 3, 3 + 12), 0xFFFFFFu);
    ::win::SelectObject(dc, old);
    ::win::DeleteObject(bitmap);
    ::win::DeleteDC(dc);
}

TEST_F(SideBarWindow, InvalidateAllMarksEveryGroupsWindows) {
    ui_.double_click(side_bar_.GetHwnd(), Tab(Entry::kLayers));
    ASSERT_EQ(list().groups.size(), 2u);
    ui_.pump();
    for (const auto& group : list().groups) {
        ASSERT_TRUE(group->content_window);
        ASSERT_TRUE(view_.SplitBarOf(*group));
        ::win::ValidateRect(group->content_window, nullptr);
        ::win::ValidateRect(view_.SplitBarOf(*group)->GetHwnd(), nullptr);
    }
    list().InvalidateAll();
    for (const auto& group : list().groups) {
        ::win::RECT dirty{};
        EXPECT_TRUE(::win::GetUpdateRect(group->content_window, &dirty, ::win::FALSE));
        EXPECT_TRUE(
            ::win::GetUpdateRect(view_.SplitBarOf(*group)->GetHwnd(), &dirty, ::win::FALSE));
    }
}

TEST_F(SideBarWindow, DraggingABandInTheStripOrTheViewResizesTheGroup) {
    ui_.double_click(side_bar_.GetHwnd(), Tab(Entry::kLayers));
    ASSERT_EQ(list().groups.size(), 2u);
    CQB_VemoPropContainerView& first = *list().groups[0];
    const int start = first.height;
    const int band = first.Bottom() - 3;
    ui_.drag(side_bar_.GetHwnd(), {16, band}, {16, band + 30});
    EXPECT_EQ(first.height, start + 30) << "the strip's band";
    EXPECT_FALSE(side_bar_.Dragging());

    CQB_VemoControlPropertiesGroupSplitBar* bar = view_.SplitBarOf(first);
    ASSERT_TRUE(bar);
    ui_.drag(bar->GetHwnd(), {50, 4}, {50, -16});
    EXPECT_EQ(first.height, start + 10) << "the view's split bar";
}

TEST_F(SideBarWindow, TheResizeCursorShowsOverABandUntilThePointerLeaves) {
    const int band = list().groups[0]->Bottom() - 3;
    ui_.move(side_bar_.GetHwnd(), {16, band});
    EXPECT_TRUE(side_bar_.ResizeCursorShown());
    ui_.move(side_bar_.GetHwnd(), {16, 5});
    EXPECT_FALSE(side_bar_.ResizeCursorShown()) << "over a group's header";
    ui_.move(side_bar_.GetHwnd(), {16, band});
    ui_.move(view_.GetHwnd(), {50, 50});
    ui_.pump();
    EXPECT_FALSE(side_bar_.ResizeCursorShown()) << "the pointer left the strip";
}

TEST_F(SideBarWindow, TheDocumentTabShowsTheProjectTextMark) {
    // Picture 879 carries a red-orange dot at (24, 24); 754 is the plain page.
    const int y = TabTop(Entry::kDocument) + 24;
    EXPECT_NE(Pixel(24, y), ::win::RGB(232, 93, 58));
    host_.text = true;
    side_bar_.RefreshInfoMark();
    EXPECT_EQ(Pixel(24, y), ::win::RGB(232, 93, 58));
    host_.text = false;
    side_bar_.RefreshInfoMark();
    EXPECT_NE(Pixel(24, y), ::win::RGB(232, 93, 58));
}

}  // namespace
