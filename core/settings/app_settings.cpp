// CQB_AppSettings: defaults, user-folder paths and the record's lists.
#include "core/settings/app_settings.h"

#include <utility>

#include "core/files/program_folders.h"
#include "core/settings/settings_services.h"
#include "core/settings/workspace_layout.h"
#include "platform/sys/user_folders.h"

namespace {

// A maker folder under a special folder, created (private to the user) when missing; a failed
// creation only leaves the file error behind.
CQB_FilePath maker_folder(int folder_id) {
    CQB_FilePath folder;
    folder.SetInSpecialFolder(kMakerFolderName, folder_id, 1);
    tarnix::platform::make_folders(folder.GetPathUtf8());
    return folder;
}

}  // namespace

CQB_AppSettings::CQB_AppSettings() {
    SetDefaults();
}

CQB_AppSettings::~CQB_AppSettings() {
    if (recent_projects) {
        recent_projects->Clear();
    }
    ClearWindowLayouts();
    ClearOpenDocumentPaths();
}

void CQB_AppSettings::SetDefaults() {
    CQB_AppSettingsValues kept = *this;
    static_cast<CQB_AppSettingsValues&>(*this) = CQB_AppSettingsValues{};
    first_run = kept.first_run;
    display_units = kept.display_units;
    lang_code = std::move(kept.lang_code);
    last_fillcolor = kept.last_fillcolor;
    last_strokecolor = kept.last_strokecolor;
    init_cutter_path = kept.init_cutter_path;
    installer_found = kept.installer_found;

    ClearOpenDocumentPaths();
    app_path.SetToExeFolder();
    import_path.SetInTempFolder(L"Import", true);

    const CQB_FilePath documents = maker_folder(kCsidlPersonal);
    const CQB_FilePath shared = maker_folder(kCsidlCommonDocuments);
    user_library_path.SetInFolder(shared, L"Library");
    user_art_path.SetInFolder(shared, L"Artwork");
    my_designs_path.SetInFolder(documents, L"My Designs");
    my_projects_path.SetInFolder(documents, L"My Projects");
    project_downloads_path.SetInFolder(documents, L"Project Downloads");
    my_patterns_path.SetInFolder(documents, L"My Patterns");
    my_mats_path.SetInFolder(documents, L"My Mats");
    font_downloads_path.SetInFolder(documents, L"Font Downloads");
    design_downloads_path.SetInFolder(documents, L"Design Downloads");
    pattern_downloads_path.SetInFolder(documents, L"Pattern Downloads");
}

void CQB_AppSettings::ClearOpenDocumentPaths() {
    WStringVectorClear(open_document_paths);
}

void CQB_AppSettings::AddOpenDocumentPath(const CQB_WString& path) {
    WStringVectorAppendCopy(open_document_paths, path);
}

void CQB_AppSettings::ClearWindowLayouts() {
    window_layouts.clear();
}

CQB_VemoWorkspaceLayout* CQB_AppSettings::FindWindowLayout(const wchar_t* name) const {
    for (const auto& layout : window_layouts) {
        if (layout->name.Equals(name != nullptr ? name : L"", false)) {
            return layout.get();
        }
    }
    return nullptr;
}

CQB_AppSettings& GetAppSettings() {
    static CQB_AppSettings settings;
    return settings;
}

namespace tarnix::core {

SettingsServices& settings_services() {
    static SettingsServices services;
    return services;
}

}  // namespace tarnix::core
