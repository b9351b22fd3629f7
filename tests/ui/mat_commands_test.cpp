// The main window's mat size, orientation, material size and ruler-unit commands through its
// dispatch, with their check marks and the undo step of turning the objects; and the window
// layouts: the first-run placement, Basic and named layouts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/workspace_layout.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/mat/custom_mats.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/project/undo_codec.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"
#include "ui/canvas/control_mat.h"
#include "ui/library/library_window.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/mat_menus.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_menu.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class MatCommands : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The start-up restores the remembered mat; each test starts from a landscape one.
        document_->orientation = CQB_VemoDocument::kHorizontal;
        document_->UpdateCutArea();
    }

    bool command(unsigned id) { return window_->OnCommand(static_cast<int>(id), nullptr); }
    // The checked item of one of the main menu's objects; 0 for none.
    unsigned checked(int object) const {
        CQB_Menu* menu = window_->GetMenuObject(object);
        return checked_in(menu ? menu->GetHandle() : HMENU());
    }
    static unsigned checked_in(HMENU handle) {
        for (int i = 0, n = handle ? GetMenuItemCount(handle) : 0; i < n; ++i) {
            if (GetMenuState(handle, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) {
                return GetMenuItemID(handle, i);
            }
        }
        return 0;
    }
    CQB_VemoObject* add_square(double x, double y) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x, y, x + 1, y + 2);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(document_->current_page->AddObject(shape.release(), 0, nullptr));
        return raw;
    }
    // Answers the next message box with `button`; counts the boxes and keeps the caption.
    void answer_box(int button) {
        ui_.when_active([this, button](HWND box) {
            ++boxes_;
            wchar_t text[128] = {};
            GetWindowTextW(box, text, 128);
            caption_ = text;
            SendMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
        });
    }

    int boxes_ = 0;
    std::wstring caption_;
};

TEST_F(MatCommands, MatAndMaterialSizesAndTheirCheckMarks) {
    struct Case {
        const char* name;
        unsigned mat;       // a mat-size command first, 0 for none
        unsigned material;  // then a material command, 0 for none
        std::int32_t mat_w, mat_h, material_w, material_h;
        unsigned mat_check, material_check;
    };
    const Case cases[] = {
        {"12 x 6 on a landscape document", 32795, 0, 12000, 6000, 12000, 6000, 32795, 33237},
        {"12 x 24 takes the whole mat as material", 32797, 0, 24000, 12000, 24000, 12000, 32797,
         33236},
        {"A4 material on a 12 x 6 mat is cut to the mat", 32795, 33235, 12000, 6000, 11690, 6000,
         32795, 33237},
        {"8 x 8 material fits", 32796, 33233, 12000, 12000, 8000, 8000, 32796, 33233},
        {"A3 mat", 33444, 0, 16540, 11690, 16540, 11690, 33444, 33237},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document_->material_width = 6000;
        document_->material_height = 6000;
        if (c.mat != 0) {
            EXPECT_TRUE(command(c.mat));
        }
        if (c.material != 0) {
            EXPECT_TRUE(command(c.material));
        }
        EXPECT_EQ(document_->mat_width, c.mat_w);
        EXPECT_EQ(document_->mat_height, c.mat_h);
        EXPECT_EQ(document_->material_width, c.material_w);
        EXPECT_EQ(document_->material_height, c.material_h);
        EXPECT_EQ(checked(kMatSizeMenuObject), c.mat_check);
        EXPECT_EQ(checked(kMaterialSizeMenuObject), c.material_check);
    }
    // The canvas shows the 12 x 6 mat 12 wide and 6 high.
    EXPECT_TRUE(command(32795));
    EXPECT_DOUBLE_EQ(window_->GetCanvas()->orientedMatWidth, 12.0);
    EXPECT_DOUBLE_EQ(window_->GetCanvas()->orientedMatHeight, 6.0);
}

