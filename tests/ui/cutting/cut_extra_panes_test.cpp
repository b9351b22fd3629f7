// The Tiles and Extras tabs of the cut settings window in windows of the headless backend: the
// tile list and preview under real mouse input, the "cuttiles" choice, and the copies grid's
// values, refusals and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "geometry/kit/display_units.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/cut_document.h"
#include "tests/ui/cutting/cut_host_workspace.h"
#include "tests/support/test_cutter.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/cutting/settings/cut_settings_dialog.h"
#include "ui/cutting/settings/extra_panes.h"

using namespace ::win;
using namespace tarnix::test;
using Window = CQB_VemoCutSettings2Dialog;
using TilesPane = CQB_VemoCutSettings2Pane_Tiles;
using CopiesPane = CQB_VemoCutSettings2Pane_Weed;
using Tile = CQB_VemoTilingData_Tile;

namespace {

constexpr int kExtraRow = CQB_VemoControlCutTiles::kRowHeight;
constexpr int kTilesTab = 3;
constexpr int kExtrasTab = 4;

class ExtraPanesWindow : public Window {
public:
    using Window::Window;
    void ShowErrorBox(unsigned, unsigned text) override { boxes.push_back(text); }
    void RefreshPreview(unsigned flags) override {
        refreshes.push_back(flags);
        Window::RefreshPreview(flags);
    }
    std::vector<unsigned> boxes;
    std::vector<unsigned> refreshes;
};

// Records the tiling dialog's runs; each splits the page into three columns.
class TilingHost : public CutHostWorkspace {
public:
    void OnEffectTiling() override {
        ++tiling_runs;
        if (document != nullptr && document->current_page != nullptr) {
            document->current_page->tiling.SetColEven(3);
        }
    }
    CQB_VemoDocument* document = nullptr;
    int tiling_runs = 0;
};

// A stroked rectangle of w x h inches at (1, 1).
std::unique_ptr<CQB_VemoObjectShape> extra_rectangle(double w, double h) {
    auto shape = stroked_shape(cut_colour(0, 0.5, 0));
    auto sub = std::make_unique<CQB_VemoSubPath>();
    const double x0 = kCutDocumentInch;
    const double y0 = kCutDocumentInch;
    sub->MoveTo(x0, y0);
    sub->LineTo(x0 + w * kCutDocumentInch, y0);
    sub->LineTo(x0 + w * kCutDocumentInch, y0 + h * kCutDocumentInch);
    sub->LineTo(x0, y0 + h * kCutDocumentInch);
    sub->LineTo(x0, y0);
    sub->closed = 1;
    sub->UpdateBounds();
    shape->path_list.AddSubPath(std::move(sub));
    shape->UpdateBoundsFromPaths();
    return shape;
}

class CutExtraPanes : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>();
        ASSERT_TRUE(*resources_) << resources_->error;
        ui_ = std::make_unique<UiHarness>();
        host_ = std::make_unique<TilingHost>();
        host_->document = &document_;
        saved_scale_ = tarnix::geometry::display_unit_scale();
        tarnix::geometry::set_display_unit_scale(96.0);
        saved_tiles_ = GetAppSettings().cuttiles;
        DeleteCutterRegistries();
        cutter_ = std::make_unique<TestCutter>(7, L"panes", L"Panes",
                                               std::initializer_list<const wchar_t*>{L"A"});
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
        GetAppSettings().cuttiles = saved_tiles_;
        tarnix::geometry::set_display_unit_scale(saved_scale_);
        ui_.reset();
        resources_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    ExtraPanesWindow& open(CutDocumentKind kind = CutDocumentKind::Tiled) {
        if (document_.pages.empty()) {
            fill_cut_document(document_, kind);
        }
        jobs_.PrepareCutObjectsForDocument(&document_, document_.current_page,
                                           CQB_VemoCutObjectProcessorOptions());
        window_ =
            std::make_unique<ExtraPanesWindow>(host_.get(), &document_, &jobs_, device_.get());
        EXPECT_TRUE(window_->CreateModeless(nullptr, MAKEINTRESOURCEW(Window::kDialogId), HWND(),
                                            Window::kLogNumber));
        ShowWindow(window_->GetHwnd(), SW_SHOW);
        ui_->pump();
        return *window_;
    }
    TilesPane& tiles() { return *window_->GetTilesPane(); }
    CopiesPane& copies() { return *window_->GetExtrasPane(); }
    CQB_VemoControlCutTiles& list() { return tiles().List(); }
    CQB_VemoTilingSettings& tiling() { return document_.current_page->tiling; }
    void show_tab(int index) {
        window_->GetTab().SelectTab(index);
        ui_->pump();
    }
    void command(CQB_Dialog& pane, int item, WORD code) {
        SendMessageW(pane.GetHwnd(), WM_COMMAND, MAKEWPARAM(item, code),
                     handle_param(GetDlgItem(pane.GetHwnd(), item)));
        ui_->pump();
    }
    void check(CQB_Dialog& pane, CQB_ControlCheckBox& box, bool on, int item) {
        box.SetCheck(on);
        command(pane, item, BN_CLICKED);
    }
    // The box given a text and left with Return.
    void enter(CopiesPane::Item item, const wchar_t* text) {
        CQB_ControlEditBox& box = copies().Box(item);
        box.SetText(text);
        SetFocus(box.GetHwnd());
        ui_->key(VK_RETURN);
        ui_->pump();
    }
    std::vector<Tile*> order() {
        std::vector<Tile*> out;
        for (const auto& tile : tiling().tiles) {
            out.push_back(tile.get());
        }
        return out;
    }
    void press_move_release(HWND hwnd, POINT from, POINT to) {
        ui_->advance(1000);
        ui_->press(hwnd, from);
        ui_->pump();
        ui_->move(hwnd, to);
        ui_->pump();
        ui_->release(hwnd, to);
        ui_->pump();
    }
    // A client point of the preview over the drawing point (x, y).
    POINT preview_point(double x, double y) {
        const CQB_VemoPreviewList& fit = tiles().Preview().PreviewList();
        return POINT{int(std::ceil((x + fit.offset_x) * fit.scale)),
                     int(std::ceil((y + fit.offset_y) * fit.scale))};
    }

    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<TilingHost> host_;
    std::unique_ptr<TestCutter> cutter_;
    std::unique_ptr<CQB_VemoDevice> device_;
    CQB_VemoDocument document_;
    CQB_VemoCutJobList jobs_;
    std::unique_ptr<ExtraPanesWindow> window_;
    double saved_scale_ = 96.0;
    bool saved_tiles_ = false;
};

