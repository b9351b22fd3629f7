// The workspace's start-up steps: the user folders, the process-wide data sets, the menu texts,
// the last steps with the window layout, and their repetition after a reset.
#include <string>

#include "core/files/file_path.h"
#include "core/net/local_network_server.h"
#include "core/settings/app_settings.h"
#include "core/system/debug_log.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/mat_sizes.h"
#include "cutting/catalogue/workspace_cutters.h"
#include "cutting/drivers/local_network_jobs.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/fills/fill_stores.h"
#include "document/fills/image_cache.h"
#include "document/instance/app_folders.h"
#include "document/mat/custom_mats.h"
#include "document/objects/appearance_style.h"
#include "document/objects/object.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/text_object.h"
#include "document/undo/undo_folder_scan.h"
#include "formats/program_data.h"
#include "framework/colors/color_palettes.h"
#include "framework/dialogs/app_about.h"
#include "imaging/import/media_importer_registry.h"
#include "library/db/library_db.h"
#include "ui/dialogs/fonts/font_menu.h"
#include "ui/mainwindow/app_folder_paths.h"
#include "ui/library/library_window.h"
#include "ui/mainwindow/library_loaders.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/startup_steps.h"
#include "ui/mainwindow/workspace_ui.h"

using tarnix::ui::StartupLogMarks;

namespace {

using Folder = CQB_VemoAppFolders;

// The history of the document open at start keeps this many actions.
constexpr std::int32_t kStartupUndoLimit = 50;

CQB_FilePath in_folder(const CQB_FilePath& folder, const wchar_t* name) {
    CQB_FilePath path;
    path.SetInFolder(folder, name);
    return path;
}

std::string utf8_of(const CQB_FilePath& path) {
    return path.GetPathUtf8();
}

// The index of the font new text takes in the installed list, or -1.
int default_font_index() {
    if (g_font_lists == nullptr) {
        return -1;
    }
    const CQB_VemoFont& wanted = CurrentGlyphAttributes().font;
    const auto& fonts = g_font_lists->availableFonts;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i] && fonts[i]->Equals(wanted)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The program's library databases: the registered set, made when none is, and opened. A database
// that cannot be opened leaves its library empty; the start-up goes on.
void start_library_databases(CQB_LogFile* log) {
    if (log != nullptr) {
        LogMessage(log, "DB List");
    }
    CQB_VemoLibraryDatabases* databases = FindLibraryDatabases();
    if (databases == nullptr) {
        databases = CreateLibraryDatabases();
    }
    if (log != nullptr) {
        LogMessage(log, "DB List Init: %p", static_cast<void*>(databases));
    }
    databases->OpenAll();
    if (log != nullptr) {
        LogMessage(log, "List ok");
    }
}

// The workspace's loader of that kind builds its library tree; false when there is none.
bool load_library(CQB_VemoWorkspaceUI& workspace, CQB_VemoWorkspacePartKind kind,
                  CQB_LogFile* log) {
    auto* loader = dynamic_cast<CQB_VemoLibraryLoaderPart*>(workspace.GetPart(kind));
    return loader != nullptr && loader->Load(FindLibraryDatabases(), log);
}

}  // namespace

int CQB_VemoWorkspaceUI::GetUserFolder(CQB_FilePath& path) {
    path = GetAppFolders()->paths[Folder::kUserFolder];
    if (path.IsEmpty()) {
        return 0;
    }
    return path.CreateFolder() ? 1 : 0;
}

