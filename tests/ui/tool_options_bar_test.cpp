// The tool options bar in the main window: which section a tool shows, the commit rules of its
// fields under real input, the units of lengths and the sections' settings and undo steps.
#include "ui/mainwindow/bars/tool_options_bar.h"

#include <cairo.h>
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
#include "document/page/page.h"
#include "document/text/arched_text.h"
#include "document/text/path_text.h"
#include "document/text/text_defaults.h"
#include "document/undo/undo_manager.h"
#include "formats/project/undo_codec.h"
#include "platform/win/common_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui/recording_tool.h"
#include "tests/support/ui/stand_in_bar.h"
#include "tests/support/ui_harness.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "ui/canvas/control_mat.h"
#include "ui/panels/tooloptions/footer_sections.h"
#include "ui/panels/tooloptions/tool_sections.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Footer = CQB_VemoFooterUI;

// The main window without its start-up.
class OptionsWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    bool OnInitDialog() override { return true; }
    void OnSelectionChanged(CQB_VemoSelectionList*, int) override {}
};

// The options the sections edit, as they were before a test.
struct SavedOptions {
    explicit SavedOptions(const CQB_AppSettings& s)
        : settings_fields{s.freehand_smooth, s.brush_thick,       s.erase_thick,
                          s.stencil_width,   s.shape_star_radius, s.shape_rrect_radius},
          counts{s.shape_star_pts, s.shape_poly_corners, s.erase_shape},
          spiral(s.spiral_tool_values) {}
    void restore(CQB_AppSettings& s) const {
        s.freehand_smooth = settings_fields[0];
        s.brush_thick = settings_fields[1];
        s.erase_thick = settings_fields[2];
        s.stencil_width = settings_fields[3];
        s.shape_star_radius = settings_fields[4];
        s.shape_rrect_radius = settings_fields[5];
        s.shape_star_pts = counts[0];
        s.shape_poly_corners = counts[1];
        s.erase_shape = counts[2];
        s.spiral_tool_values = spiral;
    }
    double settings_fields[6];
    std::int32_t counts[3];
    CQB_AppSettings::SpiralToolValues spiral;
};

class ToolOptionsBar : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        saved_ = std::make_unique<SavedOptions>(GetAppSettings());
        // The history writes its steps as the program does.
        formats::install_undo_codec();
        std::string error;
        module_ = load_test_resources("canvas", &error);
        ASSERT_TRUE(module_) << error;
        platform::set_program_module(module_);
        document_ = add_current_test_document();
        ASSERT_TRUE(document_);
        document_->pages.push_back(std::make_unique<CQB_VemoPage>(document_));
        document_->current_page = document_->pages.back().get();
        window_ = std::make_unique<OptionsWindow>(test_document_list());
        ASSERT_TRUE(window_->CreateFromResource());
        auto bar = std::make_unique<CQB_VemoToolOptionsBar>(window_.get());
        bar_ = bar.get();
        window_->SetStartupBars(std::make_unique<StandInBar>(1920, 3920, nullptr), nullptr,
                                std::move(bar), nullptr);
        window_->SetProjectBar(std::make_unique<CQB_Control>());
        ASSERT_TRUE(window_->BindControls());
        ShowWindow(window_->GetHwnd(), SW_SHOW);
        ui_.pump();
        ASSERT_TRUE(bar_->GetBarWindow());
        tool_ = std::make_unique<RecordingTool>(window_->GetCanvas());
    }
    void TearDown() override {
        if (window_) {
            window_->GetCanvas()->activeTool = kept_tool_;
        }
        window_.reset();
        tool_.reset();
        ui_.pump();
        empty_test_document_list();
        saved_->restore(GetAppSettings());
        g_arch_default_radius = kNewArchRadius;
        g_arch_default_kind = 0;
        platform::set_program_module(HINSTANCE());
        if (module_) {
            platform::free_resource_module(module_);
        }
        DocumentTest::TearDown();
    }

    Footer& footer() { return bar_->GetFooter(); }
    // Chooses a tool as the palette does; the recording tool then stands in for it.
    void choose(int tool) {
        window_->SelectTool(tool);
        ui_.pump();
        if (!kept_tool_) {
            kept_tool_ = window_->GetCanvas()->activeTool;
        }
        window_->GetCanvas()->activeTool = tool_.get();
    }
    template <class Section>
    Section& shown() {
        auto* section = dynamic_cast<Section*>(footer().GetCurrentSection());
        EXPECT_TRUE(section);
        return *section;
    }
    // Types into a field as a person does, then ends with `key` (Tab, Enter) and lets it act.
    void type_into(CQB_ControlEditBox& box, const std::wstring& text, int key) {
        SetFocus(box.GetHwnd());
        ui_.pump();
        SetWindowTextW(box.GetHwnd(), L"");
        ui_.type(text);
        ui_.key(key);
        ui_.pump();
    }
    int options_changed() const { return tool_->count("OnOptionsChanged"); }

    UiHarness ui_;
    HINSTANCE module_ = HINSTANCE();
    CQB_VemoDocument* document_ = nullptr;
    std::unique_ptr<OptionsWindow> window_;
    CQB_VemoToolOptionsBar* bar_ = nullptr;
    std::unique_ptr<RecordingTool> tool_;
    CQB_VemoToolUI* kept_tool_ = nullptr;
    std::unique_ptr<SavedOptions> saved_;
};

