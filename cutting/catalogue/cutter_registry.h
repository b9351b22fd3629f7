// The cutter registries: the catalogue of every maker (id 100), the user's cutters (id 0), the
// makers' owner, and the catalogue object core's start-up is handed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/settings/settings_services.h"
#include "cutting/catalogue/cutter.h"

namespace tarnix::cutting {

inline constexpr std::int32_t kUserCutterRegistryId = 0;
inline constexpr std::int32_t kCutterCatalogId = 100;
// Bounds on what outside files and the settings store can make the registries read.
inline constexpr std::int32_t kMaxStoredCutters = 1000;
inline constexpr std::size_t kMaxCutterElements = 10000;
inline constexpr std::size_t kMaxCutPluginFiles = 1000;
inline constexpr std::uint32_t kMaxCuttersFileBytes = 4u * 1024u * 1024u;

// Builds one maker family of the edition.
using CutterFactory = std::function<std::unique_ptr<CQB_VemoCutter>()>;
// Builds a plug-in maker from its definition file; null when the file cannot be read.
using CutPluginFactory = std::function<std::unique_ptr<CQB_VemoCutter>(const CQB_FilePath&)>;

// The families AddEditionCutters builds, in order: the Zorvel and Pelvor4 makers unless others
// are handed in.
void SetEditionCutterFactories(std::vector<CutterFactory> factories);
// The edition's own families: the Zorvel maker, then the Pelvor4 maker.
std::vector<CutterFactory> EditionFamilyFactories();
void SetCutPluginFactory(CutPluginFactory factory);

}  // namespace tarnix::cutting

class CQB_VemoCutterRegistry final : public CQB_VemoCutterRegistryUI {
public:
    explicit CQB_VemoCutterRegistry(std::int32_t id) : id_(id) {}
    // Drops the list; the makers are not deleted.
    ~CQB_VemoCutterRegistry() override = default;

    std::int32_t GetId() const override { return id_; }
    std::size_t GetCutterCount() const override { return cutters_.size(); }
    CQB_VemoCutter* GetCutterAt(std::size_t index) const override;
    std::int32_t GetMakerId(const CQB_VemoCutter* cutter) const override;
    CQB_VemoCutter* GetCurrentCutter() const override { return current_; }
    bool SetCurrentCutter(CQB_VemoCutter* cutter) override;
    void AddEditionCutters() override;
    bool AddCutter(CQB_VemoCutter* cutter) override;
    bool LoadCutPlugins(const CQB_FilePath& folder) override;
    bool LoadCuttersXml(const CQB_FilePath& path) override;
    bool RemoveUnofferedCutters() override;
    bool KeepCuttersOf(const CQB_VemoCutterRegistryUI& other) override;
    bool LoadFromSettings(CQB_PrefsManager& prefs) override;
    bool SaveToSettings(CQB_PrefsManager& prefs) override;
    // Every member's preference file, except files of members not read this run.
    void SavePrefs() override;

    // Before the first member whose display name is greater ignoring case; no duplicate check.
    void InsertCutter(CQB_VemoCutter* cutter);
    // A negative model index matches any current model.
    CQB_VemoCutter* FindCutterById(std::int32_t maker_id, std::int32_t model_index) const;
    CQB_VemoCutter* FindCutterByCompany(const wchar_t* company_key) const;
    bool Contains(const CQB_VemoCutter* cutter) const;
    // Clears the current cutter and empties the list; the makers are released by
    // ReleaseCutterMakers once no registry lists them.
    void RemoveAllCutters();
    // LoadPresets of every member with every model; true.
    bool LoadCutterPresets(const CQB_FilePath& folder);
    // The set-up cutter file's bytes, as LoadCuttersXml reads them.
    bool ReadCuttersXml(const void* bytes, std::size_t size);
    const std::vector<CQB_VemoCutter*>& GetCutters() const { return cutters_; }

private:
    void remove_if_not(const std::function<bool(const CQB_VemoCutter*)>& keep,
                       std::vector<CQB_VemoCutter*>* removed);

    CQB_VemoCutter* current_ = nullptr;
    std::vector<CQB_VemoCutter*> cutters_;
    std::int32_t id_;
};

// Null when a registry with the id exists.
CQB_VemoCutterRegistry* CreateCutterRegistry(std::int32_t id);
CQB_VemoCutterRegistry* FindCutterRegistry(std::int32_t id);
// The current cutter of the user's list; null without that list or a current cutter.
CQB_VemoCutter* GetUserCurrentCutter();
// Empties every registry and the list; the makers live on.
void DeleteCutterRegistries();
// Deletes every maker that no registry lists any more (all of them after
// DeleteCutterRegistries); answers how many were deleted.
std::size_t ReleaseCutterMakers();
// Keeps a new maker alive until no registry lists it and it has been released.
CQB_VemoCutter* AdoptCutterMaker(std::unique_ptr<CQB_VemoCutter> maker);

// The catalogue handed to core's start-up.
class CQB_VemoCutterCatalog final : public CQB_VemoCutterCatalogUI {
public:
    CQB_VemoCutterRegistryUI* CreateRegistry(std::int32_t id) override;
    CQB_VemoCutterRegistryUI* FindCutterRegistry(std::int32_t id) override;
};

CQB_VemoCutterCatalog& GetCutterCatalog();
