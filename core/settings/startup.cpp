// Start-up steps: temporary and set-up folders, installer and language files, cutter catalogue.
#include "core/settings/startup.h"

#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "core/settings/app_settings.h"
#include "core/settings/edition.h"
#include "core/settings/prefs_manager.h"
#include "core/settings/secret_seal.h"
#include "core/settings/settings_services.h"
#include "core/settings/settings_store.h"
#include "core/system/debug_log.h"
#include "core/text/wstring.h"
#include "platform/sys/code_page.h"
#include "platform/sys/files.h"
#include "platform/sys/last_error.h"
#include "platform/sys/text_case.h"
#include "resources/common_strings.h"

namespace {

using tarnix::core::settings_services;

constexpr unsigned kStringError = tarnix::resources::kErrorCaption;
constexpr unsigned kStringTempFolderFailed = 156;
constexpr std::size_t kSetupLangMaxBytes = 64 * 1024;
constexpr std::size_t kLanguageCodeMaxChars = 16;
constexpr std::int32_t kMakerIdEditionFive = 71;

bool is_ascii_letter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct LanguagePack {
    const wchar_t* code;
    const wchar_t* file;
};

// The language table, tested in this order; "EN" and every code not listed select no pack.
constexpr LanguagePack kLanguagePacks[] = {
    {L"FR", L"VEMO5_FR.dll"}, {L"DE", L"VEMO5_DE.dll"}, {L"ES", L"VEMO5_ES.dll"},
    {L"IT", L"VEMO5_IT.dll"}, {L"JA", L"VEMO5_JA.dll"}, {L"NL", L"VEMO5_NL.dll"},
    {L"NO", L"VEMO5_NO.dll"}, {L"PT", L"VEMO5_PT.dll"}, {L"RU", L"VEMO5_RU.dll"},
    {L"ZH", L"VEMO5_ZH.dll"}, {L"ZH-HANS", L"VEMO5_ZH.dll"}, {L"ZH-HANT", L"VEMO5_ZH_HANT.dll"},
};
constexpr const wchar_t* kEnglishCode = L"EN";

CQB_FilePath setup_folder() {
    CQB_FilePath maker;
    maker.SetInSpecialFolder(kMakerFolderName, kCsidlCommonDocuments, 1);
    CQB_FilePath folder;
    folder.SetInFolder(maker, L"Setup");
    if (folder.IsEmpty() || !folder.Exists()) {
        maker.SetInSpecialFolder(kMakerFolderName, kCsidlCommonAppData, 1);
        folder.SetInFolder(maker, L"Setup");
    }
    return folder;
}

}  // namespace

bool IsLanguageCode(const wchar_t* code) {
    if (code == nullptr) {
        return false;
    }
    const std::wstring text = code;
    if (text.empty() || text.size() > kLanguageCodeMaxChars) {
        return false;
    }
    const std::size_t dash = text.find(L'-');
    const std::wstring language = text.substr(0, dash);
    if (language.empty() || language.size() > 10) {
        return false;
    }
    for (wchar_t c : language) {
        if (!is_ascii_letter(c)) {
            return false;
        }
    }
    if (dash == std::wstring::npos) {
        return true;
    }
    const std::wstring region = text.substr(dash + 1);
    if (region.empty() || region.size() > 8) {
        return false;
    }
    for (wchar_t c : region) {
        if (!is_ascii_letter(c) && !(c >= L'0' && c <= L'9')) {
            return false;
        }
    }
    return true;
}

std::wstring LanguagePackFileName(const std::wstring& code) {
    for (const LanguagePack& pack : kLanguagePacks) {
        if (code == pack.code) {
            return pack.file;
        }
    }
    return {};
}

bool IsLanguageTableCode(const std::wstring& code) {
    const std::wstring upper = tarnix::platform::upper_ascii(code);
    return upper == kEnglishCode || !LanguagePackFileName(upper).empty();
}

bool ReadLanguageCode(CQB_AppSettings& settings) {
    CQB_PrefsManager prefs;
    if (!OpenProgramSettings(prefs, CQB_PrefsManager::kAccessRead)) {
        return false;
    }
    CQB_WString code;
    if (prefs.ReadString(L"lang_code", code) && !code.IsEmpty() && IsLanguageCode(code.c_str())) {
        settings.lang_code = code;
    }
    return true;
}

