// Script verbs of the main window: its bars, menus, pictures and reports, its open designs and
// their pages.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "app/section_script_steps.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "framework/controls/address_opener.h"
#include "imaging/import/media_importer_registry.h"
#include "library/account/online_account.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/cutting/settings/cut_settings_script.h"
#include "ui/dialogs/effects/tiling_dialog.h"
#include "ui/mainwindow/bars/quick_bar.h"
#include "ui/mainwindow/bars/status_bar.h"
#include "ui/mainwindow/bars/tools_panel.h"
#include "ui/mainwindow/online_account_wiring.h"
#include "ui/mainwindow/sysinfo/system_probes.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::app::script {

namespace {

using namespace ::win;

// The tool palette: the highlighted button's tool (or none), the buttons with a window and
// whether a flyout is open.
bool write_palette(CQB_VemoWorkspaceDialog& window, const std::string& path) {
    auto* palette = dynamic_cast<CQB_VemoToolsUI*>(window.GetToolsPanel());
    if (!palette) {
        return false;
    }
    std::ofstream out(path);
    CQB_VemoToolsButtonUI* lit = palette->Highlighted();
    out << "highlighted " << (lit ? std::to_string(lit->GetToolId()) : std::string("none")) << "\n";
    int bound = 0;
    int open = 0;
    for (int i = 0; i < tarnix::ui::kToolPaletteButtonCount; ++i) {
        const CQB_VemoToolsButton* b =
            palette->GetButton(static_cast<tarnix::ui::ToolPaletteButton>(i));
        bound += b->IsBound() ? 1 : 0;
        open += b->Flyout() && IsWindowVisible(b->Flyout()->GetHwnd()) ? 1 : 0;
    }
    out << "bound " << bound << "\nflyouts-open " << open << "\n";
    return static_cast<bool>(out);
}

bool bar_shown(const CQB_VemoWorkspaceBar* bar) {
    return bar && bar->GetBarWindow() && IsWindowVisible(bar->GetBarWindow());
}

// The bars as a person sees them: which are shown, the zoom box and the two status fields.
bool write_bars(CQB_VemoWorkspaceDialog& window, const std::string& path) {
    std::ofstream out(path);
    auto utf8 = [](const std::wstring& text) {
        return CQB_WString(text.c_str()).ToUtf8StdString();
    };
    out << "quick-bar " << (bar_shown(window.GetQuickBar()) ? "shown" : "hidden") << "\n";
    out << "tool-palette " << (bar_shown(window.GetToolsPanel()) ? "shown" : "hidden") << "\n";
    out << "status-bar " << (bar_shown(window.GetStatusBar()) ? "shown" : "hidden") << "\n";
    if (CQB_VemoStatusBarUI* status = window.GetStatusBarUI()) {
        out << "zoom-box " << utf8(status->ZoomBox().GetText()) << "\n";
        out << "position " << utf8(status->GetFieldText(0)) << "\n";
        out << "message " << utf8(status->GetFieldText(1)) << "\n";
    }
    return static_cast<bool>(out);
}

// What the main window's start-up left: the bound menu objects, the Help items the menu update
// removes, the Language popup, the raster importers in their order and the printer object.
bool write_startup_state(CQB_VemoWorkspaceDialog& window, const std::string& path) {
    std::ofstream out(path);
    out << "bound";
    for (int i = 0; i < kMainMenuObjectCount; ++i) {
        if (window.GetMenuObject(i)->GetHandle()) {
            out << " " << i;
        }
    }
    const HMENU help = window.GetMenuObject(kHelpMenuObject)->GetHandle();
    for (const UINT id : {UINT(tarnix::cmd::kHelpInstallDriver),
                          UINT(tarnix::cmd::kHelpInstallAutoImportPlugins)}) {
        wchar_t text[64] = {};
        out << "\nhelp " << id << " "
            << (help && GetMenuStringW(help, id, text, 64, MF_BYCOMMAND) > 0 ? 1 : 0);
    }
    const HMENU language = window.GetMenuObject(kLanguageMenuObject)->GetHandle();
    out << "\nlanguage " << (language ? GetMenuItemID(language, 0) : 0u) << "\nimporters";
    if (const CQB_MediaImporterRegistry* importers = window.GetMediaImporters()) {
        for (const CQB_MediaImporterRegistry::Entry& entry : importers->GetExtensionTable()) {
            std::wstring joined;
            for (const std::wstring& extension : entry.list.extensions) {
                joined += (joined.empty() ? L"" : L"+") + extension;
            }
            CQB_WString wide(joined.c_str());
            out << " " << wide.ToUtf8StdString();
        }
    }
    out << "\nprinter " << (window.GetPrinter() ? 1 : 0) << "\n";
    return static_cast<bool>(out);
}

// A file the main window's dialog writes: the step's path, and the error when it is not written.
template <bool (*Write)(CQB_VemoWorkspaceDialog&, const std::string&)>
void window_file(Step& s) {
    const std::string path = s.rest();
    auto* window = dynamic_cast<CQB_VemoWorkspaceDialog*>(s.canvas->workspace);
    if (!window || !Write(*window, path)) {
        cannot_write(path);
    }
}

void window_status_bar(Step& s) {
    auto* window = dynamic_cast<CQB_VemoWorkspaceDialog*>(s.canvas->workspace);
    CQB_VemoStatusBarUI* status = window ? window->GetStatusBarUI() : nullptr;
    const std::string word = s.rest();
    if (!status) {
        std::cerr << "tarnix: " << s.verb << ": the main window has no status bar\n";
    } else if (s.verb == "zoom-box") {
        // Typed into the box, then applied as leaving the box applies it.
        status->ZoomBox().SetText(CQB_WString(word.c_str()).c_str(), true);
        status->ApplyTypedZoom();
    } else {
        int index = -1;
        std::istringstream(word) >> index;
        status->ZoomList().SetSelection(index);
        status->ApplyListChoice();
    }
}

void window_toggle_bar(Step& s) {
    // As the View menu's items do.
    auto* window = dynamic_cast<CQB_VemoWorkspaceDialog*>(s.canvas->workspace);
    const std::string word = s.rest();
    const unsigned item = word == "quick"    ? CQB_VemoWorkspaceDialog::kToolbarItem
                          : word == "status" ? CQB_VemoWorkspaceDialog::kStatusBarItem
                                             : 0;
    if (item == 0 || !window) {
        std::cerr << "tarnix: toggle-bar needs quick or status\n";
    } else {
        window->OnCommand(static_cast<int>(item), nullptr);
    }
}

void window_reinitialize(Step& s) {
    // The folder and data steps again, as after a settings reset.
    const bool done = tarnix::ui::main_window_of(*s.canvas)->Reinitialize();
    std::cout << "tarnix: " << (done ? "reinitialized" : "not reinitialized") << "\n";
}

void window_account_server(Step& s) {
    // The setting for this run, as the settings record would give it.
    const std::string address = s.rest();
    GetAppSettings().account_server = CQB_WString::FromUtf8(address.c_str());
    if (!tarnix::ui::ApplyAccountServerSetting(GetAppSettings())) {
        std::cerr << "tarnix: account-server " << address << ": refused\n";
    }
}

void window_addresses_opened(Step& s) {
    // The run goes on without another program: each address the desktop would open is a line.
    const std::string path = s.rest();
    std::ofstream(path, std::ios::trunc);
    SetAddressOpener([path](const std::wstring& address) {
        std::ofstream out(path, std::ios::app);
        out << CQB_WString(address.c_str()).ToUtf8StdString() << "\n";
        return static_cast<bool>(out);
    });
}

const VerbTable kMainWindowVerbs{
    "Main window",
    "",
    {{"palette", "palette PATH", window_file<write_palette>,
      "writes the tool palette's state: the highlighted button's tool (or none), the buttons "
      "with a window and the open flyouts"},
     {"bars", "bars PATH", window_file<write_bars>,
      "writes which bars show, the zoom box's text and the status bar's two fields"},
     {"toggle-bar", "toggle-bar quick|status", window_toggle_bar,
      "shows or hides the quick bar or the status bar as the View menu's items do"},
     {"zoom-box", "zoom-box TEXT", window_status_bar,
      "typed into the status bar's zoom box, then applied as leaving the box applies it"},
     {"zoom-list", "zoom-list INDEX", window_status_bar, "the zoom list's entry chosen"},
     {"startup-state", "startup-state PATH", window_file<write_startup_state>,
      "writes what the start-up left: the bound menu objects, the Help items the menu update "
      "removes, the Language popup, the raster importers and the printer object"},
     {"reinitialize", "reinitialize", window_reinitialize,
      "runs the start-up folder and data steps again, as after a settings reset"},
     {"addresses-opened", "addresses-opened PATH", window_addresses_opened,
      "from here on, each address handed to the desktop's browser is written to PATH as a line "
      "instead of opened"},
     {"account-server", "account-server ADDRESS", window_account_server,
      "sets the \"account_server\" setting for the run (the store and account server's origin: "
      "\"https\", or \"http\" to the loopback host; any other address keeps the program's own and "
      "is reported as refused)"}},
    Needs::kCanvas};

}  // namespace

}  // namespace tarnix::app::script