TEST_F(CutExtraPanes, TheTabsFollowCutByColor) {
    open();
    ASSERT_EQ(window_->GetPanes().size(), 5u);
    EXPECT_EQ(window_->IndexOfPane(window_->GetTilesPane()), kTilesTab);
    EXPECT_EQ(window_->IndexOfPane(window_->GetExtrasPane()), kExtrasTab);
    EXPECT_EQ(list().RowCount(), 2);
}

TEST_F(CutExtraPanes, TileSizesInInches) {
    Tile tile;
    tile.r = 576;
    tile.b = 288;
    EXPECT_EQ(CQB_VemoControlCutTiles::SizeText(tile), L"6.00 x 3.00 inch");
}

TEST_F(CutExtraPanes, CuttilesOffShowsOnlyTheBox) {
    GetAppSettings().cuttiles = false;
    open();
    show_tab(kTilesTab);
    EXPECT_TRUE(IsWindowVisible(tiles().CutTilesBox().GetHwnd()));
    for (HWND hwnd : {tiles().CheckAllBox().GetHwnd(), list().GetHwnd(),
                      tiles().Preview().GetHwnd(), tiles().EditButton().GetHwnd(),
                      tiles().ScrollBar().GetHwnd()}) {
        EXPECT_FALSE(IsWindowVisible(hwnd));
    }
    check(tiles(), tiles().CutTilesBox(), true, TilesPane::kCutTiles);
    EXPECT_TRUE(GetAppSettings().cuttiles);
    EXPECT_TRUE(IsWindowVisible(list().GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(tiles().Preview().GetHwnd()));
}

TEST_F(CutExtraPanes, TheCheckColumnTogglesAndBeyondItADragBegins) {
    GetAppSettings().cuttiles = true;
    open();
    show_tab(kTilesTab);
    const HWND hwnd = list().GetHwnd();
    Tile* second = tiling().tiles[1].get();
    for (int x : {4, 20}) {
        const bool before = second->active;
        ui_->advance(1000);
        ui_->click(hwnd, POINT{x, kExtraRow + 40});
        ui_->pump();
        EXPECT_NE(second->active, before) << x;
        EXPECT_EQ(list().GetCurrentRow(), second) << x;
        EXPECT_EQ(list().GetDragState(), CQB_VemoControlCutTiles::kIdle) << x;
    }
    ui_->advance(1000);
    ui_->press(hwnd, POINT{21, 40});
    ui_->pump();
    EXPECT_EQ(list().GetDragState(), CQB_VemoControlCutTiles::kArmed);
    EXPECT_EQ(list().GetCurrentRow(), tiling().tiles[0].get());
    EXPECT_TRUE(tiling().tiles[0]->active);
    ui_->release(hwnd, POINT{21, 40});
    ui_->pump();
    // Below the last row: no current tile.
    ui_->advance(1000);
    ui_->click(hwnd, POINT{100, 2 * kExtraRow + 10});
    ui_->pump();
    EXPECT_EQ(list().GetCurrentRow(), nullptr);
}

TEST_F(CutExtraPanes, DropsReorderTilesButNotOnTheirOwnLines) {
    GetAppSettings().cuttiles = true;
    open();
    show_tab(kTilesTab);
    const HWND hwnd = list().GetHwnd();
    const std::vector<Tile*> start = order();
    press_move_release(hwnd, POINT{100, 40}, POINT{100, 8});
    EXPECT_EQ(order(), start);
    press_move_release(hwnd, POINT{100, 40}, POINT{100, kExtraRow + 8});
    EXPECT_EQ(order(), start);
    press_move_release(hwnd, POINT{100, 40}, POINT{100, 2 * kExtraRow - 4});
    EXPECT_EQ(order(), (std::vector<Tile*>{start[1], start[0]}));
}

TEST_F(CutExtraPanes, RemovingTilesBelowTheFirstVisibleRowScrollsBack) {
    GetAppSettings().cuttiles = true;
    open();
    show_tab(kTilesTab);
    tiling().SetColEven(12);
    list().SetTiling(&tiling(), {}, &tiles().Preview());
    ASSERT_EQ(list().RowCount(), 12);
    list().SetScrollPosition(0, 12);
    const int first = list().GetScrollRow();
    ASSERT_GT(first, 2);
    // Two tiles left: the first visible row lies past them.
    tiling().SetColEven(2);
    list().Redraw();
    EXPECT_EQ(list().GetScrollRow(), 0);
    EXPECT_EQ(list().RowCount(), 2);
}

TEST_F(CutExtraPanes, PreviewClicksToggleTilesBordersIncluded) {
    GetAppSettings().cuttiles = true;
    open();
    show_tab(kTilesTab);
    std::vector<Tile*> events;
    tiles().Preview().TileEvent().Subscribe([&](Tile* tile) { events.push_back(tile); });
    Tile* first = tiling().tiles[0].get();
    ui_->advance(1000);
    ui_->click(tiles().Preview().GetHwnd(), preview_point(first->l, first->t));
    ui_->pump();
    EXPECT_FALSE(first->active);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], first);
    ui_->advance(1000);
    ui_->click(tiles().Preview().GetHwnd(), POINT{1, 1});
    ui_->pump();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], nullptr);
    EXPECT_FALSE(first->active);
}