std::wstring SetupLanguageCodeFromBytes(const std::uint8_t* bytes, std::size_t size) {
    std::string code;
    for (std::size_t i = 0; i < size && i < 10 && bytes[i] != ';' && bytes[i] != 0; ++i) {
        const char c = static_cast<char>(bytes[i]);
        code.push_back(c == '_' ? '-'
                                : (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c));
    }
    // An editor's line break is not part of the code.
    while (!code.empty() && is_ascii_space(code.back())) {
        code.pop_back();
    }
    const std::wstring wide = tarnix::platform::ansi_to_wide(code);
    return IsLanguageCode(wide.c_str()) ? wide : std::wstring();
}

void ReadSetupLanguageCode(CQB_AppSettings& settings, const CQB_FilePath& path) {
    if (path.IsEmpty() || !path.Exists()) {
        return;
    }
    std::vector<std::uint8_t> bytes;
    if (tarnix::platform::read_file(path.GetPathUtf8(), bytes, kSetupLangMaxBytes)) {
        const std::wstring code = SetupLanguageCodeFromBytes(bytes.data(), bytes.size());
        if (!code.empty()) {
            settings.lang_code.Set(code.c_str());
        }
    }
    if (path.Exists()) {
        path.DeleteFile();
    }
}

void GetInstalledHintFolder(CQB_FilePath& out) {
    out.SetInSpecialFolder(L"Hints", kCsidlCommonAppData, 0);
}

void GetLocalizedHintPagePath(const CQB_AppSettings& settings, const wchar_t* name,
                              const CQB_FilePath& folder, CQB_FilePath& out) {
    const std::wstring base = name != nullptr ? name : L"";
    const bool suffixed = !settings.lang_code.IsEmpty() &&
                          !settings.lang_code.Equals(L"EN", true) &&
                          IsLanguageCode(settings.lang_code.c_str());
    std::wstring file = base;
    if (suffixed) {
        file += L"_";
        file += settings.lang_code.c_str();
    }
    out.SetInFolder(folder, (file + L".html").c_str());
    if (suffixed && (out.IsEmpty() || !out.Exists())) {
        out.SetInFolder(folder, (base + L".html").c_str());
    }
}

bool FindLocalizedHintPage(const CQB_AppSettings& settings, const wchar_t* name,
                           const CQB_FilePath& folder, CQB_FilePath& out) {
    GetLocalizedHintPagePath(settings, name, folder, out);
    return !out.IsEmpty() && out.Exists();
}

bool SaveAppPaths() {
    return SaveAppPaths(GetAppSettings());
}

bool SaveAppPaths(const CQB_AppSettings& settings) {
    CQB_PrefsManager prefs;
    if (!OpenProgramSettings(prefs, CQB_PrefsManager::kAccessWrite)) {
        return false;
    }
    prefs.WriteString(L"app_path", settings.app_path.GetPath().c_str());
    prefs.WriteString(L"import_path", settings.import_path.GetPath().c_str());
    return true;
}

void ReadAccountCredentials(CQB_AppSettings& settings, int account) {
    CQB_PrefsManager prefs;
    if (!OpenProgramSettings(prefs, CQB_PrefsManager::kAccessRead)) {
        return;
    }
    const bool first = account != 2;
    CQB_WString& user = first ? settings.share_username : settings.share_username2;
    CQB_WString& token = first ? settings.stoken : settings.stoken2;
    CQB_WString name;
    user = prefs.ReadString(first ? L"share_username" : L"share_username2", name) ? name
                                                                                  : CQB_WString();
    token.Set(L"");
    std::vector<std::uint8_t> sealed;
    if (prefs.ReadBinaryWhole(first ? L"stoken" : L"stoken2", sealed) > 0) {
        tarnix::core::open_sealed_text(sealed, tarnix::core::legacy_token_key(user), token);
    }
}

double DxfImportFactor(int code) {
    switch (code) {
        case 1:
            return 0.125;
        case 2:
            return 0.25;
        case 3:
            return 0.5;
        case 4:
            return 1;
        case 5:
            return 2;
        case 6:
            return 4;
        case 7:
            return 8;
        case 8:
            return 10;
        default:
            return 0.1;
    }
}

bool InitSetupDataPaths() {
    return InitSetupDataPaths(GetAppSettings());
}

