// The Cut By Color and Layers tabs of the cut settings window in windows of the headless backend:
// the colour and layer lists under real mouse input (toggles, drags, scrolling, the row drawing)
// and the panes' grouping settings.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/doc/document.h"
#include "document/fills/image_object.h"
#include "document/page/preview_snap.h"
#include "geometry/kit/display_units.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/cut_document.h"
#include "tests/ui/cutting/cut_host_workspace.h"
#include "tests/support/cut_rig.h"
#include "tests/support/listed_serial_ports.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_cutter.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/error_box.h"
#include "ui/cutting/driver/cut_ui.h"
#include "ui/cutting/settings/cut_settings_dialog.h"
#include "ui/cutting/settings/group_panes.h"

using namespace ::win;
using namespace tarnix::test;
using Window = CQB_VemoCutSettings2Dialog;
using ColorPane = CQB_VemoCutSettings2Pane_CutByColor;
using LayersPane = CQB_VemoCutSettings2Pane_Layers;
using ColorGroup = CQB_VemoCutByColor::ColorGroup;
using PresetEntry = CQB_VemoCutByMaterialPreset::Entry;

namespace {

constexpr int kGroupRow = 32;

class RecordingLayersPane : public LayersPane {
public:
    using LayersPane::LayersPane;
    CQB_VemoEditPresetOutcome RunEditPresetDialog(int resource, CQB_VemoCutMaterialPreset&,
                                                  CQB_VemoCutter&, PresetEntry*) override {
        edits.push_back(resource);
        return {};
    }
    std::vector<int> edits;
};

class GroupPanesWindow : public Window {
public:
    using Window::Window;
    void ShowErrorBox(unsigned caption, unsigned text) override { boxes.push_back({caption, text}); }
    void RefreshPreview(unsigned flags) override {
        refreshes.push_back(flags);
        Window::RefreshPreview(flags);
    }
    std::unique_ptr<LayersPane> CreateLayersPane() override {
        return std::make_unique<RecordingLayersPane>(this);
    }
    std::vector<ErrorBox> boxes;
    std::vector<unsigned> refreshes;
};

std::uint32_t group_pixel_at(CQB_DrawContext& dc, int x, int y) {
    cairo_surface_t* s = dc.surface;
    cairo_surface_flush(s);
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4;
    return std::uint32_t(row[2]) << 16 | std::uint32_t(row[1]) << 8 | row[0];
}

class CutGroupPanes : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>();
        ASSERT_TRUE(*resources_) << resources_->error;
        ui_ = std::make_unique<UiHarness>();
        host_ = std::make_unique<CutHostWorkspace>();
        saved_scale_ = tarnix::geometry::display_unit_scale();
        tarnix::geometry::set_display_unit_scale(96.0);
        saved_color_j_ = GetAppSettings().cutcolor_j;
        saved_color_c_ = GetAppSettings().cutcolor_c;
        saved_preset_ = GetAppSettings().cutmpreset;
        saved_preset_j_ = GetAppSettings().cutmpreset_j;
        saved_preset_jo_ = GetAppSettings().cutmpreset_jo;
        DeleteCutterRegistries();
        cutter_ = std::make_unique<TestCutter>(7, L"panes", L"Panes", std::initializer_list<const wchar_t*>{L"A"});
        CQB_VemoCutterRegistry* user = CreateCutterRegistry(0);
        user->AddCutter(cutter_.get());
        user->SetCurrentCutter(cutter_.get());
        jobs_.cutter = cutter_.get();
        device_ = std::make_unique<RecordingDevice>(cutter_.get());
    }
    void TearDown() override {
        window_.reset();
        device_.reset();
        host_.reset();
        DeleteCutterRegistries();
        cutter_.reset();
        CQB_AppSettings& s = GetAppSettings();
        s.cutcolor_j = saved_color_j_;
        s.cutcolor_c = saved_color_c_;
        s.cutmpreset = saved_preset_;
        s.cutmpreset_j = saved_preset_j_;
        s.cutmpreset_jo = saved_preset_jo_;
        tarnix::geometry::set_display_unit_scale(saved_scale_);
        ui_.reset();
        resources_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    GroupPanesWindow& open() {
        if (document_.pages.empty()) {
            fill_cut_document(document_, CutDocumentKind::Plain);
        }
        jobs_.PrepareCutObjectsForDocument(&document_, document_.current_page,
                                           CQB_VemoCutObjectProcessorOptions());
        window_ =
            std::make_unique<GroupPanesWindow>(host_.get(), &document_, &jobs_, device_.get());
        EXPECT_TRUE(window_->CreateModeless(nullptr, MAKEINTRESOURCEW(Window::kDialogId), HWND(),
                                            Window::kLogNumber));
        ShowWindow(window_->GetHwnd(), SW_SHOW);
        ui_->pump();
        return *window_;
    }
    ColorPane& colors() { return *window_->GetCutByColorPane(); }
    RecordingLayersPane& layers() {
        return *static_cast<RecordingLayersPane*>(window_->GetLayersPane());
    }
    CQB_VemoControlCutColors& color_list() { return colors().List(); }
    void show_tab(int index) {
        window_->GetTab().SelectTab(index);
        ui_->pump();
    }
    void command(CQB_Dialog& pane, int item, WORD code) {
        SendMessageW(pane.GetHwnd(), WM_COMMAND, MAKEWPARAM(item, code),
                     handle_param(GetDlgItem(pane.GetHwnd(), item)));
    }
    void choose(CQB_Dialog& pane, CQB_ControlDropList& list, int index, int item) {
        list.SetSelection(index);
        command(pane, item, CBN_SELCHANGE);
    }
    void check(CQB_Dialog& pane, CQB_ControlCheckBox& box, bool on, int item) {
        box.SetCheck(on);
        command(pane, item, BN_CLICKED);
    }
    // The groups' colours as packed RGB, in list order.
    std::vector<std::uint32_t> order() {
        std::vector<std::uint32_t> out;
        for (const auto& group : jobs_.color_groups.groups) {
            out.push_back(group->color.ToColorRef());
        }
        return out;
    }
    // Apart in time, so that no press is a double click's second.
    void press_move_release(HWND hwnd, POINT from, POINT to) {
        ui_->advance(1000);
        ui_->press(hwnd, from);
        ui_->pump();
        ui_->move(hwnd, to);
        ui_->pump();
        ui_->release(hwnd, to);
        ui_->pump();
    }

    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<CutHostWorkspace> host_;
    std::unique_ptr<TestCutter> cutter_;
    std::unique_ptr<CQB_VemoDevice> device_;
    CQB_VemoDocument document_;
    CQB_VemoCutJobList jobs_;
    std::unique_ptr<GroupPanesWindow> window_;
    double saved_scale_ = 96.0;
    std::int32_t saved_color_j_ = 0, saved_color_c_ = 0, saved_preset_j_ = 0, saved_preset_jo_ = 1;
    bool saved_preset_ = false;
};

