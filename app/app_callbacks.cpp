// The program's start and end: the start-up steps and hooks, the splash, the help file, the
// update offer, the main window and its command line, the message loop, and the exit order.
#include "app/app_callbacks.h"

#include <exception>
#include <iostream>
#include <memory>

#include "app/canvas_workspace.h"
#include "app/export_cut_services.h"
#include "app/regmarks_access.h"
#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/settings/settings_services.h"
#include "core/settings/startup.h"
#include "core/settings/startup_readers.h"
#include "core/system/debug_log.h"
#include "core/system/printer.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cut_plugin.h"
#include "cutting/catalogue/cutter_document_queries.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/workspace_cutters.h"
#include "cutting/marks/barcode_services.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/data_list.h"
#include "document/instance/app_folders.h"
#include "document/instance/family_process.h"
#include "document/mat/custom_mats.h"
#include "document/undo/undo_manager.h"
#include "formats/foreign/object_exporter.h"
#include "formats/program_data.h"
#include "formats/project/plyx.h"
#include "framework/app/application.h"
#include "framework/dialogs/app_about.h"
#include "framework/dialogs/message_box.h"
#include "operations/trace_layer_merger.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "ui/dialogs/generators/barcode_services.h"
#include "ui/mainwindow/app_callbacks.h"
#include "ui/mainwindow/command_line.h"
#include "ui/mainwindow/language_library.h"

