// The main window made from its resource: the binding of its layout, the anchors, the scroll
// bars, the toolbar and status bar shown and hidden, the tool scale, and the menu bar.
#include "ui/mainwindow/workspace_dialog.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "core/settings/app_settings.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/fills/line_style.h"
#include "document/mat/custom_mats.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/font.h"
#include "document/text/font_face_cache.h"
#include "document/text/text_object.h"
#include "platform/win/common_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/document/text_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui/stand_in_bar.h"
#include "tests/support/ui_harness.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/language_library.h"
#include "ui/mainwindow/preview_mode.h"
#include "ui/mainwindow/preview_options_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;

RECT rect_of(HWND window) {
    return rect_in_parent(window);
}

bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string rect_text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// The window with the calls the tool selection makes recorded.
class CallRecordingWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    // These tests give the bars and bind the layout by hand; the start-up has tests of its own.
    bool OnInitDialog() override { return true; }
    void OnFitToWindow(int) override { calls.push_back("fit"); }
    void OnSelectionChanged(CQB_VemoSelectionList*, int) override {
        calls.push_back("selection");
    }
    bool IsCutRunning() const override { return cut_running; }
    bool AskSaveChanges(int action, const CQB_FilePath*, std::uint32_t) override {
        calls.push_back("ask " + std::to_string(action));
        return true;
    }
    std::vector<std::string> calls;
    bool cut_running = false;
};

class WorkspaceWindow : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        document_ = add_current_test_document();
        ASSERT_TRUE(document_);
    }
    void TearDown() override {
        window_.reset();
        ui_.pump();
        empty_test_document_list();
        resources_.reset();
        DocumentTest::TearDown();
    }

    // The window made from its resource, with the bars (all, or without the named ones), bound.
    bool open(bool quick_bar = true, bool project_bar = true) {
        window_ = std::make_unique<CallRecordingWindow>(test_document_list());
        if (!window_->CreateFromResource()) {
            return false;
        }
        window_->SetStartupBars(
            quick_bar ? std::make_unique<StandInBar>(1920, 3920, &made_) : nullptr,
            std::make_unique<StandInBar>(1898, 3898, &made_),
            std::make_unique<StandInBar>(1899, 3899, &made_),
            std::make_unique<StandInBar>(1939, 3939, &made_));
        if (project_bar) {
            window_->SetProjectBar(std::make_unique<CQB_Control>());
        }
        bound_ = window_->BindControls();
        ShowWindow(window_->GetHwnd(), SW_SHOW);
        ui_.pump();
        return true;
    }

    HWND item(int id) const { return GetDlgItem(window_->GetHwnd(), id); }
    std::wstring view_item_text(unsigned id) const {
        wchar_t text[64] = {};
        GetMenuStringW(window_->GetViewMenuHandle(), id, text, 64, MF_BYCOMMAND);
        return text;
    }
    // Every panel the bar toggles move, by item or bar window.
    std::map<std::string, RECT> panels() const {
        std::map<std::string, RECT> out;
        for (int id : {1902, 1900, 1901, 1131, 1106, 2244, 1689, 1680, 1079}) {
            out[std::to_string(id)] = rect_of(item(id));
        }
        for (CQB_VemoWorkspaceBar* bar : {window_->GetQuickBar(), window_->GetToolsPanel(),
                                          window_->GetToolOptionsBar(), window_->GetStatusBar()}) {
            out["bar" + std::to_string(GetWindowLongPtrW(bar->GetBarWindow(), GWLP_ID))] =
                rect_of(bar->GetBarWindow());
        }
        return out;
    }

    UiHarness ui_;
    std::unique_ptr<ScopedProgramResources> resources_;
    CQB_VemoDocument* document_ = nullptr;
    std::unique_ptr<CallRecordingWindow> window_;
    std::vector<int> made_;
    bool bound_ = false;
};

TEST_F(WorkspaceWindow, BindsItsControlsInOrderAndTheCanvasIsItem1079) {
    ASSERT_TRUE(open());
    EXPECT_TRUE(bound_);
    EXPECT_EQ(window_->BoundItems(), (std::vector<int>{1902, 1900, 1901, 1131, 1106, 2244, 1689,
                                                       1680, 1079}));
    HWND canvas = item(1079);
    ASSERT_TRUE(canvas);
    wchar_t name[64] = {};
    GetClassNameW(canvas, name, 64);
    EXPECT_EQ(std::wstring(name), L"WNDCLASS_CONTROLVEMOPAGE");
    EXPECT_EQ(window_->GetCanvas()->GetHwnd(), canvas);
    EXPECT_EQ(made_, (std::vector<int>{1920, 1898, 1899, 1939}));
    // The page menu button is hidden in this layout; the window has the menu bar.
    EXPECT_FALSE(IsWindowVisible(item(1131)));
    EXPECT_TRUE(GetMenu(window_->GetHwnd()));
    wchar_t caption[64] = {};
    GetWindowTextW(window_->GetHwnd(), caption, 64);
    EXPECT_EQ(std::wstring(caption), L"Workspace");
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_->GetHwnd(), GWL_STYLE));
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN | WS_CLIPSIBLINGS),
              WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
}

TEST_F(WorkspaceWindow, WithoutAProjectBarTheOthersBindAndAnchor) {
    ASSERT_TRUE(open(true, false));
    EXPECT_TRUE(bound_);
    EXPECT_EQ(window_->BoundItems(),
              (std::vector<int>{1902, 1900, 1901, 1131, 1106, 1689, 1680, 1079}));
    // Eight controls and the four bars' windows.
    EXPECT_EQ(window_->GetAnchors().Anchors().size(), 12u);
}

