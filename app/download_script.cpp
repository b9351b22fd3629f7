#include "app/download_script.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "formats/project/designs_not_purchased.h"
#include "library/download/download_manager.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/downloads/download_window.h"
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

}  // namespace tarnix::app