bool CQB_VemoWorkspaceUI::SetUpUserFolders(CQB_LogFile* log) {
    if (log != nullptr) {
        LogMessage(log, "Setup");
        LogMessage(log, "GData");
    }
    CQB_VemoAppFolders* folders = GetAppFolders();
    // Every item in its form here: the user and shared folders from the user's documents, the
    // private ones under the instances' rules.
    folders->SetStandardPaths();
    CQB_FilePath user;
    GetUserFolder(user);
    if (log != nullptr) {
        LogMessage(log, "user path: %s", utf8_of(user).c_str());
    }
    folders->paths[Folder::kSharedDocuments].CreateFolder();
    if (log != nullptr) {
        LogMessage(log, "Init Paths");
    }
    folders->CreateFolders();
    in_folder(folders->paths[Folder::kEditionData], L"Recent").CreateFolder();
    if (log != nullptr) {
        LogMessage(log, "Paths ok");
    }
    // Assets of ended runs go unless they hold what recovery needs; this run's own starts empty.
    folders->PurgeStaleAssetFolders();
    const CQB_FilePath& assets = folders->paths[Folder::kAssets];
    tarnix::ui::DeleteFolderRecursively(assets, *folders);
    assets.CreateFolder(true);

    if (CQB_VemoDocument* document = GetCurrentDocument()) {
        CQB_UndoManager_Vemo& undo = document->GetUndoManager();
        document->SetAutosavePath(undo.GetFolder());
        ScanFolder(undo);
        undo.SetLimit(kStartupUndoLimit);
        if (log != nullptr) {
            LogMessage(log, "Undo setup");
        }
    }
    tarnix::ui::MakeLibraryRoot(*this);
    start_library_databases(log);
    g_default_shadow_size = GetAppSettings().default_shadow_size;
    // New objects take the colours the user last chose.
    CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
    style.SetFillColor(GetAppSettings().last_fillcolor);
    style.SetStrokeColor(GetAppSettings().last_strokecolor);
    return true;
}

bool CQB_VemoWorkspaceUI::LoadStartupData(CQB_LogFile* log) {
    CQB_VemoAppFolders* folders = GetAppFolders();
    const auto& paths = folders->paths;
    StartupLogMarks& marks = startup_marks_;
    marks.SetLog(log);
    const auto mark = [&](const char* name) {
        marks.Lap();
        if (log != nullptr) {
            LogMessage(log, "%s", name);
        }
    };

    const CQB_FilePath setup = in_folder(paths[Folder::kSharedDocuments], L"Setup");
    const CQB_FilePath init_file = in_folder(setup, L"Init_Dav.xml");
    if (init_file.Exists()) {
        init_file.DeleteFile();
    }
    if (log != nullptr) {
        marks.Reset();
        LogMessage(log, "Import Manager");
    }
    ShowStartupStatus(444);
    RegisterMediaImporters();

    if (FindFreeCustomMatList() == nullptr) {
        AddCustomMatList();
    }

    mark("Strokes");
    ShowStartupStatus(433);
    tarnix::document::start_line_styles(tarnix::ui::LineStylesFolder());

    // A second pass keeps the stone set: open designs point at its stones.
    mark("Rhinestones");
    ShowStartupStatus(434);
    tarnix::formats::load_program_stones(*folders);

    mark("Patterns");
    ShowStartupStatus(435);
    load_library(*this, CQB_VemoWorkspacePartKind::kPatternsLoader, log);
    // The pattern store is made on first use; it is made here when nothing used it yet.
    GetPatternCache();
    load_library(*this, CQB_VemoWorkspacePartKind::kMatTemplatesLoader, log);
    if (FindCanvasMatList() == nullptr) {
        AddCanvasMatList();
    }

    mark("Import Pens");
    ShowStartupStatus(436);
    tarnix::document::start_pen_sets(in_folder(paths[Folder::kProgramFolder], L"Pens"),
                                     tarnix::ui::PensFolder());

    CQB_ColorPaletteSet* palettes = FindColorPalettes();
    if (palettes == nullptr) {
        palettes = GetColorPalettes();
        if (palettes != nullptr) {
            palettes->LoadFromFolder(in_folder(paths[Folder::kProgramFolder], L"Palettes"));
        }
    }
    if (palettes != nullptr) {
        palettes->LoadFromFolder(tarnix::ui::PalettesFolder());
    }

    tarnix::document::start_gradient_presets(paths[Folder::kGradients]);

    mark("Library");
    ShowStartupStatus(437);
    load_library(*this, CQB_VemoWorkspacePartKind::kMyLibraryLoader, log);
    mark("Projects");
    load_library(*this, CQB_VemoWorkspacePartKind::kProjectsLoader, log);

    mark("Fonts");
    ShowStartupStatus(432);
    const CQB_VemoFontCache* fonts = tarnix::formats::program_font_lists();
    const int font_total = fonts != nullptr ? static_cast<int>(fonts->availableFonts.size()) : 0;
    marks.Lap();
    if (log != nullptr) {
        LogMessage(log, "Font total: %d", font_total);
    }
    // The lists are made once; a second pass refills the same lists with the user's fonts.
    if (font_total == 0) {
        tarnix::formats::load_program_fonts(*folders);
    } else {
        ReloadFonts();
    }
    load_library(*this, CQB_VemoWorkspacePartKind::kFontsLoader, log);
    // The library window was made before the font lists: its Fonts tab lists them now.
    if (CQB_VemoMyLibraryDialog* library = tarnix::ui::GetLibraryWindow(*this)) {
        library->ReloadFonts();
    }

    mark("Presets");
    ShowStartupStatus(440);
    LoadCustomColors(in_folder(paths[Folder::kPrefs], L"ColorPicker.dat"));

    tarnix::ui::MoveOldPresets(in_folder(paths[Folder::kSharedDocuments], L"Presets"),
                               paths[Folder::kPresets], log);

    mark("Load Master Presets");
    tarnix::cutting::load_workspace_presets(paths[Folder::kPresets]);
    if (CQB_VemoCutter* current = GetActiveCutter()) {
        current->LoadPrefs(false);
    }
    mark("_Loaddone");
    return true;
}