constexpr std::uint32_t kRedRef = 0x0000FF;   // COLORREF of red
constexpr std::uint32_t kBlueRef = 0xFF0000;  // COLORREF of blue

TEST_F(CutGroupPanes, TheTabsInOrderWithTheirLists) {
    open();
    ASSERT_EQ(window_->GetPanes().size(), 5u);
    EXPECT_EQ(window_->IndexOfPane(window_->GetLayersPane()), 1);
    EXPECT_EQ(window_->IndexOfPane(window_->GetCutByColorPane()), 2);
    EXPECT_EQ(SendMessageW(window_->GetTab().GetHwnd(), TCM_GETITEMCOUNT, 0, 0), 5);
    EXPECT_EQ(color_list().RowCount(), 2);
    EXPECT_EQ(colors().JobModeList().GetCount(), 2);
    EXPECT_EQ(colors().ColorKindList().GetItemText(1), L"Stroke color");
}

TEST_F(CutGroupPanes, AnEmptyListIsBackgroundOnlyAndSelectsNothing) {
    document_.pages.clear();
    fill_cut_document(document_, CutDocumentKind::Plain);
    open();
    show_tab(2);
    CQB_VemoCutByColor::CUT_COLOR_GROUPS empty;
    color_list().SetGroups(&empty);
    ui_->click(color_list().GetHwnd(), POINT{100, 10});
    ui_->pump();
    EXPECT_EQ(color_list().GetCurrentRow(), nullptr);
    for (POINT p : {POINT{2, 2}, POINT{12, 16}, POINT{200, 40}}) {
        EXPECT_EQ(group_pixel_at(color_list().ListImage(), p.x, p.y), 0x323232u)
            << p.x << "," << p.y;
    }
    color_list().SetGroups(&jobs_.color_groups);
}

TEST_F(CutGroupPanes, TheCheckBoxColumnTogglesAndMakesTheRowCurrent) {
    open();
    show_tab(2);
    const HWND list = color_list().GetHwnd();
    for (int x : {4, 20}) {
        ColorGroup* second = color_list().RowAt(1);
        const std::uint8_t before = second->enabled;
        window_->refreshes.clear();
        color_list().SetCurrentRow(color_list().RowAt(0));
        ui_->advance(1000);
        ui_->click(list, POINT{x, kGroupRow + 16});
        ui_->pump();
        EXPECT_NE(second->enabled, before) << x;
        EXPECT_EQ(color_list().GetCurrentRow(), second) << x;
        EXPECT_EQ(window_->refreshes, std::vector<unsigned>{1u}) << x;
        EXPECT_EQ(color_list().GetDragState(), CQB_VemoControlCutColors::kIdle);
    }
    // Outside the column: no toggle.
    ColorGroup* first = color_list().RowAt(0);
    ui_->click(list, POINT{21, 16});
    ui_->pump();
    EXPECT_EQ(first->enabled, 1);
}

