// The main window's bars: the quick bar's buttons, the status bar's zoom box and list and its
// fields, the View switches, the canvas area's sizing, scrolling and split bar.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/text/string_table.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "document/text/font.h"
#include "document/text/text_object.h"
#include "platform/gdi/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui/stand_in_bar.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/pixel_rgb.h"
#include "ui/mainwindow/bars/quick_bar.h"
#include "ui/mainwindow/bars/status_bar.h"
#include "ui/mainwindow/bars/tools_panel.h"
#include "ui/dialogs/options_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Q = ui::QuickBarButton;

struct ZoomCall {
    double zoom, x, y;
};

// The main window without its start-up; it records the commands and zoom requests it gets.
class BarsWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    bool OnInitDialog() override { return true; }
    void OnSelectionChanged(CQB_VemoSelectionList*, int) override {}
    bool OnCommand(int command_id, MSG* msg) override {
        commands.push_back(command_id);
        return CQB_VemoWorkspaceDialog5::OnCommand(command_id, msg);
    }
    void SetZoom(double zoom, double x, double y) override {
        zooms.push_back({zoom, x, y});
        CQB_VemoWorkspaceDialog5::SetZoom(zoom, x, y);
    }
    void OnFitToWindow(int unused) override {
        ++fits;
        CQB_VemoWorkspaceDialog5::OnFitToWindow(unused);
    }
    std::vector<int> commands;
    std::vector<ZoomCall> zooms;
    int fits = 0;
};

class MainWindowBars : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        std::string error;
        module_ = load_test_resources("canvas", &error);
        ASSERT_TRUE(module_) << error;
        platform::set_program_module(module_);
        auto document = std::make_unique<CQB_VemoDocument>();
        document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
        document->current_page = document->pages.back().get();
        document_ = document.get();
        ASSERT_TRUE(test_document_list()->AddDocument(std::move(document), 0));
        test_document_list()->SetCurrentDocument(document_);
        window_ = std::make_unique<BarsWindow>(test_document_list());
        ASSERT_TRUE(window_->CreateFromResource());
        auto quick = std::make_unique<CQB_VemoQuickbarUI>(window_.get());
        auto status = std::make_unique<CQB_VemoStatusBarUI>(window_.get());
        quick_ = quick.get();
        status_ = status.get();
        window_->SetStartupBars(std::move(quick), std::make_unique<CQB_VemoToolsPanel>(window_.get()),
                                std::make_unique<StandInBar>(1899, 3899, nullptr),
                                std::move(status));
        window_->SetProjectBar(std::make_unique<CQB_Control>());
        ASSERT_TRUE(window_->BindControls());
        ShowWindow(window_->GetHwnd(), SW_SHOW);
        ui_.pump();
        ASSERT_TRUE(quick_->GetHwnd());
        ASSERT_TRUE(status_->GetHwnd());
        window_->commands.clear();
    }
    void TearDown() override {
        core::unload_language_pack();
        window_.reset();
        ui_.pump();
        empty_test_document_list();
        platform::set_program_module(HINSTANCE());
        if (module_) {
            platform::free_resource_module(module_);
        }
        DocumentTest::TearDown();
    }

    HWND button(Q which) { return quick_->GetButton(which)->GetHwnd(); }
    Rgb pixel(HWND window, int x, int y) {
        cairo_surface_t* s = ui_.render(window);
        EXPECT_TRUE(s);
        if (!s) {
            return {-1, -1, -1};
        }
        cairo_surface_flush(s);
        const unsigned char* p =
            cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x;
        Rgb out{p[2], p[1], p[0]};
        cairo_surface_destroy(s);
        return out;
    }
    static bool near(Rgb a, Rgb b, int tolerance = 8) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static bool grey(Rgb a) { return std::abs(a.r - a.g) <= 4 && std::abs(a.g - a.b) <= 4; }
    RECT rect_of(CQB_Control& control) {
        RECT r{};
        control.GetRectInParent(&r);
        return r;
    }
    UINT menu_state(unsigned item) {
        return GetMenuState(GetMenu(window_->GetHwnd()), item, MF_BYCOMMAND);
    }
    std::wstring zoom_box() { return status_->ZoomBox().GetText(); }

    UiHarness ui_;
    HINSTANCE module_ = HINSTANCE();
    CQB_VemoDocument* document_ = nullptr;
    std::unique_ptr<BarsWindow> window_;
    CQB_VemoQuickbarUI* quick_ = nullptr;
    CQB_VemoStatusBarUI* status_ = nullptr;
};