std::wstring edit_box_text(const CQB_ControlEditBox& box) {
    return box.GetText();
}

// ---- the bar ----------------------------------------------------------------------------------

TEST_F(ToolOptionsBar, SitsUnderTheTopBandAndHasEverySectionParked) {
    RECT r{};
    GetWindowRect(bar_->GetBarWindow(), &r);
    EXPECT_GT(r.right - r.left, 0);
    EXPECT_GT(r.bottom - r.top, 0);
    EXPECT_FALSE(GetDlgItem(window_->GetHwnd(), Footer::kPlaceItem));
    EXPECT_EQ(window_->GetFooter(), &footer());
    for (Footer::Slot slot : {Footer::kEmpty, Footer::kFreehand, Footer::kBrush, Footer::kErase,
                              Footer::kStencilBridge, Footer::kTextArch, Footer::kTextPath,
                              Footer::kRoundRect, Footer::kStar, Footer::kPolygon,
                              Footer::kSpiral}) {
        ASSERT_TRUE(footer().GetSection(slot)) << slot;
        EXPECT_TRUE(footer().GetSection(slot)->GetHwnd()) << slot;
        EXPECT_FALSE(IsWindowVisible(footer().GetSection(slot)->GetHwnd())) << slot;
    }
    EXPECT_EQ(footer().GetCurrentKind(), 0);
    EXPECT_EQ(footer().GetCurrentSection(), nullptr);
}

TEST_F(ToolOptionsBar, ChoosingAToolShowsItsSection) {
    struct Case {
        int tool;
        int kind;
        Footer::Slot slot;
    };
    const Case cases[] = {
        {26, 17, Footer::kRoundRect}, {27, 20, Footer::kPolygon},
        {23, 19, Footer::kStar},      {30, 23, Footer::kSpiral},
        {14, 7, Footer::kFreehand},   {16, 8, Footer::kBrush},
        {17, 9, Footer::kErase},      {28, 24, Footer::kStencilBridge},
        {29, 26, Footer::kTextArch},  {4, 27, Footer::kTextPath},
        {21, 16, Footer::kEmpty},     {22, 18, Footer::kEmpty},
    };
    for (const Case& c : cases) {
        choose(c.tool);
        EXPECT_EQ(footer().GetCurrentKind(), c.kind) << c.tool;
        CQB_VemoFooterSectionUI* section = footer().GetSection(c.slot);
        ASSERT_EQ(footer().GetCurrentSection(), section) << c.tool;
        EXPECT_TRUE(IsWindowVisible(section->GetHwnd())) << c.tool;
        EXPECT_EQ(GetParent(section->GetHwnd()), bar_->GetBarWindow()) << c.tool;
        // It fills the bar.
        RECT bar{};
        RECT pane{};
        GetClientRect(bar_->GetBarWindow(), &bar);
        GetClientRect(section->GetHwnd(), &pane);
        EXPECT_EQ(pane.right, bar.right) << c.tool;
        EXPECT_EQ(pane.bottom, bar.bottom) << c.tool;
    }
}

TEST_F(ToolOptionsBar, TheSameKindTwiceRefreshesOnceAndKindZeroLeavesTheBarEmpty) {
    footer().ShowSection(kFooterPolygon);
    auto& polygon = shown<CQB_VemoFooterSectionUI_ToolShapePolygon>();
    SetWindowTextW(polygon.Corners().GetHwnd(), L"typed");
    footer().ShowSection(kFooterPolygon);
    EXPECT_EQ(edit_box_text(polygon.Corners()), L"typed");

    footer().ShowSection(kFooterNone);
    EXPECT_EQ(footer().GetCurrentKind(), 0);
    EXPECT_EQ(footer().GetCurrentSection(), nullptr);
    EXPECT_FALSE(IsWindowVisible(polygon.GetHwnd()));
    EXPECT_NE(GetParent(polygon.GetHwnd()), bar_->GetBarWindow());
}

TEST_F(ToolOptionsBar, AKindWithoutASectionShowsTheGreyEmptySection) {
    footer().ShowSection(3);
    CQB_VemoFooterSectionUI* empty = footer().GetSection(Footer::kEmpty);
    ASSERT_EQ(footer().GetCurrentSection(), empty);
    ui_.pump();
    cairo_surface_t* s = ui_.render(empty->GetHwnd());
    ASSERT_TRUE(s);
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    auto pixel = [&](int x, int y) {
        const unsigned char* p =
            cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x;
        return std::vector<int>{p[2], p[1], p[0]};
    };
    EXPECT_EQ(pixel(w / 2, h / 2), (std::vector<int>{204, 204, 204}));
    EXPECT_EQ(pixel(w / 2, 0), (std::vector<int>{128, 128, 128}));
    EXPECT_EQ(pixel(w / 2, h - 1), (std::vector<int>{50, 50, 50}));
    cairo_surface_destroy(s);
}