TEST_F(CutGroupPanes, DragsMoveGroupsAndSmallMovesAreClicks) {
    open();
    show_tab(2);
    const HWND list = color_list().GetHwnd();
    const std::vector<std::uint32_t> start = order();
    ASSERT_EQ(start.size(), 2u);
    // Five pixels either way is still a click.
    press_move_release(list, POINT{100, 16}, POINT{105, 21});
    EXPECT_EQ(order(), start);
    // Dropped on its own line and on the line below itself.
    press_move_release(list, POINT{100, 16}, POINT{106, 8});
    EXPECT_EQ(order(), start);
    press_move_release(list, POINT{100, 16}, POINT{100, kGroupRow + 8});
    EXPECT_EQ(order(), start);
    // Below the last row: to the end.
    window_->refreshes.clear();
    press_move_release(list, POINT{100, 16}, POINT{100, 2 * kGroupRow - 4});
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{start[1], start[0]}));
    EXPECT_EQ(window_->refreshes, std::vector<unsigned>{1u});
    // Up over the top half of the first row: to the front.
    press_move_release(list, POINT{100, kGroupRow + 16}, POINT{100, 10});
    EXPECT_EQ(order(), start);
}

TEST_F(CutGroupPanes, ADragDrawsABlackLineAtTheTarget) {
    open();
    show_tab(2);
    const HWND list = color_list().GetHwnd();
    ui_->press(list, POINT{100, 16});
    ui_->move(list, POINT{100, 16 + 6});
    ui_->pump();
    EXPECT_EQ(color_list().GetDragState(), CQB_VemoControlCutColors::kDragging);
    ui_->move(list, POINT{100, 2 * kGroupRow - 4});
    ui_->pump();
    EXPECT_EQ(color_list().GetDragTarget(), 2);
    EXPECT_EQ(group_pixel_at(color_list().Overlay(), 300, 2 * kGroupRow), 0u);
    EXPECT_NE(group_pixel_at(color_list().ListImage(), 300, 2 * kGroupRow), 0u);
    ui_->release(list, POINT{100, 2 * kGroupRow - 4});
    ui_->pump();
    EXPECT_EQ(color_list().GetDragState(), CQB_VemoControlCutColors::kIdle);
}

TEST_F(CutGroupPanes, SwatchesByKind) {
    open();
    show_tab(2);
    CQB_VemoCutByColor::CUT_COLOR_GROUPS groups;
    auto add = [&](std::int32_t kind, double r, double g, double b) {
        auto group = std::make_unique<ColorGroup>();
        group->kind = kind;
        group->color.SetRgb(r, g, b);
        groups.groups.push_back(std::move(group));
    };
    add(ColorGroup::kColor, 1, 0, 0);
    add(ColorGroup::kNoColor, 0, 0, 0);
    add(ColorGroup::kImages, 0, 0, 0);
    // A 2 x 1 picture: green left, blue right, stretched over the 20 x 24 swatch.
    CQB_VemoObjectImage image;
    ASSERT_TRUE(image.surface.CreateSurface(2, 1, 1));
    image.surface.FillRect(RECT{0, 0, 1, 1}, RGB(0, 255, 0));
    image.surface.FillRect(RECT{1, 0, 2, 1}, RGB(0, 0, 255));
    groups.groups.back()->objects.push_back(&image);
    color_list().SetGroups(&groups);
    CQB_DrawContext& dc = color_list().ListImage();
    const auto red = [](std::uint32_t p) { return p >> 16 & 0xFF; };
    const auto green = [](std::uint32_t p) { return p >> 8 & 0xFF; };
    const auto blue = [](std::uint32_t p) { return p & 0xFF; };
    EXPECT_EQ(group_pixel_at(dc, 38, 16), 0xFF0000u);
    // White with a red diagonal from the swatch's top-left corner (28, 36) to (47, 59).
    EXPECT_EQ(group_pixel_at(dc, 44, kGroupRow + 10), 0xFFFFFFu);
    EXPECT_EQ(group_pixel_at(dc, 32, kGroupRow + 26), 0xFFFFFFu);
    int reddest = 0;
    for (int y = kGroupRow + 12; y <= kGroupRow + 20; ++y) {
        const std::uint32_t p = group_pixel_at(dc, 38, y);
        if (green(p) < 160) {
            reddest = std::max(reddest, int(red(p)));
        }
    }
    EXPECT_GT(reddest, 200);
    // The picture's two pixels stretched over the 20 x 24 swatch.
    const std::uint32_t left = group_pixel_at(dc, 31, 2 * kGroupRow + 16);
    const std::uint32_t right = group_pixel_at(dc, 45, 2 * kGroupRow + 16);
    EXPECT_GT(green(left), 200u);
    EXPECT_LT(blue(left), 60u);
    EXPECT_GT(blue(right), 200u);
    EXPECT_LT(green(right), 60u);
    EXPECT_EQ(group_pixel_at(dc, 28, 2 * kGroupRow + 16), 0u) << "the black frame";
    color_list().SetGroups(&jobs_.color_groups);
}