void CQB_VemoWorkspaceUI::RegisterMediaImporters() {
    if (media_importers_ != nullptr) {
        return;
    }
    own_media_importers_ = CreateMediaImporterRegistry(CQB_TiffExtensions::kTiffOnly);
    media_importers_ = own_media_importers_.get();
}

void CQB_VemoWorkspaceUI::ShowStartupStatus(unsigned string_id) {
    if (CQB_XAppSplashScreen* splash = CurrentSplashScreen()) {
        splash->SetStatusFromResource(string_id);
    }
}

void CQB_VemoWorkspaceUI::ApplyWindowLayout(int) {}

bool CQB_VemoWorkspaceUI::UpdateMenus() {
    TailorMainMenu();
    return true;
}

bool CQB_VemoWorkspaceUI::LoadFontMenu() {
    return true;
}

void CQB_VemoWorkspaceUI::RefreshFontMenu() {
    CQB_VemoFontMenu* menu = GetFontMenu();
    if (menu == nullptr || !menu->GetHandle()) {
        return;
    }
    menu->Clear();
    menu->Build(g_font_lists != nullptr ? font_pointers(g_font_lists->availableFonts)
                                        : std::vector<const CQB_VemoFont*>(),
                GetHwnd());
    menu->SetOwnerDraw();
}

CQB_VemoFontMenu* CQB_VemoWorkspaceUI::GetFontMenu() const {
    return static_cast<CQB_VemoFontMenu*>(GetMenuObject(kFontMenuIndex));
}

bool CQB_VemoWorkspaceUI::DrawFontMenuItem(::win::DRAWITEMSTRUCT* item) {
    CQB_VemoFontMenu* menu = GetFontMenu();
    if (item == nullptr || item->CtlType != ::win::ODT_MENU || menu == nullptr ||
        !menu->IsFontCommand(item->itemID) || item->itemData == 0) {
        return false;
    }
    auto* entry = reinterpret_cast<CQB_VemoFontListItem*>(item->itemData);
    entry->Draw(item, CQB_VemoFontListItem::kMenuOrComboRow,
                GetPart(CQB_VemoWorkspacePartKind::kOnlineAccount0));
    return true;
}