TEST_F(ToolOptionsBar, TheFieldsAreDrawnOverTheSectionsGrey) {
    choose(23);
    auto& star = shown<CQB_VemoFooterSectionUI_ToolShapeStar>();
    ui_.pump();
    cairo_surface_t* s = ui_.render(star.Points().GetHwnd());
    ASSERT_TRUE(s);
    cairo_surface_flush(s);
    // Left of the text, inside the frame: the box's own white, not the section's grey.
    const unsigned char* p = cairo_image_surface_get_data(s) +
                             (cairo_image_surface_get_height(s) / 2) *
                                 cairo_image_surface_get_stride(s) +
                             4 * 2;
    EXPECT_EQ((std::vector<int>{p[2], p[1], p[0]}), (std::vector<int>{255, 255, 255}));
    cairo_surface_destroy(s);
}

TEST_F(ToolOptionsBar, ASectionShownAgainReloadsItsValueFromTheSettings) {
    choose(26);
    auto& rounded = shown<CQB_VemoFooterSectionUI_ToolShapeRoundRect>();
    choose(27);
    GetAppSettings().shape_rrect_radius = 0.75;
    choose(26);
    EXPECT_EQ(footer().GetCurrentSection(), &rounded);
    EXPECT_EQ(edit_box_text(rounded.Radius()), L"0.750 in");
}

// ---- commit rules -----------------------------------------------------------------------------

TEST_F(ToolOptionsBar, ASpinArrowClickCommitsAtOnce) {
    GetAppSettings().shape_poly_corners = 5;
    choose(27);
    auto& polygon = shown<CQB_VemoFooterSectionUI_ToolShapePolygon>();
    ASSERT_TRUE(polygon.Corners().Spin());
    polygon.Corners().SpinStep(1);
    EXPECT_EQ(GetAppSettings().shape_poly_corners, 6);
    EXPECT_EQ(edit_box_text(polygon.Corners()), L"6");
    EXPECT_EQ(options_changed(), 1);
}

TEST_F(ToolOptionsBar, AnEmptiedFieldLeftWithTabKeepsThePreviousValue) {
    GetAppSettings().shape_star_pts = 7;
    choose(23);
    auto& star = shown<CQB_VemoFooterSectionUI_ToolShapeStar>();
    type_into(star.Points(), L"", VK_TAB);
    EXPECT_NE(GetFocus(), star.Points().GetHwnd());
    EXPECT_EQ(GetAppSettings().shape_star_pts, 7);
    EXPECT_EQ(options_changed(), 0);
}

TEST_F(ToolOptionsBar, EnterCommitsInPlaceOrMovesOnByTheField) {
    choose(27);
    auto& polygon = shown<CQB_VemoFooterSectionUI_ToolShapePolygon>();
    type_into(polygon.Corners(), L"8", VK_RETURN);
    EXPECT_EQ(GetAppSettings().shape_poly_corners, 8);
    EXPECT_EQ(GetFocus(), polygon.Corners().GetHwnd());
    EXPECT_EQ(options_changed(), 1);

    choose(23);
    auto& star = shown<CQB_VemoFooterSectionUI_ToolShapeStar>();
    type_into(star.Points(), L"9", VK_RETURN);
    EXPECT_EQ(GetAppSettings().shape_star_pts, 9);
    EXPECT_NE(GetFocus(), star.Points().GetHwnd());
    EXPECT_EQ(options_changed(), 2);
}

TEST_F(ToolOptionsBar, TypedCountsAreClampedToTheSpinRange) {
    struct Case {
        int tool;
        const wchar_t* typed;
        std::int32_t CQB_AppSettings::*field;
        std::int32_t stored;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {23, L"100000000", &CQB_AppSettings::shape_star_pts, 50, L"50"},
        {23, L"0", &CQB_AppSettings::shape_star_pts, 1, L"1"},
        {27, L"0", &CQB_AppSettings::shape_poly_corners, 1, L"1"},
        {27, L"99999999999", &CQB_AppSettings::shape_poly_corners, 50, L"50"},
        {27, L"12", &CQB_AppSettings::shape_poly_corners, 12, L"12"},
    };
    for (const Case& c : cases) {
        choose(c.tool);
        CQB_ControlEditBox& box = c.tool == 23
                                      ? shown<CQB_VemoFooterSectionUI_ToolShapeStar>().Points()
                                      : shown<CQB_VemoFooterSectionUI_ToolShapePolygon>().Corners();
        type_into(box, c.typed, VK_TAB);
        EXPECT_EQ(GetAppSettings().*c.field, c.stored) << c.typed;
        EXPECT_EQ(edit_box_text(box), c.shown) << c.typed;
    }
}

