// The main window's download commands: its two download manager windows, the order files given
// to them, the finished downloads they hand back and "Sync Library".
#include <memory>

#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "library/entries/file_entry.h"
#include "library/managers/library_manager.h"
#include "platform/win/window.h"
#include "ui/account/missing_designs_dialog.h"
#include "ui/downloads/download_window.h"
#include "ui/library/library_window.h"
#include "ui/mainwindow/library_loaders.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/online_account_wiring.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace {

using Kind = CQB_VemoWorkspacePartKind;

// The window: the start-up makes both; a main window made without it gets them on first use.
CQB_VemoDownloadManagerDialog* window_of(CQB_VemoWorkspaceUI& workspace, Kind kind) {
    if (workspace.GetWindowHandle() != ::win::HWND()) {
        tarnix::ui::CreateDownloadWindows(workspace, workspace.GetWindowHandle());
    }
    return dynamic_cast<CQB_VemoDownloadManagerDialog*>(workspace.GetPart(kind));
}

bool show(CQB_VemoWorkspaceUI& workspace, Kind kind, std::uint32_t flags) {
    CQB_VemoDownloadManagerDialog* window = window_of(workspace, kind);
    if (window == nullptr || window->GetHwnd() == ::win::HWND()) {
        return false;
    }
    window->ShowWithFlags(flags);
    return true;
}

}  // namespace

bool CQB_VemoWorkspaceUI::ShowDownloadManager(std::uint32_t flags) {
    return show(*this, Kind::kDownloadWindow, flags);
}

bool CQB_VemoWorkspaceUI::ShowAccountDownloadManager(std::uint32_t flags) {
    return show(*this, Kind::kAccountDownloadWindow, flags);
}

bool CQB_VemoWorkspaceUI::OpenMissingDesigns(std::uint32_t kinds) {
    return RunSyncLibraryDialog(std::make_unique<CQB_VemoMissingDesignsDialogVemo>(this, kinds));
}

bool CQB_VemoWorkspaceUI::OnSyncPurchases(std::int32_t value) {
    OpenMissingDesigns(static_cast<std::uint32_t>(value));
    return true;
}

void CQB_VemoWorkspaceDialog::OpenOrderFile(int manager, const CQB_FilePath& path) {
    const Kind kind = manager == 0 ? Kind::kDownloadWindow : Kind::kAccountDownloadWindow;
    CQB_VemoDownloadManagerDialog* window = window_of(*this, kind);
    if (window == nullptr || window->GetHwnd() == ::win::HWND()) {
        return;
    }
    window->ShowWithFlags(0);
    window->OpenOrderFile(path);
}

void CQB_VemoWorkspaceDialog::ForwardDownloadFinished(const CQB_FilePath& path,
                                                      std::intptr_t value) {
    CQB_FilePath file = path;
    for (const Kind kind : {Kind::kMyLibraryLoader, Kind::kProjectsLoader, Kind::kPatternsLoader}) {
        auto* loader = dynamic_cast<CQB_VemoLibraryLoaderPart*>(GetPart(kind));
        if (loader == nullptr) {
            continue;
        }
        CQB_VemoMyLibraryManager& manager = loader->GetManager();
        // The entry is recorded in the kind's index as it loads (a newer copy of a design taking
        // the older one's place, `file` then naming it); none: not this kind's file.
        std::unique_ptr<CQB_VemoFileEntry> entry(manager.LoadFile(file, nullptr, 0));
        if (!entry) {
            continue;
        }
        CQB_VemoFileEntry* folder = manager.FolderForPath(file, manager.Root());
        if (folder == nullptr) {
            folder = manager.Root();
        }
        if (folder != nullptr && folder->AddChild(entry.get(), kChildSorted)) {
            manager.AddRecentDownload(entry.release());
        }
        break;
    }
    // The library window passes it on to the view of its kind.
    if (CQB_VemoMyLibraryDialog* library = tarnix::ui::GetLibraryWindow(*this)) {
        // A newer copy may have taken an older one's place: the file is where it stands now.
        library->OnDownloadFinished(file, static_cast<unsigned>(value));
    }
}