bool CQB_VemoWorkspaceUI::FinishStartup() {
    return true;
}

void CQB_VemoWorkspaceUI::LogStartupStep(const char* name, bool timed) {
    CQB_LogFile* log = GetStartupLog();
    if (log == nullptr) {
        return;
    }
    // The log's first step line starts its clock.
    if (startup_marks_.log() != log) {
        startup_marks_.SetLog(log);
        startup_marks_.Reset();
    }
    if (timed) {
        startup_marks_.Plain();
    }
    LogMessage(log, "%s", name);
}

bool CQB_VemoWorkspaceUI::InitMenuTexts() {
    menu_texts_[0].LoadResource(577u);
    menu_texts_[1].LoadResource(578u);
    return true;
}

bool CQB_VemoWorkspaceUI::ReloadMenus() {
    InitMenuTexts();
    TailorMainMenu();
    RefreshFontMenu();
    return true;
}

tarnix::platform::EventLoop* CQB_VemoWorkspaceUI::GetServerEventLoop() {
    return nullptr;
}

// Accepted jobs go to the cut window and pairing answers to the pairing check, both inside the
// receive state. Starting needs the window's loop; without one the server stays bound but idle.
bool CQB_VemoWorkspaceUI::BindLocalNetworkServer(bool start) {
    if (!tarnix::cutting::EnsureAppServer(app_server_, app_server_dns_sd_) ||
        app_server_ == nullptr) {
        return false;
    }
    network_jobs_.Attach(*app_server_);
    ApplyServerSettings();
    if (!start || app_server_started_) {
        return true;
    }
    tarnix::platform::EventLoop* loop = GetServerEventLoop();
    if (loop == nullptr) {
        return false;
    }
    app_server_started_ = app_server_->Start(loop, CQB_LocalNetworkServer::kPublish);
    return app_server_started_;
}

// A start is a stop and a start, so "Restart Server" needs nothing of its own.
bool CQB_VemoWorkspaceUI::StartLocalServer() {
    if (app_server_ == nullptr && !BindLocalNetworkServer(false)) {
        return false;
    }
    tarnix::platform::EventLoop* loop = GetServerEventLoop();
    if (loop == nullptr) {
        return false;
    }
    app_server_->Stop();
    app_server_started_ = app_server_->Start(loop, CQB_LocalNetworkServer::kPublish) &&
                          app_server_->IsPublished();
    if (!app_server_started_) {
        app_server_->Stop();
    }
    return app_server_started_;
}

void CQB_VemoWorkspaceUI::StopLocalServer() {
    if (app_server_ != nullptr) {
        app_server_->Stop();
    }
    app_server_started_ = false;
}

void CQB_VemoWorkspaceUI::ApplyServerSettings() {
    const CQB_AppSettings& settings = GetAppSettings();
    network_jobs_.SetSharedText(settings.server_pass ? settings.wifi_password : CQB_WString());
}

bool CQB_VemoWorkspaceUI::Reinitialize() {
    SetUpUserFolders(nullptr);
    LoadStartupData(nullptr);
    ReloadMenus();
    BindLocalNetworkServer(GetAppSettings().autostart_server);
    return true;
}