TEST_F(CutGroupPanes, TenRowsScrollFourLinesAndTheWheelMovesTheBar) {
    open();
    show_tab(2);
    CQB_VemoCutByColor::CUT_COLOR_GROUPS groups;
    for (int i = 0; i < 10; ++i) {
        auto group = std::make_unique<ColorGroup>();
        group->kind = ColorGroup::kColor;
        group->color.SetRgb(i / 10.0, 0, 0);
        groups.groups.push_back(std::move(group));
    }
    MoveWindow(color_list().GetHwnd(), 0, 0, 400, 200, TRUE);
    color_list().SetGroups(&groups);
    EXPECT_EQ(color_list().ScrollRange(), 4);
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    ASSERT_TRUE(GetScrollInfo(colors().ScrollBar().GetHwnd(), SB_CTL, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 4);
    struct Case {
        short delta;
        int expected;
    };
    colors().ScrollBar().SetPos(2);
    for (const Case& c : {Case{120, 1}, Case{-120, 2}, Case{0, 2}}) {
        SendMessageW(color_list().GetHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), 0);
        EXPECT_EQ(colors().ScrollBar().GetPos(), c.expected) << c.delta;
        EXPECT_EQ(color_list().GetScrollRow(), c.expected) << c.delta;
    }
    color_list().SetGroups(&jobs_.color_groups);
}

TEST_F(CutGroupPanes, ColourKindRegroupsOnceAndJobModeIsStored) {
    GetAppSettings().cutcolor_c = 0;
    open();
    show_tab(2);
    window_->refreshes.clear();
    choose(colors(), colors().ColorKindList(), 1, ColorPane::kColorKind);
    EXPECT_EQ(GetAppSettings().cutcolor_c, 1);
    EXPECT_EQ(jobs_.color_groups.stroke_mode, 1);
    EXPECT_EQ(window_->refreshes.size(), 1u);
    choose(colors(), colors().ColorKindList(), 1, ColorPane::kColorKind);
    EXPECT_EQ(window_->refreshes.size(), 1u) << "the same kind again changes nothing";
    choose(colors(), colors().JobModeList(), 1, ColorPane::kJobMode);
    EXPECT_EQ(GetAppSettings().cutcolor_j, 0);
    choose(colors(), colors().JobModeList(), 0, ColorPane::kJobMode);
    EXPECT_EQ(GetAppSettings().cutcolor_j, 1);
}

TEST_F(CutGroupPanes, CheckAllOffRefusesTheCut) {
    open();
    show_tab(2);
    window_->refreshes.clear();
    check(colors(), colors().CheckAllBox(), false, ColorPane::kCheckAll);
    for (const auto& group : jobs_.color_groups.groups) {
        EXPECT_EQ(group->enabled, 0);
    }
    EXPECT_EQ(window_->refreshes, std::vector<unsigned>{1u});
    SendMessageW(window_->GetHwnd(), WM_COMMAND, Window::kCut, 0);
    EXPECT_EQ(window_->boxes, (std::vector<ErrorBox>{{133, 415}}));
    EXPECT_EQ(window_->EndCode(), 0);
    check(colors(), colors().CheckAllBox(), true, ColorPane::kCheckAll);
    EXPECT_EQ(jobs_.color_groups.groups.front()->enabled, 1);
}

TEST_F(CutGroupPanes, TheDraggedOrderIsTheJobOrder) {
    GetAppSettings().cutcolor_j = 1;
    GetAppSettings().cutmpreset = false;
    open();
    show_tab(2);
    const std::vector<std::uint32_t> start = order();
    ASSERT_EQ(start, (std::vector<std::uint32_t>{kRedRef, kBlueRef}));
    press_move_release(color_list().GetHwnd(), POINT{100, kGroupRow + 16}, POINT{100, 4});
    ASSERT_EQ(order(), (std::vector<std::uint32_t>{kBlueRef, kRedRef}));
    SendMessageW(window_->GetHwnd(), WM_COMMAND, Window::kCut, 0);
    ASSERT_EQ(window_->EndCode(), 1);
    ASSERT_EQ(jobs_.jobs.size(), 2u);
    EXPECT_EQ(jobs_.jobs[0]->color.ToColorRef(), kBlueRef);
    EXPECT_EQ(jobs_.jobs[1]->color.ToColorRef(), kRedRef);
}

TEST_F(CutGroupPanes, TheDraggedLayerOrderIsTheJobOrder) {
    CQB_VemoCutMaterialPreset vinyl(L"Vinyl", 10, 20, CQB_VemoCutMaterialPreset::kKindCut);
    CQB_VemoCutMaterialPreset card(L"Card", 5, 40, CQB_VemoCutMaterialPreset::kKindCut);
    fill_cut_document(document_, CutDocumentKind::TwoPresets, &vinyl, &card);
    GetAppSettings().cutmpreset = true;
    GetAppSettings().cutmpreset_j = 1;
    open();
    show_tab(1);
    CQB_VemoControlCutLayers& list = layers().List();
    ASSERT_EQ(list.RowCount(), 2);
    ASSERT_TRUE(list.RowAt(0)->name.Equals(L"Card", true));
    press_move_release(list.GetHwnd(), POINT{200, kGroupRow + 16}, POINT{200, 4});
    ASSERT_TRUE(list.RowAt(0)->name.Equals(L"Vinyl", true));
    SendMessageW(window_->GetHwnd(), WM_COMMAND, Window::kCut, 0);
    ASSERT_EQ(window_->EndCode(), 1);
    ASSERT_EQ(jobs_.jobs.size(), 2u);
    EXPECT_EQ(jobs_.jobs[0]->name.ToStdWString(), L"Vinyl");
    EXPECT_EQ(jobs_.jobs[1]->name.ToStdWString(), L"Card");
}

