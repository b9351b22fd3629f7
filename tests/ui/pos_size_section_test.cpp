// The properties panel's Position and size section in the main window: typed positions by the
// reference point, typed sizes in the document's unit, nudging, turning, the empty selection, the
// align target with the menu's check marks, and the undo steps each change leaves.
#include "ui/panels/properties/pos_size_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "formats/project/undo_codec.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/inch_units.h"
#include "tests/ui/main_window_test.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using PosSizeSectionUi = CQB_VemoPropertiesSectionUI4PosSize;

class PosSizeSection : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Inches unless a test says otherwise.
        document_->units = 0;
        section_ = window_->GetPositionSection();
        ASSERT_TRUE(section_);
        ASSERT_TRUE(section_->GetHwnd());
    }

    CQB_VemoPage& page() { return *document_->current_page; }
    // A rectangle in inches, selected.
    CQB_VemoObject* add_rect(double x, double y, double w, double h) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x * kInchUnits, y * kInchUnits, (x + w) * kInchUnits,
                                      (y + h) * kInchUnits);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        page().selection.Add(raw, false, true);
        return raw;
    }
    void refresh() { section_->Refresh(nullptr); }
    geometry::Box bounds() {
        geometry::Box box;
        EXPECT_TRUE(page().selection.GetBounds(&box, false));
        return {box.x1 / kInchUnits, box.y1 / kInchUnits, box.x2 / kInchUnits, box.y2 / kInchUnits};
    }
    std::string text(PosSizeSectionUi::Item item) {
        return CQB_WString(section_->Box(item).GetText().c_str()).ToUtf8StdString();
    }
    // Typed into a box and left, as the focus moving on commits it.
    void type(PosSizeSectionUi::Item item, const wchar_t* value) {
        CQB_ControlEditBoxMeasure& box = section_->Box(item);
        SetWindowTextW(box.GetHwnd(), value);
        section_->SetFocusWindow(box.GetHwnd());
        section_->SetFocusWindow(HWND());
    }
    std::vector<std::string> history() const {
        std::vector<std::string> names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    bool menu_checked(unsigned item) {
        return (GetMenuState(GetMenu(window_->GetHwnd()), item, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }

    PosSizeSectionUi* section_ = nullptr;
};

TEST_F(PosSizeSection, ShowsTheBoundsInInchesByTheReference) {
    add_rect(1, 2, 2, 4);
    refresh();
    EXPECT_EQ(text(PosSizeSectionUi::kXBox), "1.000 in");
    EXPECT_EQ(text(PosSizeSectionUi::kYBox), "2.000 in");
    EXPECT_EQ(text(PosSizeSectionUi::kWidthBox), "2.000 in");
    EXPECT_EQ(text(PosSizeSectionUi::kHeightBox), "4.000 in");
    // The picker's centre, then its bottom-right corner: only X and Y follow.
    GetAppSettings().position_reference_point = 4;
    section_->OnReferenceChanged();
    EXPECT_EQ(text(PosSizeSectionUi::kXBox), "2.000 in");
    EXPECT_EQ(text(PosSizeSectionUi::kYBox), "4.000 in");
    GetAppSettings().position_reference_point = 8;
    section_->OnReferenceChanged();
    EXPECT_EQ(text(PosSizeSectionUi::kXBox), "3.000 in");
    EXPECT_EQ(text(PosSizeSectionUi::kYBox), "6.000 in");
    EXPECT_EQ(text(PosSizeSectionUi::kWidthBox), "2.000 in");
    EXPECT_DOUBLE_EQ(bounds().x1, 1);
}

TEST_F(PosSizeSection, TypedXPutsTheReferencePointThere) {
    struct Case {
        int reference;
        double left;
    };
    // A selection 2 in wide, X typed as 5 in.
    const Case cases[] = {{0, 5}, {4, 4}, {2, 3}, {8, 3}, {7, 4}};
    for (const Case& c : cases) {
        page().selection.Clear();
        add_rect(1, 1, 2, 1);
        GetAppSettings().position_reference_point = c.reference;
        refresh();
        type(PosSizeSectionUi::kXBox, L"5");
        EXPECT_NEAR(bounds().x1, c.left, 1e-9) << c.reference;
        EXPECT_NEAR(bounds().y1, 1, 1e-9) << c.reference;
    }
    EXPECT_EQ(history().back(), "Move object");
}

TEST_F(PosSizeSection, TypedYFollowsTheRow) {
    add_rect(1, 1, 1, 2);
    GetAppSettings().position_reference_point = 7;  // bottom row, centre column
    refresh();
    type(PosSizeSectionUi::kYBox, L"5 in");
    EXPECT_NEAR(bounds().y1, 3, 1e-9);
    EXPECT_NEAR(bounds().x1, 1, 1e-9);
    EXPECT_EQ(text(PosSizeSectionUi::kYBox), "5.000 in");
}

TEST_F(PosSizeSection, MillimetreDocumentShowsAndTakesMillimetres) {
    document_->units = 1;
    add_rect(0, 0, 1, 1);
    refresh();
    EXPECT_EQ(text(PosSizeSectionUi::kWidthBox), "25.400 mm");
    EXPECT_DOUBLE_EQ(section_->UnitFactor(), 25.4);
    type(PosSizeSectionUi::kWidthBox, L"50.8 mm");
    EXPECT_NEAR(bounds().x2 - bounds().x1, 2, 1e-9);
    EXPECT_EQ(text(PosSizeSectionUi::kWidthBox), "50.800 mm");
    EXPECT_EQ(history().back(), "Scale object");
    // Centimetres: the boxes take the unit and its factor.
    document_->units = 2;
    section_->OnUnitsChanged();
    refresh();
    EXPECT_EQ(text(PosSizeSectionUi::kWidthBox), "5.080 cm");
}

TEST_F(PosSizeSection, NothingOrLessIsTheSmallestWidth) {
    for (const wchar_t* typed : {L"0", L"-3"}) {
        page().selection.Clear();
        add_rect(1, 1, 1, 1);
        refresh();
        // New shapes keep their proportions; here only the width may change.
        section_->KeepProportionsBox().SetCheck(false);
        section_->OnKeepProportions();
        type(PosSizeSectionUi::kWidthBox, typed);
        EXPECT_NEAR(bounds().x2 - bounds().x1, 0.01, 1e-9) << CQB_WString(typed).ToUtf8StdString();
        EXPECT_NEAR(bounds().y2 - bounds().y1, 1, 1e-9);
        EXPECT_NEAR(bounds().x1, 1, 1e-9);
    }
}

TEST_F(PosSizeSection, KeepProportionsScalesHeightAndKeepsTheTopLeftCorner) {
    add_rect(1, 1, 2, 1);
    GetAppSettings().position_reference_point = 4;
    refresh();
    section_->KeepProportionsBox().SetCheck(true);
    section_->OnKeepProportions();
    type(PosSizeSectionUi::kWidthBox, L"4");
    const geometry::Box b = bounds();
    EXPECT_NEAR(b.x2 - b.x1, 4, 1e-9);
    EXPECT_NEAR(b.y2 - b.y1, 2, 1e-9);
    EXPECT_NEAR(b.x1, 1, 1e-9);
    EXPECT_NEAR(b.y1, 1, 1e-9);
    EXPECT_EQ(text(PosSizeSectionUi::kHeightBox), "2.000 in");
    EXPECT_TRUE(section_->KeepProportionsBox().GetCheck());
    // Without it only the width changes.
    section_->KeepProportionsBox().SetCheck(false);
    section_->OnKeepProportions();
    type(PosSizeSectionUi::kWidthBox, L"1");
    EXPECT_NEAR(bounds().x2 - bounds().x1, 1, 1e-9);
    EXPECT_NEAR(bounds().y2 - bounds().y1, 2, 1e-9);
}

TEST_F(PosSizeSection, OnlyEmptyLayerFoldersCountAsNothing) {
    add_rect(1, 1, 1, 1);
    refresh();
    ASSERT_TRUE(IsWindowEnabled(section_->Box(PosSizeSectionUi::kXBox).GetHwnd()));
    page().selection.Clear();
    auto folder = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObject* raw = folder.get();
    page().GetRoot()->AppendChild(folder.release());
    page().selection.Add(raw, false, true);
    refresh();
    for (PosSizeSectionUi::Item item :
         {PosSizeSectionUi::kXBox, PosSizeSectionUi::kYBox, PosSizeSectionUi::kWidthBox,
          PosSizeSectionUi::kHeightBox}) {
        EXPECT_EQ(text(item), "") << item;
        EXPECT_FALSE(IsWindowEnabled(section_->Box(item).GetHwnd())) << item;
    }
    for (int item :
         {int(PosSizeSectionUi::kNudgeLeft), int(PosSizeSectionUi::kRotateClockwise),
          int(PosSizeSectionUi::kFlipVerticalButton), int(PosSizeSectionUi::kKeepProportions),
          int(PosSizeSectionUi::kAlignTarget)}) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(section_->GetHwnd(), item))) << item;
    }
}

