// The parts the workspace holds: the cut job driver, the library loaders, and inert parts until
// each window's own class is built.
#include "ui/mainwindow/workspace_parts.h"

#include "cutting/drivers/local_network_jobs.h"
#include "ui/cutting/driver/cut_ui.h"
#include "ui/downloads/download_window.h"
#include "ui/mainwindow/library_loaders.h"
#include "ui/mainwindow/workspace_ui.h"

std::unique_ptr<CQB_VemoWorkspacePart> CQB_VemoWorkspaceParts::BuildPart(
    CQB_VemoWorkspacePartKind kind, CQB_VemoWorkspaceUI& workspace) {
    if (auto loader = tarnix::ui::MakeLibraryLoader(kind)) {
        return loader;
    }
    if (auto download = tarnix::ui::MakeDownloadPart(kind, workspace)) {
        return download;
    }
    if (kind == CQB_VemoWorkspacePartKind::kOnlineAccount0 ||
        kind == CQB_VemoWorkspacePartKind::kOnlineAccount1) {
        return std::make_unique<CQB_VemoOnlineAccountPart>(
            kind == CQB_VemoWorkspacePartKind::kOnlineAccount0 ? CQB_VemoOnlineAccount::kStore
                                                                : CQB_VemoOnlineAccount::kLibrary);
    }
    return std::make_unique<CQB_VemoWorkspacePart>();
}

// The cut job driver: the companion app's jobs run through it and its worker.
std::unique_ptr<CQB_VemoCutWindowPart> CQB_VemoWorkspaceParts::BuildCutWindow(
    CQB_VemoWorkspaceUI& workspace) {
    return std::make_unique<CQB_VemoCutUI>(&workspace);
}

void CQB_VemoWorkspaceParts::DestructionStep(int) {}

CQB_VemoWorkspaceParts& DefaultWorkspaceParts() {
    static CQB_VemoWorkspaceParts parts;
    return parts;
}