TEST_F(ToolOptionsBar, SpiralAndFreehandValuesAreRefusedOrClamped) {
    struct Case {
        int tool;
        int item;
        const wchar_t* typed;
        double stored;
        const wchar_t* shown;
    };
    using Spiral = CQB_VemoFooterSectionUI_ToolShapeSpiral;
    const Case cases[] = {
        {30, Spiral::kTurnsItem, L"0", 3.0, L"3.00"},
        {30, Spiral::kTurnsItem, L"1000", 50.0, L"50.00"},
        {30, Spiral::kDivergenceItem, L"0", 1.0, L"1.000"},
        {30, Spiral::kDivergenceItem, L"0.01", 0.1, L"0.100"},
        {30, Spiral::kInnerRadiusItem, L"500", 100.0, L"100.000 in"},
        {14, CQB_VemoFooterSectionUI_ToolFreehand::kSmoothingItem, L"250", 100.0, L"100"},
    };
    for (const Case& c : cases) {
        GetAppSettings().spiral_tool_values.values = {3.0, 1.0, 0.0};
        GetAppSettings().freehand_smooth = 20;
        choose(c.tool);
        CQB_VemoFooterSectionUI* section = footer().GetCurrentSection();
        ASSERT_TRUE(section);
        auto* box = dynamic_cast<CQB_ControlEditBox*>(
            CQB_Control::FromHandle(GetDlgItem(section->GetHwnd(), c.item)));
        ASSERT_TRUE(box) << c.item;
        type_into(*box, c.typed, VK_TAB);
        const auto& values = GetAppSettings().spiral_tool_values.values;
        const double stored = c.tool == 14 ? GetAppSettings().freehand_smooth
                              : c.item == Spiral::kTurnsItem      ? values[0]
                              : c.item == Spiral::kDivergenceItem ? values[1]
                                                                  : values[2];
        EXPECT_DOUBLE_EQ(stored, c.stored) << c.item << " " << c.typed;
        EXPECT_EQ(edit_box_text(*box), c.shown) << c.item << " " << c.typed;
        choose(0);
    }
}

// ---- sizes and units --------------------------------------------------------------------------

TEST_F(ToolOptionsBar, BrushSizeRefusesZeroAndTakesMillimetres) {
    GetAppSettings().brush_thick = 0.25;
    choose(16);
    auto& brush = shown<CQB_VemoFooterSectionUI_ToolBrush>();
    EXPECT_EQ(edit_box_text(brush.Size()), L"0.250 in");
    type_into(brush.Size(), L"0", VK_TAB);
    EXPECT_EQ(GetAppSettings().brush_thick, 0.25);
    EXPECT_EQ(edit_box_text(brush.Size()), L"0.250 in");

    document_->units = CQB_VemoDocument::kMillimetres;
    choose(0);
    choose(16);
    EXPECT_EQ(edit_box_text(brush.Size()), L"6.350 mm");
    type_into(brush.Size(), L"0.5", VK_TAB);
    EXPECT_DOUBLE_EQ(GetAppSettings().brush_thick, 0.5 / 25.4);
    EXPECT_EQ(edit_box_text(brush.Size()), L"0.500 mm");
}

TEST_F(ToolOptionsBar, ANegativeBridgeSizeIsRefused) {
    GetAppSettings().stencil_width = 0.1;
    choose(28);
    auto& bridge = shown<CQB_VemoFooterSectionUI_ToolStencilBridge>();
    EXPECT_FALSE(IsWindowVisible(bridge.Negative().GetHwnd()));
    for (const wchar_t* typed : {L"-1", L"0"}) {
        type_into(bridge.Size(), typed, VK_TAB);
        EXPECT_EQ(GetAppSettings().stencil_width, 0.1) << typed;
        EXPECT_EQ(edit_box_text(bridge.Size()), L"0.100 in") << typed;
    }
    type_into(bridge.Size(), L"0.2", VK_TAB);
    EXPECT_EQ(GetAppSettings().stencil_width, 0.2);
}

TEST_F(ToolOptionsBar, TheEraserStoresItsShapeAndBoxes) {
    GetAppSettings().erase_shape = 0;
    GetAppSettings().erase_keep_closed = true;
    GetAppSettings().erase_tool_flag = false;
    choose(17);
    auto& eraser = shown<CQB_VemoFooterSectionUI_ToolErase>();
    EXPECT_EQ(eraser.Shape().GetCount(), 2);
    EXPECT_EQ(eraser.Shape().GetItemText(1), L"Square");
    EXPECT_TRUE(eraser.KeepClosed().GetCheck());
    ui_.click(eraser.KeepClosed().GetHwnd());
    ui_.click(eraser.Inverse().GetHwnd());
    ui_.pump();
    EXPECT_FALSE(GetAppSettings().erase_keep_closed);
    EXPECT_TRUE(GetAppSettings().erase_tool_flag);
    eraser.Shape().SetSelection(1);
    eraser.OnCommand(CQB_VemoFooterSectionUI_ToolErase::kShapeItem, nullptr);
    EXPECT_EQ(GetAppSettings().erase_shape, 1);
    type_into(eraser.Size(), L"-2", VK_TAB);
    EXPECT_EQ(GetAppSettings().erase_thick, 0.25);
}

TEST_F(ToolOptionsBar, TheStarSliderSetsTheInnerRadius) {
    GetAppSettings().shape_star_radius = 0.5;
    choose(23);
    auto& star = shown<CQB_VemoFooterSectionUI_ToolShapeStar>();
    EXPECT_EQ(edit_box_text(star.Radius()), L"50.00 %");
    EXPECT_EQ(star.Slider().GetPos(), 50);
    star.Slider().SetPos(40);
    SendMessageW(star.GetHwnd(), WM_HSCROLL, TB_THUMBPOSITION,
                 static_cast<LPARAM>(star.Slider().GetHwnd().value));
    EXPECT_EQ(edit_box_text(star.Radius()), L"40.00 %");
    EXPECT_DOUBLE_EQ(GetAppSettings().shape_star_radius, 0.4);
    EXPECT_GE(options_changed(), 1);

    type_into(star.Radius(), L"75", VK_TAB);
    EXPECT_DOUBLE_EQ(GetAppSettings().shape_star_radius, 0.75);
    EXPECT_EQ(star.Slider().GetPos(), 75);
}