// ---- the quick bar ----------------------------------------------------------------------------

TEST_F(MainWindowBars, TheBarsSitInTheirPlacesAndAnswerTheMainWindow) {
    int bound = 0;
    for (int i = 0; i < ui::kQuickBarButtonCount; ++i) {
        bound += quick_->GetButton(static_cast<Q>(i))->IsBound() ? 1 : 0;
        EXPECT_TRUE(quick_->GetCaption(static_cast<Q>(i))->GetHwnd()) << i;
    }
    EXPECT_EQ(bound, ui::kQuickBarButtonCount);
    EXPECT_EQ(quick_->GetCaption(Q::kLibrary)->GetText(), L"Library");
    EXPECT_FALSE(GetDlgItem(window_->GetHwnd(), CQB_VemoWorkspaceDialog::kQuickBarPlace));
    EXPECT_FALSE(GetDlgItem(window_->GetHwnd(), CQB_VemoWorkspaceDialog::kStatusBarPlace));
    // The quick bar along the top below the menu bar, the status bar along the bottom.
    RECT client{};
    GetClientRect(window_->GetHwnd(), &client);
    const RECT q = rect_in_parent(quick_->GetHwnd());
    const RECT s = rect_in_parent(status_->GetHwnd());
    EXPECT_EQ(q.top, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(q.right - q.left, client.right);
    EXPECT_GT(s.top, client.bottom / 2);
    EXPECT_TRUE(near(pixel(quick_->GetHwnd(), 3, 20), {153, 153, 153}));
    EXPECT_TRUE(near(pixel(status_->GetHwnd(), 400, 10), {153, 153, 153}));
}

TEST_F(MainWindowBars, ABarButtonSendsItsCommandAsTheMenuItemDoes) {
    const HWND undo = button(Q::kUndo);
    ui_.press(undo, {10, 10});
    ui_.release(undo, {10, 10});
    ASSERT_EQ(window_->commands, std::vector<int>{57643});
    window_->commands.clear();
    SendMessageW(window_->GetHwnd(), WM_COMMAND, MAKEWPARAM(57643, 0), 0);
    EXPECT_EQ(window_->commands, std::vector<int>{57643});
}

TEST_F(MainWindowBars, DisabledButtonsShowTheirDisabledLook) {
    // Icon coordinates plus the (4, 4) offset: a scissors ring of 791 and the arrow of 781.
    struct Case {
        Q which;
        POINT at;
        Rgb enabled;
        Rgb disabled;
    };
    const Case cases[] = {
        {Q::kCut, {10, 28}, {200, 60, 50}, {180, 180, 180}},   // icon 848, its own grey
        {Q::kImport, {20, 12}, {46, 150, 80}, {128, 128, 128}},  // 781 as a grey mask
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(pixel(button(c.which), c.at.x, c.at.y), c.enabled, 12))
            << static_cast<int>(c.which);
        quick_->GetButton(c.which)->Enable(false);
        ui_.pump();
        const Rgb seen = pixel(button(c.which), c.at.x, c.at.y);
        EXPECT_TRUE(grey(seen)) << static_cast<int>(c.which);
        EXPECT_TRUE(near(seen, c.disabled, 12)) << static_cast<int>(c.which) << " " << seen.r;
    }
}