namespace tarnix::app {

namespace {

using namespace ::win;

// This run's folders were set up, so its own assets folder is known.
bool g_folders_ready = false;

// Lets the splash window reach the screen before the slower start-up steps; input is not
// waited for.
void show_pending() {
    MSG msg;
    for (int i = 0; i < 64 && PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    tarnix::platform::paint_pending();
}

// The splash window shown while the main window is built; null when it cannot be made. The
// splash record is pointed at before its window exists, so the start-up can show its status.
std::unique_ptr<CQB_XAppSplashScreen> open_splash() {
    auto splash = std::make_unique<CQB_XAppSplashScreen>(5, 30, true);
    splash->SetVersionPosition(10, 20);
    splash->SetStatusPosition(10, 400);
    CurrentSplashScreen() = splash.get();
    if (!splash->CreateModeless(nullptr, MAKEINTRESOURCEW(kSplashTemplate), HWND(),
                                kSplashTemplate)) {
        CurrentSplashScreen() = nullptr;
        return nullptr;
    }
    ShowWindow(splash->GetHwnd(), SW_SHOWNOACTIVATE);
    show_pending();
    return splash;
}

void close_splash_window(CQB_XAppSplashScreen* splash) {
    if (splash) {
        splash->DestroyOwnWindow();
    }
}

// The hooks the lower layers call up through, before any start-up step needs them.
void install_start_up_hooks() {
    auto& services = tarnix::core::settings_services();
    services.show_error = [](const CQB_WString& caption, const CQB_WString& text) {
        ShowErrorBox(HWND(), caption.c_str(), L"%s", text.c_str());
    };
    InstallCustomMatHooks();
    InstallTraceLayerMerger();
    services.cutter_catalog = &GetCutterCatalog();
    services.read_installer_file = ReadInstallerFile;
    services.load_language_library = [](const CQB_WString& code) { LoadLanguageLibrary(code); };
    SetConfigFileReader(ReadConfigFile);
    tarnix::document::set_cutter_queries(&tarnix::cutting::maker_cutter_queries());
    // Before the document list is first made: it takes its printer object from here.
    tarnix::document::set_printer_factory([] {
        return tarnix::document::PrinterHandle(new CQB_Printer(),
                                               [](CQB_Printer* printer) { delete printer; });
    });
    tarnix::cutting::SetCutPluginFactory(tarnix::cutting::make_cut_plugin_maker);
    SetRegMarksAccess(&regmarks_access());
    SetExportCutServices(&export_cut_services());
    // The marks print their sheet's QR code through the generators.
    tarnix::cutting::set_barcode_services(&tarnix::ui::generator_barcode_services());
}

void remove_start_up_hooks() {
    tarnix::core::settings_services().cutter_catalog = nullptr;
    tarnix::core::settings_services().load_language_library = nullptr;
    tarnix::document::set_cutter_queries(nullptr);
    SetRegMarksAccess(nullptr);
    SetExportCutServices(nullptr);
    tarnix::cutting::set_barcode_services(nullptr);
}

// The lock comes first: it is what tells other instances that this one's folders are live.
void take_instance_lock() {
    if (!TakeInstanceLock()) {
        std::cerr << "tarnix: the instance lock could not be taken\n";
    }
    g_folders_ready = true;
}

// The window runs its start-up steps while it is made; without this run's folders it skips the
// steps that read and write them.
void prepare_startup_steps(CQB_VemoWorkspaceDialog& workspace) {
    workspace.AdoptMediaImporters(run_options().media_importers);
    workspace.SetFolderStepsEnabled(g_folders_ready);
    workspace.SetStartupPlacement(!run_options().keep_made_size);
}

void show_update_message(const CQB_WString& caption, const CQB_WString& text) {
    MessageBoxW(HWND(), text.c_str(), caption.c_str(), MB_ICONINFORMATION);
}

}  // namespace

RunOptions& run_options() {
    static RunOptions options;
    return options;
}

bool OnAppInit(const wchar_t*) {
    tarnix::ui::WaitCursor wait;
    install_start_up_hooks();
    // The settings save writes the recent-projects file through this list.
    SettingsRecentProjects(GetAppSettings());
    // Set-up paths, cutter catalogue and plug-in folder, the settings; each reports its own
    // problems.
    const StartupReport report = RunStartupSteps(GetAppSettings());
    // Without the temporary folder this instance has no folders of its own to set up.
    if (report.setup_paths) {
        take_instance_lock();
    }
    return true;
}

void OnAppRun(const wchar_t*) {
    tarnix::ui::WaitCursor wait;
    const RunOptions& options = run_options();
    std::unique_ptr<CQB_XAppSplashScreen> splash;
    if (options.show_splash) {
        splash = open_splash();
    }
    tarnix::ui::SetHelpFilePath();
    tarnix::ui::OfferNewerVersion(GetAppSettings(), show_update_message);

    std::unique_ptr<CanvasWorkspace> window;
    try {
        window = std::make_unique<CanvasWorkspace>(GetDocumentList());
        prepare_startup_steps(*window);
    } catch (const std::exception& e) {
        // What was built of the workspace is gone again; the run ends without a window.
        close_splash_window(splash.get());
        std::cerr << "tarnix: the main window could not be built: " << e.what() << "\n";
        CurrentSplashScreen() = nullptr;
        return;
    }
    // The window made itself the main window as it was made.
    if (!window->Open()) {
        SetMainWindow(HWND());
        close_splash_window(splash.get());
        std::cerr << "tarnix: the main window could not be made\n";
        window.reset();
        CurrentSplashScreen() = nullptr;
        return;
    }
    close_splash_window(splash.get());

    CQB_FilePath temp_folder;
    temp_folder.SetInTempFolder(L"", true);
    tarnix::ui::ActOnCommandLine(*window, options.arguments, temp_folder);

    RunMessageLoop();
    SetMainWindow(HWND());
    tarnix::cutting::set_barcode_services(nullptr);
    window.reset();
    // The splash record goes last; nothing may reach it after this.
    CurrentSplashScreen() = nullptr;
    splash.reset();
}

void OnAppExit() {
    tarnix::ui::ReleaseAppRegistries(GetAppSettings());
    remove_start_up_hooks();
    if (g_folders_ready) {
        RemoveOwnUndoFolder();
    }
    // The main window's close removes it; a run whose window never closed leaves it here.
    if (g_folders_ready && !tarnix::ui::IsAppQuitting()) {
        GetAppFolders()->RemoveAssetsFolderAtExit();
    }
    ReleaseInstanceLock();
    tarnix::formats::release_program_data();
}

}  // namespace tarnix::app
