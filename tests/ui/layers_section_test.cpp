// The Layers section in the main window: its scroll range from the rows that do not fit, one row
// per wheel notch over the list only, the rows' icons, and keys typed into the list reaching the
// canvas.
#include <gtest/gtest.h>

#include <memory>

#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "platform/gdi/gdi.h"
#include "platform/win/common_controls.h"
#include "platform/win/message.h"
#include "tests/support/picture_assets.h"
#include "tests/ui/main_window_test.h"
#include "ui/panels/properties/layers_section.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class LayersSectionWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        section_ = dynamic_cast<CQB_VemoLayersSection*>(window_->GetLayersSection());
        ASSERT_NE(section_, nullptr);
        ASSERT_TRUE(section_->List().GetHwnd());
        // Above the resource size first, so the list follows the height; then four rows high.
        MoveWindow(section_->GetHwnd(), 0, 0, 250, 600, TRUE);
        const RECT before = rect_of(section_->List().GetHwnd());
        const int list = before.bottom - before.top;
        MoveWindow(section_->GetHwnd(), 0, 0, 250,
                   600 + 4 * CQB_VemoControlLayersUI::kRowHeight - list, TRUE);
        ShowWindow(section_->GetHwnd(), SW_SHOW);
        ui_.pump();
    }
    CQB_VemoObject* add(std::uint32_t kind) {
        auto made = std::make_unique<CQB_VemoObject>();
        made->kind = kind;
        CQB_VemoObject* raw = made.get();
        EXPECT_TRUE(document_->current_page->GetRoot()->AdoptChild(std::move(made)));
        return raw;
    }
    void shapes(int count) {
        for (int i = 0; i < count; ++i) {
            add(kKindShape);
        }
        section_->List().MarkRowsDirty();
        section_->UpdateScrollRange();
    }
    int range() {
        SCROLLINFO info{};
        info.fMask = SIF_RANGE;
        GetScrollInfo(section_->ScrollBar().GetHwnd(), SB_CTL, &info);
        return info.nMax;
    }
    void wheel(HWND over, int delta) {
        ui_.move(over, POINT{5, 5});
        SendMessageW(section_->GetHwnd(), WM_MOUSEWHEEL,
                     static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16, 0);
    }
    int first_row() { return window_->GetLayersHost().GetFirstRow(); }
    // A child's client rectangle at its place in the section.
    static RECT rect_of(HWND child) {
        RECT rect{};
        GetClientRect(child, &rect);
        MapWindowPoints(child, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    CQB_VemoLayersSection* section_ = nullptr;
};

TEST_F(LayersSectionWindow, ControlsKeepTheirResourceLayoutAndFollowTheEdgesWhenLarger) {
    const HWND section = section_->GetHwnd();
    const HWND folder = GetDlgItem(section, CQB_VemoLayersSection::kFolderItem);
    const HWND remove = GetDlgItem(section, CQB_VemoLayersSection::kDeleteItem);
    ASSERT_TRUE(folder && remove);
    const auto units = [section](RECT rect) {
        rect.right += rect.left;
        rect.bottom += rect.top;
        MapDialogRect(section, &rect);
        return rect;
    };
    struct Case {
        HWND window;
        RECT resource;  // left, top, width, height in dialog units
        int move_x, move_y, grow_x, grow_y;
    } cases[] = {
        {section_->Header().GetHwnd(), {0, 0, 43, 14}, 0, 0, 1, 0},
        {section_->MenuButton().GetHwnd(), {42, 0, 25, 14}, 1, 0, 0, 0},
        {section_->List().GetHwnd(), {0, 14, 54, 64}, 0, 0, 1, 1},
        {section_->ScrollBar().GetHwnd(), {54, 14, 11, 64}, 1, 0, 0, 1},
        {folder, {6, 84, 16, 14}, 0, 1, 0, 0},
        {remove, {26, 84, 15, 14}, 0, 1, 0, 0},
    };
    const RECT full = units(RECT{0, 0, 67, 104});
    // Smaller than the resource: every control stays where the resource put it.
    MoveWindow(section, 0, 0, full.right / 2, full.bottom / 2, TRUE);
    for (const Case& c : cases) {
        EXPECT_EQ(rect_of(c.window), units(c.resource)) << c.resource.left << "," << c.resource.top;
    }
    constexpr int dx = 70, dy = 40;
    MoveWindow(section, 0, 0, full.right + dx, full.bottom + dy, TRUE);
    for (const Case& c : cases) {
        RECT expected = units(c.resource);
        OffsetRect(&expected, c.move_x * dx, c.move_y * dy);
        expected.right += c.grow_x * dx;
        expected.bottom += c.grow_y * dy;
        EXPECT_EQ(rect_of(c.window), expected) << c.resource.left << "," << c.resource.top;
    }
    // The small buttons sit under the list.
    EXPECT_GE(rect_of(folder).top, rect_of(section_->List().GetHwnd()).bottom);
}

TEST_F(LayersSectionWindow, ScrollRangeIsTheRowsThatDoNotFit) {
    shapes(3);
    EXPECT_EQ(range(), 0);
    shapes(7);
    EXPECT_EQ(range(), 6);
}

TEST_F(LayersSectionWindow, OneWheelNotchOfAnySizeScrollsOneRowOverTheListOnly) {
    shapes(10);
    const HWND list = section_->List().GetHwnd();
    wheel(list, -120);
    EXPECT_EQ(first_row(), 1);
    wheel(list, -720);
    EXPECT_EQ(first_row(), 2);
    wheel(list, 30);
    EXPECT_EQ(first_row(), 1);
    wheel(list, 0);
    EXPECT_EQ(first_row(), 1);
    wheel(section_->Header().GetHwnd(), -120);
    EXPECT_EQ(first_row(), 1) << "over the header";
    // Past the range's end nothing moves.
    for (int i = 0; i < 10; ++i) {
        wheel(list, -120);
    }
    EXPECT_EQ(first_row(), 6);
}

TEST_F(LayersSectionWindow, RowsShowTheirKindShowAndLockIcons) {
    struct Case {
        std::uint32_t kind;
        bool expanded;
        int kind_icon;
        int expander_icon;
    } cases[] = {
        {kKindShape, false, 281, 0},  {kKindText, false, 371, 0},    {kKindGroup, false, 368, 293},
        {kKindGroup, true, 370, 294}, {kKindLayer, false, 277, 293}, {kKindLayer, true, 280, 294},
    };
    for (const Case& c : cases) {
        CQB_VemoObject object;
        object.kind = c.kind;
        object.expanded = c.expanded ? 1 : 0;
        EXPECT_EQ(CQB_VemoControlLayers::KindIcon(&object), c.kind_icon) << c.kind;
        EXPECT_EQ(CQB_VemoControlLayers::ExpanderIcon(&object), c.expander_icon) << c.kind;
    }

    CQB_VemoObject* shown = add(kKindShape);
    shown->locked = 1;
    section_->List().MarkRowsDirty();
    section_->List().RedrawRows();
    CQB_DrawContext& rows = section_->List().Buffer().Context();
    // The eye's pupil in the show cell, the lock's body in the lock cell.
    EXPECT_EQ(pixel_at(rows, 12, 16), (Rgba{20, 20, 20, 255}));
    EXPECT_EQ(pixel_at(rows, 24, 20), (Rgba{180, 130, 20, 255}));
}

TEST_F(LayersSectionWindow, KeysTypedIntoTheListReachTheCanvas) {
    CQB_VemoObject* object = add(kKindShape);
    document_->current_page->selection.Add(object, false, true);
    const HWND list = section_->List().GetHwnd();
    SetFocus(list);
    SendMessageW(list, WM_KEYDOWN, VK_DELETE, 0);
    ui_.pump();
    EXPECT_EQ(document_->current_page->GetRoot()->children.size(), 0u) << "Delete on the canvas";
}

TEST_F(LayersSectionWindow, AddLayerFolderFromTheMenuButtonIsTheMainMenusCommand) {
    const auto folders = [this] {
        int count = 0;
        for (const auto& child : document_->current_page->GetRoot()->children) {
            count += child->GetKind() == kKindLayer ? 1 : 0;
        }
        return count;
    };
    const int before = folders();
    section_->MenuButton().CommandEvent().Fire(32861);
    EXPECT_EQ(folders(), before + 1);
    SendMessageW(window_->GetHwnd(), WM_COMMAND, 32861, 0);
    EXPECT_EQ(folders(), before + 2);
}

}  // namespace
}  // namespace tarnix::test