int CQB_VemoWorkspaceUI::apply_saved_layout(bool log_steps) {
    CQB_AppSettings& settings = GetAppSettings();
    CQB_LogFile* log = log_steps ? GetStartupLog() : nullptr;
    const tarnix::ui::WindowLayoutChoice choice =
        tarnix::ui::ChooseWindowLayout(settings.current_workspace, settings.window_layouts.size());
    switch (choice.kind) {
    case tarnix::ui::WindowLayoutKind::kBasic:
    case tarnix::ui::WindowLayoutKind::kAdvanced: {
        const bool basic = choice.kind == tarnix::ui::WindowLayoutKind::kBasic;
        if (log != nullptr) {
            LogMessage(log, "%s", basic ? "Show Work Basic" : "Show Work Advanced");
        }
        ApplyWindowLayout(basic ? 0 : 1);
        if (log != nullptr) {
            LogMessage(log, "%s", basic ? "Show Work Basic2" : "Show Work Advanced2");
        }
        return basic ? 0 : 1;
    }
    case tarnix::ui::WindowLayoutKind::kNamed:
        if (log != nullptr) {
            LogMessage(log, "Show Work Custom");
        }
        ApplyWindowLayout(100 + static_cast<int>(choice.named_index));
        return 100 + static_cast<int>(choice.named_index);
    }
    return 1;
}

bool CQB_VemoWorkspaceUI::restore_remembered_mat(bool log_steps) {
    CQB_AppSettings& settings = GetAppSettings();
    CQB_VemoDocument* document = GetCurrentDocument();
    // A first run has no mat of an earlier run to restore: the defaults are not a memory.
    if (!settings.remember_last_mat_size || document == nullptr || settings.first_run) {
        return false;
    }
    CQB_LogFile* log = log_steps ? GetStartupLog() : nullptr;
    if (log != nullptr) {
        LogMessage(log, "Remember last");
    }
    tarnix::ui::ApplyRememberedOrientation(*document, settings);
    if (settings.last_mat_units >= 0 && settings.last_mat_units <= 2) {
        document->units = settings.last_mat_units;
    }
    if (log != nullptr) {
        LogMessage(log, "Update Doc");
    }
    RedrawCanvas(1);
    return true;
}

bool CQB_VemoWorkspaceUI::RestoreLayout() {
    if (apply_saved_layout(false) < 100) {
        restore_remembered_mat(false);
    }
    return true;
}

bool CQB_VemoWorkspaceUI::RunStartupSteps() {
    CQB_AppSettings& settings = GetAppSettings();
    StartupLogMarks& marks = startup_marks_;
    marks.SetLog(GetStartupLog());
    const auto mark = [&](const char* name) {
        marks.Plain();
        if (marks.log() != nullptr) {
            LogMessage(marks.log(), "%s", name);
        }
    };
    mark("Init Menus");
    UpdateMenus();
    mark("Init RecentMenus");
    ReloadRecentProjects();
    mark("Init Font Menus");
    LoadFontMenu();
    mark("Check Recov");
    recovery_found_ = CheckRecovery();
    mark("Show Work");
    if (apply_saved_layout(true) < 100) {
        restore_remembered_mat(true);
    }
    mark("Snap");
    mark("MatSize");
    CheckMaterialSizeItems(nullptr);
    main_window_ = GetWindowHandle();
    // New objects take the fill and stroke colours the last run left.
    GetGlobalAppearanceStyle().SetFillColor(settings.last_fillcolor);
    GetGlobalAppearanceStyle().SetStrokeColor(settings.last_strokecolor);

    // The default font is the one new text takes; the record itself is kept, so a text selected
    // at start keeps its own.
    const int default_font = default_font_index();
    marks.Plain();
    if (marks.log() != nullptr) {
        LogMessage(marks.log(), "Default font: %d", default_font);
    }
    if (default_font >= 0) {
        SetCurrentFont(g_font_lists->availableFonts[static_cast<std::size_t>(default_font)].get());
    }
    settings.first_run = false;
    mark("Update Title");
    RefreshWindowTitle(nullptr);
    RefreshMenuStates();
    RedrawCanvas(0);
    // The welcome page stands in for a design: a window that already shows one keeps it.
    if (!recovery_found_ && GetCurrentDocument() == nullptr) {
        mark("Welcome");
        ShowWelcomePage(true);
    }
    FinishStartup();
    mark("Init Done");
    marks.SetLog(nullptr);
    SetStartupLog(nullptr);
    return true;
}