TEST_F(CutExtraPanes, EveryTileOffLeavesNothingToCut) {
    GetAppSettings().cuttiles = true;
    open();
    show_tab(kTilesTab);
    check(tiles(), tiles().CheckAllBox(), false, TilesPane::kCheckAll);
    for (const auto& tile : tiling().tiles) {
        EXPECT_FALSE(tile->active);
    }
    EXPECT_FALSE(window_->StoreValues());
    EXPECT_EQ(window_->boxes, std::vector<unsigned>{415u});
    check(tiles(), tiles().CheckAllBox(), true, TilesPane::kCheckAll);
    window_->boxes.clear();
    EXPECT_TRUE(window_->StoreValues());
    EXPECT_EQ(jobs_.tiles_on, 1);
}

TEST_F(CutExtraPanes, EditTilesRunsTheTilingDialogAndShowsItsTiles) {
    GetAppSettings().cuttiles = true;
    open();
    show_tab(kTilesTab);
    command(tiles(), TilesPane::kEditTiles, BN_CLICKED);
    EXPECT_EQ(host_->tiling_runs, 1);
    EXPECT_EQ(list().RowCount(), 3);
}

// ---- Extras --------------------------------------------------------------------------------

TEST_F(CutExtraPanes, RefusedNumbersShowTheStoredValueAgain) {
    open(CutDocumentKind::Plain);
    show_tab(kExtrasTab);
    check(copies(), copies().CutCopiesBox(), true, CopiesPane::kCutCopies);
    jobs_.material_width = 12;
    enter(CopiesPane::kWidth, L"0.5");
    EXPECT_EQ(window_->boxes, std::vector<unsigned>{629u});
    EXPECT_EQ(jobs_.material_width, 12);
    EXPECT_EQ(copies().Box(CopiesPane::kWidth).GetText().substr(0, 5), L"12.00");
    window_->boxes.clear();
    const double spacing = jobs_.spacing_across;
    enter(CopiesPane::kColumnSpacing, L"-0.1");
    EXPECT_EQ(window_->boxes, std::vector<unsigned>{631u});
    EXPECT_EQ(jobs_.spacing_across, spacing);
    // Typed counts above the arrows' 1000 are refused as those below 1.
    window_->boxes.clear();
    jobs_.copies_across = 2;
    enter(CopiesPane::kColumns, L"5000");
    EXPECT_EQ(window_->boxes, std::vector<unsigned>{633u});
    EXPECT_EQ(jobs_.copies_across, 2);
    EXPECT_EQ(copies().Box(CopiesPane::kColumns).GetText(), L"2");
    window_->boxes.clear();
    enter(CopiesPane::kRows, L"0");
    EXPECT_EQ(window_->boxes, std::vector<unsigned>{634u});
}