// The canvas's context menu keeps its own copies of the submenus: opened, they carry the
// document's mat and ruler-unit check marks, and its mat list still lacks the two removed mats.
TEST_F(MatCommands, TheCanvasMenuChecksTheDocumentsMatAndUnits) {
    EXPECT_TRUE(command(33444));
    document_->units = CQB_VemoDocument::kMillimetres;
    CQB_VemoControlMatUI& canvas = *window_->GetCanvas();
    ui_.when_idle([this] { ui_.key(VK_ESCAPE); });
    canvas.ShowCanvasMenu(10, 10);
    EXPECT_EQ(checked_in(canvas.matSizeMenu.GetHandle()), 33444u);
    EXPECT_EQ(checked_in(canvas.rulerUnitsMenu.GetHandle()), 33246u);
    for (UINT removed : {32795u, 33199u}) {
        EXPECT_EQ(GetMenuState(canvas.matSizeMenu.GetHandle(), removed, MF_BYCOMMAND), 0xFFFFFFFFu)
            << removed;
    }
    EXPECT_EQ(document_->mat_width, 16540) << "the dismissed menu changed nothing";
}

TEST_F(MatCommands, AMatOfNoRowChecksCustom) {
    window_->SetMatSize(7000, 13000);
    EXPECT_EQ(document_->mat_width, 13000);
    EXPECT_EQ(checked(kMatSizeMenuObject), ui::kCustomMatSizeItem);

    CQB_VemoCustomMatList customs;
    auto entry = std::make_unique<CQB_VemoCustomMatSize>();
    entry->width = 13000;
    entry->height = 7000;
    entry->name.Set(L"Long strip");
    customs.Append(std::move(entry));
    struct Case {
        const wchar_t* last_custom;
        std::int32_t s, l;
        unsigned expected;
    };
    const Case cases[] = {
        {L"long STRIP", 7000, 13000, ui::kFirstCustomMatItem},
        {L"other", 7000, 13000, ui::kCustomMatSizeItem},
        {L"Long strip", 7000, 12000, ui::kCustomMatSizeItem},
        {L"Long strip", 6000, 12000, 32795},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::MatSizeCheckItem(c.s, c.l, &customs, CQB_WString(c.last_custom)), c.expected)
            << c.s << " " << c.l;
    }
}

TEST_F(MatCommands, OrientationOfAnEmptyDocumentAsksNothing) {
    answer_box(IDNO);
    EXPECT_TRUE(command(ui::kPortraitItem));
    EXPECT_EQ(boxes_, 0);
    EXPECT_EQ(document_->orientation, CQB_VemoDocument::kVertical);
    EXPECT_EQ(checked(kMatOrientationMenuObject), ui::kPortraitItem);
    EXPECT_EQ(document_->GetUndoManager().GetCount(), 0u);
    EXPECT_EQ(window_->GetCanvas()->landscape, 0);
}

TEST_F(MatCommands, TheSameOrientationOnlyRefreshesTheChecks) {
    add_square(1, 1);
    CheckMenuItem(window_->GetMenuObject(kMatOrientationMenuObject)->GetHandle(),
                  ui::kPortraitItem, MF_BYCOMMAND | MF_CHECKED);
    answer_box(IDYES);
    EXPECT_TRUE(command(ui::kLandscapeItem));
    EXPECT_EQ(boxes_, 0);
    EXPECT_EQ(document_->orientation, CQB_VemoDocument::kHorizontal);
    EXPECT_EQ(checked(kMatOrientationMenuObject), ui::kLandscapeItem);
    EXPECT_EQ(GetMenuState(window_->GetMenuObject(kMatOrientationMenuObject)->GetHandle(),
                           ui::kPortraitItem, MF_BYCOMMAND) &
                  MF_CHECKED,
              0u);
}

