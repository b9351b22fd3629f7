#include "app/library_script.h"

#include <exception>
#include <fstream>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/fills/image_cache.h"
#include "library/db/library_db.h"
#include "library/entries/file_entry.h"
#include "ui/library/library_window.h"
#include "ui/mainwindow/app_folder_paths.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/library_loaders.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app {

bool write_library_state(const CQB_VemoWorkspaceUI& workspace, const std::string& path) {
    std::ofstream out(path);
    out << "databases";
    if (const CQB_VemoLibraryDatabases* databases = FindLibraryDatabases()) {
        for (const auto& index : databases->indexes) {
            out << " " << index->name.ToUtf8StdString() << "=" << (index->IsOpen() ? 1 : 0);
        }
    }
    out << "\n";
    static constexpr struct {
        const char* name;
        CQB_VemoWorkspacePartKind kind;
    } kLoaders[] = {{"designs", CQB_VemoWorkspacePartKind::kMyLibraryLoader},
                    {"fonts", CQB_VemoWorkspacePartKind::kFontsLoader},
                    {"projects", CQB_VemoWorkspacePartKind::kProjectsLoader},
                    {"patterns", CQB_VemoWorkspacePartKind::kPatternsLoader},
                    {"mats", CQB_VemoWorkspacePartKind::kMatTemplatesLoader}};
    for (const auto& loader : kLoaders) {
        out << tarnix::ui::DescribeLibraryLoader(
            loader.name,
            dynamic_cast<const CQB_VemoLibraryLoaderPart*>(workspace.GetPart(loader.kind)));
    }
    const CQB_VemoFileEntryFolder* root = tarnix::ui::GetLibraryRoot(workspace);
    out << "root " << (root != nullptr ? 1 : 0) << "\n";
    out << "pattern-store " << GetPatternCache().Size() << "\n";
    return static_cast<bool>(out);
}

bool write_app_folders(const std::string& path) {
    std::ofstream out(path);
    static constexpr struct {
        const char* name;
        const CQB_FilePath& (*folder)();
    } kFolders[] = {{"pens", &tarnix::ui::PensFolder},
                    {"palettes", &tarnix::ui::PalettesFolder},
                    {"mats", &tarnix::ui::MatsFolder},
                    {"line-styles", &tarnix::ui::LineStylesFolder},
                    {"cut-plugins", &tarnix::ui::CutPluginsFolder}};
    for (const auto& folder : kFolders) {
        out << folder.name << " " << folder.folder().GetPathUtf8() << "\n";
    }
    return static_cast<bool>(out);
}

bool run_library_window_step(CQB_VemoWorkspaceUI& workspace, const std::string& verb,
                             const std::string& argument,
                             bool (*save_png)(::win::HWND, const std::string&)) {
    CQB_VemoMyLibraryDialog* window = tarnix::ui::GetLibraryWindow(workspace);
    if (window == nullptr) {
        return false;
    }
    if (verb == "library-window") {
        if (argument == "toggle") {
            workspace.OnLibrary();
            return true;
        }
        return (argument == "show" || argument == "hide") && window->ShowLibrary(argument == "show");
    }
    if (verb == "library-tab") {
        try {
            return window->SelectView(std::stoi(argument));
        } catch (const std::exception&) {
            return false;
        }
    }
    if (verb == "library-folder") {
        CQB_VemoMyLibraryViewUI* view = window->GetCurrentView();
        CQB_VemoFileEntry* folder =
            view != nullptr ? view->FindFolder(CQB_WString::FromUtf8(argument.c_str()).c_str())
                            : nullptr;
        return folder != nullptr && view->Tree().SelectEntry(folder);
    }
    if (verb == "library-png") {
        return window->GetHwnd() && save_png(window->GetHwnd(), argument);
    }
    return false;
}

}  // namespace tarnix::app