TEST_F(CutExtraPanes, TheGridMustFitTheMaterialWidth) {
    // The plain design is 4 x 2 inches.
    open(CutDocumentKind::Plain);
    show_tab(kExtrasTab);
    // The window lays the design out rotated for this cutter; these cases are unrotated.
    jobs_.rotated = 0;
    check(copies(), copies().CutCopiesBox(), true, CopiesPane::kCutCopies);
    jobs_.material_width = 12;
    jobs_.material_height = 100;
    jobs_.spacing_across = 0.25;
    copies().Box(CopiesPane::kColumns).SetText(L"3");
    copies().OnEditBoxEvent(&copies().Box(CopiesPane::kColumns));
    EXPECT_EQ(jobs_.copies_across, 3);
    EXPECT_EQ(window_->boxes, std::vector<unsigned>{635u});
    window_->boxes.clear();
    EXPECT_FALSE(copies().StoreValues());
    EXPECT_EQ(window_->boxes, std::vector<unsigned>{635u});
}

TEST_F(CutExtraPanes, MillimetresAreStoredAsInches) {
    fill_cut_document(document_, CutDocumentKind::Plain);
    document_.units = CQB_VemoDocument::kMillimetres;
    open();
    show_tab(kExtrasTab);
    EXPECT_EQ(copies().UnitFactor(), 25.4);
    check(copies(), copies().CutCopiesBox(), true, CopiesPane::kCutCopies);
    enter(CopiesPane::kWidth, L"304.8");
    EXPECT_NEAR(jobs_.material_width, 12, 1e-9);
}

