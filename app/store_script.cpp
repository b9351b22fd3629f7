#include "app/store_script.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/files/file_path.h"
#include "platform/backend_headless/recording_web_view.h"
#include "platform/sys/code_page.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "ui/account/store_dialog.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app {
namespace {

bool write_state(CQB_VemoStoreDialog* store, const std::string& path) {
    std::ofstream out(path);
    if (!out) {
        return false;
    }
    const ::win::HWND window = store ? store->GetHwnd() : ::win::HWND();
    out << "shown " << (window && ::win::IsWindowVisible(window) ? 1 : 0) << "\n";
    const CQB_WtlWebBrowserControl* host = store ? store->Browser().GetHost() : nullptr;
    const platform::WebView* page = host ? host->GetWebView() : nullptr;
    out << "address " << (page ? platform::wide_to_utf8(page->address()) : std::string()) << "\n";
    out << "home " << (store ? store->GetHomePageAddress().ToUtf8StdString() : std::string())
        << "\n";
    out << "back " << (page ? page->back_count() : 0) << "\n";
    // Only the headless page counts its reloads.
    const auto* recorded = dynamic_cast<const platform::RecordingWebView*>(page);
    out << "reloads " << (recorded ? recorded->reloads() : 0) << "\n";
    for (const platform::RecordingWebView::Cookie& cookie :
         recorded ? recorded->cookies() : std::vector<platform::RecordingWebView::Cookie>()) {
        out << "cookie " << cookie.name << " " << cookie.value << "\n";
    }
    return true;
}

}  // namespace

bool run_store_step(CQB_VemoWorkspaceUI& workspace, const std::string& argument) {
    std::istringstream words(argument);
    std::string action;
    words >> action;
    std::string rest;
    std::getline(words >> std::ws, rest);
    CQB_VemoStoreDialog* store = workspace.GetStoreWindow();
    if (action == "show") {
        // Posted, as the menu's command arrives: a sign-in the store asks for runs modally and
        // the script goes on inside it.
        return ::win::PostMessageW(workspace.GetHwnd(), ::win::WM_COMMAND,
                                   tarnix::cmd::kFileShareAndGetShapesGetShapes, 0) != 0;
    }
    if (action == "home") {
        CQB_WString address = CQB_WString::FromUtf8(rest.c_str());
        tarnix::ui::SetStoreHomeAddress(address.ToStdWString());
        if (store) {
            store->SetHomePageAddress(address.ToStdWString());
        }
        return !rest.empty();
    }
    if (action == "state") {
        return write_state(store, rest);
    }
    if (!store || !store->GetHwnd()) {
        return false;
    }
    if (action == "hide") {
        store->Show(false);
        return true;
    }
    const std::pair<const char*, int> buttons[] = {{"home-button", CQB_VemoStoreDialog::kHome},
                                                   {"back", CQB_VemoStoreDialog::kBack},
                                                   {"forward", CQB_VemoStoreDialog::kForward},
                                                   {"refresh", CQB_VemoStoreDialog::kRefresh}};
    for (const auto& [name, id] : buttons) {
        if (action == name) {
            ::win::SendMessageW(store->GetHwnd(), ::win::WM_COMMAND, static_cast<::win::WPARAM>(id),
                                0);
            return true;
        }
    }
    return false;
}

namespace {

void store_verb(script::Step& s) {
    const std::string argument = s.rest();
    if (!run_store_step(*tarnix::ui::main_window_of(*s.canvas), argument)) {
        std::cerr << "tarnix: store " << argument << ": not done\n";
    }
}

const script::VerbTable kStoreVerbs{
    "Store",
    "",
    {{"store", "store show|hide|home ADDRESS|home-button|back|forward|refresh|state PATH",
      store_verb,
      "the store window: show opens it as its menu command does (no menu reaches it; on a web "
      "start page it waits for the store account, asking for the sign-in when none is kept); "
      "home puts a local page (a `file://` or loopback address) in place of the start page; the "
      "buttons pressed; hide as its close box does; state writes whether it shows, the address, "
      "the home address, the pages behind, the reloads and each cookie the page was given"}},
    script::Needs::kCanvas};

}  // namespace

}  // namespace tarnix::app