TEST_F(PosSizeSection, NudgingUpdatesOnlyItsAxis) {
    GetAppSettings().nudge_increment = 0.5;
    add_rect(1, 1, 1, 1);
    refresh();
    // Stale texts in W and H show that they are left alone.
    SetWindowTextW(section_->Box(PosSizeSectionUi::kWidthBox).GetHwnd(), L"7");
    SetWindowTextW(section_->Box(PosSizeSectionUi::kYBox).GetHwnd(), L"9");
    SendMessageW(section_->GetHwnd(), WM_COMMAND,
                 MAKEWPARAM(PosSizeSectionUi::kNudgeLeft, BN_CLICKED),
                 handle_param(GetDlgItem(section_->GetHwnd(), PosSizeSectionUi::kNudgeLeft)));
    EXPECT_NEAR(bounds().x1, 0.5, 1e-9);
    EXPECT_EQ(text(PosSizeSectionUi::kXBox), "0.500 in");
    EXPECT_EQ(text(PosSizeSectionUi::kYBox), "9");
    EXPECT_EQ(text(PosSizeSectionUi::kWidthBox), "7");
    section_->OnNudgeUp();
    EXPECT_NEAR(bounds().y1, 0.5, 1e-9);
    EXPECT_EQ(text(PosSizeSectionUi::kYBox), "0.500 in");
    EXPECT_EQ(text(PosSizeSectionUi::kWidthBox), "7");
    EXPECT_EQ(history(), (std::vector<std::string>{"Move object", "Move object"}));
    // Right and down bring it back.
    section_->OnNudgeRight();
    section_->OnNudgeDown();
    EXPECT_NEAR(bounds().x1, 1, 1e-9);
    EXPECT_NEAR(bounds().y1, 1, 1e-9);
}

