// The properties panel's Fill and stroke section in the main window: its controls bound and
// filled, what they show for the selection, and changes made through them with real input
// (clicks, a slider drag, a typed box, the colour picker) as undo steps.
#include "ui/panels/properties/appearance_section.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/doc/document.h"
#include "document/fills/line_style.h"
#include "document/objects/appearance_style.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "framework/colors/color_picker.h"
#include "platform/win/common_controls.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/ui/main_window_test.h"
#include "ui/canvas/control_mat.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using AppearanceSectionUi = CQB_VemoPropertiesSectionUI4Appearance;

class FillStrokeSection : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        GetGlobalAppearanceStyle().Reset();
        // The main window's start-up loads the built-in line styles.
        styles_ = GetFreeLineStyleSet();
        ASSERT_TRUE(styles_);
        ASSERT_GE(styles_->styles.size(), 3u);
        section_ = window_->GetFillStrokeSection();
        ASSERT_TRUE(section_);
        ASSERT_TRUE(section_->GetHwnd());
        // Shown in the panel, so that clicks reach its controls.
        ShowWindow(section_->GetHwnd(), SW_SHOW);
        ui_.pump();
    }
    void TearDown() override {
        CQB_VemoSwatchButton::SetPickerHook({});
        GetGlobalAppearanceStyle().Reset();
        MainWindowTest::TearDown();
    }

    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoObject* add_shape(int at) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(at * 192, 0, at * 192 + 96, 96);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        page().selection.Add(raw, false, true);
        return raw;
    }
    std::size_t steps() const { return document_->GetUndoManager().GetCount(); }
    std::string last_step() const {
        const CQB_UndoManager& manager = document_->GetUndoManager();
        return manager.GetCount()
                   ? manager.GetAction(manager.GetCount() - 1)->name.ToUtf8StdString()
                   : std::string();
    }
    static std::string text_of(CQB_ControlDropList& list) {
        const int at = list.GetSelection();
        return at < 0 ? std::string("?")
                      : CQB_WString(list.GetItemText(at).c_str()).ToUtf8StdString();
    }
    static std::wstring box_text(CQB_ControlEditBox& box) { return box.GetText(); }
    // A click in the middle of the control, as a person makes it.
    void click(int item) {
        HWND control = section_->Control(item)->GetHwnd();
        RECT r;
        GetClientRect(control, &r);
        ui_.click(control, POINT{(r.right - r.left) / 2, (r.bottom - r.top) / 2});
        ui_.pump();
    }

    AppearanceSectionUi* section_ = nullptr;
    CQB_VemoLineStyleSet* styles_ = nullptr;
};