TEST_F(WorkspaceWindow, WithoutAQuickBarBindingAnswersFalseAndAnchorsNoWindow) {
    ASSERT_TRUE(open(false, true));
    EXPECT_FALSE(bound_);
    EXPECT_TRUE(made_.empty());
    EXPECT_EQ(window_->GetAnchors().Anchors().size(), 9u);
    for (const auto& anchor : window_->GetAnchors().Anchors()) {
        EXPECT_FALSE(anchor->owned);
    }
}

TEST_F(WorkspaceWindow, EnlargingTheWindowStretchesAndMovesThePanels) {
    ASSERT_TRUE(open());
    const std::map<std::string, RECT> before = panels();
    RECT frame{};
    GetWindowRect(window_->GetHwnd(), &frame);
    SetWindowPos(window_->GetHwnd(), HWND(), 0, 0, frame.right - frame.left + 100,
                 frame.bottom - frame.top + 50, SWP_NOMOVE | SWP_NOZORDER);
    ui_.pump();
    const std::map<std::string, RECT> after = panels();
    auto moved = [&](const std::string& key, int left, int top, int right, int bottom) {
        const RECT& b = before.at(key);
        const RECT expected{b.left + left, b.top + top, b.right + right, b.bottom + bottom};
        EXPECT_TRUE(same(after.at(key), expected))
            << key << ": " << rect_text(after.at(key)) << " expected " << rect_text(expected);
    };
    moved("1079", 0, 0, 100, 50);      // canvas
    moved("1680", 100, 0, 100, 50);    // vertical scroll bar
    moved("1689", 0, 50, 100, 50);     // horizontal scroll bar
    moved("1106", 0, 50, 100, 50);     // page bar
    moved("1900", 100, 0, 100, 50);    // side bar
    moved("1902", 100, 0, 100, 50);    // host view
    moved("1901", 100, 0, 100, 50);    // split bar
    moved("1131", 100, 0, 100, 0);     // page menu button
    moved("2244", 0, 0, 100, 0);       // project bar
    moved("bar3920", 0, 0, 100, 0);    // quick bar
    moved("bar3898", 0, 0, 0, 50);     // tool palette
    moved("bar3899", 0, 0, 100, 0);    // tool options bar
    moved("bar3939", 0, 50, 100, 50);  // status bar
}

TEST_F(WorkspaceWindow, TheScrollBarsStepByTenAndByTheUnitScale) {
    ASSERT_TRUE(open());
    for (int index : {0, 1}) {
        CQB_ControlScrollBar2& bar = window_->GetCanvasScrollBar(index);
        EXPECT_EQ(bar.GetSecondStep(), 10) << index;
        EXPECT_EQ(bar.GetLineStep(), 96) << index;
        SCROLLINFO info{};
        info.fMask = SIF_RANGE;
        ASSERT_TRUE(GetScrollInfo(bar.GetHwnd(), SB_CTL, &info));
        EXPECT_EQ(info.nMin, 0) << index;
        EXPECT_EQ(info.nMax, 100) << index;
    }
}

TEST_F(WorkspaceWindow, HidingTheToolbarMovesThePanelsUpByItsHeight) {
    ASSERT_TRUE(open());
    const std::map<std::string, RECT> before = panels();
    const RECT quick = before.at("bar3920");
    const int h = quick.bottom - quick.top;
    ASSERT_GT(h, 0);
    EXPECT_EQ(view_item_text(33603), L"Hide Toolbar");
    window_->ToggleToolbar();
    ui_.pump();
    EXPECT_EQ(view_item_text(33603), L"Show Toolbar");
    EXPECT_FALSE(IsWindowVisible(window_->GetQuickBar()->GetBarWindow()));
    const std::map<std::string, RECT> after = panels();
    EXPECT_EQ(after.at("bar3899").top, before.at("bar3899").top - h);
    EXPECT_EQ(after.at("bar3899").bottom, before.at("bar3899").bottom - h);
    EXPECT_EQ(after.at("1079").top, before.at("1079").top - h);
    EXPECT_EQ(after.at("1079").bottom, before.at("1079").bottom);
    EXPECT_EQ(after.at("2244").top, before.at("2244").top - h);
}

TEST_F(WorkspaceWindow, TogglingTwiceRestoresEveryPanelAndText) {
    ASSERT_TRUE(open());
    const std::map<std::string, RECT> before = panels();
    struct Case {
        const char* name;
        void (CQB_VemoWorkspaceDialog5::*toggle)();
        unsigned item;
        const wchar_t* shown;
        const wchar_t* hidden;
    };
    for (const Case& c :
         {Case{"toolbar", &CQB_VemoWorkspaceDialog5::ToggleToolbar, 33603, L"Hide Toolbar",
               L"Show Toolbar"},
          Case{"status bar", &CQB_VemoWorkspaceDialog5::ToggleStatusBar, 33604,
               L"Hide Status Bar", L"Show Status Bar"}}) {
        (window_.get()->*c.toggle)();
        ui_.pump();
        EXPECT_EQ(view_item_text(c.item), c.hidden) << c.name;
        (window_.get()->*c.toggle)();
        ui_.pump();
        EXPECT_EQ(view_item_text(c.item), c.shown) << c.name;
        const std::map<std::string, RECT> after = panels();
        for (const auto& [key, rect] : before) {
            EXPECT_TRUE(same(after.at(key), rect))
                << c.name << " " << key << ": " << rect_text(after.at(key)) << " was "
                << rect_text(rect);
        }
    }
}