TEST_F(MainWindowBars, TheHoverBackgroundShowsWhileThePointerRests) {
    const HWND open = button(Q::kOpen);
    EXPECT_TRUE(near(pixel(open, 5, 5), {153, 153, 153}));
    ui_.move(open, {20, 20});
    EXPECT_TRUE(quick_->GetButton(Q::kOpen)->IsHovered());
    EXPECT_TRUE(near(pixel(open, 5, 5), {225, 225, 235}));
    ui_.move(quick_->GetHwnd(), {1, 1});
    EXPECT_FALSE(quick_->GetButton(Q::kOpen)->IsHovered());
    EXPECT_TRUE(near(pixel(open, 5, 5), {153, 153, 153}));
}

TEST_F(MainWindowBars, ARestingPointerShowsTheButtonsTooltipText) {
    struct Case {
        Q which;
        unsigned text;
    };
    for (const Case& c : {Case{Q::kOpen, 130u}, Case{Q::kUndo, 955u}, Case{Q::kCutter, 962u}}) {
        ui_.move(button(c.which), {20, 20});
        ui_.advance(1000);
        wchar_t text[256] = {};
        GetWindowTextW(quick_->ToolTip().GetHwnd(), text, 256);
        EXPECT_EQ(std::wstring(text), CQB_WString(c.text).ToStdWString()) << c.text;
        EXPECT_FALSE(std::wstring(text).empty()) << c.text;
        ui_.move(quick_->GetHwnd(), {1, 1});
        ui_.advance(1000);
    }
}

TEST_F(MainWindowBars, EnableCommandsLeavesNewAndOpen) {
    quick_->EnableCommands(false);
    for (int i = 0; i < ui::kQuickBarButtonCount; ++i) {
        const bool expected = i == static_cast<int>(Q::kNew) || i == static_cast<int>(Q::kOpen);
        EXPECT_EQ(IsWindowEnabled(button(static_cast<Q>(i))) != FALSE, expected) << i;
    }
    quick_->EnableCommands(true);
    EXPECT_TRUE(IsWindowEnabled(button(Q::kCut)));
}

// ---- the status bar ---------------------------------------------------------------------------

TEST_F(MainWindowBars, TheZoomListZoomsAboutTheVisibleCentre) {
    EXPECT_EQ(status_->ZoomList().GetCount(), 10);
    EXPECT_EQ(status_->ZoomList().GetItemText(0), L"Fit to window");
    EXPECT_EQ(SendMessageW(status_->ZoomList().GetHwnd(), CB_GETDROPPEDWIDTH, 0, 0), 100);
    EXPECT_EQ(status_->ZoomList().GetWidth(), 20);
    double x = 0;
    double y = 0;
    window_->GetCanvas()->GetVisibleCenter(&x, &y);
    window_->zooms.clear();
    status_->ZoomList().SetSelection(5);
    SendMessageW(status_->GetHwnd(), WM_COMMAND, MAKEWPARAM(ui::kZoomListItem, CBN_SELCHANGE),
                 static_cast<LPARAM>(status_->ZoomList().GetHwnd().value));
    ASSERT_EQ(window_->zooms.size(), 1u);
    EXPECT_DOUBLE_EQ(window_->zooms[0].zoom, 1.5);
    EXPECT_NEAR(window_->zooms[0].x, x, 1e-9);
    EXPECT_NEAR(window_->zooms[0].y, y, 1e-9);
    EXPECT_EQ(zoom_box(), L"150%");
}

TEST_F(MainWindowBars, FitToWindowShowsTheFittedPercentage) {
    document_->zoom = 3.0;
    status_->ShowZoom(3.0);
    status_->ZoomList().SetSelection(0);
    SendMessageW(status_->GetHwnd(), WM_COMMAND, MAKEWPARAM(ui::kZoomListItem, CBN_SELCHANGE),
                 static_cast<LPARAM>(status_->ZoomList().GetHwnd().value));
    EXPECT_EQ(window_->fits, 1);
    EXPECT_NE(document_->zoom, 3.0);
    EXPECT_EQ(zoom_box(), ui::ZoomPercentText(document_->zoom));
}