TEST_F(ToolOptionsBar, WithoutAnActiveToolTheOptionIsStillStored) {
    choose(26);
    window_->GetCanvas()->activeTool = nullptr;
    auto& rounded = shown<CQB_VemoFooterSectionUI_ToolShapeRoundRect>();
    type_into(rounded.Radius(), L"0.5", VK_RETURN);
    EXPECT_EQ(GetAppSettings().shape_rrect_radius, 0.5);
    EXPECT_EQ(options_changed(), 0);
}

// ---- the text sections ------------------------------------------------------------------------

TEST_F(ToolOptionsBar, TextOnArchShowsTheDefaultsAndARadiusBecomesTheDefault) {
    choose(29);
    auto& arch = shown<CQB_VemoFooterSectionUI_ToolTextArch>();
    EXPECT_EQ(edit_box_text(arch.Radius()), L"3.000 in");
    EXPECT_EQ(edit_box_text(arch.Angle()), L"0");
    EXPECT_EQ(arch.Side().GetSelection(), 0);

    CQB_VemoPage& page = *document_->current_page;
    auto owned = std::make_unique<CQB_VemoObjectGroupTextArch>(2.0, 1);
    CQB_VemoObjectGroupTextArch* text = owned.get();
    page.GetRoot()->AdoptChild(std::move(owned));
    page.selection.objects = {text};
    window_->RefreshToolOptionsForSelection();
    EXPECT_EQ(edit_box_text(arch.Radius()), L"2.000 in");
    EXPECT_EQ(edit_box_text(arch.Angle()), L"0.00");
    EXPECT_EQ(arch.Side().GetSelection(), 1);

    const std::size_t steps = document_->GetUndoManager().GetCount();
    type_into(arch.Radius(), L"4", VK_TAB);
    EXPECT_EQ(text->archRadius, 4.0);
    EXPECT_EQ(g_arch_default_radius, 4.0);
    ASSERT_EQ(document_->GetUndoManager().GetCount(), steps + 1);
    EXPECT_EQ(document_->GetUndoManager().GetAction(steps)->name.ToUtf8StdString(),
              "Arch Radius");

    // A radius the text refuses leaves no step and the typed text.
    type_into(arch.Radius(), L"-1", VK_TAB);
    EXPECT_EQ(text->archRadius, 4.0);
    EXPECT_EQ(document_->GetUndoManager().GetCount(), steps + 1);
    EXPECT_EQ(edit_box_text(arch.Radius()), L"-1");

    page.selection.objects.clear();
    window_->RefreshToolOptionsForSelection();
    EXPECT_EQ(edit_box_text(arch.Radius()), L"4.000 in");
}

TEST_F(ToolOptionsBar, TextOnArchAngleAndSideAreStepsOfTheirOwn) {
    CQB_VemoPage& page = *document_->current_page;
    auto owned = std::make_unique<CQB_VemoObjectGroupTextArch>(2.0, 0);
    CQB_VemoObjectGroupTextArch* text = owned.get();
    page.GetRoot()->AdoptChild(std::move(owned));
    page.selection.objects = {text};
    choose(29);
    auto& arch = shown<CQB_VemoFooterSectionUI_ToolTextArch>();
    CQB_UndoManager_Vemo& history = document_->GetUndoManager();
    const std::size_t steps = history.GetCount();

    type_into(arch.Angle(), L"30", VK_TAB);
    EXPECT_EQ(text->archAngle, 30.0);
    ASSERT_EQ(history.GetCount(), steps + 1);
    EXPECT_EQ(history.GetAction(steps)->name.ToUtf8StdString(), "Arch Angle");

    arch.Side().SetSelection(1);
    arch.OnCommand(CQB_VemoFooterSectionUI_ToolTextArch::kSideItem, nullptr);
    EXPECT_EQ(text->archKind, 1);
    EXPECT_EQ(g_arch_default_kind, 1);
    ASSERT_EQ(history.GetCount(), steps + 2);
    EXPECT_EQ(history.GetAction(steps + 1)->name.ToUtf8StdString(), "Arch Text Position");
}

TEST_F(ToolOptionsBar, TextOnPathOffsetLeavesNoStepWhenNothingChangesAndRefusesANegative) {
    CQB_VemoPage& page = *document_->current_page;
    auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
    pair->AdoptChild(std::make_unique<CQB_VemoObjectGroupTextPath>());
    auto guide = std::make_unique<CQB_VemoObject>();
    guide->kind = kKindShape;
    guide->path_list.AddRectangle(0, 0, 10, 10);
    pair->AdoptChild(std::move(guide));
    CQB_VemoObject* raw = pair.get();
    page.GetRoot()->AdoptChild(std::move(pair));
    page.selection.objects = {raw};

    choose(4);
    auto& path = shown<CQB_VemoFooterSectionUI_ToolTextPath>();
    EXPECT_EQ(edit_box_text(path.Offset()), L"0.000 in");
    const std::size_t steps = document_->GetUndoManager().GetCount();
    type_into(path.Offset(), L"0", VK_TAB);
    EXPECT_EQ(document_->GetUndoManager().GetCount(), steps);

    int boxes = 0;
    std::wstring caption;
    SetFocus(path.Offset().GetHwnd());
    ui_.pump();
    SetWindowTextW(path.Offset().GetHwnd(), L"");
    ui_.when_active([&](HWND box) {
        ++boxes;
        wchar_t text[64] = {};
        GetWindowTextW(box, text, 64);
        caption = text;
        ui_.key(VK_RETURN);
    });
    ui_.type(L"-1");
    ui_.key(VK_TAB);
    ui_.pump();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(caption, L"Invalid Input");
    EXPECT_EQ(document_->GetUndoManager().GetCount(), steps);
}

