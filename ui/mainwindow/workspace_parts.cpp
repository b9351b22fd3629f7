// The inert parts the workspace holds until each window's own class is built.
#include "ui/mainwindow/workspace_parts.h"

#include "cutting/drivers/local_network_jobs.h"

bool CQB_VemoCutWindowPart::StartReceivedJob(
    CQB_VemoCutter*, std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob>) {
    return false;
}

std::unique_ptr<CQB_VemoWorkspacePart> CQB_VemoWorkspaceParts::BuildPart(
    CQB_VemoWorkspacePartKind, CQB_VemoWorkspaceUI&) {
    return std::make_unique<CQB_VemoWorkspacePart>();
}

std::unique_ptr<CQB_VemoCutWindowPart> CQB_VemoWorkspaceParts::BuildCutWindow(
    CQB_VemoWorkspaceUI&) {
    return std::make_unique<CQB_VemoCutWindowPart>();
}

void CQB_VemoWorkspaceParts::DestructionStep(int) {}

CQB_VemoWorkspaceParts& DefaultWorkspaceParts() {
    static CQB_VemoWorkspaceParts parts;
    return parts;
}