TEST_F(MainWindowBars, ATypedZoomIsAppliedWhenTheBoxIsLeft) {
    struct Case {
        const wchar_t* typed;
        std::optional<double> asked;
    };
    const Case cases[] = {
        {L"5", 0.1},       {L"20000", 99.99}, {L"0", std::nullopt},
        {L"", std::nullopt}, {L"99999999999999", 99.99},  // more digits than an int holds
        {L"10000", 99.99}, {L"9999", 99.99},
    };
    const HWND box = status_->ZoomBox().GetHwnd();
    for (const Case& c : cases) {
        window_->zooms.clear();
        SetFocus(box);
        status_->ZoomBox().SetText(L"", true);
        ui_.type(c.typed);
        ui_.key(VK_RETURN);
        ui_.pump();
        EXPECT_NE(GetFocus(), box) << c.typed;
        if (c.asked) {
            ASSERT_EQ(window_->zooms.size(), 1u) << c.typed;
            EXPECT_DOUBLE_EQ(window_->zooms[0].zoom, *c.asked) << c.typed;
            EXPECT_DOUBLE_EQ(document_->zoom, *c.asked) << c.typed << ": the canvas took it";
        } else {
            EXPECT_TRUE(window_->zooms.empty()) << c.typed;
        }
    }
}

TEST(TypedZoomFactor, ReadsTheLeadingDigitsWithinTheLimits) {
    struct Case {
        const wchar_t* text;
        std::optional<double> factor;
    };
    const Case cases[] = {
        {L"150%", 1.5},  {L"150", 1.5},         {L"5", 0.1},          {L"10", 0.1},
        {L"20000", 99.99}, {L"999999999", 99.99}, {L"9999999999", 99.99}, {L"0", std::nullopt},
        {L"", std::nullopt}, {L"%", std::nullopt}, {L"007", 0.1},     {L"250x9", 2.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::TypedZoomFactor(c.text), c.factor) << c.text;
    }
}

TEST_F(MainWindowBars, TheZoomBoxShowsTruncatedPercentages) {
    status_->ShowZoom(0.333);
    EXPECT_EQ(zoom_box(), L"33%");
    test_document_list()->SetCurrentDocument(nullptr);
    status_->FillControls();
    EXPECT_EQ(zoom_box(), L"100%");
}

TEST_F(MainWindowBars, TheFieldsTakeFormatsOnlyFromTheStringTable) {
    window_->ShowCursorPosition(1.5, 2.25);
    EXPECT_EQ(status_->GetFieldText(0), L" 1.50, 2.25");
    window_->SetStatusText(L"100% %s");  // a text, never read as a format
    EXPECT_EQ(status_->GetFieldText(1), L"100% %s");
    status_->SetFieldTextf(2, ui::kCursorPositionFormat, 3.0, 4.0);
    EXPECT_EQ(status_->GetFieldText(0), L" 1.50, 2.25");
    EXPECT_EQ(status_->GetFieldText(1), L"100% %s");
    window_->SaveStatusText();
    window_->SetStatusText(L"busy");
    window_->RestoreStatusText();
    EXPECT_EQ(status_->GetFieldText(1), L"100% %s");
    // A pack whose position format asks for strings keeps the built-in format.
    ASSERT_TRUE(core::load_language_pack(std::string(TARNIX_SOURCE_DIR) +
                                         "/tests/data/strings/pack_status_format.str"));
    window_->ShowCursorPosition(3.0, 4.5);
    EXPECT_EQ(status_->GetFieldText(0), L" 3.00, 4.50");
    std::wstring ready;
    ASSERT_TRUE(core::load_string(ui::kReadyString, ready));
    EXPECT_EQ(ready, L"Bereit");
}

