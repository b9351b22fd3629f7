#include "app/download_script.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/files/file_path.h"
#include "formats/project/designs_not_purchased.h"
#include "library/download/download_manager.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/downloads/download_window.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app {
namespace {

CQB_VemoDownloadManagerDialog* store_window(const CQB_VemoWorkspaceUI& workspace) {
    return dynamic_cast<CQB_VemoDownloadManagerDialog*>(
        workspace.GetPart(CQB_VemoWorkspacePartKind::kDownloadWindow));
}

std::string cell_text(::win::HWND list, int row, int column) {
    wchar_t text[256] = {};
    ::win::LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    ::win::SendMessageW(list, ::win::LVM_GETITEMTEXTW, static_cast<::win::WPARAM>(row),
                        reinterpret_cast<::win::LPARAM>(&item));
    return CQB_WString(text).ToUtf8StdString();
}

}  // namespace

bool show_download_window(CQB_VemoWorkspaceUI& workspace, int which) {
    constexpr std::uint32_t kRefresh = CQB_VemoDownloadManagerDialog::kShowRefresh;
    return which == 0 ? workspace.ShowDownloadManager(kRefresh)
                      : workspace.ShowAccountDownloadManager(kRefresh);
}

bool queue_download(CQB_VemoWorkspaceUI& workspace, const std::string& address,
                    const std::string& type, const std::string& name) {
    CQB_VemoDownloadManagerDialog* window = store_window(workspace);
    if (window == nullptr || window->GetManager() == nullptr || name.empty()) {
        return false;
    }
    CQB_VemoDownloadManager& manager = *window->GetManager();
    auto item = std::make_unique<CQB_VemoDownloadManagerItem>();
    item->SetId(static_cast<std::uint32_t>(manager.ItemCount() + 1));
    item->SetAddress(address);
    item->SetFileType(CQB_WString::FromUtf8(type.c_str()).c_str());
    item->SetName(CQB_WString::FromUtf8(name.c_str()).c_str());
    manager.AddItem(std::move(item));
    return workspace.ShowDownloadManager(CQB_VemoDownloadManagerDialog::kShowRefresh |
                                         CQB_VemoDownloadManagerDialog::kShowStart);
}

bool write_download_state(CQB_VemoWorkspaceUI& workspace, const std::string& path, int which) {
    CQB_VemoDownloadManagerDialog* window =
        which == 0 ? store_window(workspace)
                   : dynamic_cast<CQB_VemoDownloadManagerDialog*>(workspace.GetPart(
                         CQB_VemoWorkspacePartKind::kAccountDownloadWindow));
    std::ofstream out(path);
    if (window == nullptr || window->GetManager() == nullptr || !out) {
        return false;
    }
    CQB_VemoDownloadManager& manager = *window->GetManager();
    manager.WaitUntilIdle(10000);
    window->DeliverReports();
    const ::win::HWND list = window->List().GetHwnd();
    out << "window visible=" << (::win::IsWindowVisible(window->GetHwnd()) ? 1 : 0)
        << " rows=" << window->List().GetItemCount() << "\n";
    for (std::size_t i = 0; i < manager.ItemCount(); ++i) {
        const CQB_VemoDownloadManagerItem& item = *manager.ItemAt(static_cast<int>(i));
        out << item.GetName().ToUtf8StdString() << " " << item.GetState() << " "
            << item.GetProgress() << " " << item.GetFilePath().GetPathUtf8() << " | "
            << cell_text(list, static_cast<int>(i), 4) << "\n";
    }
    return true;
}

bool show_designs_not_purchased(CQB_VemoWorkspaceUI& workspace, const std::string& titles) {
    std::istringstream in(titles);
    bool any = false;
    for (std::string title; std::getline(in, title, ',');) {
        if (!title.empty()) {
            tarnix::formats::AddDesignNotPurchased(CQB_WString::FromUtf8(title.c_str()).c_str());
            any = true;
        }
    }
    workspace.ShowDesignsNotPurchased();
    return any;
}

namespace {

void downloads_verb(script::Step& s) {
    int which = 0;
    s.line >> which;
    if (!show_download_window(*tarnix::ui::main_window_of(*s.canvas), which)) {
        std::cerr << "tarnix: no download window " << which << "\n";
    }
}

void download_queue_verb(script::Step& s) {
    std::string address;
    std::string type;
    s.line >> address >> type;
    const std::string name = s.rest();
    if (!queue_download(*tarnix::ui::main_window_of(*s.canvas), address, type, name)) {
        std::cerr << "tarnix: cannot queue " << name << "\n";
    }
}

void not_purchased_verb(script::Step& s) {
    if (!show_designs_not_purchased(*tarnix::ui::main_window_of(*s.canvas), s.rest())) {
        std::cerr << "tarnix: not-purchased: no title\n";
    }
}

void download_state_verb(script::Step& s) {
    // "[1] PATH": the store's window, or with 1 the library account's.
    std::string path = s.rest();
    int which = 0;
    if (path.rfind("1 ", 0) == 0) {
        which = 1;
        path = path.substr(2);
    }
    if (!write_download_state(*tarnix::ui::main_window_of(*s.canvas), path, which)) {
        script::cannot_write(path);
    }
}

const script::VerbTable kDownloadVerbs{
    "Downloads",
    "",
    {{"downloads", "downloads N", downloads_verb,
      "shows download window N (0 the store's, as a dropped \".vemoorder\" order file opens it, "
      "1 the library account's, as a dropped \".vemoorder2\" does; no menu item opens either)"},
     {"download-queue", "download-queue ADDRESS TYPE NAME", download_queue_verb,
      "queues one file of that file type (\"vemo\", \"plyx5\", ...) in the store's window and "
      "starts the queue (an \"https\" address, or \"http\" to the loopback host)"},
     {"download-state", "download-state [1] PATH", download_state_verb,
      "waits for the running transfer to end and writes whether the window shows, its row count "
      "and per item its name, state, progress, filed path and the row's status text (1: the "
      "library account's window)"},
     {"not-purchased", "not-purchased TITLE,TITLE...", not_purchased_verb,
      "makes those titles the designs an opened project uses without owning them and shows them "
      "as the main window does after loading such a project (the \"Not Purchased\" window, OK "
      "closes it)"}},
    script::Needs::kCanvas};

}  // namespace

}  // namespace tarnix::app