TEST_F(WorkspaceWindow, TheToolScaleMovesThePanelsRightOfThePalette) {
    ASSERT_TRUE(open());
    const std::map<std::string, RECT> before = panels();
    window_->ApplyToolSizeFactor(1.0);
    ui_.pump();
    for (const auto& [key, rect] : panels()) {
        EXPECT_TRUE(same(rect, before.at(key))) << "scale 1 moved " << key;
    }
    window_->ApplyToolSizeFactor(1.5);
    ui_.pump();
    const std::map<std::string, RECT> after = panels();
    const RECT palette = before.at("bar3898");
    const int d = (after.at("bar3898").right - after.at("bar3898").left) -
                  (palette.right - palette.left);
    ASSERT_GT(d, 0);
    for (const char* key : {"1079", "1689", "2244", "1106"}) {
        EXPECT_EQ(after.at(key).left, before.at(key).left + d) << key;
        EXPECT_EQ(after.at(key).right, before.at(key).right) << key;
    }
    EXPECT_TRUE(same(after.at("1680"), before.at("1680")));
}

TEST_F(WorkspaceWindow, TheViewItemsToggleTheBarsByCommand) {
    ASSERT_TRUE(open());
    SendMessageW(window_->GetHwnd(), WM_COMMAND, 33604, 0);
    ui_.pump();
    EXPECT_EQ(view_item_text(33604), L"Show Status Bar");
    EXPECT_FALSE(IsWindowVisible(window_->GetStatusBar()->GetBarWindow()));
}

// Records, as the base's destruction begins, whether the window already released the line-style
// sets and the custom mat lists.
class RegistryWatchParts : public RecordingWorkspaceParts {
public:
    void DestructionStep(int step) override {
        if (step == 1) {
            const bool held = FindFreeCustomMatList() || GetFreeLineStyleSet();
            log.push_back(held ? "registries held" : "registries released");
        }
        RecordingWorkspaceParts::DestructionStep(step);
    }
};