TEST_F(FillStrokeSection, ControlsAreBoundAndFilledFromTheStringTableAndIcons) {
    for (int item :
         {AppearanceSectionUi::kFillTypeList, AppearanceSectionUi::kFillSwatch,
          AppearanceSectionUi::kFillSlider, AppearanceSectionUi::kFillOpacityBox,
          AppearanceSectionUi::kStrokeTypeList, AppearanceSectionUi::kStrokeSwatch,
          AppearanceSectionUi::kStrokeSlider, AppearanceSectionUi::kStrokeOpacityBox,
          AppearanceSectionUi::kWidthBox, AppearanceSectionUi::kMiterBox,
          AppearanceSectionUi::kButtCap, AppearanceSectionUi::kRoundCap,
          AppearanceSectionUi::kSquareCap, AppearanceSectionUi::kMiterJoin,
          AppearanceSectionUi::kRoundJoin, AppearanceSectionUi::kBevelJoin,
          AppearanceSectionUi::kLineStyleList, AppearanceSectionUi::kEditLineStyleButton}) {
        ASSERT_TRUE(section_->Control(item)->GetHwnd()) << item;
    }
    CQB_ControlDropList& fills = section_->FillTypeList();
    ASSERT_EQ(fills.GetCount(), 4);
    EXPECT_EQ(fills.GetItemText(3), L"Gradient");
    EXPECT_EQ(section_->StrokeTypeList().GetItemText(2), L"Pen Color");
    EXPECT_EQ(SendMessageW(section_->FillSlider().GetHwnd(), TBM_GETRANGEMAX, 0, 0), 100);
    const std::pair<int, unsigned> icons[] = {
        {AppearanceSectionUi::kButtCap, 767},   {AppearanceSectionUi::kRoundCap, 768},
        {AppearanceSectionUi::kSquareCap, 769}, {AppearanceSectionUi::kMiterJoin, 771},
        {AppearanceSectionUi::kRoundJoin, 772}, {AppearanceSectionUi::kBevelJoin, 770}};
    for (const auto& [item, icon] : icons) {
        EXPECT_EQ(static_cast<CQB_ControlButton*>(section_->Control(item))->IconId(), icon) << item;
    }
    // The line style list holds one owner-drawn entry of 20 pixels per style.
    section_->Refresh(nullptr);
    EXPECT_EQ(section_->LineStyleList().GetCount(), static_cast<int>(styles_->styles.size()));
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_COMBOBOX;
    measure.CtlID = AppearanceSectionUi::kLineStyleList;
    SendMessageW(section_->GetHwnd(), WM_MEASUREITEM, AppearanceSectionUi::kLineStyleList,
                 reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemHeight, 20u);
    EXPECT_EQ(measure.itemWidth, 300u);
}

TEST_F(FillStrokeSection, ShowsTheSelectionMixedValuesAndTheGlobalStyle) {
    CQB_VemoObject* a = add_shape(0);
    CQB_VemoObject* b = add_shape(1);
    a->SetFillAlpha(0.555);
    b->SetFillAlpha(0.555);
    a->SetStrokeCap(1);
    b->SetStrokeCap(1);
    a->SetStrokeJoin(0);
    b->SetStrokeJoin(2);
    b->SetFillType(0);
    section_->Refresh(nullptr);
    EXPECT_EQ(text_of(section_->FillTypeList()), "---------");
    EXPECT_FALSE(section_->FillSwatch().IsEnabled());
    EXPECT_EQ(section_->FillSlider().GetPos(), 55);
    EXPECT_EQ(box_text(section_->FillOpacityBox()), L"55 %");
    EXPECT_TRUE(section_->IsPressed(AppearanceSectionUi::kRoundCap));
    EXPECT_FALSE(section_->IsPressed(AppearanceSectionUi::kButtCap));
    for (int join = AppearanceSectionUi::kMiterJoin; join <= AppearanceSectionUi::kBevelJoin;
         ++join) {
        EXPECT_FALSE(section_->IsPressed(join)) << join;
    }
    EXPECT_FALSE(section_->MiterBox().IsEnabled());
    EXPECT_TRUE(section_->LineStyleList().IsEnabled());

    // Agreeing again: the marker goes, the swatch comes back.
    b->SetFillType(1);
    section_->Refresh(nullptr);
    EXPECT_EQ(section_->FillTypeList().GetCount(), 4);
    EXPECT_EQ(text_of(section_->FillTypeList()), "Color");
    EXPECT_TRUE(section_->FillSwatch().IsEnabled());

    // Nothing selected: the global style, the line style list off.
    page().selection.Clear();
    GetGlobalAppearanceStyle().stroke_width = 2.5;
    section_->Refresh(nullptr);
    EXPECT_EQ(box_text(section_->WidthBox()), L"2.50");
    EXPECT_FALSE(section_->LineStyleList().IsEnabled());
}