// ---- window-free rules ------------------------------------------------------------------------

TEST(ToolOptionRules, ClampToSpinKeepsValuesInTheirRange) {
    struct Case {
        double value;
        ui::SpinRange range;
        double expected;
    };
    const Case cases[] = {
        {1e8, ui::kCornerCountRange, 50}, {0, ui::kCornerCountRange, 1},
        {7, ui::kCornerCountRange, 7},    {-5, ui::kSizeRange, 0.1},
        {-400, ui::kArchAngleRange, -360}, {1e300, ui::kStartOffsetRange, 99999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::ClampToSpin(c.value, c.range), c.expected) << c.value;
    }
    EXPECT_FALSE(ui::ClampToSpin(std::nan(""), ui::kSizeRange));
}

TEST(ToolOptionRules, LoadedOptionsAreBroughtIntoTheFieldsRanges) {
    CQB_AppSettingsValues loaded;
    loaded.shape_star_pts = 100000000;
    loaded.shape_poly_corners = 0;
    loaded.freehand_smooth = -3;
    loaded.brush_thick = -1;
    loaded.stencil_width = std::nan("");
    loaded.shape_star_radius = 7;
    loaded.erase_shape = 9;
    loaded.erase_thick = 0.5;
    ui::ClampStoredOptions(loaded);
    EXPECT_EQ(loaded.shape_star_pts, 50);
    EXPECT_EQ(loaded.shape_poly_corners, 1);
    EXPECT_EQ(loaded.freehand_smooth, 0);
    EXPECT_DOUBLE_EQ(loaded.brush_thick, 0.1 / 25.4);
    EXPECT_EQ(loaded.stencil_width, CQB_AppSettingsValues{}.stencil_width);
    EXPECT_EQ(loaded.shape_star_radius, 1.0);
    EXPECT_EQ(loaded.erase_shape, 1);
    EXPECT_EQ(loaded.erase_thick, 0.5);
}

TEST(ToolOptionRules, LengthUnitsFollowTheDocument) {
    struct Case {
        int units;
        int box_unit;
        double factor;
    };
    const Case cases[] = {
        {0, CQB_ControlEditBoxMeasure::kInch, 1.0},
        {1, CQB_ControlEditBoxMeasure::kMillimetre, 25.4},
        {2, CQB_ControlEditBoxMeasure::kCentimetre, 2.54},
        {7, CQB_ControlEditBoxMeasure::kInch, 1.0},
    };
    for (const Case& c : cases) {
        const ui::LengthUnit unit = ui::LengthUnitOf(c.units);
        EXPECT_EQ(unit.box_unit, c.box_unit) << c.units;
        EXPECT_EQ(unit.factor, c.factor) << c.units;
    }
}

}  // namespace
}  // namespace tarnix::test

// ---- the editing and measuring tools' sections ------------------------------------------------