TEST_F(CutGroupPanes, LayerLabels) {
    struct Case {
        const wchar_t* name;
        std::int32_t tool;
        const wchar_t* label;
    };
    const Case cases[] = {
        {L"", 0, L"< Default >"},
        {L"Vinyl", 1, L"Vinyl (Tool 2)"},
        {L"", 1, L"< Default > (Tool 2)"},
        {L"Card", 0, L"Card"},
    };
    for (const Case& c : cases) {
        PresetEntry entry(nullptr);
        entry.name.Set(c.name);
        entry.tool_key = c.tool;
        EXPECT_EQ(CQB_VemoControlCutLayers::RowLabel(entry), c.label);
    }
}

TEST_F(CutGroupPanes, WithoutTheSingleJobFlagOnlySeparateJobs) {
    cutter_->test_model(0)->model_flag_b = false;
    GetAppSettings().cutmpreset_j = 0;
    open();
    EXPECT_EQ(layers().JobModeList().GetCount(), 1);
    EXPECT_EQ(GetAppSettings().cutmpreset_j, 1);
    layers().StoreValues();
    EXPECT_EQ(GetAppSettings().cutmpreset_j, 1);
}

TEST_F(CutGroupPanes, LayerPresetsOffDisablesAndKeepsSelections) {
    cutter_->test_model(0)->model_flag_b = true;
    GetAppSettings().cutmpreset = true;
    GetAppSettings().cutmpreset_j = 0;
    GetAppSettings().cutmpreset_jo = 1;
    open();
    show_tab(1);
    LayersPane& pane = layers();
    ASSERT_EQ(pane.JobModeList().GetCount(), 2);
    EXPECT_EQ(pane.JobModeList().GetSelection(), 1);
    EXPECT_EQ(pane.OrderList().GetSelection(), 1);
    EXPECT_TRUE(IsWindowEnabled(pane.List().GetHwnd()));
    check(pane, pane.UsePresetsBox(), false, LayersPane::kUsePresets);
    EXPECT_FALSE(GetAppSettings().cutmpreset);
    for (HWND hwnd : {pane.JobModeList().GetHwnd(), pane.OrderList().GetHwnd(),
                      pane.List().GetHwnd(), pane.PresetList().GetHwnd(),
                      pane.EditButton().GetHwnd(), pane.ScrollBar().GetHwnd()}) {
        EXPECT_FALSE(IsWindowEnabled(hwnd));
    }
    EXPECT_EQ(pane.JobModeList().GetSelection(), 1);
    EXPECT_EQ(pane.OrderList().GetSelection(), 1);

    // Single job ordered by preset.
    check(pane, pane.UsePresetsBox(), true, LayersPane::kUsePresets);
    choose(pane, pane.JobModeList(), 0, LayersPane::kJobMode);
    EXPECT_EQ(GetAppSettings().cutmpreset_j, 1);
    choose(pane, pane.JobModeList(), 1, LayersPane::kJobMode);
    choose(pane, pane.OrderList(), 1, LayersPane::kOrder);
    EXPECT_TRUE(pane.StoreValues());
    EXPECT_EQ(GetAppSettings().cutmpreset_j, 0);
    EXPECT_EQ(GetAppSettings().cutmpreset_jo, 1);
}

TEST_F(CutGroupPanes, APresetPickedForARowRefilesIt) {
    CQB_VemoCutMaterialPreset vinyl(L"Vinyl", 10, 20, CQB_VemoCutMaterialPreset::kKindCut);
    CQB_VemoCutMaterialPreset card(L"Card", 5, 40, CQB_VemoCutMaterialPreset::kKindCut);
    fill_cut_document(document_, CutDocumentKind::TwoPresets, &vinyl, &card);
    CQB_VemoCutMaterialPresetManager* manager = cutter_->test_model(0)->GetMaterialPresetManager();
    for (const wchar_t* name : {L"Vinyl", L"Card", L"Paper", L"Leather"}) {
        manager->AddBuiltInPreset(std::make_unique<CQB_VemoCutMaterialPreset>(
                                      name, 5, 10, CQB_VemoCutMaterialPreset::kKindCut),
                                  false);
    }
    manager->RefreshLists();
    GetAppSettings().cutmpreset = true;
    open();
    show_tab(1);
    LayersPane& pane = layers();
    CQB_VemoControlCutLayers& list = pane.List();
    ASSERT_EQ(list.RowCount(), 2);
    ASSERT_GE(pane.PresetList().GetCount(), 4);
    EXPECT_FALSE(IsWindowEnabled(pane.PresetList().GetHwnd()));
    ui_->click(list.GetHwnd(), POINT{200, 16});
    ui_->pump();
    PresetEntry* row = list.GetCurrentRow();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsWindowEnabled(pane.PresetList().GetHwnd()));
    EXPECT_TRUE(IsWindowEnabled(pane.EditButton().GetHwnd()));
    choose(pane, pane.PresetList(), 3, LayersPane::kPresetList);
    const CQB_VemoCutMaterialPreset* third = cutter_->GetMaterialPresetAt(3);
    ASSERT_NE(third, nullptr);
    PresetEntry* now = list.GetCurrentRow();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->name.Equals(third->name.c_str(), true));
    std::vector<CQB_VemoObject*> objects;
    now->CollectObjects(objects);
    ASSERT_FALSE(objects.empty());
    ASSERT_NE(objects.front()->GetMaterialPreset(), nullptr);
    EXPECT_TRUE(objects.front()->GetMaterialPreset()->GetName().Equals(third->name.c_str(), true));
    // A press below the rows selects none and disables the preset choice.
    ui_->click(list.GetHwnd(), POINT{200, 5 * kGroupRow});
    ui_->pump();
    EXPECT_EQ(list.GetCurrentRow(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(pane.PresetList().GetHwnd()));
}