TEST_F(PosSizeSection, TurningASquareBy45DegreesWidensItsBounds) {
    add_rect(1, 1, 1, 1);
    refresh();
    section_->OnRotateCounterClockwise();
    const double diagonal = std::sqrt(2.0);
    EXPECT_NEAR(bounds().x2 - bounds().x1, diagonal, 0.001);
    EXPECT_NEAR(bounds().y2 - bounds().y1, diagonal, 0.001);
    EXPECT_EQ(text(PosSizeSectionUi::kWidthBox), "1.414 in");
    EXPECT_EQ(text(PosSizeSectionUi::kHeightBox), "1.414 in");
    // About the centre: the centre stays.
    EXPECT_NEAR((bounds().x1 + bounds().x2) / 2, 1.5, 0.001);
    section_->OnRotateClockwise();
    EXPECT_NEAR(bounds().x2 - bounds().x1, 1, 0.001);
    EXPECT_EQ(history(), (std::vector<std::string>{"Rotate object", "Rotate object"}));
}

TEST_F(PosSizeSection, AlignTargetListAndMenuFollowEachOther) {
    constexpr unsigned kToPage = 33546;
    constexpr unsigned kToSelection = 33547;
    GetAppSettings().align_obj_page = true;
    refresh();
    ASSERT_EQ(section_->AlignTargetList().GetCount(), 2);
    EXPECT_EQ(section_->AlignTargetList().GetItemText(0), L"To Page");
    EXPECT_EQ(section_->AlignTargetList().GetItemText(1), L"To Selection");
    EXPECT_EQ(section_->AlignTargetList().GetSelection(), 0);

    section_->AlignTargetList().SetSelection(1);
    SendMessageW(section_->GetHwnd(), WM_COMMAND,
                 MAKEWPARAM(PosSizeSectionUi::kAlignTarget, CBN_SELCHANGE),
                 handle_param(section_->AlignTargetList().GetHwnd()));
    EXPECT_FALSE(GetAppSettings().align_obj_page);
    EXPECT_FALSE(menu_checked(kToPage));
    EXPECT_TRUE(menu_checked(kToSelection));

    section_->AlignTargetList().SetSelection(0);
    section_->OnAlignTargetChanged();
    EXPECT_TRUE(GetAppSettings().align_obj_page);
    EXPECT_TRUE(menu_checked(kToPage));
    EXPECT_FALSE(menu_checked(kToSelection));

    // The menu's own commands move the list.
    window_->OnCommand(static_cast<int>(kToSelection), nullptr);
    EXPECT_EQ(section_->AlignTargetList().GetSelection(), 1);
    EXPECT_TRUE(menu_checked(kToSelection));
    window_->OnCommand(static_cast<int>(kToPage), nullptr);
    EXPECT_EQ(section_->AlignTargetList().GetSelection(), 0);
    EXPECT_TRUE(menu_checked(kToPage));
}