TEST_F(MatCommands, AnsweringNoTurnsTheMatOnly) {
    CQB_VemoObject* square = add_square(1, 3);
    answer_box(IDNO);
    EXPECT_TRUE(command(ui::kPortraitItem));
    EXPECT_EQ(boxes_, 1);
    EXPECT_EQ(caption_, L"Rotate Objects?");
    EXPECT_EQ(document_->orientation, CQB_VemoDocument::kVertical);
    EXPECT_NEAR(square->GetBounds().x1, 1.0, 1e-9);
    EXPECT_NEAR(square->GetBounds().y1, 3.0, 1e-9);
    EXPECT_EQ(document_->GetUndoManager().GetCount(), 0u);
    EXPECT_EQ(checked(kMatOrientationMenuObject), ui::kPortraitItem);
}

TEST_F(MatCommands, AnsweringYesTurnsTheObjectsAsOneUndoStep) {
    const std::uint32_t id = add_square(1, 3)->GetId();
    auto find = [&] {
        return CQB_VemoObject::FindObjectById(document_->current_page->GetRoot(), id);
    };
    answer_box(IDYES);
    EXPECT_TRUE(command(ui::kPortraitItem));
    EXPECT_EQ(boxes_, 1);
    EXPECT_EQ(document_->orientation, CQB_VemoDocument::kVertical);
    ASSERT_NE(find(), nullptr);
    // Turned: the 1 x 2 square lies 2 wide and 1 high.
    EXPECT_NEAR(find()->GetBounds().x2 - find()->GetBounds().x1, 2.0, 1e-6);
    EXPECT_NEAR(find()->GetBounds().y2 - find()->GetBounds().y1, 1.0, 1e-6);
    CQB_UndoManager& history = document_->GetUndoManager();
    ASSERT_EQ(history.GetCount(), 1u);
    EXPECT_EQ(history.GetAction(0)->name.ToUtf8StdString(), "Rotate Objects?");

    // Edit > Undo.
    EXPECT_TRUE(command(57643));
    EXPECT_EQ(history.GetPosition(), 0);
    EXPECT_EQ(document_->orientation, CQB_VemoDocument::kHorizontal);
    EXPECT_EQ(checked(kMatOrientationMenuObject), ui::kLandscapeItem);
    EXPECT_EQ(window_->GetCanvas()->landscape, 1);
    ASSERT_NE(find(), nullptr);
    EXPECT_NEAR(find()->GetBounds().x1, 1.0, 1e-9);
    EXPECT_NEAR(find()->GetBounds().y1, 3.0, 1e-9);
    EXPECT_NEAR(find()->GetBounds().x2, 2.0, 1e-9);
}

TEST_F(MatCommands, RulerUnitsMoveTheirCheckMark) {
    struct Case {
        unsigned item;
        std::int32_t units;
    };
    for (const Case& c : {Case{33246, 1}, Case{33245, 2}, Case{33244, 0}}) {
        EXPECT_TRUE(command(c.item));
        EXPECT_EQ(document_->units, c.units);
        EXPECT_EQ(checked(kRulerUnitsMenuObject), c.item);
    }
}

TEST_F(MatCommands, FirstRunPlacement) {
    struct Case {
        CQB_WorkArea area;
        int library_width;
        int library_height;
        ui::WindowBox main;
        ui::WindowBox library;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1040}, 480, 360, {260, 0, 1400, 1040}, {720, 340, 480, 360}},
        // A library window larger than the work area fills it.
        {{0, 0, 600, 400}, 700, 500, {-40, -40, 680, 480}, {0, 0, 600, 400}},
        {{1920, 30, 3840, 1530}, 480, 360, {2180, 80, 1400, 1400}, {2640, 600, 480, 360}},
    };
    for (const Case& c : cases) {
        const ui::WorkspaceBounds bounds =
            ui::FirstRunBounds(c.area, c.library_width, c.library_height);
        EXPECT_EQ(bounds.main, c.main) << c.area.right;
        EXPECT_EQ(bounds.library, c.library) << c.area.right;
        EXPECT_FALSE(bounds.maximized);
    }
}