int thread_window_count() {
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND, LPARAM counter) -> BOOL {
            ++*reinterpret_cast<int*>(counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(WorkspaceWindow, DestroyingTheObjectWithoutItsWindowTouchesNoWindow) {
    const int windows_before = thread_window_count();
    RegistryWatchParts parts;
    {
        CQB_VemoWorkspaceDialog5 window(test_document_list(), parts);
        EXPECT_FALSE(window.GetHwnd());
        EXPECT_FALSE(window.GetCanvas()->GetHwnd());
        EXPECT_EQ(window.GetProjectBar(), nullptr);
        EXPECT_EQ(window.GetQuickBar(), nullptr);
        AddCustomMatList();
        AddLineStyleSet();
        ASSERT_TRUE(FindFreeCustomMatList());
        ASSERT_TRUE(GetFreeLineStyleSet());
        parts.log.clear();
    }
    // The window's own releases come first, then the base's steps in their order.
    ASSERT_FALSE(parts.log.empty());
    EXPECT_EQ(parts.log.front(), "registries released");
    std::vector<std::string> steps;
    for (const std::string& line : parts.log) {
        if (line.starts_with("step ")) {
            steps.push_back(line);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"step 1", "step 2", "step 3", "step 4", "step 5",
                                               "step 6", "step 7", "step 8", "step 9"}));
    EXPECT_EQ(thread_window_count(), windows_before) << "no window made or left";
    EXPECT_FALSE(ui_.actions_pending()) << "no window was touched";
    // The list and its document outlive the window object.
    EXPECT_EQ(test_document_list()->GetCurrentDocument(), document_);
}

TEST_F(WorkspaceWindow, SelectingAToolShowsItsStatusHintAndOptionsPage) {
    ASSERT_TRUE(open());
    struct Case {
        int tool;
        bool fit;
        const wchar_t* status;  // null: left as it was
        int hint;               // 0: left as it was
        int page;               // 0: left as it was
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {8, true, L"Hand Tool", 7, 6, {"fit"}},
        {8, false, L"Hand Tool", 7, 6, {}},
        {7, false, L"Zoom Out Tool", 6, 0, {}},
        {0, false, L"Selection Tool", 1, 1, {"selection"}},
        {9, false, L"Draw Tool", 3, 5, {}},
        // Without a status text of their own tools are named as the palette names them.
        {20, false, L"Crop", 0, 25, {}},
        {30, false, L"Spiral", 0, 23, {}},
        {21, false, L"Rectangle", 0, 16, {}},
        {4, false, L"Type on Path Tool", 4, 27, {}},
        {5, false, nullptr, 0, 0, {}},
        {12, false, nullptr, 0, 0, {}},
    };
    for (const Case& c : cases) {
        window_->SetStatusText(L"before");
        window_->ShowHint(99);
        window_->ShowToolOptionsPage(99);
        window_->calls.clear();
        window_->SelectTool(c.tool, c.fit);
        EXPECT_EQ(document_->tool_data.tool_kind, c.tool);
        EXPECT_EQ(window_->GetStatusText(), c.status ? c.status : L"before") << c.tool;
        EXPECT_EQ(window_->GetShownHint(), c.hint ? c.hint : 99) << c.tool;
        EXPECT_EQ(window_->GetToolOptionsPage(), c.page ? c.page : 99) << c.tool;
        EXPECT_EQ(window_->calls, c.calls) << c.tool;
    }
}

TEST_F(WorkspaceWindow, WithoutADocumentSelectingAToolDoesNothing) {
    ASSERT_TRUE(open());
    empty_test_document_list();
    window_->SelectTool(8, true);
    EXPECT_EQ(window_->GetStatusText(), L"");
    EXPECT_EQ(window_->GetShownHint(), 0);
    EXPECT_TRUE(window_->calls.empty());
}

TEST_F(WorkspaceWindow, TheCutPreviewTakesThePageAndEndsForgettingIt) {
    document_->pages.push_back(std::make_unique<CQB_VemoPage>(document_));
    CQB_VemoPage* page = document_->pages.back().get();
    document_->current_page = page;
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    ASSERT_TRUE(page->GetRoot()->AppendChild(layer.release()));
    ASSERT_TRUE(open());
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    shape->path_list.AddRectangle(96, 96, 192, 192);
    CQB_VemoObject* square = shape.get();
    ASSERT_TRUE(page->AddObject(shape.release(), 0, nullptr));
    CQB_VemoControlMatUI& canvas = *window_->GetCanvas();
    struct Case {
        bool fill;
        bool cutter;
        std::uint32_t flags;
    };
    // The marks need a cutter whose model has a layout.
    CQB_VemoRegMarksBase layout(nullptr);
    for (const Case& c : {Case{false, false, 0}, Case{true, false, 1}, Case{true, true, 3},
                          Case{false, true, 2}}) {
        if (c.cutter) {
            use_cutter();
            queries_.layout = &layout;
        }
        window_->ShowCutPreview(c.fill);
        EXPECT_EQ(canvas.previewMode, 1);
        EXPECT_EQ(canvas.previewFlags, c.flags);
        // Shown again, the page's objects are taken once.
        EXPECT_EQ(canvas.previewCutObjects.sources, std::vector<CQB_VemoObject*>{square});
        EXPECT_EQ(canvas.previewCutObjects.outputs.size(), 1u);
    }
    // The Cutter menu's Preview marks the nodes as the setting asks.
    for (const bool nodes : {true, false}) {
        GetAppSettings().show_preview_nodes = nodes;
        EXPECT_TRUE(window_->OnCommand(CallRecordingWindow::kPreviewItem, nullptr));
        EXPECT_EQ(canvas.previewFlags, nodes ? 3u : 2u);
    }
    window_->ClosePreview(0);
    EXPECT_EQ(canvas.previewMode, 0);
    EXPECT_TRUE(canvas.previewCutObjects.sources.empty());
    EXPECT_TRUE(canvas.previewCutObjects.outputs.empty());
    window_->ShowCutPreview(false);
    window_->SelectTool(6, false);
    EXPECT_EQ(canvas.previewMode, 0) << "a tool chosen ends the preview";
    EXPECT_TRUE(canvas.previewCutObjects.sources.empty());
    queries_.layout = nullptr;
}

TEST_F(WorkspaceWindow, ThePreviewCommandEntersThePreviewModeAndDoneCloseBoxOrEscapeLeavesIt) {
    document_->pages.push_back(std::make_unique<CQB_VemoPage>(document_));
    CQB_VemoPage* page = document_->pages.back().get();
    document_->current_page = page;
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    ASSERT_TRUE(page->GetRoot()->AppendChild(layer.release()));
    ASSERT_TRUE(open());
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    shape->path_list.AddRectangle(96, 96, 192, 192);
    CQB_VemoObject* square = shape.get();
    ASSERT_TRUE(page->AddObject(shape.release(), 0, nullptr));
    // The square is in both cut collections and still processed once.
    std::vector<CQB_VemoObject*> first;
    std::vector<CQB_VemoObject*> second;
    page->GetRoot()->CollectCuttable(first);
    page->GetRoot()->CollectPrintable(second);
    ASSERT_EQ(first, std::vector<CQB_VemoObject*>{square});
    ASSERT_EQ(second, std::vector<CQB_VemoObject*>{square});
    EXPECT_EQ(tarnix::ui::CollectPreviewSources(page), std::vector<CQB_VemoObject*>{square});

    const int kept_x = GetAppSettings().preview_window_x;
    const int kept_y = GetAppSettings().preview_window_y;
    GetAppSettings().preview_window_x = -20;
    GetAppSettings().preview_window_y = 40;
    CQB_VemoControlMatUI& canvas = *window_->GetCanvas();
    CQB_VemoRegMarksBase layout(nullptr);
    struct Case {
        bool cutter;
        bool nodes;
        std::uint32_t mode;
    };
    for (const Case& c : {Case{false, false, 0}, Case{false, true, 1}, Case{true, false, 2},
                          Case{true, true, 3}}) {
        if (c.cutter) {
            use_cutter();
            queries_.layout = &layout;
        }
        EXPECT_TRUE(window_->OnPreview(c.nodes));
        EXPECT_EQ(canvas.previewMode, 1);
        EXPECT_EQ(canvas.previewFlags, c.mode);
        EXPECT_EQ(canvas.previewCutObjects.sources, std::vector<CQB_VemoObject*>{square});
        EXPECT_EQ(canvas.previewCutObjects.outputs.size(), 1u);
        CQB_Dialog* options = window_->GetPreviewOptionsDialog();
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->DialogNumber(), 2991);
        EXPECT_EQ(GetWindow(options->GetHwnd(), GW_OWNER), window_->GetHwnd());
        EXPECT_TRUE(IsWindowVisible(options->GetHwnd()));
        RECT placed{};
        GetWindowRect(options->GetHwnd(), &placed);
        EXPECT_EQ(placed.left, 0);
        EXPECT_EQ(placed.top, 40);
        for (CQB_VemoWorkspaceBar* bar : {window_->GetQuickBar(), window_->GetToolsPanel(),
                                          window_->GetToolOptionsBar()}) {
            EXPECT_FALSE(IsWindowEnabled(bar->GetBarWindow()));
        }
    }
    // "Done", the close box and Escape each keep the window's place and end the mode: the
    // window never goes while the mode stays.
    enum class Way { kDone, kCloseBox, kEscape };
    for (const Way way : {Way::kDone, Way::kCloseBox, Way::kEscape}) {
        SCOPED_TRACE(static_cast<int>(way));
        if (!window_->GetPreviewOptionsDialog()) {
            ASSERT_TRUE(window_->OnPreview(false));
        }
        HWND options = window_->GetPreviewOptionsDialog()->GetHwnd();
        const int x = 30 + 10 * static_cast<int>(way);
        SetWindowPos(options, HWND(), x, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        if (way == Way::kDone) {
            SendMessageW(options, WM_COMMAND, 1, 0);
        } else if (way == Way::kCloseBox) {
            PostMessageW(options, WM_CLOSE, 0, 0);
        } else {
            SetActiveWindow(options);
            ui_.key(VK_ESCAPE);
        }
        ui_.pump();
        EXPECT_EQ(window_->GetPreviewOptionsDialog(), nullptr);
        EXPECT_FALSE(IsWindow(options));
        EXPECT_EQ(GetAppSettings().preview_window_x, x);
        EXPECT_EQ(GetAppSettings().preview_window_y, 50);
        EXPECT_EQ(canvas.previewMode, 0);
        EXPECT_TRUE(canvas.previewCutObjects.sources.empty());
        for (CQB_VemoWorkspaceBar* bar :
             {window_->GetQuickBar(), window_->GetToolsPanel(), window_->GetToolOptionsBar()}) {
            EXPECT_TRUE(IsWindowEnabled(bar->GetBarWindow()));
        }
    }
    queries_.layout = nullptr;
    GetAppSettings().preview_window_x = kept_x;
    GetAppSettings().preview_window_y = kept_y;
}

TEST_F(WorkspaceWindow, PreviewOptionsShowSwatchesAndHandTheCanvasItsViewFlagsAtOnce) {
    document_->pages.push_back(std::make_unique<CQB_VemoPage>(document_));
    document_->current_page = document_->pages.back().get();
    ASSERT_TRUE(open());
    CQB_AppSettings& settings = GetAppSettings();
    const bool kept_nodes = settings.show_preview_nodes;
    const bool kept_marks = settings.show_preview_reg_marks;
    const bool kept_margins = settings.show_preview_print_margins;
    settings.show_preview_nodes = false;
    settings.show_preview_reg_marks = true;
    settings.show_preview_print_margins = false;
    CQB_VemoControlMatUI& canvas = *window_->GetCanvas();
    ASSERT_TRUE(window_->OnPreview(false));
    auto* options =
        dynamic_cast<CQB_VemoPreviewOptionsDialog4*>(window_->GetPreviewOptionsDialog());
    ASSERT_NE(options, nullptr);
    const HWND hwnd = options->GetHwnd();

    struct Swatch {
        int id;
        double red, green, blue;
        bool enabled;
    };
    const Swatch swatches[] = {
        {2024, 1, 0, 0, true}, {1079, 0, 0, 1, true}, {1080, 0, 1, 0, false}, {1081, 0, 0, 0, true}};
    for (int i = 0; i < 4; ++i) {
        const Swatch& s = swatches[i];
        SCOPED_TRACE(s.id);
        ASSERT_TRUE(GetDlgItem(hwnd, s.id));
        EXPECT_EQ(options->Swatch(i).GetHwnd(), GetDlgItem(hwnd, s.id));
        const CQB_Color& color = options->SwatchColor(i);
        EXPECT_EQ(color.model, CQB_Color::kModelRgb);
        EXPECT_DOUBLE_EQ(color.red, s.red);
        EXPECT_DOUBLE_EQ(color.green, s.green);
        EXPECT_DOUBLE_EQ(color.blue, s.blue);
        EXPECT_DOUBLE_EQ(color.alpha, 1.0);
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(hwnd, s.id)) != 0, s.enabled);
    }
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, 2022))) << "Show Score Lines";

    // No cutter model: the registration marks add no bit even when ticked.
    CheckDlgButton(hwnd, 1506, BST_CHECKED);
    SendMessageW(hwnd, WM_COMMAND, 1506, 0);
    EXPECT_TRUE(settings.show_preview_nodes);
    EXPECT_EQ(canvas.previewFlags & 1u, 1u) << "nodes at once";
    EXPECT_EQ(canvas.previewFlags & 2u, 0u);
    CheckDlgButton(hwnd, 1505, BST_CHECKED);
    SendMessageW(hwnd, WM_COMMAND, 1505, 0);
    EXPECT_EQ(canvas.previewFlags & 64u, 64u) << "print margins";
    CheckDlgButton(hwnd, 1506, BST_UNCHECKED);
    SendMessageW(hwnd, WM_COMMAND, 1506, 0);
    EXPECT_EQ(canvas.previewFlags & 1u, 0u);
    SendMessageW(hwnd, WM_COMMAND, 1, 0);
    ui_.pump();
    settings.show_preview_nodes = kept_nodes;
    settings.show_preview_reg_marks = kept_marks;
    settings.show_preview_print_margins = kept_margins;
}

