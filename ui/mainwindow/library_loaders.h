// The workspace's library loaders: one library manager per kind, built with the workspace and
// run by the start-up steps once the library databases are registered.
#pragma once

#include <memory>
#include <string>

#include "ui/mainwindow/workspace_parts.h"

class CQB_LogFile;
class CQB_VemoLibraryDatabases;
class CQB_VemoMyLibraryManager;
class CQB_VemoFileEntryFolder;
class CQB_VemoWorkspaceUI;

class CQB_VemoLibraryLoaderPart : public CQB_VemoWorkspacePart {
public:
    explicit CQB_VemoLibraryLoaderPart(std::unique_ptr<CQB_VemoMyLibraryManager> manager);
    ~CQB_VemoLibraryLoaderPart() override;

    CQB_VemoMyLibraryManager& GetManager() const { return *manager_; }
    // The manager's Init on the set, writing to the start-up log while it runs.
    bool Load(CQB_VemoLibraryDatabases* databases, CQB_LogFile* log);

private:
    std::unique_ptr<CQB_VemoMyLibraryManager> manager_;
};

namespace tarnix::ui {

// The loader of a loader kind; null for other kinds.
std::unique_ptr<CQB_VemoWorkspacePart> MakeLibraryLoader(CQB_VemoWorkspacePartKind kind);

// The fonts library's entries follow a refilled font list (its old records are gone).
void RefillFontsLibrary(CQB_VemoWorkspacePart* part);

// The workspace's root entry of the library trees: an unnamed folder the folder step makes once
// (a second pass keeps it, the trees hang from it); null before. It goes with the workspace.
CQB_VemoFileEntryFolder* MakeLibraryRoot(const CQB_VemoWorkspaceUI& workspace);
CQB_VemoFileEntryFolder* GetLibraryRoot(const CQB_VemoWorkspaceUI& workspace);
void ReleaseLibraryRoot(const CQB_VemoWorkspaceUI& workspace);

// One line per loader: its kind, its Init count and each top folder with its folder and file
// counts; for scripted runs.
std::string DescribeLibraryLoader(const char* name, const CQB_VemoLibraryLoaderPart* loader);

// The workspace's libraries let go of their databases and the program's set is closed, so every
// write made so far is on disk; the trees stay until the workspace goes.
void CloseLibraries(CQB_VemoWorkspaceUI& workspace);

}  // namespace tarnix::ui