bool InitSetupDataPaths(CQB_AppSettings& settings) {
    auto& services = settings_services();
    const bool temp_ok = EnsureProgramTempFolder();
    if (!temp_ok && services.show_error) {
        CQB_WString caption(kStringError);
        CQB_WString format(kStringTempFolderFailed);
        CQB_WString text;
        text.Format(format.IsEmpty() ? L"Unable to create the temp folder: %d" : format.c_str(),
                    static_cast<int>(tarnix::platform::last_file_error()));
        services.show_error(caption.IsEmpty() ? CQB_WString(L"Error") : caption, text);
    }
    settings.import_path.SetInTempFolder(L"Import", true);
    const CQB_FilePath setup = setup_folder();
    CQB_FilePath installer;
    installer.SetInExeFolder(L"Installer.xml");
    if (services.read_installer_file) {
        settings.installer_found = services.read_installer_file(installer);
    }
    settings.init_cutter_path.SetInFolder(setup, L"Init_Cutter.xml");
    ReadLanguageCode(settings);
    CQB_FilePath setup_lang;
    setup_lang.SetInFolder(setup, L"Setup_Lang.xml");
    ReadSetupLanguageCode(settings, setup_lang);
    if (services.load_language_library) {
        services.load_language_library(settings.lang_code);
    }
    return temp_ok;
}

bool InitCutterCatalogAndPluginFolder() {
    return InitCutterCatalogAndPluginFolder(GetAppSettings());
}

bool InitCutterCatalogAndPluginFolder(CQB_AppSettings& settings) {
    auto& services = settings_services();
    CQB_VemoCutterCatalogUI* catalog = services.cutter_catalog;
    CQB_VemoCutterRegistryUI* user = catalog != nullptr ? catalog->CreateRegistry(0) : nullptr;
    CQB_VemoCutterRegistryUI* all = catalog != nullptr ? catalog->CreateRegistry(100) : nullptr;
    if (all != nullptr) {
        all->AddEditionCutters();
    }
    if (edition_kind == 5 && user != nullptr && all != nullptr) {
        for (std::size_t i = 0; i < all->GetCutterCount(); ++i) {
            CQB_VemoCutter* cutter = all->GetCutterAt(i);
            if (all->GetMakerId(cutter) == kMakerIdEditionFive) {
                user->AddCutter(cutter);
                break;
            }
        }
        user->SetCurrentCutter(user->GetCutterCount() > 0 ? user->GetCutterAt(0) : nullptr);
    }
    if (edition_kind == 0) {
        CQB_FilePath plugins;
        plugins.SetInSpecialFolder(L"VEMOCutPlugins", kCsidlPersonal, 1);
        if (!plugins.Exists()) {
            plugins.CreateFolder(true);
        }
        if (all != nullptr) {
            all->LoadCutPlugins(plugins);
        }
    }
    if (services.add_custom_mat_list) {
        services.add_custom_mat_list();
    }
    if (user == nullptr) {
        return false;
    }
    // A missing set-up cutter file is normal: the list stays as the catalogue step made it.
    if (!settings.init_cutter_path.Exists()) {
        return true;
    }
    // The set-up folder is read-only and shared, so each user takes the file over once: the
    // store remembers the modification time of the file last applied.
    std::int64_t stamp = 0;
    const bool stamped =
        tarnix::platform::file_modified_time(settings.init_cutter_path.GetPathUtf8(), stamp);
    CQB_PrefsManager prefs;
    const bool store_open = OpenProgramSettings(prefs, CQB_PrefsManager::kAccessReadWrite);
    std::int64_t applied = 0;
    if (store_open && stamped && prefs.ReadQword(kInitCutterAppliedValue, applied) &&
        applied == stamp) {
        return true;
    }
    // A file that does not parse is left alone as a missing one is: the user cannot mend the
    // shared folder, so it is logged once (its time is remembered) and start-up goes on.
    if (!user->LoadCuttersXml(settings.init_cutter_path)) {
        LogMessage(GetStartupLog(), "Start-up: %s could not be read; left alone",
                   settings.init_cutter_path.GetPathUtf8().c_str());
    }
    if (store_open && stamped) {
        prefs.WriteQword(kInitCutterAppliedValue, stamp);
    }
    return true;
}

StartupReport RunStartupSteps(CQB_AppSettings& settings) {
    StartupReport report;
    report.setup_paths = InitSetupDataPaths(settings);
    report.cutter_catalog = InitCutterCatalogAndPluginFolder(settings);
    report.settings_loaded = LoadAppSettings(settings);
    ApplyEditionDefaults(settings);
    LogMessage(GetStartupLog(), "Start-up: folders %s, cutters %s, settings %s, edition %d",
               report.setup_paths ? "ok" : "FAILED", report.cutter_catalog ? "ok" : "FAILED",
               report.settings_loaded ? "ok" : "FAILED", static_cast<int>(edition_kind));
    return report;
}