namespace tarnix::test {
namespace {

class ToolSections : public ToolOptionsBar {
protected:
    void SetUp() override {
        ToolOptionsBar::SetUp();
        const CQB_AppSettings& s = GetAppSettings();
        grip_mode_ = s.grip_mode;
        dropper_sample_ = s.dropper_sample;
        crop_selection_ = s.crop_selection;
    }
    void TearDown() override {
        CQB_AppSettings& s = GetAppSettings();
        s.grip_mode = grip_mode_;
        s.dropper_sample = dropper_sample_;
        s.crop_selection = crop_selection_;
        ToolOptionsBar::TearDown();
    }
    // Chooses an item of a list as a person does: the list reports the change to the section.
    void pick(CQB_ControlDropList& list, int index) {
        list.SetSelection(index);
        SendMessageW(GetParent(list.GetHwnd()), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(list.GetHwnd()), CBN_SELCHANGE),
                     static_cast<LPARAM>(list.GetHwnd().value));
        ui_.pump();
    }
    void press(CQB_ControlButton& button) {
        button.Click();
        ui_.pump();
    }
    std::vector<std::string> history() {
        std::vector<std::string> names;
        CQB_UndoManager_Vemo& undo = document_->GetUndoManager();
        for (std::size_t i = 0; i < undo.GetCount(); ++i) {
            names.push_back(undo.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    // An open path of three straight segments on the page; its nodes are corners.
    CQB_VemoObject* add_path() {
        auto made = std::make_unique<CQB_VemoObject>();
        made->kind = kKindShape;
        made->path_list.MoveTo(96, 96, 0);
        made->path_list.LineTo(192, 96);
        made->path_list.LineTo(192, 192);
        made->path_list.LineTo(288, 192);
        made->path_list.FinishOpenSubPath(0);
        made->UpdateBounds();
        CQB_VemoObject* raw = made.get();
        EXPECT_TRUE(document_->current_page->AddObject(made.release(), 0, nullptr));
        return raw;
    }

    std::int32_t grip_mode_ = 0;
    std::int32_t dropper_sample_ = 0;
    bool crop_selection_ = false;
};

TEST_F(ToolSections, EveryToolOfTheseSectionsShowsItsOwn) {
    struct Case {
        int kind;
        Footer::Slot slot;
        int dialog;
    };
    const Case cases[] = {
        {kFooterArrow, Footer::kArrow, 775},     {kFooterArrowNode, Footer::kArrowNode, 776},
        {kFooterZoom, Footer::kZoom, 777},       {kFooterDraw, Footer::kDraw, 782},
        {kFooterRuler, Footer::kRuler, 804},     {kFooterCrop, Footer::kCrop, 815},
        {kFooterEyeDropper, Footer::kEyeDropper, 816},
    };
    for (const Case& c : cases) {
        footer().ShowSection(c.kind);
        CQB_VemoFooterSectionUI* section = footer().GetSection(c.slot);
        ASSERT_TRUE(section) << c.kind;
        EXPECT_EQ(footer().GetCurrentSection(), section) << c.kind;
        EXPECT_EQ(section->DialogNumber(), c.dialog) << c.kind;
        EXPECT_TRUE(IsWindowVisible(section->GetHwnd())) << c.kind;
    }
    // The join buttons show their icons in the order corner, cusp, smooth, symmetric.
    footer().ShowSection(kFooterArrowNode);
    auto& node = shown<CQB_VemoFooterSectionUI_ToolArrowNode>();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(node.Button(i).IconId(), 786u + i) << i;
    }
}

TEST_F(ToolSections, HandlesListSetsTheGripModeAndTheCanvasAtOnce) {
    GetAppSettings().grip_mode = 0;
    footer().ShowSection(kFooterArrow);
    auto& arrow = shown<CQB_VemoFooterSectionUI4_ToolArrow>();
    std::wstring text;
    ASSERT_EQ(arrow.Handles().GetCount(), 2);
    EXPECT_EQ(arrow.Handles().GetSelection(), 0);
    CQB_VemoControlMatUI* canvas = window_->GetCanvas();
    for (int mode : {1, 0, 1}) {
        pick(arrow.Handles(), mode);
        arrow.Handles().GetSelection(&text);
        EXPECT_EQ(text, mode ? L"Advanced" : L"Basic");
        EXPECT_EQ(GetAppSettings().grip_mode, mode);
        EXPECT_EQ(canvas->handleMode, mode);
    }
    // No item chosen: the mode stays.
    arrow.Handles().SetSelection(-1);
    arrow.SetHandlesMode();
    EXPECT_EQ(GetAppSettings().grip_mode, 1);
    // Shown again, the list follows the stored mode.
    GetAppSettings().grip_mode = 0;
    footer().ShowSection(kFooterNone);
    footer().ShowSection(kFooterArrow);
    EXPECT_EQ(arrow.Handles().GetSelection(), 0);
}

TEST_F(ToolSections, EyedropperAndCropStoreTheirOptions) {
    footer().ShowSection(kFooterEyeDropper);
    auto& dropper = shown<CQB_VemoFooterSectionUI_ToolEyeDropper>();
    std::wstring text;
    const std::wstring items[] = {L"Fill and Stroke", L"Fill", L"Stroke"};
    for (int index : {2, 1, 0}) {
        pick(dropper.Sample(), index);
        dropper.Sample().GetSelection(&text);
        EXPECT_EQ(text, items[index]);
        EXPECT_EQ(GetAppSettings().dropper_sample, index);
    }

    GetAppSettings().crop_selection = true;
    footer().ShowSection(kFooterCrop);
    auto& crop = shown<CQB_VemoFooterSectionUI_ToolCrop>();
    EXPECT_TRUE(crop.SelectionOnly().GetCheck());
    for (bool on : {false, true}) {
        SendMessageW(crop.SelectionOnly().GetHwnd(), BM_CLICK, 0, 0);
        ui_.pump();
        EXPECT_EQ(crop.SelectionOnly().GetCheck(), on);
        EXPECT_EQ(GetAppSettings().crop_selection, on);
    }
}

TEST_F(ToolSections, RulerReadoutsInTheDocumentsUnit) {
    document_->units = CQB_VemoDocument::kMillimetres;
    footer().ShowSection(kFooterRuler);
    auto& ruler = shown<CQB_VemoFooterSectionUI_ToolRuler>();
    // The tool's measurement reaches the section through the main window.
    window_->ShowMeasure(1, 1, 4, 5);
    const wchar_t* expected[] = {L"25.40, 25.40 mm", L"76.20 x 101.60 mm", L"127.00 mm",
                                 L"53.13"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ruler.Readout(i).GetText(), expected[i]) << i;
    }
    // Shown again, it starts empty.
    footer().ShowSection(kFooterNone);
    footer().ShowSection(kFooterRuler);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ruler.Readout(i).GetText(), L"") << i;
    }
}

