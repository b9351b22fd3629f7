// The main window's start-up inside its creation: the marker files, the start-up log and its
// header, the bars, the menu binding, the clipboard and printer, the raster importers and the
// settings applied to the canvas and the tools.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/settings/grid_settings.h"
#include "core/settings/startup_readers.h"
#include "core/system/clipboard.h"
#include "core/system/debug_log.h"
#include "core/system/printer.h"
#include "core/system/system_queries.h"
#include "core/text/wstring.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "document/text/font_cache.h"
#include "document/undo/undo_manager.h"
#include "formats/svg/svg_importer.h"
#include "framework/controls/control_class.h"
#include "framework/controls/menu.h"
#include "imaging/import/media_importer_registry.h"
#include "platform/sys/user_folders.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "ui/downloads/download_window.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/online_account_wiring.h"
#include "ui/mainwindow/startup_steps.h"
#include "ui/mainwindow/workspace_dialog.h"

using namespace ::win;
using tarnix::framework::check_menu_command;

namespace {

constexpr const wchar_t* kLogMarker = L"DoVemoLog.txt";
constexpr const wchar_t* kResetMarker = L"DoVemoReset.txt";
constexpr const wchar_t* kLogFileName = L"VEMOLog.txt";
constexpr int kProgramIcon = 128;
constexpr unsigned kInstallDriverItem = tarnix::cmd::kHelpInstallDriver;
constexpr unsigned kAutoImportPluginsItem = tarnix::cmd::kHelpInstallAutoImportPlugins;
constexpr unsigned kOutlinesOnlyItem = tarnix::cmd::kViewShowOutlinesOnly;
// An item of the Language popup, by which that popup is found wherever it stands.
constexpr unsigned kLanguageItem = tarnix::cmd::kHelpLanguageEnglishEn;

// The start-up log record the marker check turns on; it lives for the run.
CQB_LogFile& startup_log_record() {
    static CQB_LogFile record;
    return record;
}

bool key_held(int virtual_key) {
    return (GetAsyncKeyState(virtual_key) & 0x8000) != 0;
}

// One log line: the line breaks the system texts carry are left out.
std::string utf8_of(const CQB_WString& text) {
    std::string out = text.ToUtf8StdString();
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }),
              out.end());
    return out;
}

void write_log_header(CQB_LogFile* log) {
    LogMessage(log, "VEMO %d;%d", 5, 30);
    CQB_WString system;
    GetWindowsVersionName(system);
    LogMessage(log, "System: %s; %d;%d", utf8_of(system).c_str(), GetWindowsMajorVersion(),
               GetWindowsMinorVersion());
    LogMessage(log, "HW: %f, %d", static_cast<double>(GetCpuSpeedMhz()) / 1000.0,
               static_cast<int>(std::min<std::uint64_t>(GetPhysicalMemoryMiB(), INT32_MAX)));
    CQB_WString user;
    GetCurrentUserName(user);
    LogMessage(log, "User: %s", utf8_of(user).c_str());
    LogMessage(log, "App: %s", tarnix::platform::program_file().c_str());
    LogMessage(log, "Dir: %s", tarnix::platform::program_folder().c_str());
    LogMessage(log, "---------------------");
}

// Submenus bound by position, with the menu objects they go to.
struct SubmenuBinding {
    int position;
    int object;
};

struct MenuBinding {
    int position;
    int object;
    std::initializer_list<SubmenuBinding> submenus;
};

const MenuBinding kMenuBindings[] = {
    {0, kFileMenuObject, {{18, kShareMenuObject}}},
    {1, kEditMenuObject, {}},
    {2, kObjectMenuObject,
     {{0, kTransformMenuObject},
      {1, kArrangeMenuObject},
      {2, kAlignmentMenuObject},
      {3, kDistributeMenuObject}}},
    {3, kPathMenuObject, {}},
    {4, kLayerMenuObject, {}},
    {5, kPageMenuObject, {}},
    {6, kEffectsMenuObject, {}},
    {7, kTextMenuObject, {{0, kFontMenuObject}, {1, kSizeMenuObject}}},
    {8, kViewMenuObject,
     {{8, kSnapToMenuObject}, {9, kViewSeparatorMenuObject}, {12, kRulerUnitsMenuObject}}},
    {9, kCutterMenuObject,
     {{0, kMatSizeMenuObject},
      {1, kMatOrientationMenuObject},
      {2, kMaterialSizeMenuObject},
      {10, kMyCutterMenuObject},
      {16, kUnloadMatMenuObject}}},
    {10, kWindowMenuObject, {{4, kWorkspaceMenuObject}}},
    {11, kHelpMenuObject, {{9, kSupportMenuObject}}},
};

