// The first start-up steps: folders, set-up files, language code, cutter catalogue; and the small
// services that belong to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CQB_AppSettings;
class CQB_FilePath;

// Makes sure the temporary subfolder exists (an error box otherwise), points the import folder
// into it, finds the set-up folder, reads the installer file and the language code, and loads
// the language library. False when the temporary folder could not be made.
bool InitSetupDataPaths();
bool InitSetupDataPaths(CQB_AppSettings& settings);
// The store value holding the modification time of the set-up cutter file last taken over.
inline constexpr const wchar_t* kInitCutterAppliedValue = L"init_cutter_applied";

// Builds the cutter registries and the plug-in folder and takes over the set-up cutter file
// once per user and file version. False when no cutter catalogue was handed in, or when the
// set-up cutter file exists, was not taken over yet and cannot be read.
bool InitCutterCatalogAndPluginFolder();
bool InitCutterCatalogAndPluginFolder(CQB_AppSettings& settings);

// "lang_code" from the store, when it is a language code; false when the key cannot be read.
bool ReadLanguageCode(CQB_AppSettings& settings);
// The one-time set-up language file: its code (up to 10 bytes before ";", "_" as "-", upper
// case) replaces the language code when it is one; the file is deleted afterwards.
void ReadSetupLanguageCode(CQB_AppSettings& settings, const CQB_FilePath& path);
// The code a set-up language file's bytes name (up to 10 bytes, ending at ";" or a zero byte);
// empty when they name no language code.
std::wstring SetupLanguageCodeFromBytes(const std::uint8_t* bytes, std::size_t size);
// A language code: letters, optionally "-" and a region of letters or digits. Anything else (a
// path, a dot, a separator) is refused before it can reach a file name.
bool IsLanguageCode(const wchar_t* code);
// The language pack file of a code of the language table ("VEMO5_FR.dll"); empty for "EN" and any
// code not in the table (the comparison is exact). Only these fixed names ever reach a path.
std::wstring LanguagePackFileName(const std::wstring& code);
// Whether the code, in upper or lower case, is one of the language table's ("EN" included).
bool IsLanguageTableCode(const std::wstring& code);

// The "Hints" folder of the program's installed data, where the hint pages are.
void GetInstalledHintFolder(CQB_FilePath& out);
// "<name>_<code>.html" in the folder when that file exists, else "<name>.html".
void GetLocalizedHintPagePath(const CQB_AppSettings& settings, const wchar_t* name,
                              const CQB_FilePath& folder, CQB_FilePath& out);
// That page, when the file exists; false (and no page to show) when it does not.
bool FindLocalizedHintPage(const CQB_AppSettings& settings, const wchar_t* name,
                           const CQB_FilePath& folder, CQB_FilePath& out);
// Writes "app_path" and "import_path"; false when the key cannot be written.
bool SaveAppPaths();
bool SaveAppPaths(const CQB_AppSettings& settings);
// Reads the user name and sealed token of account 1 or 2.
void ReadAccountCredentials(CQB_AppSettings& settings, int account);
// The factor of an import scale code: 1 → 0.125 ... 8 → 10; any other code 0.1.
double DxfImportFactor(int code);

// The four start-up steps in order, each run whatever the others reported.
struct StartupReport {
    bool setup_paths = false;
    bool cutter_catalog = false;
    bool settings_loaded = false;
    bool ok() const { return setup_paths && cutter_catalog && settings_loaded; }
};
StartupReport RunStartupSteps(CQB_AppSettings& settings);