// ---- View switches ----------------------------------------------------------------------------

TEST_F(MainWindowBars, ShowRulersFlipsTheRulersAndItsCheckMark) {
    const bool first = GetAppSettings().show_rulers;
    for (bool expected : {!first, first}) {
        SendMessageW(window_->GetHwnd(), WM_COMMAND, MAKEWPARAM(32872, 0), 0);
        EXPECT_EQ(GetAppSettings().show_rulers, expected);
        EXPECT_EQ(window_->GetCanvas()->rulersVisible != 0, expected);
        EXPECT_EQ((menu_state(32872) & MF_CHECKED) != 0, expected);
    }
}

TEST_F(MainWindowBars, SnappingToObjectsOffGreysCentresAndSubLayers) {
    CQB_AppSettings& settings = GetAppSettings();
    settings.snap_obj = true;
    settings.snap_objc = true;
    settings.snap_objl = false;
    window_->UpdateSnapChecks();
    EXPECT_FALSE(menu_state(33454) & MF_GRAYED);
    SendMessageW(window_->GetHwnd(), WM_COMMAND, MAKEWPARAM(33453, 0), 0);
    EXPECT_FALSE(settings.snap_obj);
    EXPECT_FALSE(menu_state(33453) & MF_CHECKED);
    for (unsigned item : {33454u, 33455u}) {
        EXPECT_TRUE(menu_state(item) & MF_GRAYED) << item;
    }
    EXPECT_TRUE(menu_state(33454) & MF_CHECKED);
    EXPECT_FALSE(menu_state(33455) & MF_CHECKED);
}

TEST_F(MainWindowBars, PreferencesAndGridOptionsOpenTheirPagesAndApplyOnOk) {
    CQB_AppSettings& settings = GetAppSettings();
    struct Case {
        unsigned command;
        int page;
    };
    for (const Case& c : {Case{32789, CQB_VemoOptionsDialog::kGeneralTab},
                          Case{33125, CQB_VemoOptionsDialog::kGridTab}}) {
        SCOPED_TRACE(c.command);
        settings.user_grid_hdistance = 6.0;
        settings.user_grid_hsubdivisions = 6;
        document_->units = 1;
        int page = -1;
        std::wstring spacing;
        ui_.when_active([&](HWND shown) {
            auto* options = dynamic_cast<CQB_VemoOptionsDialog*>(CQB_Dialog::FromHandle(shown));
            ASSERT_NE(options, nullptr);
            EXPECT_EQ(GetWindow(shown, GW_OWNER), window_->GetHwnd());
            page = options->Tab().GetSelection();
            spacing = options->Grid().Spacing().GetText();
            options->Grid().Spacing().SetText(L"50");
            options->Grid().Subdivisions().SetText(L"4");
            ui_.click(GetDlgItem(shown, IDOK));
        });
        SendMessageW(window_->GetHwnd(), WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
        EXPECT_EQ(page, c.page);
        // Lengths show in the document's unit and are kept in inches.
        EXPECT_EQ(spacing, L"152.400 mm");
        EXPECT_NEAR(settings.user_grid_hdistance, 50 / 25.4, 1e-12);
        EXPECT_EQ(settings.user_grid_hsubdivisions, 4);
        EXPECT_NEAR(g_grid_spacing, 50 / 25.4 / 4, 1e-12);
    }
    EXPECT_TRUE(GetMenuState(GetMenu(window_->GetHwnd()), 33125, MF_BYCOMMAND) != 0xFFFFFFFFu);
}

TEST_F(MainWindowBars, TheBarsAreHiddenAndShownFromTheViewMenu) {
    const RECT canvas = rect_of(*window_->GetCanvas());
    SendMessageW(window_->GetHwnd(), WM_COMMAND, MAKEWPARAM(CQB_VemoWorkspaceDialog::kStatusBarItem, 0), 0);
    EXPECT_FALSE(IsWindowVisible(status_->GetHwnd()));
    EXPECT_GT(rect_of(*window_->GetCanvas()).bottom, canvas.bottom);
    SendMessageW(window_->GetHwnd(), WM_COMMAND, MAKEWPARAM(CQB_VemoWorkspaceDialog::kStatusBarItem, 0), 0);
    EXPECT_TRUE(IsWindowVisible(status_->GetHwnd()));
    EXPECT_EQ(rect_of(*window_->GetCanvas()).bottom, canvas.bottom);
}

// ---- sizing, scrolling, split bar, text size --------------------------------------------------

TEST_F(MainWindowBars, AZeroSizeChangesNothing) {
    CQB_Control* canvas = window_->GetCanvas();
    const RECT before = rect_of(*canvas);
    EXPECT_FALSE(window_->OnSize(0, 600));
    EXPECT_FALSE(window_->OnSize(800, 0));
    const RECT after = rect_of(*canvas);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.right, after.right);
    EXPECT_EQ(before.bottom, after.bottom);
}