TEST_F(CutGroupPanes, EditPresetNeedsACurrentCutter) {
    open();
    DeleteCutterRegistries();
    SendMessageW(layers().GetHwnd(), WM_COMMAND, MAKEWPARAM(LayersPane::kEditPreset, BN_CLICKED), 0);
    EXPECT_TRUE(layers().edits.empty());
}

// Each group's thumbnail against rsvg-convert's rendering of the same outline, written as SVG
// over the group's content box padded as the list insets it: the inked pixels agree.
TEST_F(CutGroupPanes, ThumbnailsAgreeWithRsvg) {
    open();
    show_tab(2);
    TempFolder temp;
    CQB_DrawContext& dc = color_list().ListImage();
    constexpr int kBox = 26;
    constexpr int kLeft = CQB_VemoControlCutColors::kThumbnailLeft;
    for (int row = 0; row < color_list().RowCount(); ++row) {
        const ColorGroup& group = *color_list().RowAt(row);
        ASSERT_EQ(group.objects.size(), 1u);
        double x0 = 0, y0 = 0, w = 0, h = 0;
        tarnix::document::content_box(group.objects, &x0, &y0, &w, &h);
        const double unit = 96.0;  // internal units an inch
        const double side = std::max(w, h) * unit;
        const double pad = side * 2 / (kBox - 4);
        const double px = side / (kBox - 4);  // one output pixel in internal units
        const double cx = (x0 + w / 2) * unit;
        const double cy = (y0 + h / 2) * unit;
        std::ostringstream svg;
        svg << "<svg xmlns='http://www.w3.org/2000/svg' width='26' height='26' viewBox='"
            << cx - side / 2 - pad << " " << cy - side / 2 - pad << " " << side + 2 * pad << " "
            << side + 2 * pad << "'>";
        CQB_Color colour = group.color;
        if (colour.ToColorRef() == kRedRef) {
            svg << "<rect x='" << x0 * unit << "' y='" << y0 * unit << "' width='" << w * unit
                << "' height='" << h * unit << "'";
        } else {
            svg << "<ellipse cx='" << cx << "' cy='" << cy << "' rx='" << w * unit / 2 << "' ry='"
                << h * unit / 2 << "'";
        }
        svg << " fill='none' stroke='black' stroke-width='" << px << "'/></svg>";
        const std::string name = "group" + std::to_string(row);
        temp.write(name + ".svg", svg.str());
        const std::string command = "rsvg-convert -w 26 -o '" + temp.at(name + ".png") + "' '" +
                                    temp.at(name + ".svg") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << "rsvg-convert (librsvg2-bin) is required";
        cairo_surface_t* reference = cairo_image_surface_create_from_png(temp.at(name + ".png").c_str());
        ASSERT_EQ(cairo_surface_status(reference), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(reference), kBox);
        const unsigned char* data = cairo_image_surface_get_data(reference);
        const int stride = cairo_image_surface_get_stride(reference);
        int both = 0;
        int either = 0;
        const int top = row * kGroupRow + 3;
        // Inside the thumbnail's black frame.
        for (int y = 1; y < kBox - 1; ++y) {
            for (int x = 1; x < kBox - 1; ++x) {
                const std::uint32_t ours = group_pixel_at(dc, kLeft + x, top + y);
                const int grey = int((ours >> 16) & 0xFF) + int((ours >> 8) & 0xFF) + int(ours & 0xFF);
                const bool inked = grey < 3 * 200;
                const bool theirs = data[y * stride + x * 4 + 3] > 55;
                both += inked && theirs ? 1 : 0;
                either += inked || theirs ? 1 : 0;
            }
        }
        cairo_surface_destroy(reference);
        ASSERT_GT(either, 20) << row;
        EXPECT_GE(double(both) / either, 0.9) << "row " << row << ": " << both << "/" << either;
    }
}

}  // namespace

namespace {

std::vector<std::uint32_t> list_pixels(CQB_DrawContext& dc, int rows) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < rows * kGroupRow; ++y) {
        for (int x = 0; x < CQB_VemoControlCutColors::kContentWidth; ++x) {
            out.push_back(group_pixel_at(dc, x, y));
        }
    }
    return out;
}