TEST(CanvasViewFlags, EachOptionAddsItsBitAndTheMarksNeedACutterModel) {
    CQB_AppSettings settings;
    const auto set_all = [&settings](bool on) {
        settings.show_preview_cut = settings.show_preview_draw = settings.show_preview_score =
            settings.show_preview_print = settings.show_preview_reg_marks =
                settings.show_preview_print_margins = settings.show_preview_nodes = on;
    };
    struct Case {
        bool CQB_AppSettings::*box;
        bool cutter;
        std::uint32_t bits;
    };
    const Case cases[] = {
        {&CQB_AppSettings::show_preview_nodes, false, 1},
        {&CQB_AppSettings::show_preview_reg_marks, true, 2},
        {&CQB_AppSettings::show_preview_reg_marks, false, 0},
        {&CQB_AppSettings::show_preview_cut, false, 4},
        {&CQB_AppSettings::show_preview_draw, false, 8},
        {&CQB_AppSettings::show_preview_score, false, 16},
        {&CQB_AppSettings::show_preview_print, false, 32},
        {&CQB_AppSettings::show_preview_print_margins, false, 64},
        {&CQB_AppSettings::show_preview_pen_colors, true, 0},
    };
    for (const Case& c : cases) {
        set_all(false);
        settings.*c.box = true;
        EXPECT_EQ(tarnix::ui::ComputeCanvasViewFlags(settings, c.cutter), c.bits) << c.bits;
    }
    set_all(true);
    EXPECT_EQ(tarnix::ui::ComputeCanvasViewFlags(settings, true), 127u);
    EXPECT_EQ(tarnix::ui::ComputeCanvasViewFlags(settings, false), 125u);
}