TEST_F(PosSizeSection, SameValueOrNoNumberMakesNoUndoStep) {
    add_rect(1, 2, 2, 3);
    GetAppSettings().position_reference_point = 4;
    refresh();
    struct Case {
        PosSizeSectionUi::Item item;
        const wchar_t* typed;
        const char* shown;
    };
    // The current values keep their typed text (nothing changed, nothing is refreshed); a box
    // without a number shows its last shown value again.
    const Case cases[] = {{PosSizeSectionUi::kXBox, L"2", "2"},
                          {PosSizeSectionUi::kYBox, L"3.5 in", "3.5 in"},
                          {PosSizeSectionUi::kWidthBox, L"2.000 in", "2.000 in"},
                          {PosSizeSectionUi::kHeightBox, L"3", "3"},
                          {PosSizeSectionUi::kXBox, L"abc", "2.000 in"},
                          {PosSizeSectionUi::kWidthBox, L"", "2.000 in"}};
    for (const Case& c : cases) {
        type(c.item, c.typed);
        EXPECT_EQ(text(c.item), c.shown) << CQB_WString(c.typed).ToUtf8StdString();
    }
    EXPECT_TRUE(history().empty());
    EXPECT_NEAR(bounds().x1, 1, 1e-9);
    EXPECT_NEAR(bounds().x2, 3, 1e-9);
}

TEST_F(PosSizeSection, HugeOrNonNumericValuesKeepTheGeometryFinite) {
    enum Edge { kLeft, kTop, kWide, kHigh };
    struct Case {
        PosSizeSectionUi::Item item;
        const wchar_t* typed;
        bool step;
        double edge;  // the left or top edge, or the width or height, in inches
    };
    // A 2 x 3 in rectangle at 1, 2: values beyond the units' range are refused, the rest kept to
    // the arrows' range, sizes no smaller than the smallest size.
    const Case cases[] = {
        {PosSizeSectionUi::kXBox, L"1e308", false, 1},
        {PosSizeSectionUi::kXBox, L"-1e308", false, 1},
        {PosSizeSectionUi::kXBox, L"1e300", true, 99999},
        {PosSizeSectionUi::kXBox, L"1e-320", true, 0},
        {PosSizeSectionUi::kXBox, L"nan", false, 1},
        {PosSizeSectionUi::kXBox, L"inf", false, 1},
        {PosSizeSectionUi::kYBox, L"1e308", false, 2},
        {PosSizeSectionUi::kYBox, L"-1e308", false, 2},
        {PosSizeSectionUi::kYBox, L"-1e300", true, -99999},
        {PosSizeSectionUi::kYBox, L"1e-320", true, 0},
        {PosSizeSectionUi::kYBox, L"nan", false, 2},
        {PosSizeSectionUi::kYBox, L"-inf", false, 2},
        {PosSizeSectionUi::kWidthBox, L"1e308", false, 2},
        {PosSizeSectionUi::kWidthBox, L"-1e308", false, 2},
        {PosSizeSectionUi::kWidthBox, L"1e300", true, 99999},
        {PosSizeSectionUi::kWidthBox, L"1e-320", true, 0.01},
        {PosSizeSectionUi::kWidthBox, L"nan", false, 2},
        {PosSizeSectionUi::kWidthBox, L"inf", false, 2},
        {PosSizeSectionUi::kHeightBox, L"1e308", false, 3},
        {PosSizeSectionUi::kHeightBox, L"1e300", true, 99999},
        {PosSizeSectionUi::kHeightBox, L"1e-320", true, 0.01},
        {PosSizeSectionUi::kHeightBox, L"nan", false, 3},
    };
    for (const Case& c : cases) {
        const std::string typed = CQB_WString(c.typed).ToUtf8StdString();
        SCOPED_TRACE(typed);
        page().selection.Clear();
        add_rect(1, 2, 2, 3);
        refresh();
        section_->KeepProportionsBox().SetCheck(false);
        section_->OnKeepProportions();
        const std::string shown = text(c.item);
        const std::size_t steps = history().size();
        type(c.item, c.typed);
        const geometry::Box b = bounds();
        for (double v : {b.x1, b.y1, b.x2, b.y2}) {
            EXPECT_TRUE(std::isfinite(v));
        }
        const double edges[] = {b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1};
        const Edge edge = c.item == PosSizeSectionUi::kXBox   ? kLeft
                          : c.item == PosSizeSectionUi::kYBox ? kTop
                          : c.item == PosSizeSectionUi::kWidthBox ? kWide
                                                                   : kHigh;
        EXPECT_NEAR(edges[edge], c.edge, 1e-6);
        EXPECT_EQ(history().size(), steps + (c.step ? 1u : 0u));
        if (!c.step) {
            EXPECT_EQ(text(c.item), shown);
        }
        EXPECT_EQ(text(c.item).find("nan"), std::string::npos);
    }
}

