// What the settings and start-up code needs of higher layers, handed in by them at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class CQB_FilePath;
class CQB_PrefsManager;
class CQB_WString;
class CQB_VemoCutter;

// One cutter registry (the user's cutters, id 0, or the catalogue of every maker, id 100). The
// cutter catalogue implements it; cutters are its own objects, only pointed at here.
class CQB_VemoCutterRegistryUI {
public:
    virtual ~CQB_VemoCutterRegistryUI() = default;
    virtual std::int32_t GetId() const = 0;
    virtual std::size_t GetCutterCount() const = 0;
    virtual CQB_VemoCutter* GetCutterAt(std::size_t index) const = 0;
    virtual std::int32_t GetMakerId(const CQB_VemoCutter* cutter) const = 0;
    virtual CQB_VemoCutter* GetCurrentCutter() const = 0;
    // Null clears the current cutter; false (and no change) for a cutter not in the list.
    virtual bool SetCurrentCutter(CQB_VemoCutter* cutter) = 0;
    // Adds the makers this build offers for the edition kind.
    virtual void AddEditionCutters() = 0;
    // False for null or a cutter already in the list.
    virtual bool AddCutter(CQB_VemoCutter* cutter) = 0;
    // A maker entry for every plug-in definition file in the folder; definitions are data only.
    // True whatever was found.
    virtual bool LoadCutPlugins(const CQB_FilePath& folder) = 0;
    // The user's cutters from the set-up cutter file (a "cutters" element under the root); false
    // when the file is missing or cannot be parsed. The file is left in place.
    virtual bool LoadCuttersXml(const CQB_FilePath& path) = 0;
    // Removes the entries the edition kind does not offer; true when it removed any.
    virtual bool RemoveUnofferedCutters() = 0;
    // Keeps only the cutters that are also in `other`, clearing the current one when removed.
    // Always false.
    virtual bool KeepCuttersOf(const CQB_VemoCutterRegistryUI& other) = 0;
    // "total_cutters", "cutter%d_company", "cutter%d_model" and "cutter_current"; true.
    virtual bool LoadFromSettings(CQB_PrefsManager& prefs) = 0;
    virtual bool SaveToSettings(CQB_PrefsManager& prefs) = 0;
    // Every cutter of the list writes its own preference file.
    virtual void SavePrefs() = 0;
};

// The process-wide list of cutter registries.
class CQB_VemoCutterCatalogUI {
public:
    virtual ~CQB_VemoCutterCatalogUI() = default;
    // Creates a registry with the id and adds it to the list.
    virtual CQB_VemoCutterRegistryUI* CreateRegistry(std::int32_t id) = 0;
    virtual CQB_VemoCutterRegistryUI* FindCutterRegistry(std::int32_t id) = 0;
};

// The user's custom mat sizes, kept under the program key.
class CQB_VemoCustomMatListUI {
public:
    virtual ~CQB_VemoCustomMatListUI() = default;
    virtual void LoadFromPrefs(CQB_PrefsManager& prefs) = 0;
    virtual void SaveToPrefs(CQB_PrefsManager& prefs) = 0;
};

// The recent-projects list; it writes its own file.
class CQB_VemoRecentProjectsUI {
public:
    virtual ~CQB_VemoRecentProjectsUI() = default;
    // False when the file could not be written.
    virtual bool SaveXml() = 0;
    // Deletes every entry and resets the limit to 10.
    virtual void Clear() = 0;
};

namespace tarnix::core {

// Hooks that the application fills before start-up; an unset hook is skipped (and a step that
// needs it reports failure).
struct SettingsServices {
    CQB_VemoCutterCatalogUI* cutter_catalog = nullptr;
    // AddCustomMatList and FindFreeCustomMatList of the documents subsystem.
    std::function<void()> add_custom_mat_list;
    std::function<CQB_VemoCustomMatListUI*()> find_free_custom_mat_list;
    // Reads "Installer.xml" (setting the edition kind and installer units); true when read.
    std::function<bool(const CQB_FilePath& path)> read_installer_file;
    // Loads the language library for the code ("EN" keeps the built-in texts).
    std::function<void(const CQB_WString& code)> load_language_library;
    // Shows an error message box.
    std::function<void(const CQB_WString& caption, const CQB_WString& text)> show_error;
};

SettingsServices& settings_services();

}  // namespace tarnix::core