TEST_F(FillStrokeSection, ClickedCapsAndJoinsChangeTheSelectionAsStrokeSteps) {
    CQB_VemoObject* a = add_shape(0);
    CQB_VemoObject* b = add_shape(1);
    section_->Refresh(nullptr);
    click(AppearanceSectionUi::kRoundCap);
    std::uint32_t cap = 0;
    ASSERT_EQ(b->GetStrokeCap(&cap), 0);
    EXPECT_EQ(cap, 1u);
    EXPECT_TRUE(section_->IsPressed(AppearanceSectionUi::kRoundCap));
    EXPECT_FALSE(section_->IsPressed(AppearanceSectionUi::kButtCap));
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(last_step(), "Stroke");

    click(AppearanceSectionUi::kBevelJoin);
    std::uint32_t join = 0;
    ASSERT_EQ(a->GetStrokeJoin(&join), 0);
    EXPECT_EQ(join, 2u);
    EXPECT_FALSE(section_->MiterBox().IsEnabled());
    click(AppearanceSectionUi::kMiterJoin);
    EXPECT_TRUE(section_->MiterBox().IsEnabled());
    EXPECT_EQ(steps(), 3u);

    // The same cap again changes nothing and adds no step.
    click(AppearanceSectionUi::kRoundCap);
    EXPECT_EQ(steps(), 3u);
}

