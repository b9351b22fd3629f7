// Loading the settings record from the settings store at start-up and saving it at exit.
#pragma once

#include <cstdint>
#include <vector>

class CQB_AppSettings;
class CQB_PrefsManager;
class CQB_WString;

// The program's key, under the user's settings.
inline constexpr const wchar_t* kProgramSettingsKey = L"SOFTWARE\\Holvane\\Tarnix2";
// Opens that key with a CQB_PrefsManager access mode; false when it cannot be opened.
bool OpenProgramSettings(CQB_PrefsManager& prefs, int access_mode);

// Fills the record from the store; false (record untouched) when the key cannot be read.
bool LoadAppSettings();
bool LoadAppSettings(CQB_AppSettings& settings);
// Writes the record; false when the key cannot be opened for writing. Single write failures are
// not reported.
bool SaveAppSettings(CQB_AppSettings& settings);

namespace tarnix::core {
struct LegacySealKey;
// The key under which earlier versions sealed the network password: the legacy password and
// salt settings.
LegacySealKey legacy_wifi_key(const CQB_AppSettings& settings);
// The key under which earlier versions sealed an account's token.
LegacySealKey legacy_token_key(const CQB_WString& user_name);
// Opens a sealed text into `out`; false (out unchanged) when it cannot be opened.
bool open_sealed_text(const std::vector<std::uint8_t>& sealed, const LegacySealKey& legacy,
                      CQB_WString& out);
// Seals the text under `name`, or deletes the value when the text is empty or cannot be sealed.
void store_sealed_text(CQB_PrefsManager& prefs, const wchar_t* name, const CQB_WString& text);
// The import scale codes, "10_1" (0) to "1_10" (8); -1 for an unknown code, null out of range.
int import_dxf_scale_from_code(const wchar_t* code);
const wchar_t* import_dxf_scale_code(int scale);
}  // namespace tarnix::core