// Two monitors side by side; the owner's is the left one.
TEST_F(MatCommands, AStoredPlaceIsKeptWhollyInAMonitorsWorkArea) {
    const std::vector<ui::MonitorArea> monitors = {
        {{0, 0, 1600, 1200}, {0, 0, 1600, 1160}},
        {{1600, 0, 3520, 1080}, {1600, 30, 3520, 1080}},
    };
    const CQB_WorkArea owner_work = monitors[0].work;
    struct Case {
        const char* what;
        ui::WindowBox stored;
        ui::WindowBox placed;
    };
    const Case cases[] = {
        {"inside", {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"off every monitor", {5000, 5000, 400, 300}, {1200, 860, 400, 300}},
        {"off to the upper left", {-900, -700, 400, 300}, {0, 0, 400, 300}},
        {"bottom off the screen", {806, 945, 692, 272}, {806, 888, 692, 272}},
        {"title bar above the right monitor", {2000, -100, 500, 400}, {2000, 30, 500, 400}},
        {"mostly on the right monitor", {1500, 100, 400, 300}, {1600, 100, 400, 300}},
        {"larger than the work area", {1700, 10, 2500, 1500}, {1600, 30, 1920, 1050}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::PlaceStoredBox(c.stored, monitors, owner_work), c.placed) << c.what;
    }
}

TEST_F(MatCommands, BasicPutsTheWindowsBackAndLeavesTheDocumentAlone) {
    ASSERT_TRUE(ui::CreateLibraryWindow(*window_));
    const CQB_VemoMyLibraryDialog* library = ui::GetLibraryWindow(*window_);
    CQB_AppSettings& settings = GetAppSettings();
    settings.work_window_rect = {10, 10, 510, 410};
    settings.shapes_window_rect = {20, 20, 220, 220};
    settings.lastwnd_work_max = true;
    EXPECT_TRUE(command(32896));
    EXPECT_EQ(settings.current_workspace, 0);
    EXPECT_EQ(document_->orientation, CQB_VemoDocument::kHorizontal);
    const ui::WorkspaceBounds& placed = window_->GetPlacedBounds();
    EXPECT_FALSE(placed.maximized);
    EXPECT_FALSE(IsZoomed(window_->GetHwnd()));
    // The library window at its made size in the middle of the main window's monitor.
    MONITORINFO info{};
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window_->GetHwnd(), 0), &info));
    const RECT& work = info.rcWork;
    EXPECT_GT(library->MadeWidth(), 300);
    EXPECT_EQ(placed.library.width, library->MadeWidth());
    EXPECT_EQ(placed.library.height, library->MadeHeight());
    EXPECT_EQ(placed.library.left, work.left + (work.right - work.left - placed.library.width) / 2);
    EXPECT_EQ(placed.library.top, work.top + (work.bottom - work.top - placed.library.height) / 2);
    RECT shown{};
    GetWindowRect(library->GetHwnd(), &shown);
    EXPECT_EQ(shown.left, placed.library.left);
    EXPECT_EQ(shown.bottom, placed.library.top + placed.library.height);

    EXPECT_TRUE(command(32897));
    EXPECT_EQ(settings.current_workspace, 1);
    ui::DestroyLibraryWindow(*window_);
}

// A place stored on a monitor since taken away comes back on the main window's monitor.
TEST_F(MatCommands, AStoredLibraryPlaceOffTheScreenComesBackOnIt) {
    ASSERT_TRUE(ui::CreateLibraryWindow(*window_));
    CQB_AppSettings& settings = GetAppSettings();
    window_->SetStartupPlacement(true);
    settings.work_window_rect = {30, 20, 730, 520};
    settings.shapes_window_rect = {4000, 3000, 4500, 3400};
    window_->ApplyWindowLayout(0);
    MONITORINFO info{};
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window_->GetHwnd(), 0), &info));
    RECT shown{};
    GetWindowRect(ui::GetLibraryWindow(*window_)->GetHwnd(), &shown);
    EXPECT_EQ(shown.right, info.rcWork.right);
    EXPECT_EQ(shown.bottom, info.rcWork.bottom);
    EXPECT_EQ(shown.right - shown.left, 500);
    EXPECT_EQ(shown.bottom - shown.top, 400);
    ui::DestroyLibraryWindow(*window_);
}