// Kept thumbnails paint the pixels a fresh drawing does, after a move as well, and a group whose
// objects changed is drawn again rather than shown from the cache.
TEST_F(CutGroupPanes, KeptThumbnailsMatchFreshOnesAndFollowTheObjects) {
    open();
    show_tab(2);
    CQB_VemoControlCutColors& list = color_list();
    const int rows = list.RowCount();
    ASSERT_EQ(rows, 2);
    list.SetThumbnailCache(false);
    list.Redraw();
    const std::vector<std::uint32_t> fresh = list_pixels(list.ListImage(), rows);
    list.SetThumbnailCache(true);
    list.Redraw();
    EXPECT_EQ(list.CachedThumbnails(), 2u);
    list.Redraw();
    EXPECT_EQ(list_pixels(list.ListImage(), rows), fresh) << "from the cache";

    ASSERT_TRUE(jobs_.color_groups.MoveGroup(1, 0));
    list.Redraw();
    list.SetThumbnailCache(false);
    list.Redraw();
    const std::vector<std::uint32_t> moved = list_pixels(list.ListImage(), rows);
    list.SetThumbnailCache(true);
    list.Redraw();
    list.Redraw();
    EXPECT_EQ(list_pixels(list.ListImage(), rows), moved) << "after a move";

    // The first row shows the second row's objects now; its kept picture must not.
    ColorGroup& first = *list.RowAt(0);
    const std::vector<CQB_VemoObject*> own = first.objects;
    first.objects = list.RowAt(1)->objects;
    list.Redraw();
    const std::vector<std::uint32_t> swapped = list_pixels(list.ListImage(), rows);
    list.SetThumbnailCache(false);
    list.Redraw();
    EXPECT_EQ(list_pixels(list.ListImage(), rows), swapped);
    first.objects = own;
}

// ---- The list order reaching a real cut ----------------------------------------------------------

// The walk of a real cut: the cut settings window and the per-job windows run modally from their
// resources, the HP-GL driver writes to the rig's pseudo-terminal. A test acts in the settings
// window; every per-job window is answered Cut.
class OrderWalkDriver : public CQB_VemoCutUI {
public:
    OrderWalkDriver(CutHostWorkspace* host, CutRig& rig, UiHarness& ui)
        : CQB_VemoCutUI(host), rig_(rig), ui_(ui) {}

    std::unique_ptr<CQB_Dialog> MakeDialog(CQB_VemoCutDialogKind kind) override {
        std::unique_ptr<CQB_Dialog> made = CQB_VemoCutUI::MakeDialog(kind);
        if (kind == CQB_VemoCutDialogKind::kCutSettings) {
            settings = dynamic_cast<Window*>(made.get());
        }
        return made;
    }
    std::shared_ptr<CQB_VemoDevice> CreateDevice() override {
        std::shared_ptr<CQB_VemoDevice> made = rig_.driver(CutPort::PseudoTerminal);
        // The settings window's port list keeps the model's port only when it lists it.
        ports_.ports = {{rig_.pty->slave, rig_.pty->slave, "pty\\0", "Pseudo terminal", false}};
        return made;
    }
    int ShowCutJobDialog() override {
        ++job_windows;
        ui_.when_active([](HWND hwnd) { SendMessageW(hwnd, WM_COMMAND, kCutJobCut, 0); });
        return CQB_VemoCutUI::ShowCutJobDialog();
    }

    Window* settings = nullptr;
    int job_windows = 0;

private:
    CutRig& rig_;
    UiHarness& ui_;
    ListedSerialPorts ports_;
};

// The larger side (whole inches) of the points each job's cut strokes reach, in the order the
// jobs arrived; every job starts with its own initialisation.
std::vector<int> job_sizes(const std::string& stream) {
    std::vector<int> sizes;
    std::size_t at = stream.find("IN;");
    while (at != std::string::npos) {
        const std::size_t next = stream.find("IN;", at + 3);
        const std::string job = stream.substr(at, next == std::string::npos ? next : next - at);
        long x1 = LONG_MAX, y1 = LONG_MAX, x2 = LONG_MIN, y2 = LONG_MIN;
        for (std::size_t d = job.find('D'); d != std::string::npos; d = job.find('D', d + 1)) {
            long x = 0, y = 0;
            if (std::sscanf(job.c_str() + d + 1, "%ld,%ld", &x, &y) == 2) {
                x1 = std::min(x1, x), x2 = std::max(x2, x);
                y1 = std::min(y1, y), y2 = std::max(y2, y);
            }
        }
        if (x1 <= x2) {
            sizes.push_back(static_cast<int>(std::lround(std::max(x2 - x1, y2 - y1) / 1016.0)));
        }
        at = next;
    }
    return sizes;
}

