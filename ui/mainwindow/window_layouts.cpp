// The main window's layouts: the first placement of its windows, Basic and Advanced, the named
// layouts of the settings and their submenu.
#include <cstdint>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/workspace_layout.h"
#include "core/system/debug_log.h"
#include "core/system/system_queries.h"
#include "document/doc/document.h"
#include "framework/controls/menu.h"
#include "platform/win/backend.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "ui/library/library_window.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/mat_menus.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_layout_dialogs.h"
#include "ui/mainwindow/workspace_menu.h"

using namespace ::win;

namespace {

constexpr unsigned kBasicItem = tarnix::cmd::kWindowWorkspaceBasic;
constexpr unsigned kAdvancedItem = tarnix::cmd::kWindowWorkspaceAdvanced;
constexpr unsigned kDefaultWorkspaceName = 722;

tarnix::ui::WindowBox box_of(const CQB_AppSettings::Rect& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

tarnix::ui::WindowBox box_of(const CQB_VemoWorkspaceLayout::PanelRect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

RECT rect_of(const tarnix::ui::WindowBox& box) {
    return {box.left, box.top, box.left + box.width, box.top + box.height};
}

CQB_WorkArea area_of(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// The work area of the monitor that shows `window`.
CQB_WorkArea work_area_of(HWND window) {
    CQB_WorkArea area;
    if (!GetMonitorWorkArea(area,
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(window.value)))) {
        // No application installed the provider (a window made on its own): ask directly.
        MONITORINFO info;
        if (GetMonitorInfoW(MonitorFromWindow(window, 0), &info)) {
            area = area_of(info.rcWork);
        }
    }
    return area;
}

std::vector<tarnix::ui::MonitorArea> monitor_areas() {
    std::vector<tarnix::ui::MonitorArea> areas;
    for (const tarnix::platform::Monitor& m : tarnix::platform::backend().monitors()) {
        areas.push_back({area_of(m.rect), area_of(m.work)});
    }
    return areas;
}

}  // namespace

void CQB_VemoWorkspaceDialog::ApplyWindowLayout(int layout) {
    CQB_AppSettings& settings = GetAppSettings();
    if ((layout == 0 || layout == 1) && !startup_placement_) {
        // The window keeps its made size; only the panels are arranged.
        settings.current_workspace = layout;
        CQB_LogFile* log = layout == 1 ? GetStartupLog() : nullptr;
        if (log != nullptr) {
            LogMessage(log, "AutoLayout Adv");
        }
        ArrangePanels(layout);
        if (log != nullptr) {
            LogMessage(log, "UpdateProp Doc");
        }
        return;
    }
    if (layout == 0) {
        ApplyBasicLayout(false);
    } else if (layout == 1) {
        ApplyAdvancedLayout(false);
    } else if (layout >= 100) {
        const auto& layouts = GetAppSettings().window_layouts;
        const auto n = static_cast<std::size_t>(layout - 100);
        if (n < layouts.size()) {
            ApplyLayout(layouts[n].get());
        }
    }
}

void CQB_VemoWorkspaceDialog::OnWorkspacePreset(unsigned command_id) {
    if (command_id == kBasicItem) {
        ApplyBasicLayout(true);
    } else if (command_id == kAdvancedItem) {
        ApplyAdvancedLayout(true);
    } else {
        return;
    }
    if (GetAppSettings().auto_scale_mat_to_fit_window) {
        OnFitToWindow(0);
    }
}

void CQB_VemoWorkspaceDialog::OnSaveWorkspace() {
    CQB_AppSettings& settings = GetAppSettings();
    auto layout = std::make_unique<CQB_VemoWorkspaceLayout>();
    layout->name = CQB_WString(kDefaultWorkspaceName);
    CQB_VemoSaveWorkspaceDialog dialog(*layout, settings.window_layouts);
    if (dialog.Run(GetHwnd()) != IDOK) {
        return;
    }
    tarnix::ui::CaptureLayout(*this, *layout);
    prop_side_bar_.SaveLayout(*layout);
    const bool replacing =
        tarnix::ui::FindLayoutByName(settings.window_layouts, layout->name.c_str()) >= 0;
    const std::size_t index = tarnix::ui::StoreNamedLayout(settings.window_layouts,
                                                           std::move(layout));
    if (!replacing) {
        settings.current_workspace = 100 + static_cast<std::int32_t>(index);
    }
    RebuildWorkspaceMenu();
}

void CQB_VemoWorkspaceDialog::OnManageWorkspaces() {
    CQB_VemoManageWorkspaceDialog dialog(GetAppSettings().window_layouts);
    dialog.Run(GetHwnd());
    RebuildWorkspaceMenu();
}

void CQB_VemoWorkspaceDialog::RebuildWorkspaceMenu() {
    tarnix::ui::RebuildWorkspaceMenu(GetMenuObject(kWorkspaceMenuObject),
                                     GetAppSettings().window_layouts);
}

void CQB_VemoWorkspaceDialog::ApplyBasicLayout(bool reset) {
    apply_preset_layout(0, reset);
}

void CQB_VemoWorkspaceDialog::ApplyAdvancedLayout(bool reset) {
    CQB_LogFile* log = GetStartupLog();
    if (log != nullptr) {
        LogMessage(log, "AutoLayout Adv");
    }
    apply_preset_layout(1, reset);
    if (log != nullptr) {
        LogMessage(log, "UpdateProp Doc");
    }
}

void CQB_VemoWorkspaceDialog::apply_preset_layout(std::int32_t number, bool reset) {
    CQB_AppSettings& settings = GetAppSettings();
    settings.current_workspace = number;
    if (reset) {
        settings.lstwnd_shape_sh = true;
        settings.work_window_rect = {};
        settings.shapes_window_rect = {};
    }
    ArrangePanels(number);
    InitWindowBounds();
    RefreshDocumentSection();
}

void CQB_VemoWorkspaceDialog::InitWindowBounds() {
    const CQB_AppSettings& settings = GetAppSettings();
    CQB_LogFile* log = GetStartupLog();
    const CQB_WorkArea area = work_area_of(GetHwnd());
    const tarnix::ui::WindowBox stored_main = box_of(settings.work_window_rect);
    const tarnix::ui::WindowBox stored_library = box_of(settings.shapes_window_rect);
    if (log != nullptr) {
        LogMessage(log, "Workspace Init: (%d,%d,%d,%d), (%d,%d,%d,%d), (%d,%d,%d,%d)", area.left,
                   area.top, area.right - area.left, area.bottom - area.top, stored_main.left,
                   stored_main.top, stored_main.width, stored_main.height, stored_library.left,
                   stored_library.top, stored_library.width, stored_library.height);
    }
    // The document's orientation is not the layout's to change.
    tarnix::ui::WorkspaceBounds bounds;
    if (stored_main.width == 0 || stored_library.width == 0 || stored_library.height == 0) {
        if (log != nullptr) {
            LogMessage(log, "Initial Workspace Setup");
        }
        const CQB_VemoMyLibraryDialog* library = tarnix::ui::GetLibraryWindow(*this);
        bounds = tarnix::ui::FirstRunBounds(area, library != nullptr ? library->MadeWidth() : 0,
                                            library != nullptr ? library->MadeHeight() : 0);
    } else {
        bounds.main = stored_main;
        bounds.library = stored_library;
        bounds.maximized = settings.lastwnd_work_max;
    }
    place_windows(bounds, settings.lstwnd_shape_sh);
    if (CQB_VemoDocument* document = GetCurrentDocument()) {
        if (log != nullptr) {
            LogMessage(log, "Set Mat Orientation");
        }
        UpdateOrientationChecks(document->orientation);
    }
    if (log != nullptr) {
        LogMessage(log, "Workspace Init Done");
    }
}

void CQB_VemoWorkspaceDialog::ApplyLayout(const CQB_VemoWorkspaceLayout* layout) {
    if (layout == nullptr) {
        return;
    }
    // A named layout brings its own rectangles: the stored ones are the presets' only.
    tarnix::ui::WorkspaceBounds bounds;
    bounds.main = box_of(layout->main_window);
    bounds.library = box_of(layout->shapes_panel);
    bounds.maximized = layout->main_window_maximised;
    place_windows(bounds, layout->shapes_panel_shown);
    RefreshDocumentSection();
    prop_side_bar_.RestoreLayout(*layout);
}

void CQB_VemoWorkspaceDialog::place_windows(const tarnix::ui::WorkspaceBounds& bounds,
                                            bool library_shown) {
    CQB_LogFile* log = GetStartupLog();
    placed_ = bounds;
    CQB_VemoMyLibraryDialog* library = tarnix::ui::GetLibraryWindow(*this);
    if (library != nullptr) {
        // Wholly on the screen, on the monitor the main window goes to; with no place of its own
        // at its made size in the middle of that monitor.
        const std::vector<tarnix::ui::MonitorArea> monitors = monitor_areas();
        const CQB_WorkArea owner_work =
            tarnix::ui::WorkAreaUnder(bounds.main, monitors, work_area_of(GetHwnd()));
        tarnix::ui::WindowBox& box = placed_.library;
        if (box.width <= 0 || box.height <= 0) {
            box =
                tarnix::ui::FirstRunBounds(owner_work, library->MadeWidth(), library->MadeHeight())
                    .library;
        }
        box = tarnix::ui::PlaceStoredBox(box, monitors, owner_work);
    }
    // Before start-up builds the library window its rectangle and shown flag wait for it.
    library_box_ = placed_.library;
    library_shown_ = library_shown;
    if (library != nullptr) {
        RECT placement = rect_of(placed_.library);
        if (log != nullptr) {
            LogMessage(log, "Setup Library Window, %d, %d, %d, %d", placement.left,
                       placement.top, placement.right, placement.bottom);
        }
        library->SetPlacement(&placement, 1);
        if (log != nullptr) {
            LogMessage(log, "Show Library Window");
        }
    }
    ShowLibraryWindow(library_shown);
    if (!GetHwnd()) {
        return;
    }
    RECT main = rect_of(bounds.main);
    if (log != nullptr) {
        LogMessage(log, "Set Main Bounds, %d, %d, %d, %d", main.left, main.top, main.right,
                   main.bottom);
    }
    if (IsZoomed(GetHwnd())) {
        ShowWindow(GetHwnd(), SW_RESTORE);
    }
    SetPlacement(&main, 1);
    if (bounds.maximized) {
        if (log != nullptr) {
            LogMessage(log, "Maximize");
        }
        ShowWindow(GetHwnd(), SW_SHOWMAXIMIZED);
    }
}

namespace tarnix::ui {

void RebuildWorkspaceMenu(CQB_Menu* menu,
                          const std::vector<std::unique_ptr<CQB_VemoWorkspaceLayout>>& layouts) {
    if (menu == nullptr || !menu->GetHandle()) {
        return;
    }
    for (unsigned id = kFirstWorkspaceItem;
         DeleteMenu(menu->GetHandle(), id, MF_BYCOMMAND) != FALSE; ++id) {
    }
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const CQB_VemoWorkspaceLayout* layout = layouts[i].get();
        menu->InsertItem(static_cast<int>(i), kFirstWorkspaceItem + static_cast<unsigned>(i),
                         layout != nullptr ? layout->name.c_str() : L"");
    }
}

void CaptureLayout(CQB_VemoWorkspaceDialog& window, CQB_VemoWorkspaceLayout& layout) {
    if (const CQB_VemoDocument* document = window.GetCurrentDocument()) {
        layout.mat_units = document->units;
        layout.mat_orientation = document->orientation;
        // Thousandths to hundredths, truncated.
        layout.mat_width = document->mat_width / 10;
        layout.mat_height = document->mat_height / 10;
    }
    const WindowBox& library = window.GetPlacedBounds().library;
    layout.shapes_panel = {library.left, library.top, library.width, library.height};
    const HMENU bar = window.GetHwnd() ? GetMenu(window.GetHwnd()) : HMENU();
    layout.shapes_panel_shown =
        bar && (GetMenuState(bar, CQB_VemoWorkspaceDialog::kLibraryItem, MF_BYCOMMAND) &
                MF_CHECKED) != 0;
    // The user may have moved the library window since it was placed.
    if (CQB_VemoMyLibraryDialog* shapes = GetLibraryWindow(window); shapes && shapes->GetHwnd()) {
        RECT placed{};
        shapes->GetPlacement(&placed);
        layout.shapes_panel = {placed.left, placed.top, placed.right - placed.left,
                               placed.bottom - placed.top};
    }
    if (window.GetHwnd()) {
        RECT main{};
        window.GetPlacement(&main);
        layout.main_window = {main.left, main.top, main.right - main.left, main.bottom - main.top};
        layout.main_window_maximised = IsZoomed(window.GetHwnd()) != 0;
    }
    layout.modified = true;
}

int FindLayoutByName(const std::vector<std::unique_ptr<CQB_VemoWorkspaceLayout>>& layouts,
                     const wchar_t* name) {
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        if (layouts[i] != nullptr && layouts[i]->name.Equals(name, false)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::size_t StoreNamedLayout(std::vector<std::unique_ptr<CQB_VemoWorkspaceLayout>>& layouts,
                             std::unique_ptr<CQB_VemoWorkspaceLayout> layout) {
    layout->modified = true;
    const int existing = FindLayoutByName(layouts, layout->name.c_str());
    if (existing >= 0) {
        *layouts[static_cast<std::size_t>(existing)] = *layout;
        return static_cast<std::size_t>(existing);
    }
    layouts.push_back(std::move(layout));
    return layouts.size() - 1;
}

bool RenameAllowed(const std::vector<std::unique_ptr<CQB_VemoWorkspaceLayout>>& layouts,
                   const wchar_t* name) {
    return name != nullptr && *name != L'\0' && FindLayoutByName(layouts, name) < 0;
}

}  // namespace tarnix::ui