TEST_F(MainWindowBars, ANegativeScrollPositionPlacesTheThumbAtZero) {
    window_->SetScrollRange(100, 100);
    window_->SetScrollPosition(-5, 20);
    int h = -1;
    int v = -1;
    window_->GetScrollPosition(&h, &v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 20);
    EXPECT_EQ(window_->GetCanvas()->scrollX, 0);
    EXPECT_EQ(window_->GetCanvas()->scrollY, 20);
}

// After each way of zooming or scrolling, the mat as drawn is what a full redraw of that view
// draws: the mat, its grid and the material area follow the view as the rulers do.
TEST_F(MainWindowBars, TheMatFollowsEveryZoomAndScroll) {
    CQB_VemoControlMatUI* canvas = window_->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    auto mat_bytes = [&] {
        cairo_surface_t* surface = canvas->matLayer.surface;
        EXPECT_NE(surface, nullptr);
        if (surface == nullptr) {
            return std::vector<unsigned char>{};
        }
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const auto size = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                          static_cast<std::size_t>(cairo_image_surface_get_height(surface));
        return std::vector<unsigned char>(data, data + size);
    };
    auto pick_zoom = [&](int entry) {
        status_->ZoomList().SetSelection(entry);
        SendMessageW(status_->GetHwnd(), WM_COMMAND, MAKEWPARAM(ui::kZoomListItem, CBN_SELCHANGE),
                     static_cast<LPARAM>(status_->ZoomList().GetHwnd().value));
    };
    struct Case {
        const char* way;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the zoom list", [&] { pick_zoom(5); }},
        {"a typed zoom",
         [&] {
             SetFocus(status_->ZoomBox().GetHwnd());
             status_->ZoomBox().SetText(L"", true);
             ui_.type(L"300");
             ui_.key(VK_RETURN);
         }},
        {"fit to window", [&] { pick_zoom(0); }},
        {"a zoom about a point", [&] { window_->SetZoom(2.5, 3, 4); }},
        {"the scroll bars", [&] { window_->SetScrollPosition(40, 30); }},
    };
    canvas->Refresh();
    for (const Case& c : cases) {
        c.act();
        ui_.pump();
        const std::vector<unsigned char> shown = mat_bytes();
        canvas->Refresh();
        EXPECT_TRUE(shown == mat_bytes()) << c.way;
    }
}