class CutGroupOrderWalk : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>();
        ASSERT_TRUE(*resources_) << resources_->error;
        ui_ = std::make_unique<UiHarness>();
        // The modal loops wait in real time for the worker's posts.
        ui_->backend().set_grace_ms(10000);
        rig_ = std::make_unique<CutRig>();
        host_ = std::make_unique<CutHostWorkspace>();
        driver_ = std::make_unique<OrderWalkDriver>(host_.get(), *rig_, *ui_);
        CQB_AppSettings& s = GetAppSettings();
        saved_ = Saved{s.show_cut_data_sent_window, s.cutcolor_j, s.cutcolor_c, s.cutmpreset,
                       s.cutmpreset_j};
        s.show_cut_data_sent_window = false;
        s.cutcolor_c = 0;
    }
    void TearDown() override {
        driver_.reset();
        host_.reset();
        rig_.reset();
        CQB_AppSettings& s = GetAppSettings();
        s.show_cut_data_sent_window = saved_.sent_window;
        s.cutcolor_j = saved_.color_j;
        s.cutcolor_c = saved_.color_c;
        s.cutmpreset = saved_.preset;
        s.cutmpreset_j = saved_.preset_j;
        ui_.reset();
        resources_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    // The rig's design in the host's document.
    void fill(CutDocumentKind kind, const CQB_VemoCutMaterialPreset* first = nullptr,
              const CQB_VemoCutMaterialPreset* second = nullptr) {
        CQB_VemoDocument& document = host_->document();
        document.current_page = nullptr;
        document.pages.clear();
        fill_cut_document(document, kind, first, second);
    }

    // A cut from the settings window: `act` runs there once its tab shows, then Cut is clicked;
    // answers the job sizes in the order the pseudo-terminal received them.
    std::vector<int> cut(int tab, const std::function<void(Window&)>& act) {
        ui_->when_active([this, tab, act](HWND) {
            Window* window = driver_->settings;
            if (window == nullptr) {
                ADD_FAILURE() << "no cut settings window";
                return;
            }
            window->GetTab().SelectTab(tab);
            act(*window);
            ui_->when_idle([this, window] {
                ui_->click(GetDlgItem(window->GetHwnd(), Window::kCut));
            });
        });
        EXPECT_TRUE(driver_->StartCut(&rig_->cutter, 0));
        return job_sizes(rig_->received());
    }
    // A drag of the list's second row above its first.
    void second_row_up(HWND list, int x) {
        ui_->press(list, POINT{x, kGroupRow + 16});
        ui_->move(list, POINT{x, 12});
        ui_->move(list, POINT{x, 4});
        ui_->release(list, POINT{x, 4});
    }

    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<CutRig> rig_;
    std::unique_ptr<CutHostWorkspace> host_;
    std::unique_ptr<OrderWalkDriver> driver_;
    struct Saved {
        decltype(CQB_AppSettings::show_cut_data_sent_window) sent_window;
        decltype(CQB_AppSettings::cutcolor_j) color_j;
        decltype(CQB_AppSettings::cutcolor_c) color_c;
        decltype(CQB_AppSettings::cutmpreset) preset;
        decltype(CQB_AppSettings::cutmpreset_j) preset_j;
    } saved_{};
};

// Red square 2 in, blue circle 1 in.
constexpr int kRedSize = 2;
constexpr int kBlueSize = 1;

TEST_F(CutGroupOrderWalk, TheDraggedColourOrderReachesThePseudoTerminal) {
    GetAppSettings().cutcolor_j = 1;
    GetAppSettings().cutmpreset = false;
    fill(CutDocumentKind::Plain);
    const std::vector<int> listed = cut(2, [](Window&) {});
    EXPECT_EQ(listed, (std::vector<int>{kRedSize, kBlueSize})) << "the list's own order first";
    EXPECT_EQ(driver_->job_windows, 2);

    driver_->job_windows = 0;
    const std::vector<int> dragged = cut(2, [this](Window& window) {
        second_row_up(window.GetCutByColorPane()->List().GetHwnd(), 100);
    });
    EXPECT_EQ(dragged, (std::vector<int>{kBlueSize, kRedSize}));
    EXPECT_EQ(driver_->job_windows, 2);
}

TEST_F(CutGroupOrderWalk, AColourSwitchedOffSendsNothing) {
    GetAppSettings().cutcolor_j = 1;
    GetAppSettings().cutmpreset = false;
    fill(CutDocumentKind::Plain);
    const std::vector<int> sizes = cut(2, [this](Window& window) {
        ui_->click(window.GetCutByColorPane()->List().GetHwnd(), POINT{4, 16});
    });
    EXPECT_EQ(sizes, std::vector<int>{kBlueSize});
}

TEST_F(CutGroupOrderWalk, TheDraggedLayerOrderReachesThePseudoTerminal) {
    CQB_VemoCutMaterialPreset vinyl(L"Vinyl", 10, 20, CQB_VemoCutMaterialPreset::kKindCut);
    CQB_VemoCutMaterialPreset card(L"Card", 5, 40, CQB_VemoCutMaterialPreset::kKindCut);
    // Vinyl on the red square's layer, Card on the blue circle's; Card is listed first.
    fill(CutDocumentKind::TwoPresets, &vinyl, &card);
    GetAppSettings().cutmpreset = true;
    GetAppSettings().cutmpreset_j = 1;
    const std::vector<int> sizes = cut(1, [this](Window& window) {
        second_row_up(window.GetLayersPane()->List().GetHwnd(), 200);
    });
    EXPECT_EQ(sizes, (std::vector<int>{kRedSize, kBlueSize}));
}

}  // namespace