TEST(PreviewWindowPlace, SavedPositionsClampIntoTheWorkArea) {
    struct Case {
        int x;
        int y;
        std::optional<tarnix::ui::ScreenPoint> place;
    };
    using P = tarnix::ui::ScreenPoint;
    const Case cases[] = {
        {5000, 100, P{0, 100}}, {-20, 40, P{0, 40}},    {-1, 300, std::nullopt},
        {300, -1, std::nullopt}, {1280, 1024, P{1280, 1024}}, {1281, 1025, P{0, 0}},
        {-5, -5, P{0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::ui::PlacePreviewWindow(c.x, c.y, 1280, 1024), c.place)
            << c.x << "," << c.y;
    }
}

TEST(PreviewWindowPlace, TheModeFollowsTheCutterSettingsAndTheNodes) {
    EXPECT_EQ(tarnix::ui::PreviewModeFor(false, false), 0u);
    EXPECT_EQ(tarnix::ui::PreviewModeFor(false, true), 1u);
    EXPECT_EQ(tarnix::ui::PreviewModeFor(true, false), 2u);
    EXPECT_EQ(tarnix::ui::PreviewModeFor(true, true), 3u);
}

TEST_F(WorkspaceWindow, TheSideBarTurnsToTextOnlyWithAutomaticTabs) {
    ASSERT_TRUE(open());
    GetAppSettings().auto_prop_tabs = false;
    for (int tool : {2, 3, 4, 29, 0, 8}) {
        window_->SelectTool(tool, false);
        EXPECT_EQ(window_->GetSideBarEntry(), 0) << tool;
    }
    GetAppSettings().auto_prop_tabs = true;
    window_->SelectTool(2, false);
    EXPECT_EQ(window_->GetSideBarEntry(), CQB_VemoWorkspaceDialog::kTextEntry);
}

// Selection changes of every kind (none, a shape, a text) leave the side bar's tabs alone when
// automatic tabs are off; with them on, a selected text turns it to the Text tab.
TEST_F(WorkspaceWindow, SelectionChangesMoveTheSideBarOnlyWithAutomaticTabs) {
    ASSERT_TRUE(open());
    ClearFontFaces();
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    document_->pages.push_back(std::make_unique<CQB_VemoPage>(document_));
    document_->current_page = document_->pages.back().get();
    CQB_VemoPage& page = *document_->current_page;
    auto add = [&](CQB_VemoObject* object) {
        EXPECT_TRUE(page.AddObject(object, 0, nullptr));
        return object;
    };
    CQB_VemoObject* shape = add(new CQB_VemoObject());
    shape->kind = kKindShape;
    shape->path_list.AddRectangle(0, 0, 96, 96);
    auto* text = static_cast<CQB_VemoObjectGroupText*>(add(new CQB_VemoObjectGroupText()));
    text_test::type(*text, font, U"ab", 3.0);

    // Two groups, so the Text tab is not in the Layers tab's group.
    window_->ApplyWindowLayout(1);
    CQB_VemoPropGroupList& list = window_->GetPropSideBar()->DockedList();
    auto shown = [&] {
        std::vector<const CQB_VemoPropSideBarUI_Entry*> out;
        for (const auto& group : list.groups) {
            out.push_back(group->active);
        }
        return out;
    };
    auto select = [&](CQB_VemoObject* object) {
        page.selection.Clear();
        if (object) {
            page.selection.Add(object, false, true);
        }
        window_->CQB_VemoWorkspaceDialog5::OnSelectionChanged(&page.selection, 0);
    };
    const bool auto_tabs = GetAppSettings().auto_prop_tabs;
    GetAppSettings().auto_prop_tabs = false;
    const auto before = shown();
    CQB_VemoObject* const a_text = text;
    for (CQB_VemoObject* object : {a_text, shape, static_cast<CQB_VemoObject*>(nullptr), a_text}) {
        select(object);
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(window_->GetSideBarEntry(), 0);
    }
    GetAppSettings().auto_prop_tabs = true;
    select(text);
    EXPECT_EQ(window_->GetSideBarEntry(), CQB_VemoWorkspaceDialog::kTextEntry);
    EXPECT_NE(shown(), before);
    GetAppSettings().auto_prop_tabs = auto_tabs;
    // The texts go before the font they were typed in.
    window_.reset();
    ui_.pump();
    empty_test_document_list();
    ClearFontFaces();
}

// The side bar on item 1900 owns the tabs, the view on 1902 shows the docked group, and the
// sections were made before the side bar showed its first tab.
TEST_F(WorkspaceWindow, ThePropertiesPanelShowsItsSectionsBesideTheSideBar) {
    ASSERT_TRUE(open());
    CQB_VemoPropSideBarUI* side_bar = window_->GetPropSideBar();
    ASSERT_TRUE(side_bar);
    EXPECT_EQ(side_bar->GetHwnd(), item(1900));
    EXPECT_EQ(window_->GetPropertiesView()->GetHwnd(), item(1902));
    CQB_VemoPropertiesUI4* panel = window_->GetPropertiesPanel();
    ASSERT_TRUE(panel);
    CQB_VemoPropGroupList& list = side_bar->DockedList();
    ASSERT_EQ(list.groups.size(), 1u);
    const CQB_VemoPropContainerView& group = *list.groups[0];
    EXPECT_EQ(group.entries.size(), 8u);
    EXPECT_EQ(group.Bottom(), rect_of(item(1900)).bottom - rect_of(item(1900)).top)
        << "the group reaches the bottom";
    const HWND info = panel->Section(CQB_VemoPropertiesUI4::kInfo)->GetHwnd();
    ASSERT_TRUE(info);
    EXPECT_EQ(GetParent(info), group.content_window);
    EXPECT_TRUE(IsWindowVisible(info));

    // A press on the Layers tab shows the Layers section in the view instead.
    const int layers_tab = group.TabTop(6) + 16;
    ui_.click(item(1900), POINT{16, layers_tab});
    const HWND layers = panel->Section(CQB_VemoPropertiesUI4::kLayers)->GetHwnd();
    EXPECT_EQ(group.active, side_bar->EntryOfKind(CQB_VemoPropSideBarUI_Entry::kLayers));
    EXPECT_TRUE(IsWindowVisible(layers));
    EXPECT_FALSE(IsWindowVisible(info));

    const int width = group.content_rect.Width();
    EXPECT_TRUE(window_->OnSplitBarMoved(40));
    EXPECT_EQ(group.content_rect.Width(), width + 40) << "the sections follow the wider panel";
}

TEST_F(WorkspaceWindow, TheWindowLayoutsArrangeThePanelsGroups) {
    ASSERT_TRUE(open());
    CQB_VemoPropGroupList& list = window_->GetPropSideBar()->DockedList();
    auto kinds = [&] {
        std::vector<int> out;
        for (const auto& group : list.groups) {
            out.push_back(group->entries.front()->kind);
        }
        return out;
    };
    window_->ApplyWindowLayout(1);
    EXPECT_EQ(kinds(), (std::vector<int>{2, 8})) << "advanced: Layers and Hints below";
    window_->ApplyWindowLayout(0);
    EXPECT_EQ(kinds(), (std::vector<int>{2})) << "basic: one group";

    auto& layouts = GetAppSettings().window_layouts;
    const int first = 100 + static_cast<int>(layouts.size());
    for (const std::vector<std::int32_t>& stored : {std::vector<std::int32_t>{2, 5},
                                                    std::vector<std::int32_t>{2, 5, 8}}) {
        auto layout = std::make_unique<CQB_VemoWorkspaceLayout>();
        // The window keeps its place and size; only the groups change.
        RECT placed{};
        GetWindowRect(window_->GetHwnd(), &placed);
        layout->main_window = {placed.left, placed.top, placed.right - placed.left,
                               placed.bottom - placed.top};
        layout->splitter_kinds = stored;
        layout->splitter_heights = {200, 300};
        layouts.push_back(std::move(layout));
    }
    window_->ApplyWindowLayout(first);
    EXPECT_EQ(kinds(), (std::vector<int>{2, 5}));
    EXPECT_EQ(list.groups[0]->height, 200);
    window_->ApplyWindowLayout(first + 1);
    EXPECT_EQ(kinds(), (std::vector<int>{2, 5})) << "three kinds and two heights: ignored";
    layouts.resize(layouts.size() - 2);
}

TEST_F(WorkspaceWindow, TheSideBarFollowsTheWindowsHeightAndTheProjectText) {
    ASSERT_TRUE(open());
    CQB_VemoPropSideBarUI* side_bar = window_->GetPropSideBar();
    RECT frame{};
    GetWindowRect(window_->GetHwnd(), &frame);
    MoveWindow(window_->GetHwnd(), frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top + 100, TRUE);
    ui_.pump();
    const RECT bar = rect_of(item(1900));
    EXPECT_EQ(side_bar->DockedList().groups.back()->Bottom(), bar.bottom - bar.top);

    CQB_VemoPropSideBarUI_Entry* document = side_bar->EntryOfKind(3);
    document_->project_info.author = CQB_WString(L"Ann");
    side_bar->RefreshInfoMark();
    EXPECT_EQ(CQB_VemoPropSideBarUI::IconOf(*document), 879);
    document_->project_info.Clear();
    side_bar->RefreshInfoMark();
    EXPECT_EQ(CQB_VemoPropSideBarUI::IconOf(*document), 754);
}

// The compiled menu bar: twelve popups, and no command id twice anywhere in it.
TEST_F(WorkspaceWindow, TheMenuBarHoldsEachCommandOnce) {
    HMENU bar = LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(657));
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetMenuItemCount(bar), 12);
    std::set<UINT> seen;
    std::vector<UINT> repeated;
    std::vector<HMENU> pending{bar};
    while (!pending.empty()) {
        HMENU menu = pending.back();
        pending.pop_back();
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            if (HMENU sub = GetSubMenu(menu, i)) {
                pending.push_back(sub);
                continue;
            }
            const UINT id = GetMenuItemID(menu, i);
            if (id != 0 && id != static_cast<UINT>(-1) && !seen.insert(id).second) {
                repeated.push_back(id);
            }
        }
    }
    EXPECT_TRUE(repeated.empty()) << repeated.front();
    for (UINT id : {33603u, 33604u, 32790u, 32825u}) {
        EXPECT_TRUE(seen.count(id)) << id;
    }
    // The View popup sits where the window looks for it.
    HMENU view = GetSubMenu(bar, CQB_VemoWorkspaceDialog::kViewMenuPosition);
    wchar_t text[64] = {};
    GetMenuStringW(view, 33603, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(text), L"Hide Toolbar");
    DestroyMenu(bar);
}