TEST_F(CutExtraPanes, AutoFitRefitsAtOnceWithinTheDeviceLimit) {
    open(CutDocumentKind::Plain);
    show_tab(kExtrasTab);
    jobs_.rotated = 0;
    check(copies(), copies().CutCopiesBox(), true, CopiesPane::kCutCopies);
    jobs_.spacing_across = 0;
    jobs_.spacing_down = 0;
    jobs_.material_height = 10;
    check(copies(), copies().AutoFitBox(), true, CopiesPane::kAutoFit);
    EXPECT_FALSE(IsWindowEnabled(copies().Box(CopiesPane::kColumns).GetHwnd()));
    enter(CopiesPane::kWidth, L"20");
    EXPECT_EQ(jobs_.copies_across, 5);
    EXPECT_EQ(copies().Box(CopiesPane::kColumns).GetText(), L"5");
    enter(CopiesPane::kWidth, L"1000");
    EXPECT_EQ(jobs_.copies_across, 250);
    jobs_.rotated = 0;
    jobs_.material_width = 1e9;
    jobs_.FitCopiesToMaterial();
    EXPECT_EQ(jobs_.copies_across, 1000);
}

TEST_F(CutExtraPanes, MatchWorkspaceTakesTheMediaHeightAsWidth) {
    fill_cut_document(document_, CutDocumentKind::Plain);
    document_.mat_width = 12000;
    document_.mat_height = 24000;
    open();
    show_tab(kExtrasTab);
    check(copies(), copies().CutCopiesBox(), true, CopiesPane::kCutCopies);
    window_->refreshes.clear();
    check(copies(), copies().MatchBox(), true, CopiesPane::kMatchWorkspace);
    EXPECT_EQ(jobs_.material_width, 24);
    EXPECT_EQ(jobs_.material_height, 12);
    EXPECT_FALSE(IsWindowEnabled(copies().Box(CopiesPane::kWidth).GetHwnd()));
    EXPECT_EQ(window_->refreshes, std::vector<unsigned>{Window::kRefit});
}

TEST_F(CutExtraPanes, CopiesOffStoresNothing) {
    open(CutDocumentKind::Plain);
    show_tab(kExtrasTab);
    jobs_.material_width = 12;
    copies().Box(CopiesPane::kWidth).SetText(L"0.5");
    EXPECT_TRUE(copies().StoreValues());
    EXPECT_EQ(jobs_.material_width, 12);
    EXPECT_EQ(jobs_.lay_out_copies, 0);
    EXPECT_TRUE(window_->boxes.empty());
}

TEST_F(CutExtraPanes, TheSizeTexts) {
    document_.mat_width = 12000;
    document_.mat_height = 12000;
    document_.orientation = 0;
    document_.pages.push_back(std::make_unique<CQB_VemoPage>(&document_));
    document_.current_page = document_.pages.back().get();
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    layer->AdoptChild(extra_rectangle(2, 1));
    document_.current_page->GetRoot()->AdoptChild(std::move(layer));
    jobs_.copies_across = 3;
    jobs_.copies_down = 2;
    jobs_.spacing_across = 0.25;
    jobs_.spacing_down = 0.25;
    jobs_.material_width = 12;
    jobs_.material_height = 12;
    open();
    jobs_.rotated = 0;
    copies().LoadValues();
    EXPECT_EQ(copies().Text(CopiesPane::kCopyCount), L"6");
    EXPECT_EQ(copies().Text(CopiesPane::kGridSize), L"6.75 x 2.50 inch");
    EXPECT_EQ(copies().Text(CopiesPane::kLayoutSize), L"1.00 x 2.00 inch");
    check(copies(), copies().CutCopiesBox(), true, CopiesPane::kCutCopies);
    EXPECT_TRUE(copies().StoreValues());
    EXPECT_EQ(jobs_.lay_out_copies, 1);
}

}  // namespace