// The align target list and the buttons each show whole: no control of the section covers
// another.
TEST_F(PosSizeSection, TheAlignTargetListCoversNoButton) {
    const HWND list = section_->AlignTargetList().GetHwnd();
    ASSERT_TRUE(list);
    RECT shown{};
    ASSERT_TRUE(GetWindowRect(list, &shown));
    // The nudge, align, rotate and flip buttons and the keep-proportions box.
    const int covered[] = {1095, 1096, 1097, 1098, 1103, 1104, 1105, 1108,
                           1696, 1110, 1698, 1112, 1140, 1141, 1099};
    for (const int id : covered) {
        const HWND button = GetDlgItem(section_->GetHwnd(), id);
        ASSERT_TRUE(button) << id;
        RECT r{};
        ASSERT_TRUE(GetWindowRect(button, &r));
        const bool apart = r.right <= shown.left || shown.right <= r.left ||
                           r.bottom <= shown.top || shown.bottom <= r.top;
        EXPECT_TRUE(apart) << id;
    }
    RECT section{};
    ASSERT_TRUE(GetWindowRect(section_->GetHwnd(), &section));
    EXPECT_LE(shown.bottom, section.bottom) << "inside the section";
}

TEST_F(PosSizeSection, EachStepUndoesThroughTheEditMenu) {
    constexpr int kUndo = 57643;
    add_rect(1, 1, 2, 1);
    section_->KeepProportionsBox().SetCheck(false);
    section_->OnKeepProportions();
    refresh();
    type(PosSizeSectionUi::kXBox, L"4");
    type(PosSizeSectionUi::kWidthBox, L"3");
    section_->OnRotateClockwise();
    EXPECT_EQ(history(),
              (std::vector<std::string>{"Move object", "Scale object", "Rotate object"}));
    window_->OnCommand(kUndo, nullptr);
    window_->OnCommand(kUndo, nullptr);
    EXPECT_NEAR(bounds().x1, 4, 1e-6);
    EXPECT_NEAR(bounds().x2 - bounds().x1, 2, 1e-6);
    window_->OnCommand(kUndo, nullptr);
    EXPECT_NEAR(bounds().x1, 1, 1e-6);
    EXPECT_NEAR(bounds().y1, 1, 1e-6);
}

TEST_F(PosSizeSection, AlignAndFlipButtonsRunTheObjectMenusCommands) {
    add_rect(1, 1, 1, 1);
    CQB_VemoObject* second = add_rect(3, 2, 1, 1);
    GetAppSettings().align_obj_page = false;
    refresh();
    SetWindowTextW(section_->Box(PosSizeSectionUi::kYBox).GetHwnd(), L"9");
    section_->OnAlignLeft();
    EXPECT_NEAR(second->GetBounds().x1 / kInchUnits, 1, 1e-9);
    // Only X follows a horizontal alignment.
    EXPECT_EQ(text(PosSizeSectionUi::kXBox), "1.000 in");
    EXPECT_EQ(text(PosSizeSectionUi::kYBox), "9");
    section_->OnAlignBottom();
    EXPECT_NEAR(second->GetBounds().y1 / kInchUnits, 2, 1e-9);
    // Both bottoms at 3 in: the selection's top is now 2 in.
    EXPECT_EQ(text(PosSizeSectionUi::kYBox), "2.000 in");
    section_->OnFlipHorizontal();
    EXPECT_EQ(history().back(), "Flip horizontal");
}

TEST_F(PosSizeSection, SpinArrowsCommitAStep) {
    add_rect(1, 1, 1, 1);
    refresh();
    section_->Box(PosSizeSectionUi::kXBox).SpinStep(+1);
    EXPECT_NEAR(bounds().x1, 1.25, 1e-9);
    EXPECT_EQ(history(), (std::vector<std::string>{"Move object"}));
}

}  // namespace
}  // namespace tarnix::test