TEST_F(MatCommands, StoredBoundsComeBackMaximised) {
    CQB_AppSettings& settings = GetAppSettings();
    settings.work_window_rect = {40, 30, 840, 630};
    settings.shapes_window_rect = {100, 100, 400, 400};
    settings.lastwnd_work_max = true;
    window_->InitWindowBounds();
    EXPECT_TRUE(IsZoomed(window_->GetHwnd()));
    RECT normal{};
    window_->GetPlacement(&normal);
    EXPECT_EQ(normal.left, 40);
    EXPECT_EQ(normal.top, 30);
    EXPECT_EQ(normal.right, 840);
    EXPECT_EQ(normal.bottom, 630);

    settings.lastwnd_work_max = false;
    window_->InitWindowBounds();
    EXPECT_FALSE(IsZoomed(window_->GetHwnd()));
}

TEST_F(MatCommands, TheStartUpKeepsTheMadeSize) {
    CQB_AppSettings& settings = GetAppSettings();
    RECT made{};
    window_->GetPlacement(&made);
    window_->ApplyWindowLayout(1);
    RECT kept{};
    window_->GetPlacement(&kept);
    EXPECT_EQ(kept.right - kept.left, made.right - made.left);
    EXPECT_EQ(kept.bottom - kept.top, made.bottom - made.top);
    EXPECT_EQ(settings.current_workspace, 1);

    // A stored rectangle waits for Basic or Advanced from the menu.
    settings.work_window_rect = {30, 20, 730, 520};
    settings.shapes_window_rect = {100, 100, 400, 400};
    window_->ApplyWindowLayout(0);
    RECT still{};
    window_->GetPlacement(&still);
    EXPECT_EQ(still.right - still.left, made.right - made.left);
    EXPECT_EQ(still.bottom - still.top, made.bottom - made.top);
    EXPECT_EQ(settings.current_workspace, 0);
}

TEST_F(MatCommands, TheProgramsStartUpPlacesTheWindowAsStored) {
    CQB_AppSettings& settings = GetAppSettings();
    window_->SetStartupPlacement(true);
    settings.work_window_rect = {30, 20, 730, 520};
    settings.shapes_window_rect = {100, 100, 400, 400};
    window_->ApplyWindowLayout(1);
    RECT restored{};
    window_->GetPlacement(&restored);
    EXPECT_EQ(restored.left, 30);
    EXPECT_EQ(restored.top, 20);
    EXPECT_EQ(restored.right, 730);
    EXPECT_EQ(restored.bottom, 520);
    EXPECT_EQ(settings.current_workspace, 1);

    // Nothing stored: the first-run placement on the window's monitor.
    settings.work_window_rect = {};
    window_->ApplyWindowLayout(0);
    RECT first{};
    window_->GetPlacement(&first);
    MONITORINFO info{};
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window_->GetHwnd(), 0), &info));
    const tarnix::ui::WorkspaceBounds expected = tarnix::ui::FirstRunBounds(
        {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom}, 0, 0);
    EXPECT_EQ(first.left, expected.main.left);
    EXPECT_EQ(first.right - first.left, expected.main.width);
    EXPECT_EQ(first.bottom - first.top, expected.main.height);
}