TEST_F(MainWindowBars, TheSplitBarLimitsFollowTheSideBar) {
    struct Case {
        int edge;
        int minimum;
        int maximum;
    };
    for (const Case& c : {Case{1000, 700, 992}, Case{320, 50, 312}}) {
        CQB_Control* side = window_->GetPropertiesSideBar();
        RECT r = rect_of(*side);
        side->SetRect(RECT{c.edge, r.top, c.edge + (r.right - r.left), r.bottom});
        RECT client{};
        GetClientRect(window_->GetHwnd(), &client);
        window_->OnSize(static_cast<unsigned>(client.right), static_cast<unsigned>(client.bottom));
        EXPECT_EQ(window_->GetSplitBar()->Limits().minimum, c.minimum) << c.edge;
        EXPECT_EQ(window_->GetSplitBar()->Limits().maximum, c.maximum) << c.edge;
    }
}

TEST_F(MainWindowBars, MovingTheSplitBarNarrowsTheCanvasColumn) {
    CQB_Control* canvas = window_->GetCanvas();
    const RECT c0 = rect_of(*canvas);
    const RECT h0 = rect_of(window_->GetCanvasScrollBar(0));
    const RECT v0 = rect_of(window_->GetCanvasScrollBar(1));
    EXPECT_TRUE(window_->OnSplitBarMoved(40));
    const RECT c1 = rect_of(*canvas);
    const RECT h1 = rect_of(window_->GetCanvasScrollBar(0));
    const RECT v1 = rect_of(window_->GetCanvasScrollBar(1));
    EXPECT_EQ(c1.right - c1.left, c0.right - c0.left - 40);
    EXPECT_EQ(c1.left, c0.left);
    EXPECT_EQ(h1.right - h1.left, h0.right - h0.left - 40);
    EXPECT_EQ(v1.left, v0.left - 40);
    EXPECT_EQ(v1.right - v1.left, v0.right - v0.left);
    // The canvas's surfaces follow its new size.
    EXPECT_EQ(window_->GetCanvas()->screenBuffer.Width(), c1.right - c1.left);
}

// The size goes to the attributes the next text is typed with, where the text tools read it.
TEST_F(MainWindowBars, ATextSizeOfZeroOnlyRefreshesThePanel) {
    CQB_VemoGlyphAttributes& attributes = CurrentGlyphAttributes();
    const double saved = attributes.size;
    attributes.size = 7;
    attributes.mixed[CQB_VemoGlyphAttributes::kMixedSize] = 1;
    const int before = window_->GetPanelRefreshCount();
    window_->SetTextSize(0);
    EXPECT_EQ(window_->GetPanelRefreshCount(), before + 1);
    EXPECT_EQ(attributes.size, 7.0);
    EXPECT_EQ(attributes.mixed[CQB_VemoGlyphAttributes::kMixedSize], 1);
    window_->SetTextSize(12);
    EXPECT_EQ(attributes.size, 12.0);
    EXPECT_EQ(attributes.mixed[CQB_VemoGlyphAttributes::kMixedSize], 0);
    attributes.size = saved;
}

// The text tool and the Text section hand the window the font for the text to come: it becomes
// the current attributes' font, no longer mixed; a null font changes nothing.
TEST_F(MainWindowBars, TextFontBecomesTheCurrentAttributesFont) {
    using Attributes = CQB_VemoGlyphAttributes;
    Attributes saved;
    saved.Assign(CurrentGlyphAttributes());
    Attributes& current = CurrentGlyphAttributes();
    current.mixed[Attributes::kMixedFont] = 1;
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateByName(L"Liberation Sans"));
    font.bold = 1;
    window_->SetTextFont(&font);
    EXPECT_EQ(CQB_WString(current.font.faceName.c_str()).ToUtf8StdString(), "Liberation Sans");
    EXPECT_TRUE(current.font.bold);
    EXPECT_FALSE(current.mixed[Attributes::kMixedFont]);
    window_->SetTextFont(nullptr);
    EXPECT_EQ(CQB_WString(current.font.faceName.c_str()).ToUtf8StdString(), "Liberation Sans");
    current.Assign(saved);
    current.glyphs.clear();
}

}  // namespace
}  // namespace tarnix::test