// The submenu of `parent` whose text is `name`; null when none.
HMENU submenu_named(HMENU parent, const std::wstring& name) {
    for (int i = 0; i < GetMenuItemCount(parent); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(parent, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        if (name == text) {
            return GetSubMenu(parent, i);
        }
    }
    return HMENU();
}

TEST_F(WorkspaceWindow, TheLanguageMenuKeepsTheChosenCodeForTheNextStart) {
    ASSERT_TRUE(open());
    HMENU language = submenu_named(submenu_named(GetMenu(window_->GetHwnd()), L"Help"), L"Language");
    ASSERT_TRUE(language);
    std::vector<std::pair<UINT, std::wstring>> items;
    for (int i = 0; i < GetMenuItemCount(language); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(language, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        items.emplace_back(GetMenuItemID(language, i), text);
    }
    EXPECT_EQ(items, (std::vector<std::pair<UINT, std::wstring>>{
                         {33400, L"<Default>"},
                         {33397, L"English (en)"},
                         {33529, L"Chinese Simplified (zh-hans)"},
                         {33633, L"Chinese Traditional (zh-hant)"},
                         {33549, L"Dutch (nl)"},
                         {33424, L"French (fr)"},
                         {33425, L"German (de)"},
                         {33626, L"Italian (it)"},
                         {33632, L"Japanese (ja)"},
                         {33399, L"Portuguese (pt)"},
                         {33644, L"Russian (ru)"},
                         {33398, L"Spanish (es)"},
                     }));

    // A French pack in the program's "Lang" folder; there is none for German.
    temp_.mkdir("prefix/bin/Lang");
    temp_.write("prefix/bin/Lang/VEMO5_FR.dll",
                "801\tRedémarrage nécessaire\n802\tRedémarrez le logiciel.\n");
    const CQB_WString saved_code = GetAppSettings().lang_code;
    struct Restore {
        CQB_WString code;
        ~Restore() {
            UnloadResourceModule();
            GetAppSettings().lang_code = code;
        }
    } restore{saved_code};
    GetAppSettings().lang_code.Set(L"EN");

    struct Choice {
        UINT command;
        const wchar_t* code;  // kept afterwards
        const wchar_t* caption;  // of the message; null when none shows
        const wchar_t* text;
    };
    const Choice choices[] = {
        {33424, L"FR", L"Redémarrage nécessaire", L"Redémarrez le logiciel."},
        // No German pack: nothing changes and nothing is said.
        {33425, L"FR", nullptr, nullptr},
        {33397, L"EN", L"Restart Required",
         L"Please restart the software for changes to take effect."},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.command);
        std::wstring caption;
        std::wstring text;
        if (c.caption != nullptr) {
            ui_.when_active([&](HWND box) {
                wchar_t buffer[256] = {};
                GetWindowTextW(box, buffer, 256);
                caption = buffer;
                GetWindowTextW(GetDlgItem(box, 0xFFFF), buffer, 256);
                text = buffer;
                ui_.key(VK_RETURN);
            });
        }
        // As the menu sends it.
        PostMessageW(window_->GetHwnd(), WM_COMMAND, c.command, 0);
        ui_.pump();
        EXPECT_FALSE(ui_.actions_pending());
        EXPECT_EQ(std::wstring(GetAppSettings().lang_code.c_str()), c.code);
        if (c.caption != nullptr) {
            EXPECT_EQ(caption, c.caption);
            EXPECT_EQ(text, c.text);
        }
    }
    EXPECT_EQ(ui::LoadedLanguageLibrary(), L"");
}

TEST_F(WorkspaceWindow, ClosingWhileACutRunsKeepsTheDocuments) {
    ASSERT_TRUE(open());
    window_->cut_running = true;
    SendMessageW(window_->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(window_->calls.empty()) << "nothing asked, nothing closed";
    window_->cut_running = false;
    SendMessageW(window_->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(window_->calls,
              std::vector<std::string>{"ask " + std::to_string(CQB_VemoWorkspaceUI::kPendingExit)});
}

}  // namespace
}  // namespace tarnix::test