TEST_F(FillStrokeSection, OneSliderDragIsOneFillStepAndTheBoxFollows) {
    CQB_VemoObject* a = add_shape(0);
    section_->Refresh(nullptr);
    HWND slider = section_->FillSlider().GetHwnd();
    RECT thumb{};
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const POINT from{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    ui_.drag(slider, from, POINT{from.x - 60, from.y});
    const int position = section_->FillSlider().GetPos();
    ASSERT_LT(position, 100);
    double alpha = 1;
    ASSERT_EQ(a->GetFillAlpha(&alpha), 0);
    EXPECT_EQ(static_cast<int>(alpha * 100 + 0.5), position);
    EXPECT_EQ(box_text(section_->FillOpacityBox()), std::to_wstring(position) + L" %");
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(last_step(), "Fill");

    // Undo brings the whole drag back.
    document_->GetUndoManager().Undo();
    ASSERT_EQ(a->GetFillAlpha(&alpha), 0);
    EXPECT_DOUBLE_EQ(alpha, 1.0);
}

TEST_F(FillStrokeSection, TypedBoxesCommitOrAreRefused) {
    CQB_VemoObject* a = add_shape(0);
    section_->Refresh(nullptr);
    struct Case {
        int item;
        const wchar_t* text;
        std::size_t steps;
    };
    const Case cases[] = {{AppearanceSectionUi::kStrokeOpacityBox, L"40", 1},
                          {AppearanceSectionUi::kWidthBox, L"3", 2},
                          {AppearanceSectionUi::kWidthBox, L"0", 2},
                          {AppearanceSectionUi::kMiterBox, L"4", 3}};
    for (const Case& c : cases) {
        HWND box = section_->Control(c.item)->GetHwnd();
        SetWindowTextW(box, c.text);
        section_->OnControlNotify(0, box);
        EXPECT_EQ(steps(), c.steps) << c.item;
    }
    EXPECT_EQ(section_->StrokeSlider().GetPos(), 40);
    double value = 0;
    ASSERT_EQ(a->GetStrokeAlpha(&value), 0);
    EXPECT_DOUBLE_EQ(value, 0.4);
    ASSERT_EQ(a->GetStrokeWidth(&value), 0);
    EXPECT_DOUBLE_EQ(value, 3.0);
    EXPECT_DOUBLE_EQ(GetGlobalAppearanceStyle().stroke_width, 3.0);
}

TEST_F(FillStrokeSection, ChosenTypesLineStyleAndPickedColourReachTheObjects) {
    CQB_VemoObject* a = add_shape(0);
    section_->Refresh(nullptr);
    CQB_ControlDropList& fills = section_->FillTypeList();
    fills.SetSelection(3);
    SendMessageW(section_->GetHwnd(), WM_COMMAND,
                 MAKEWPARAM(AppearanceSectionUi::kFillTypeList, static_cast<int>(CBN_SELCHANGE)),
                 handle_param(fills.GetHwnd()));
    std::uint32_t type = 0;
    ASSERT_EQ(a->GetFillType(&type), 0);
    EXPECT_EQ(type, 3u);
    EXPECT_EQ(section_->FillSwatch().Kind(), 3);
    EXPECT_EQ(last_step(), "Fill");

    CQB_ControlDropList& styles = section_->LineStyleList();
    styles.SetSelection(2);
    SendMessageW(section_->GetHwnd(), WM_COMMAND,
                 MAKEWPARAM(AppearanceSectionUi::kLineStyleList, static_cast<int>(CBN_SELCHANGE)),
                 handle_param(styles.GetHwnd()));
    EXPECT_EQ(a->dash_style, styles_->styles[2].get());
    EXPECT_EQ(last_step(), "Line style");

    // The stroke swatch's picker ends with OK on blue: one "Stroke color" step.
    CQB_VemoSwatchButton::SetPickerHook([](CQB_ColorPickerDialog& picker) {
        picker.SetColor(CQB_Color::FromColorRef(RGB(0, 0, 255)));
        PostMessageW(picker.GetHwnd(), WM_COMMAND, static_cast<WPARAM>(IDOK), 0);
    });
    click(AppearanceSectionUi::kStrokeSwatch);
    ui_.pump();
    CQB_Color colour;
    ASSERT_EQ(a->GetStrokeColor(&colour), 0);
    EXPECT_EQ(colour.ToColorRef(), RGB(0, 0, 255));
    EXPECT_EQ(last_step(), "Stroke color");
}

// While the eyedropper is held the section shows the fill and stroke under the pointer, without
// changing the selection or the current style; off every object it shows the selection again.
TEST_F(FillStrokeSection, TheEyedropperShowsItsSampleWhileHeld) {
    CQB_Color red, blue;
    red.SetRgb(1, 0, 0);
    blue.SetRgb(0, 0, 1);
    CQB_VemoObject* sampled = add_shape(0);
    sampled->SetFillColor(red);
    page().selection.Clear();
    CQB_VemoObject* selected = add_shape(1);
    selected->SetFillColor(blue);
    section_->Refresh(nullptr);
    ASSERT_TRUE(section_->FillSwatch().GetColor().IsEqual(blue));

    CQB_VemoControlMatUI& canvas = *window_->GetCanvas();
    canvas.SetTool(13, true);
    const auto at = [&](double x, double y) {
        double px = 0, py = 0;
        canvas.DocumentToClient(x, y, &px, &py);
        return POINT{static_cast<int>(px) - canvas.cursorOffset.x,
                     static_cast<int>(py) - canvas.cursorOffset.y};
    };
    ui_.press(canvas.GetHwnd(), at(0.5, 0.5));
    EXPECT_TRUE(section_->FillSwatch().GetColor().IsEqual(red)) << "the sample shows";
    EXPECT_TRUE(selected->fill_color.IsEqual(blue)) << "nothing applied yet";
    EXPECT_FALSE(GetGlobalAppearanceStyle().fill_color.IsEqual(red)) << "nor made current";
    ui_.move(canvas.GetHwnd(), at(5, 0.5));
    EXPECT_TRUE(section_->FillSwatch().GetColor().IsEqual(blue)) << "no sample: the selection";
    ui_.move(canvas.GetHwnd(), at(0.5, 0.5));
    ui_.release(canvas.GetHwnd(), at(0.5, 0.5));
    EXPECT_TRUE(selected->fill_color.IsEqual(red)) << "applied on release";
    EXPECT_TRUE(section_->FillSwatch().GetColor().IsEqual(red));
    EXPECT_EQ(last_step(), "Fill/Stroke");
}

}  // namespace
}  // namespace tarnix::test
