// CQB_VemoAppFolders: default paths, folder creation, the configuration file, stale assets.
#include "document/instance/app_folders.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/files/program_folders.h"
#include "document/instance/family_process.h"
#include "platform/sys/code_page.h"
#include "platform/sys/files.h"
#include "platform/sys/instance_lock.h"
#include "platform/sys/last_error.h"
#include "platform/sys/user_folders.h"

namespace pf = tarnix::platform;

namespace {

using Folders = CQB_VemoAppFolders;

std::vector<std::unique_ptr<CQB_VemoAppFolders>>& registry() {
    static std::vector<std::unique_ptr<CQB_VemoAppFolders>> records;
    return records;
}

CQB_VemoAppFolders*& current_record() {
    static CQB_VemoAppFolders* record = nullptr;
    return record;
}

ConfigFileReader& config_reader() {
    static ConfigFileReader reader;
    return reader;
}

// One level, never its parents. A private folder (0700) must be a real folder of this user; an
// existing one loses group and other write access. Anything but a folder in its place fails.
bool create_folder(const CQB_FilePath& path, bool private_folder) {
    const std::string text = path.GetPathUtf8();
    if (text.empty()) {
        pf::set_last_file_error(ENOENT);
        return false;
    }
    if (pf::is_directory(text)) {
        return private_folder ? pf::ensure_private_folder(text) : true;
    }
    if (pf::path_exists(text)) {
        pf::set_last_file_error(ENOTDIR);
        return false;
    }
    return pf::make_directory(text, private_folder ? pf::kPrivateFolderMode : pf::kFolderMode);
}

// A real folder (not a link) whose entries are listed.
bool list_real_folder(const std::string& folder, std::vector<std::string>& names) {
    return pf::is_directory(folder) && !pf::is_symlink(folder) && pf::list_directory(folder, names);
}

// A run of this id left an autosave index in one of its document folders under "ru", which the
// recovery at this start still needs the working copies for.
bool has_autosave_index(std::uint32_t id) {
    CQB_FilePath ru;
    ru.SetInTempFolder(L"ru", true);
    const std::string ru_text = ru.GetPathUtf8();
    std::vector<std::string> processes;
    if (!list_real_folder(ru_text, processes)) {
        return false;
    }
    for (const std::string& process : processes) {
        if (ProcessIdOfFolderName(pf::utf8_to_wide(process)) != id) {
            continue;
        }
        const std::string process_folder = ru_text + "/" + process;
        std::vector<std::string> documents;
        if (!list_real_folder(process_folder, documents)) {
            continue;
        }
        for (const std::string& document : documents) {
            std::vector<std::string> files;
            if (!list_real_folder(process_folder + "/" + document, files)) {
                continue;
            }
            for (const std::string& file : files) {
                if (file.rfind("_vemoauto_", 0) == 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

void CQB_VemoAppFolders::SetStandardPaths() {
    CQB_FilePath& user = paths[kUserFolder];
    user.SetInSpecialFolder(kMakerFolderName, kCsidlPersonal, 1);
    paths[kProgramFolder].SetToExeFolder();
    paths[kSharedDocuments].SetInSpecialFolder(kMakerFolderName, kCsidlCommonDocuments, 1);
    paths[kLogs].SetInFolder(user, L"Logs");

    static constexpr std::pair<int, const wchar_t*> kInUserFolder[] = {
        {kMyProjects, L"My Projects"},
        {kMyDesigns, L"My Designs"},
        {kMyFonts, L"My Fonts"},
        {kMyPatterns, L"My Patterns"},
        {kMyMats, L"My Mats"},
        {kDesignDownloads, L"Design Downloads"},
        {kPatternDownloads, L"Pattern Downloads"},
        {kFontDownloads, L"Font Downloads"},
        {kProjectDownloads, L"Project Downloads"},
        {kStoreOneDownloads, L"Design Store Downloads"},
        {kStoreTwoDownloads, L"Craft Market Downloads"},
        {kSourceShapeDownloads, L"Shape Source Downloads"},
        {kSourceProjectDownloads, L"Project Source Downloads"},
        {kData, L"Data"},
        {kPens, L"Pens"},
        {kPalettes, L"Palettes"},
        {kMats, L"Mats"},
        {kGradients, L"Gradients"},
        {kLineStyles, L"Line Styles"},
        {kPresets, L"Presets"},
        {kCutPlugins, L"CutPlugins"},
    };
    for (const auto& [member, name] : kInUserFolder) {
        paths[member].SetInFolder(user, name);
    }
    paths[kFavorites].SetInFolder(paths[kData], L"Favorites");

    CQB_FilePath maker_data;
    maker_data.SetInSpecialFolder(kMakerFolderName, kCsidlAppData, 1);
    CQB_FilePath& edition = paths[kEditionData];
    edition.SetInFolder(maker_data, L"TARNIX2");
    paths[kPrefs].SetInFolder(edition, L"Prefs");
    paths[kRecovery].SetInFolder(edition, L"Recovery");
    paths[kRecent].SetInFolder(edition, L"Recent");
    paths[kSpool].SetInFolder(edition, L"Spool");
    paths[kDiagnostics].SetInTempFolder(L"dtest", true);

    CQB_FilePath assets_root;
    assets_root.SetInFolder(user, L"Assets");
    paths[kAssets].SetInFolder(assets_root, ProcessFolderName().c_str());
}

bool CQB_VemoAppFolders::CreateFolders() {
    CreateMainFolders();
    LoadConfig();
    return true;
}

bool CQB_VemoAppFolders::CreateMainFolders() {
    bool ok = true;
    CQB_FilePath assets_root(paths[kAssets].GetFolderText());
    ok = create_folder(assets_root, true) && ok;
    ok = create_folder(paths[kAssets], true) && ok;
    ok = create_folder(paths[kDiagnostics], true) && ok;

    if (!create_folder(paths[kUserFolder], false)) {
        return false;
    }
    paths[kLogs].SetInFolder(paths[kUserFolder], L"Logs");
    ok = create_folder(paths[kLogs], false) && ok;

    static constexpr int kOrder[] = {kMyProjects,
                                     kMyDesigns,
                                     kMyFonts,
                                     kMyPatterns,
                                     kMyMats,
                                     kDesignDownloads,
                                     kPatternDownloads,
                                     kFontDownloads,
                                     kProjectDownloads,
                                     kStoreOneDownloads,
                                     kStoreTwoDownloads,
                                     kData,
                                     kFavorites,
                                     kEditionData,
                                     kPrefs,
                                     kRecovery,
                                     kPens,
                                     kGradients,
                                     kLineStyles,
                                     kPresets};
    for (int member : kOrder) {
        ok = create_folder(paths[member], false) && ok;
    }
    // The user's own list of projects: nobody else reads it.
    ok = create_folder(paths[kRecent], true) && ok;
    // Wanted but not required.
    create_folder(paths[kCutPlugins], false);
    create_folder(paths[kSpool], false);
    return ok;
}

bool CQB_VemoAppFolders::LoadConfig() {
    if (paths[kEditionData].IsEmpty()) {
        return false;
    }
    CQB_FilePath file;
    file.SetInFolder(paths[kEditionData], L"VemoConfig.dat");
    const ConfigFileReader& reader = config_reader();
    if (!file.Exists() || !reader) {
        return false;
    }
    return reader(config, file);
}

void CQB_VemoAppFolders::PurgeStaleAssetFolders() {
    const std::string root = CQB_FilePath(paths[kAssets].GetFolderText()).GetPathUtf8();
    std::vector<std::string> names;
    if (root.empty() || !list_real_folder(root, names)) {
        return;
    }
    for (const std::string& name : names) {
        const std::uint32_t id = ProcessIdOfFolderName(pf::utf8_to_wide(name));
        if (id == 0 || GetFamilyProcessProductCode(id, kThisEdition) != 0 ||
            has_autosave_index(id)) {
            continue;
        }
        const std::string folder = root + "/" + name;
        if (pf::is_directory(folder) && !pf::is_symlink(folder)) {
            pf::remove_folder_files(folder);
        }
    }
}

bool CQB_VemoAppFolders::RemoveAssetsFolderAtExit() {
    const std::vector<std::uint32_t> ids = ListFamilyProcessIds();
    std::vector<std::unique_ptr<CQB_VemoProcess>> running;
    FindFamilyProcesses(running, kThisEdition, ids.data(), ids.size() * sizeof(std::uint32_t));
    const auto own = static_cast<std::uint32_t>(::getpid());
    for (const auto& process : running) {
        if (process->process_id != own) {
            return false;
        }
    }
    const std::string folder = paths[kAssets].GetPathUtf8();
    return !folder.empty() && pf::remove_folder_files(folder);
}

CQB_VemoAppFolders* GetAppFolders() {
    CQB_VemoAppFolders* record = FindAppFolders(1);
    if (record == nullptr || record->registered != 1) {
        auto made = std::make_unique<CQB_VemoAppFolders>();
        made->registered = 1;
        made->paths[Folders::kAssets].SetInTempFolder(L"Assets", true);
        made->paths[Folders::kDiagnostics].SetInTempFolder(L"dtest", true);
        record = made.get();
        registry().push_back(std::move(made));
    }
    current_record() = record;
    return record;
}

CQB_VemoAppFolders* FindAppFolders(std::uint8_t key) {
    for (const auto& record : registry()) {
        if (record->registered == key) {
            return record.get();
        }
    }
    if (key == 0 && !registry().empty()) {
        return registry().front().get();
    }
    return nullptr;
}

CQB_VemoAppFolders* CurrentAppFolders() {
    return current_record();
}

void SetConfigFileReader(ConfigFileReader reader) {
    config_reader() = std::move(reader);
}
