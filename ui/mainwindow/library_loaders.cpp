#include "ui/mainwindow/library_loaders.h"

#include <map>
#include <sstream>

#include "library/db/library_db.h"
#include "library/entries/file_entry.h"
#include "library/managers/library_manager.h"
#include "ui/mainwindow/workspace_ui.h"

CQB_VemoLibraryLoaderPart::CQB_VemoLibraryLoaderPart(
    std::unique_ptr<CQB_VemoMyLibraryManager> manager)
    : manager_(std::move(manager)) {}

CQB_VemoLibraryLoaderPart::~CQB_VemoLibraryLoaderPart() = default;

bool CQB_VemoLibraryLoaderPart::Load(CQB_VemoLibraryDatabases* databases, CQB_LogFile* log) {
    manager_->SetDatabases(databases);
    manager_->SetLog(log);
    const bool done = manager_->Init();
    // The start-up log ends with the start-up.
    manager_->SetLog(nullptr);
    return done;
}

namespace {

// Kept beside the workspace, not in it: its class is included nearly everywhere.
std::map<const CQB_VemoWorkspaceUI*, std::unique_ptr<CQB_VemoFileEntryFolder>>& library_roots() {
    static std::map<const CQB_VemoWorkspaceUI*, std::unique_ptr<CQB_VemoFileEntryFolder>> roots;
    return roots;
}

}  // namespace

namespace tarnix::ui {

std::unique_ptr<CQB_VemoWorkspacePart> MakeLibraryLoader(CQB_VemoWorkspacePartKind kind) {
    std::unique_ptr<CQB_VemoMyLibraryManager> manager;
    switch (kind) {
        case CQB_VemoWorkspacePartKind::kMyLibraryLoader:
            manager = std::make_unique<CQB_VemoMyLibraryManager_MyLibrary>(nullptr);
            break;
        case CQB_VemoWorkspacePartKind::kFontsLoader:
            manager = std::make_unique<CQB_VemoMyLibraryManager_Fonts>(nullptr);
            break;
        case CQB_VemoWorkspacePartKind::kProjectsLoader:
            manager = std::make_unique<CQB_VemoMyLibraryManager_Projects>(nullptr);
            break;
        case CQB_VemoWorkspacePartKind::kPatternsLoader:
            manager = std::make_unique<CQB_VemoMyLibraryManager_Patterns>(nullptr);
            break;
        case CQB_VemoWorkspacePartKind::kMatTemplatesLoader:
            manager = std::make_unique<CQB_VemoMyLibraryManager_Canvas>(nullptr);
            break;
        default:
            return nullptr;
    }
    return std::make_unique<CQB_VemoLibraryLoaderPart>(std::move(manager));
}

CQB_VemoFileEntryFolder* MakeLibraryRoot(const CQB_VemoWorkspaceUI& workspace) {
    auto& root = library_roots()[&workspace];
    if (root == nullptr) {
        root = std::make_unique<CQB_VemoFileEntryFolder>();
    }
    return root.get();
}

CQB_VemoFileEntryFolder* GetLibraryRoot(const CQB_VemoWorkspaceUI& workspace) {
    const auto found = library_roots().find(&workspace);
    return found == library_roots().end() ? nullptr : found->second.get();
}

void ReleaseLibraryRoot(const CQB_VemoWorkspaceUI& workspace) {
    library_roots().erase(&workspace);
}

void RefillFontsLibrary(CQB_VemoWorkspacePart* part) {
    auto* loader = dynamic_cast<CQB_VemoLibraryLoaderPart*>(part);
    if (loader == nullptr) {
        return;
    }
    if (auto* fonts = dynamic_cast<CQB_VemoMyLibraryManager_Fonts*>(&loader->GetManager())) {
        fonts->RefillSystemFonts();
    }
}

std::string DescribeLibraryLoader(const char* name, const CQB_VemoLibraryLoaderPart* loader) {
    std::ostringstream out;
    out << name;
    if (loader == nullptr) {
        out << " none\n";
        return out.str();
    }
    const CQB_VemoMyLibraryManager& manager = loader->GetManager();
    out << " " << manager.InitCount();
    for (const CQB_VemoFileEntry* folder : manager.Root()->folders) {
        out << " [" << folder->title.ToUtf8StdString() << " " << folder->folders.size() << " "
            << folder->files.size() << "]";
    }
    out << "\n";
    return out.str();
}

void CloseLibraries(CQB_VemoWorkspaceUI& workspace) {
    for (const auto kind :
         {CQB_VemoWorkspacePartKind::kMyLibraryLoader, CQB_VemoWorkspacePartKind::kProjectsLoader,
          CQB_VemoWorkspacePartKind::kPatternsLoader,
          CQB_VemoWorkspacePartKind::kMatTemplatesLoader}) {
        if (auto* loader = dynamic_cast<CQB_VemoLibraryLoaderPart*>(workspace.GetPart(kind))) {
            loader->GetManager().ReleaseDatabases();
        }
    }
    ClearLibraryDatabases();
}

}  // namespace tarnix::ui