TEST_F(ToolSections, ZoomFieldSliderAndTheCanvasLimits) {
    footer().ShowSection(kFooterZoom);
    auto& zoom = shown<CQB_VemoFooterSectionUI_ToolZoom>();
    struct Case {
        const wchar_t* typed;
        double zoom;
        const wchar_t* shown;
        int slider;
    };
    // 0 (and an empty field) keep the zoom; past the slider the canvas's maximum holds.
    const Case cases[] = {
        {L"50", 0.5, L"50 %", 50},
        {L"0", 0.5, L"50 %", 50},
        {L"", 0.5, L"50 %", 50},
        {L"100000", 99.99, L"9999 %", 1000},
        {L"1", 0.02, L"2 %", 10},
        {L"250", 2.5, L"250 %", 250},
    };
    for (const Case& c : cases) {
        type_into(zoom.Percent(), c.typed, VK_TAB);
        EXPECT_DOUBLE_EQ(document_->zoom, c.zoom) << c.typed;
        EXPECT_EQ(zoom.Percent().GetText(), c.shown) << c.typed;
        EXPECT_EQ(zoom.Slider().GetPos(), c.slider) << c.typed;
    }
    // The slider zooms and writes the percentage.
    zoom.Slider().SetPos(120);
    zoom.OnSliderMoved();
    EXPECT_DOUBLE_EQ(document_->zoom, 1.2);
    EXPECT_EQ(zoom.Percent().GetText(), L"120 %");
}

TEST_F(ToolSections, ZoomInFromTheBarAndFromTheMenuAgreeAndBothUpdateTheBar) {
    footer().ShowSection(kFooterZoom);
    auto& zoom = shown<CQB_VemoFooterSectionUI_ToolZoom>();
    document_->zoom = 1.0;
    press(zoom.Button(0));
    const double from_bar = document_->zoom;
    EXPECT_DOUBLE_EQ(from_bar, 1.1);
    EXPECT_EQ(zoom.Percent().GetText(), L"110 %");
    EXPECT_EQ(zoom.Slider().GetPos(), 110);

    document_->zoom = 1.0;
    SendMessageW(window_->GetHwnd(), WM_COMMAND, MAKEWPARAM(32875, 0), 0);
    ui_.pump();
    EXPECT_DOUBLE_EQ(document_->zoom, from_bar);
    EXPECT_EQ(zoom.Percent().GetText(), L"110 %");
    EXPECT_EQ(zoom.Slider().GetPos(), 110);

    // Zoom Out from the bar, as the menu's.
    press(zoom.Button(1));
    EXPECT_EQ(zoom.Percent().GetText(), L"100 %");
}

TEST_F(ToolSections, PenJoinButtonsWhileDrawingChangeTheLastNodeWithoutAStep) {
    footer().ShowSection(kFooterDraw);
    auto& pen = shown<CQB_VemoFooterSectionUI_ToolDraw>();
    CQB_VemoObject* path = add_path();
    CQB_VemoSubPath* drawing = path->path_list.subPaths.front().get();
    path->path_list.openSubPath = drawing;
    drawing->penNode = drawing->nodes[1].get();
    document_->tool_data.drawing_object = path;
    const std::size_t steps = history().size();
    // Smooth, symmetric, cusp, corner: the buttons in their order of modes.
    for (int position : {2, 3, 1, 0}) {
        press(pen.Button(position));
        EXPECT_EQ(drawing->penNode->joinType, CQB_VemoFooterSectionUI_NodeJoins::kModes[position])
            << position;
    }
    EXPECT_EQ(history().size(), steps);
    path->path_list.openSubPath = nullptr;
    drawing->penNode = nullptr;
    document_->tool_data.drawing_object = nullptr;
}

TEST_F(ToolSections, PenJoinButtonsUnderTheLentNodeToolMakeOneDrawPathStep) {
    footer().ShowSection(kFooterDraw);
    auto& pen = shown<CQB_VemoFooterSectionUI_ToolDraw>();
    CQB_VemoObject* path = add_path();
    CQB_VemoSubPath* sub_path = path->path_list.subPaths.front().get();
    CQB_VemoSelectionList& selection = document_->current_page->selection;
    CQB_VemoPathNode* first = sub_path->nodes[0].get();
    CQB_VemoPathNode* chosen[2] = {sub_path->nodes[1].get(), sub_path->nodes[2].get()};
    for (CQB_VemoPathNode* node : chosen) {
        selection.nodes.AddNode(path, node, sub_path, 1);
    }
    document_->tool_data.node_object = path;
    const int first_join = first->joinType;
    CQB_VemoControlMatUI* canvas = window_->GetCanvas();
    const std::vector<std::int32_t> kept = canvas->toolStack;

    // Without the node tool lent over the pen, nothing happens.
    canvas->toolStack = {5};
    press(pen.Button(2));
    EXPECT_TRUE(history().empty());

    canvas->toolStack = {5, 1};
    press(pen.Button(2));
    EXPECT_EQ(history(), std::vector<std::string>{"Draw path"});
    EXPECT_EQ(chosen[0]->joinType, kJoinSmooth);
    EXPECT_EQ(chosen[1]->joinType, kJoinSmooth);
    EXPECT_EQ(first->joinType, first_join) << "not selected";
    // With no node selected no node changes: no step.
    selection.nodes.entries.clear();
    press(pen.Button(3));
    EXPECT_EQ(history().size(), 1u);

    canvas->toolStack = kept;
    document_->tool_data.node_object = nullptr;
    selection.nodes.entries.clear();
}

}  // namespace
}  // namespace tarnix::test