TEST_F(MatCommands, ANamedLayoutAppliesItsOwnRectangles) {
    CQB_AppSettings& settings = GetAppSettings();
    settings.work_window_rect = {10, 10, 510, 410};
    settings.shapes_window_rect = {20, 20, 220, 220};
    for (int i = 0; i < 3; ++i) {
        auto layout = std::make_unique<CQB_VemoWorkspaceLayout>();
        layout->main_window = {60 + i * 10, 50, 700 + i, 500};
        layout->shapes_panel = {5, 6, 300, 200 + i};
        layout->name.Set(i == 2 ? L"third" : L"other");
        settings.window_layouts.push_back(std::move(layout));
    }
    CQB_Menu* menu = window_->GetMenuObject(kWorkspaceMenuObject);
    ASSERT_NE(menu, nullptr);
    const int fixed = GetMenuItemCount(menu->GetHandle());
    for (int twice = 0; twice < 2; ++twice) {
        ui::RebuildWorkspaceMenu(menu, settings.window_layouts);
        EXPECT_EQ(GetMenuItemCount(menu->GetHandle()), fixed + 3);
    }
    EXPECT_EQ(GetMenuItemID(menu->GetHandle(), 2), 6002u);
    wchar_t text[32] = {};
    GetMenuStringW(menu->GetHandle(), 6002, text, 32, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(text), L"third");
    EXPECT_TRUE(command(6002));
    EXPECT_EQ(settings.current_workspace, 102);
    const ui::WorkspaceBounds& placed = window_->GetPlacedBounds();
    EXPECT_EQ(placed.main, (ui::WindowBox{80, 50, 702, 500}));
    EXPECT_EQ(placed.library, (ui::WindowBox{5, 6, 300, 202}));
    RECT normal{};
    window_->GetPlacement(&normal);
    EXPECT_EQ(normal.left, 80);
    EXPECT_EQ(normal.right - normal.left, 702);
    settings.window_layouts.clear();
}

TEST_F(MatCommands, ACapturedLayoutComesBackThroughItsCommand) {
    CQB_AppSettings& settings = GetAppSettings();
    EXPECT_TRUE(command(32795));
    EXPECT_TRUE(command(33246));
    RECT at{70, 60, 770, 560};
    window_->SetPlacement(&at, 0);
    auto layout = std::make_unique<CQB_VemoWorkspaceLayout>();
    layout->name.Set(L"cutting");
    ui::CaptureLayout(*window_, *layout);
    EXPECT_TRUE(layout->modified);
    EXPECT_EQ(layout->mat_width, 1200);
    EXPECT_EQ(layout->mat_height, 600);
    EXPECT_EQ(layout->mat_units, 1);
    EXPECT_EQ(layout->mat_orientation, CQB_VemoDocument::kHorizontal);
    EXPECT_EQ(layout->main_window, (CQB_VemoWorkspaceLayout::PanelRect{70, 60, 700, 500}));
    EXPECT_FALSE(layout->main_window_maximised);
    EXPECT_EQ(ui::StoreNamedLayout(settings.window_layouts, std::move(layout)), 0u);

    RECT elsewhere{10, 10, 410, 410};
    window_->SetPlacement(&elsewhere, 0);
    EXPECT_TRUE(command(6000));
    RECT back{};
    window_->GetPlacement(&back);
    EXPECT_EQ(back.left, 70);
    EXPECT_EQ(back.bottom, 560);
    settings.window_layouts.clear();
}

TEST_F(MatCommands, SavingAndRenamingNamedLayouts) {
    std::vector<std::unique_ptr<CQB_VemoWorkspaceLayout>> layouts;
    const auto named = [](const wchar_t* name, std::int32_t width) {
        auto layout = std::make_unique<CQB_VemoWorkspaceLayout>();
        layout->name.Set(name);
        layout->main_window.width = width;
        return layout;
    };
    EXPECT_EQ(ui::StoreNamedLayout(layouts, named(L"ABC", 500)), 0u);
    EXPECT_EQ(ui::StoreNamedLayout(layouts, named(L"other", 600)), 1u);
    // "abc" replaces "ABC": its values and the typed letters, no new entry.
    EXPECT_EQ(ui::StoreNamedLayout(layouts, named(L"abc", 700)), 0u);
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[0]->name.ToUtf8StdString(), "abc");
    EXPECT_EQ(layouts[0]->main_window.width, 700);
    EXPECT_TRUE(layouts[0]->modified);

    struct Case {
        const wchar_t* name;
        bool allowed;
    };
    for (const Case& c : {Case{L"ABC", false}, Case{L"abc", false}, Case{L"OTHER", false},
                          Case{L"", false}, Case{L"new", true}}) {
        EXPECT_EQ(ui::RenameAllowed(layouts, c.name), c.allowed)
            << CQB_WString(c.name).ToUtf8StdString();
    }
}

