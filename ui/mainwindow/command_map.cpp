// The workspace's command map: the ranges of items made at run time, then the fixed ids'
// registered rows.
#include "resources/command_ids.h"
#include "ui/mainwindow/workspace_ui.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "core/files/cloud_services.h"
#include "core/settings/app_settings.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/mat/custom_mats.h"
#include "document/page/selection_list.h"
#include "formats/project/plyx.h"
#include "framework/controls/address_opener.h"
#include "framework/dialogs/message_box.h"
#include "ui/canvas/control_mat.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/mainwindow/export_commands.h"
#include "ui/dialogs/layers/layers_ui.h"

CQB_WString& CustomMatSizeName() {
    static CQB_WString name;
    return name;
}

namespace {

// The index of `id` in the range of `count` ids from `first`; -1 outside it.
long index_in(unsigned id, unsigned first, std::size_t count) {
    if (id < first || id - first >= count) {
        return -1;
    }
    return static_cast<long>(id - first);
}

// A recent entry is dropped only when there is nothing left to open: a refused or cancelled open
// of a readable project keeps it.
bool project_is_gone(const CQB_FilePath& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path.GetPathUtf8(), error)) {
        return true;
    }
    CQB_VemoPlyxReader reader;
    return !reader.ProbeFile(path);
}

}  // namespace

bool CQB_VemoWorkspaceUI::OnCommand(int command_id, ::win::MSG* msg) {
    // A dismissed context menu sends 0.
    if (command_id == 0) {
        return false;
    }
    const unsigned id = static_cast<unsigned>(command_id);
    const ::win::LPARAM lparam = msg != nullptr ? msg->lParam : 0;
    if (OnCutterModelCommand(id) || OnPageCommand(id) || OnCustomMatSizeCommand(id) ||
        OnDocumentCommand(id) || OnRecentProjectCommand(id, lparam)) {
        return true;
    }
    return commands_.run(id);
}

bool CQB_VemoWorkspaceUI::OnCutterModelCommand(unsigned command_id) {
    return SelectCutterById(command_id);
}

bool CQB_VemoWorkspaceUI::OnPageCommand(unsigned command_id) {
    const long n = index_in(command_id, kFirstPageCommand,
                            static_cast<std::size_t>(page_menu_items_));
    if (n < 0) {
        return false;
    }
    GoToPage(static_cast<int>(n));
    return true;
}

bool CQB_VemoWorkspaceUI::OnCustomMatSizeCommand(unsigned command_id) {
    CQB_VemoCustomMatList* list = FindFreeCustomMatList();
    const long n = index_in(command_id, kFirstCustomMatCommand, list ? list->entries.size() : 0);
    if (n < 0) {
        return false;
    }
    if (const CQB_VemoCustomMatSize* entry = list->entries[static_cast<std::size_t>(n)].get()) {
        CustomMatSizeName() = entry->name;
        GetAppSettings().last_mat_custom = entry->name;
        SetMatSize(entry->width, entry->height);
    }
    return true;
}

bool CQB_VemoWorkspaceUI::OnDocumentCommand(unsigned command_id) {
    CQB_VemoDataList* documents = GetDataList();
    const long n =
        index_in(command_id, kFirstDocumentCommand, documents ? documents->documents.size() : 0);
    if (n < 0) {
        return false;
    }
    if (CQB_VemoDocument* document = documents->documents[static_cast<std::size_t>(n)].get()) {
        SaveViewCenter();
        documents->SetCurrentDocument(document);
        ActivateCurrentDocument(2);
    }
    return true;
}

bool CQB_VemoWorkspaceUI::OnRecentProjectCommand(unsigned command_id, ::win::LPARAM) {
    const int command = static_cast<int>(command_id);
    const CQB_FilePath* entry = recent_projects_.GetByCommand(command);
    if (entry == nullptr) {
        return false;
    }
    // Opening adds the project to the list again, which moves the entries: work on a copy.
    const CQB_FilePath project(*entry);
    if (project.GetKind() != CQB_FilePath::kLocal) {
        open_cloud_project(project);
        return true;
    }
    if (!OpenProjectRequest(project, 0) && project_is_gone(project)) {
        recent_projects_.RemoveByCommand(command);
    }
    return true;
}

void CQB_VemoWorkspaceUI::open_cloud_project(const CQB_FilePath& project) {
    CQB_CloudServiceSet& services = CloudServices();
    services.ClearAllHandlers();
    CQB_CloudService* service = services.GetServiceFor(project);
    if (service == nullptr) {
        return;
    }
    if (service->IsConnected()) {
        service->FetchFile(project, [this](const CQB_FilePath& fetched, bool failed) {
            OnCloudProjectDownloaded(fetched, failed);
        });
        return;
    }
    // The user chooses the item again once the drive is connected.
    pending_cloud_project_.Assign(project);
    service->SetMode(3);
    service->Connect([] {});
}

void CQB_VemoWorkspaceUI::OnCloudProjectDownloaded(const CQB_FilePath& fetched, bool failed) {
    if (failed) {
        ShowDownloadFailed();
        return;
    }
    OpenProjectRequest(fetched, 0);
}

void CQB_VemoWorkspaceUI::ShowDownloadFailed() {
    ShowErrorBoxRes(GetWindowHandle(), kErrorCaptionString, kDownloadFailedString);
}

CQB_VemoLayersUI* CQB_VemoWorkspaceUI::GetLayersUI() {
    if (!layers_ui_) {
        layers_ui_ = std::make_unique<CQB_VemoLayersUI>(*this);
    }
    return layers_ui_.get();
}

void CQB_VemoWorkspaceUI::OpenMakerWebShop() {
    OpenAddressOutside(kMakerWebShopAddress);
}