// The popup of `menu` holding the command `item` among its own items; null when none does.
HMENU popup_holding(HMENU menu, unsigned item) {
    const int count = menu ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (!sub) {
            continue;
        }
        for (int j = 0, n = GetMenuItemCount(sub); j < n; ++j) {
            if (GetMenuItemID(sub, j) == item) {
                return sub;
            }
        }
    }
    return HMENU();
}

}  // namespace

bool CQB_VemoWorkspaceDialog::CheckStartupMarkers(CQB_LogFile** log) {
    CQB_FilePath log_marker;
    log_marker.SetInDesktopFolder(kLogMarker);
    CQB_FilePath reset_marker;
    reset_marker.SetInDesktopFolder(kResetMarker);
    const bool had_log_marker = log_marker.Exists();
    const bool had_reset_marker = reset_marker.Exists();

    if (key_held(VK_F7) || key_held('L') || had_log_marker) {
        MessageBoxW(HWND(), L"A file called VEMOLog.txt will be created on your Desktop",
                    L"Init Log", MB_ICONINFORMATION);
        SetStartupLog(&startup_log_record());
        if (log != nullptr) {
            *log = &startup_log_record();
        }
    }
    if (key_held(VK_F8) || key_held('D') || had_reset_marker) {
        if (MessageBoxW(HWND(), L"Are you sure you want to load the default settings",
                        L"Load Defaults", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES) {
            // Kept in memory only: the close handler is what saves the settings.
            GetAppSettings().SetDefaults();
            PurgeStaleUndoFolders();
        }
    }
    // A marker that cannot be deleted stays; the start-up goes on.
    if (had_log_marker && log_marker.Exists()) {
        log_marker.DeleteFile();
    }
    if (had_reset_marker && reset_marker.Exists()) {
        reset_marker.DeleteFile();
    }
    return true;
}

void CQB_VemoWorkspaceDialog::SetSplashStatus(unsigned id) {
    CQB_VemoWorkspaceUI::ShowStartupStatus(id);
}

void CQB_VemoWorkspaceDialog::AttachMenus() {
    const HMENU bar = GetHwnd() ? GetMenu(GetHwnd()) : HMENU();
    for (const MenuBinding& binding : kMenuBindings) {
        const HMENU popup = bar ? GetSubMenu(bar, binding.position) : HMENU();
        if (!popup) {
            continue;
        }
        GetMenuObject(binding.object)->SetHandle(popup);
        for (const SubmenuBinding& sub : binding.submenus) {
            if (const HMENU submenu = GetSubMenu(popup, sub.position)) {
                GetMenuObject(sub.object)->SetHandle(submenu);
            }
        }
    }
    if (const HMENU file = bar ? GetSubMenu(bar, kFileMenuPosition) : HMENU()) {
        CQB_VemoRecentProjectsMenu& recent = GetRecentProjectsMenu();
        if (recent.AttachToFileMenu(file)) {
            recent.Rebuild();
        }
    }
    // Found by its items: the Help menu's positions shift once the menu update removes items.
    if (const HMENU language =
            popup_holding(GetMenuObject(kHelpMenuObject)->GetHandle(), kLanguageItem)) {
        GetMenuObject(kLanguageMenuObject)->SetHandle(language);
    }

    CQB_Menu* path = GetMenuObject(kPathMenuObject);
    if (const HMENU path_menu = path->GetHandle()) {
        path->MakeOwnerDrawn();
        // The items whose rows carry an icon show it.
        for (int i = 0, count = GetMenuItemCount(path_menu); i < count; ++i) {
            const tarnix::ui::Command* row = commands_.find(GetMenuItemID(path_menu, i));
            if (row == nullptr || row->icon == 0) {
                continue;
            }
            MENUITEMINFOW info{};
            info.fMask = MIIM_DATA;
            if (!GetMenuItemInfoW(path_menu, static_cast<UINT>(i), TRUE, &info) ||
                info.dwItemData == 0) {
                continue;
            }
            auto* record = reinterpret_cast<CQB_Menu::MENU_ITEM_DRAW*>(info.dwItemData);
            record->SetIcon(tarnix::framework::program_icon(static_cast<int>(row->icon)));
        }
    }
    const HMENU page = GetMenuObject(kPageMenuObject)->GetHandle();
    page_menu_fixed_ = page ? GetMenuItemCount(page) : 0;
    const HMENU my_cutter = GetMenuObject(kMyCutterMenuObject)->GetHandle();
    my_cutter_fixed_ = my_cutter ? GetMenuItemCount(my_cutter) : 0;
}

bool CQB_VemoWorkspaceDialog::UpdateMenus() {
    CQB_VemoWorkspaceUI::UpdateMenus();
    ApplySettings(true);
    const HMENU help = GetMenuObject(kHelpMenuObject)->GetHandle();
    if (help) {
        RemoveMenu(help, kInstallDriverItem, MF_BYCOMMAND);
    }
    RebuildCutterMenu();
    RefreshCutWithItem();
    if (help) {
        RemoveMenu(help, kAutoImportPluginsItem, MF_BYCOMMAND);
    }
    return true;
}

bool CQB_VemoWorkspaceDialog::LoadFontMenu() {
    if (GetMenuObject(kFontMenuObject)->GetHandle() == HMENU()) {
        return false;
    }
    RefreshFontMenu();
    return true;
}

void CQB_VemoWorkspaceDialog::RegisterMediaImporters() {
    // The run's registry when one was handed over; one registry per run.
    if (GetMediaImporters() != nullptr) {
        return;
    }
    own_importers_ = CreateMediaImporterRegistry(CQB_TiffExtensions::kTifAndTiff);
    AdoptMediaImporters(own_importers_.get());
}

void CQB_VemoWorkspaceDialog::ApplySettings(CQB_AppSettings& settings) {
    apply_settings(settings, false);
}

void CQB_VemoWorkspaceDialog::ApplySettings(bool full) {
    apply_settings(GetAppSettings(), full);
}

void CQB_VemoWorkspaceDialog::apply_settings(const CQB_AppSettings& settings, bool full) {
    // 0. The recent projects' limit may have changed in the options.
    if (const CQB_VemoRecentProjects* stored = SettingsRecentProjects(GetAppSettings())) {
        GetRecentProjectsMenu().GetList().SetLimit(stored->GetLimit());
        GetRecentProjectsMenu().Rebuild();
    }

    // 1. Guides and fills.
    g_page_guides_default = settings.show_guidelines ? 1 : 0;
    g_fill_skips_open_subpaths = settings.fill_closed_only ? 1 : 0;

    // 2. Line-fill defaults; a spacing or cross-hatch out of range keeps the last good one.
    line_fill_.angle = settings.linefill_angle;
    line_fill_.alternate = settings.linefill_alternate;
    line_fill_.original = settings.linefill_original;
    if (settings.linefill_spacing > 0) {
        line_fill_.spacing = settings.linefill_spacing;
    }
    if (settings.linefill_crosshatch >= 0) {
        line_fill_.crosshatch = settings.linefill_crosshatch;
    }

    // 3. Snapping and the editing defaults; the grid step is never zero.
    g_snap_to_centers = settings.snap_objc ? 1 : 0;
    g_snap_into_groups = settings.snap_objl ? 1 : 0;
    g_grid_spacing = tarnix::core::GridStep(settings);
    g_snap_to_grid = settings.snap_grid ? 1 : 0;
    const double whole_angle =
        std::isfinite(settings.angle_constrain) ? std::floor(settings.angle_constrain) : 0;
    g_drag_angle_step = whole_angle >= 1 ? std::min(whole_angle, 360.0) : 15.0;
    g_default_keep_aspect_ratio = settings.keep_proportions_by_default ? 1 : 0;
    g_default_shadow_size = settings.default_shadow_size;
    g_fill_opacity = std::clamp(settings.workspace_alpha_fill / 100.0, 0.0, 1.0);

    // 4. The SVG resolution.
    svg_units_per_inch_ = CQB_VemoObjectImporterSvg::UserUnitsFromSetting(settings.svg_dpi);

    // 5. The canvas and the open document, or only the Snap To menu. A first run has no mat
    // or unit of an earlier run: the defaults are not a memory.
    CQB_VemoDocument* document = settings.first_run ? nullptr : GetCurrentDocument();
    if (full) {
        canvas_.SetRulersVisible(settings.show_rulers, false);
        // A favourite that is no longer installed is skipped.
        if (const CQB_VemoFontCache* fonts = GetFontLists()) {
            for (const auto& name : settings.open_document_paths) {
                AddUserFont(fonts->FindSystemFont(name->c_str()));
            }
        }
        if (settings.remember_last_mat_size && document != nullptr) {
            document->SetMediaSizeThousandths(settings.last_mat_xu * 10,
                                              settings.last_mat_yu * 10);
            tarnix::ui::ApplyRememberedOrientation(*document, settings);
        }
    } else {
        update_snap_menu(settings);
    }

    // 6. The document's display unit.
    if (document != nullptr && settings.last_mat_units >= 0 && settings.last_mat_units <= 2) {
        document->units = settings.last_mat_units;
    }

    // 7. Check marks (the short form set the snap marks above) and what the canvas and tracing
    // keep.
    if (full) {
        update_snap_menu(settings);
    }
    old_font_scan_ = settings.old_font_scan;
    outlines_only_ = settings.outlines_only;
    check_menu_command(GetMenuObject(kViewMenuObject)->GetHandle(), kOutlinesOnlyItem,
                       settings.outlines_only);
    trace_mode_ = settings.trace_m;

    // 8. The handles: the advanced set for "adv".
    if (canvas_.handleMode != 2) {
        canvas_.handleMode = settings.grip_mode == 1 ? 1 : 0;
    }
}

void CQB_VemoWorkspaceDialog::update_snap_menu(const CQB_AppSettings& settings) {
    const HMENU snap = GetMenuObject(kSnapToMenuObject)->GetHandle();
    check_menu_command(snap, kSnapGridItem, g_snap_to_grid != 0);
    check_menu_command(snap, kSnapBoundsItem, settings.snap_obj);
    check_menu_command(snap, kSnapCentersItem, g_snap_to_centers != 0);
    check_menu_command(snap, kSnapSubLayersItem, g_snap_into_groups != 0);
    check_menu_command(snap, kSnapGuidesItem, settings.snap_guide);
}

bool CQB_VemoWorkspaceDialog5::OnInitDialog() {
    CQB_LogFile* log = GetStartupLog();
    const HWND window = GetHwnd();
    // 1. Folders.
    if (folder_steps_) {
        SetUpUserFolders(log);
    }
    // 2-4. The markers and the log with its header.
    CheckStartupMarkers(&log);
    startup_log_path_.SetInDesktopFolder(kLogFileName);
    if (log != nullptr) {
        log->Open(startup_log_path_);
        write_log_header(log);
    }
    // 5-6. Icon, dropped files, caption.
    SetClassLongPtrW(window, GCLP_HICON,
                     static_cast<LONG_PTR>(tarnix::framework::program_icon(kProgramIcon).value));
    EnableFileDrop();
    LogStartupStep("Set Title", false);
    RefreshWindowTitle(nullptr);
    // 7. The data sets.
    if (folder_steps_) {
        LoadStartupData(log);
    }
    // 8. The bars; any may be missing.
    SetStartupBars(MakeStartupBar(StartupBar::kQuickBar), MakeStartupBar(StartupBar::kToolsPanel),
                   MakeStartupBar(StartupBar::kToolOptionsBar),
                   MakeStartupBar(StartupBar::kStatusBar));
    SetProjectBar(MakeProjectBar());
    // 9. Menus.
    LogStartupStep("Get Menus", true);
    InitMenuTexts();
    if (!GetMenu(window)) {
        if (const HMENU menu = LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(kMenuId))) {
            SetMainMenu(menu);
        }
    }
    AttachMenus();
    // The named layouts kept by earlier runs.
    RebuildWorkspaceMenu();
    // 10. The layout.
    LogStartupStep("Prop init", true);
    BindControls();
    // 11. The download manager windows and the library window, hidden until the layout places
    // the library window.
    tarnix::ui::CreateDownloadWindows(*this, GetHwnd());
    tarnix::ui::CreateLibraryWindow(*this);
    tarnix::ui::StartOnlineAccounts(*this);
    // 12-14. Clipboard and printer.
    LogStartupStep("Spark", true);
    if (CQB_Clipboard* clipboard = GetClipboard()) {
        clipboard->RegisterPrivateFormat(kPrivateObjectFormat, kPrivateObjectMarker);
        clipboard->StartListening(window);
    }
    LogStartupStep("Printer", true);
    if (CQB_Printer* printer = GetPrinter()) {
        printer->GetDefault();
    }
    // The companion app's server, when it is to start with the program.
    if (GetAppSettings().autostart_server) {
        BindLocalNetworkServer(true);
    }
    // 15. The finishing steps.
    LogStartupStep("InitDone", false);
    if (folder_steps_) {
        RunStartupSteps();
    } else {
        UpdateMenus();
        LoadFontMenu();
        FinishStartup();
        SetStartupLog(nullptr);
    }
    return true;
}

bool CQB_VemoWorkspaceDialog5::FinishStartup() {
    LogStartupStep("UI Done", true);
    // A missing or unusable scale leaves the palette as it is.
    const double scale = GetVemoConfigValues().tool_ui_scale;
    if (std::isfinite(scale) && scale >= 0.5 && scale <= 2.0 && scale != 1.0) {
        ApplyToolSizeFactor(scale);
    }
    return true;
}