// Save Workspace and Manage Workspaces through their commands, typed into and clicked as a user
// does. Input a step injects is handled after the step, so each step queues the next.
class WorkspaceDialogs : public MatCommands {
protected:
    void TearDown() override {
        GetAppSettings().window_layouts.clear();
        MatCommands::TearDown();
    }
    // The next message box: its text is kept, `button` answers it, then `then` runs once the
    // dialog under it waits again.
    void answer_inner_box(int button, std::function<void()> then = {}) {
        ui_.when_active([this, button, then](HWND box) {
            texts_.push_back(message_box_text(box));
            SendMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
            if (then) {
                ui_.when_idle(then);
            }
        });
    }
    std::vector<std::wstring> menu_names() const {
        std::vector<std::wstring> names;
        HMENU menu = window_->GetMenuObject(kWorkspaceMenuObject)->GetHandle();
        for (unsigned id = 6000;; ++id) {
            wchar_t text[64] = {};
            if (GetMenuStringW(menu, id, text, 64, MF_BYCOMMAND) <= 0) {
                return names;
            }
            names.emplace_back(text);
        }
    }
    std::vector<std::wstring> texts_;
};

TEST_F(WorkspaceDialogs, SaveWorkspaceNamesTheArrangementAndReplacesOnlyWhenAsked) {
    CQB_AppSettings& settings = GetAppSettings();
    RECT at{70, 60, 770, 560};
    window_->SetPlacement(&at, 0);
    std::wstring caption;
    bool name_box_focused = false;
    ui_.when_active([&](HWND dialog) {
        caption = window_text(dialog);
        name_box_focused = GetFocus() == GetDlgItem(dialog, 1158);
        // Typing replaces the selected "My Workspace".
        ui_.type(L"Cutting");
        ui_.click(GetDlgItem(dialog, IDOK));
    });
    EXPECT_TRUE(command(32937));
    EXPECT_EQ(caption, L"Save Workspace");
    EXPECT_TRUE(name_box_focused);
    ASSERT_EQ(settings.window_layouts.size(), 1u);
    EXPECT_EQ(settings.window_layouts[0]->name.ToUtf8StdString(), "Cutting");
    EXPECT_EQ(settings.window_layouts[0]->main_window,
              (CQB_VemoWorkspaceLayout::PanelRect{70, 60, 700, 500}));
    EXPECT_TRUE(settings.window_layouts[0]->modified);
    EXPECT_EQ(settings.current_workspace, 100);
    EXPECT_EQ(menu_names(), std::vector<std::wstring>{L"Cutting"});

    // An empty name is refused and the dialog stays; Cancel then keeps nothing.
    ui_.when_active([&](HWND dialog) {
        SetWindowTextW(GetDlgItem(dialog, 1158), L"");
        answer_inner_box(IDOK, [dialog] { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
        ui_.click(GetDlgItem(dialog, IDOK));
    });
    EXPECT_TRUE(command(32937));
    EXPECT_EQ(texts_, std::vector<std::wstring>{L"Please enter a name for your workspace"});
    EXPECT_EQ(settings.window_layouts.size(), 1u);

    // A taken name in other letters is asked about: No keeps the dialog open, Yes replaces the
    // entry under the typed letters, with no new menu item.
    texts_.clear();
    RECT moved{20, 30, 620, 530};
    window_->SetPlacement(&moved, 0);
    ui_.when_active([&](HWND dialog) {
        SetWindowTextW(GetDlgItem(dialog, 1158), L"CUTTING");
        answer_inner_box(IDNO, [this, dialog] {
            answer_inner_box(IDYES);
            ui_.click(GetDlgItem(dialog, IDOK));
        });
        ui_.click(GetDlgItem(dialog, IDOK));
    });
    EXPECT_TRUE(command(32937));
    const std::wstring taken =
        L"A workspace with that name already exists. Would you like to replace it?";
    EXPECT_EQ(texts_, (std::vector<std::wstring>{taken, taken}));
    ASSERT_EQ(settings.window_layouts.size(), 1u);
    EXPECT_EQ(settings.window_layouts[0]->name.ToUtf8StdString(), "CUTTING");
    EXPECT_EQ(settings.window_layouts[0]->main_window.x, 20);
    EXPECT_EQ(menu_names(), std::vector<std::wstring>{L"CUTTING"});
}

TEST_F(WorkspaceDialogs, ManageWorkspacesRenamesAndDeletes) {
    CQB_AppSettings& settings = GetAppSettings();
    for (const wchar_t* name : {L"one", L"two", L"three"}) {
        auto layout = std::make_unique<CQB_VemoWorkspaceLayout>();
        layout->name.Set(name);
        settings.window_layouts.push_back(std::move(layout));
    }
    struct Seen {
        int rows = 0;
        bool rename_enabled = true;
        bool rename_enabled_after_pick = false;
        int selected_after_rename = -1;
        bool rename_enabled_after_rename = false;
        bool delete_enabled_after_delete = true;
    } seen;
    const auto click_row = [this](HWND list, int row) {
        RECT r{};
        r.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&r));
        ui_.click(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    };
    HWND dialog = HWND();
    HWND list = HWND();
    const auto enabled = [&](int item) { return IsWindowEnabled(GetDlgItem(dialog, item)) != FALSE; };
    // Delete "one": No keeps it, Yes removes it; Escape then keeps the deletion.
    const std::function<void()> delete_first = [&] {
        seen.selected_after_rename = static_cast<int>(
            SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        seen.rename_enabled_after_rename = enabled(1163);
        click_row(list, 0);
        ui_.when_idle([&] {
            answer_inner_box(IDNO, [&] {
                answer_inner_box(IDYES, [&] {
                    seen.delete_enabled_after_delete = enabled(1160);
                    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                });
                ui_.click(GetDlgItem(dialog, 1160));
            });
            ui_.click(GetDlgItem(dialog, 1160));
        });
    };
    // Rename the second row: a name another layout holds is refused, then "Second" is taken.
    const std::function<void()> rename_second = [&] {
        seen.rename_enabled_after_pick = enabled(1163);
        ui_.when_active([&](HWND rename) {
            ui_.type(L"ONE");
            answer_inner_box(IDOK, [&, rename] {
                SetWindowTextW(GetDlgItem(rename, 1164), L"Second");
                ui_.when_idle(delete_first);
                ui_.click(GetDlgItem(rename, IDOK));
            });
            ui_.click(GetDlgItem(rename, IDOK));
        });
        ui_.click(GetDlgItem(dialog, 1163));
    };
    ui_.when_active([&](HWND active) {
        dialog = active;
        list = GetDlgItem(dialog, 1161);
        seen.rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        seen.rename_enabled = enabled(1163);
        click_row(list, 1);
        ui_.when_idle(rename_second);
    });
    EXPECT_TRUE(command(32938));
    EXPECT_EQ(seen.rows, 3);
    EXPECT_FALSE(seen.rename_enabled);
    EXPECT_TRUE(seen.rename_enabled_after_pick);
    EXPECT_EQ(seen.selected_after_rename, 1);
    EXPECT_TRUE(seen.rename_enabled_after_rename);
    EXPECT_FALSE(seen.delete_enabled_after_delete);
    EXPECT_EQ(texts_, (std::vector<std::wstring>{
                          L"A workspace with that name already exists. Would you like to "
                          L"replace it?",
                          L"Are you sure you want to delete the workspace \"one\"",
                          L"Are you sure you want to delete the workspace \"one\""}));
    ASSERT_EQ(settings.window_layouts.size(), 2u);
    EXPECT_EQ(settings.window_layouts[0]->name.ToUtf8StdString(), "Second");
    EXPECT_TRUE(settings.window_layouts[0]->modified);
    EXPECT_EQ(menu_names(), (std::vector<std::wstring>{L"Second", L"three"}));
}

}  // namespace
}  // namespace tarnix::test
