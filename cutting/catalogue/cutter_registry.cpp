// The cutter registries, their start-up builders, the set-up cutter file and the stored list.
#include "cutting/catalogue/cutter_registry.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cwchar>
#include <utility>

#include "core/files/file_path.h"
#include "core/settings/edition.h"
#include "core/settings/prefs_manager.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_root.h"
#include "cutting/catalogue/cutter_pelvor4.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/cutter_zorvel.h"
#include "cutting/catalogue/detail/catalogue_files.h"
#include "cutting/catalogue/detail/preset_xml.h"

namespace tarnix::cutting {
namespace {

std::vector<CutterFactory>& edition_factories() {
    static std::vector<CutterFactory> factories = EditionFamilyFactories();
    return factories;
}

CutPluginFactory& plugin_factory() {
    static CutPluginFactory factory;
    return factory;
}

std::vector<std::unique_ptr<CQB_VemoCutterRegistry>>& registry_list() {
    static std::vector<std::unique_ptr<CQB_VemoCutterRegistry>> list;
    return list;
}

std::vector<std::unique_ptr<CQB_VemoCutter>>& owned_makers() {
    static std::vector<std::unique_ptr<CQB_VemoCutter>> makers;
    return makers;
}

bool listed_anywhere(const CQB_VemoCutter* maker) {
    for (const auto& registry : registry_list()) {
        if (registry->Contains(maker)) {
            return true;
        }
    }
    return false;
}

// The maker ids an edition keeps; empty for an edition that keeps every maker.
std::vector<std::int32_t> offered_maker_ids(std::int32_t kind) {
    switch (kind) {
        case 1:
            return {36};
        case 5:
            return {71};
        case 8:
            return {10, 122, 123};
        case 9:
            return {65};
        default:
            return {};
    }
}

bool builds_edition_families(std::int32_t kind) {
    switch (kind) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 8:
        case 9:
            return false;
        default:
            return true;
    }
}

CQB_VemoCutterRegistry* catalogue() {
    return ::FindCutterRegistry(kCutterCatalogId);
}

}  // namespace

std::vector<CutterFactory> EditionFamilyFactories() {
    return {[] { return std::unique_ptr<CQB_VemoCutter>(std::make_unique<CQB_VemoCutter_Zorvel>()); },
            [] {
                return std::unique_ptr<CQB_VemoCutter>(std::make_unique<CQB_VemoCutter_Pelvor4>());
            }};
}

void SetEditionCutterFactories(std::vector<CutterFactory> factories) {
    edition_factories() = std::move(factories);
}

void SetCutPluginFactory(CutPluginFactory factory) {
    plugin_factory() = std::move(factory);
}

}  // namespace tarnix::cutting

CQB_VemoCutter* CQB_VemoCutterRegistry::GetCutterAt(std::size_t index) const {
    return index < cutters_.size() ? cutters_[index] : nullptr;
}

std::int32_t CQB_VemoCutterRegistry::GetMakerId(const CQB_VemoCutter* cutter) const {
    return MakerIdOf(cutter);
}

bool CQB_VemoCutterRegistry::Contains(const CQB_VemoCutter* cutter) const {
    return std::find(cutters_.begin(), cutters_.end(), cutter) != cutters_.end();
}

bool CQB_VemoCutterRegistry::SetCurrentCutter(CQB_VemoCutter* cutter) {
    if (cutter == nullptr) {
        current_ = nullptr;
        return true;
    }
    if (!Contains(cutter)) {
        return false;
    }
    current_ = cutter;
    return true;
}

void CQB_VemoCutterRegistry::RemoveAllCutters() {
    current_ = nullptr;
    cutters_.clear();
}

void CQB_VemoCutterRegistry::InsertCutter(CQB_VemoCutter* cutter) {
    if (cutter == nullptr) {
        return;
    }
    CQB_WString name;
    cutter->GetName(name);
    auto at = std::find_if(cutters_.begin(), cutters_.end(), [&](const CQB_VemoCutter* member) {
        CQB_WString member_name;
        member->GetName(member_name);
        return wcscasecmp(member_name.c_str(), name.c_str()) > 0;
    });
    cutters_.insert(at, cutter);
}

bool CQB_VemoCutterRegistry::AddCutter(CQB_VemoCutter* cutter) {
    if (cutter == nullptr || Contains(cutter)) {
        return false;
    }
    InsertCutter(cutter);
    return true;
}

CQB_VemoCutter* CQB_VemoCutterRegistry::FindCutterById(std::int32_t maker_id,
                                                       std::int32_t model_index) const {
    for (CQB_VemoCutter* cutter : cutters_) {
        if (cutter->GetMakerId() == maker_id &&
            (model_index < 0 || cutter->GetCurrentModel() == model_index)) {
            return cutter;
        }
    }
    return nullptr;
}

CQB_VemoCutter* CQB_VemoCutterRegistry::FindCutterByCompany(const wchar_t* company_key) const {
    if (company_key == nullptr || company_key[0] == L'\0') {
        return nullptr;
    }
    for (CQB_VemoCutter* cutter : cutters_) {
        if (cutter->GetCompanyKey().Equals(company_key, true)) {
            return cutter;
        }
    }
    return nullptr;
}

void CQB_VemoCutterRegistry::AddEditionCutters() {
    if (!tarnix::cutting::builds_edition_families(edition_kind)) {
        return;
    }
    for (const tarnix::cutting::CutterFactory& factory : tarnix::cutting::edition_factories()) {
        if (!factory) {
            continue;
        }
        if (CQB_VemoCutter* maker = AdoptCutterMaker(factory())) {
            InsertCutter(maker);
        }
    }
}

bool CQB_VemoCutterRegistry::LoadCutPlugins(const CQB_FilePath& folder) {
    CQB_FilePathList entries;
    folder.ListFolder(entries);
    std::vector<const CQB_FilePath*> files;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        CQB_WString extension;
        entries[i].GetExtensionTo(extension);
        if (extension.Equals(L"xml", false)) {
            files.push_back(&entries[i]);
        }
    }
    // A stable order: the file system's listing order would decide between equal names.
    std::sort(files.begin(), files.end(), [](const CQB_FilePath* a, const CQB_FilePath* b) {
        return a->GetFileName() < b->GetFileName();
    });
    if (files.size() > tarnix::cutting::kMaxCutPluginFiles) {
        files.resize(tarnix::cutting::kMaxCutPluginFiles);
    }
    const tarnix::cutting::CutPluginFactory& factory = tarnix::cutting::plugin_factory();
    if (!factory) {
        return true;
    }
    for (const CQB_FilePath* file : files) {
        if (CQB_VemoCutter* maker = AdoptCutterMaker(factory(*file))) {
            InsertCutter(maker);
        }
    }
    return true;
}

void CQB_VemoCutterRegistry::remove_if_not(const std::function<bool(const CQB_VemoCutter*)>& keep,
                                           std::vector<CQB_VemoCutter*>* removed) {
    auto tail = std::stable_partition(cutters_.begin(), cutters_.end(), keep);
    for (auto it = tail; it != cutters_.end(); ++it) {
        if (*it == current_) {
            current_ = nullptr;
        }
        if (removed != nullptr) {
            removed->push_back(*it);
        }
    }
    cutters_.erase(tail, cutters_.end());
}

bool CQB_VemoCutterRegistry::RemoveUnofferedCutters() {
    const std::vector<std::int32_t> offered = tarnix::cutting::offered_maker_ids(edition_kind);
    if (offered.empty()) {
        return false;
    }
    std::vector<CQB_VemoCutter*> removed;
    remove_if_not(
        [&](const CQB_VemoCutter* c) {
            return std::find(offered.begin(), offered.end(), c->GetMakerId()) != offered.end();
        },
        &removed);
    // A removed maker the user's list still holds is deleted once KeepCuttersOf drops it.
    ReleaseCutterMakers();
    return !removed.empty();
}

bool CQB_VemoCutterRegistry::KeepCuttersOf(const CQB_VemoCutterRegistryUI& other) {
    std::vector<const CQB_VemoCutter*> kept;
    for (std::size_t i = 0; i < other.GetCutterCount(); ++i) {
        kept.push_back(other.GetCutterAt(i));
    }
    remove_if_not(
        [&](const CQB_VemoCutter* c) {
            return std::find(kept.begin(), kept.end(), c) != kept.end();
        },
        nullptr);
    ReleaseCutterMakers();
    return false;
}

bool CQB_VemoCutterRegistry::LoadCutterPresets(const CQB_FilePath& folder) {
    const std::wstring path = folder.GetPath();
    for (CQB_VemoCutter* cutter : cutters_) {
        cutter->LoadPresets(path.c_str(), true);
    }
    return true;
}

// The file stays where it is: the set-up folder is read-only and the caller records that it
// was taken over.
bool CQB_VemoCutterRegistry::LoadCuttersXml(const CQB_FilePath& path) {
    if (path.IsEmpty() || !path.Exists()) {
        return false;
    }
    return tarnix::cutting::detail::read_file_capped(
        path, tarnix::cutting::kMaxCuttersFileBytes,
        [this](const void* bytes, std::size_t size) { return ReadCuttersXml(bytes, size); });
}

bool CQB_VemoCutterRegistry::ReadCuttersXml(const void* bytes, std::size_t size) {
    CQB_XmlReader reader;
    xmlNodePtr root = tarnix::core::xml_load_root(reader, bytes, size);
    if (root == nullptr) {
        return false;
    }
    CQB_VemoCutterRegistry* all = tarnix::cutting::catalogue();
    namespace cd = tarnix::cutting::detail;
    // Only the first "cutters" list counts.
    constexpr std::size_t kCap = tarnix::cutting::kMaxCutterElements;
    cd::for_each_child_named(root, "cutters", kCap, [&](xmlNodePtr list) {
        cd::for_each_child_named(list, "cutter", kCap, [&](xmlNodePtr cutter) {
            CQB_WString company;
            if (tarnix::core::xml_attribute(cutter, "company", company) && !company.IsEmpty() &&
                all != nullptr) {
                if (CQB_VemoCutter* maker = all->FindCutterByCompany(company.c_str())) {
                    AddCutter(maker);
                    SetCurrentCutter(maker);
                }
            }
            return true;
        });
        return false;
    });
    return true;
}

bool CQB_VemoCutterRegistry::SaveToSettings(CQB_PrefsManager& prefs) {
    prefs.WriteDword(L"total_cutters", static_cast<std::int32_t>(cutters_.size()));
    for (std::size_t i = 0; i < cutters_.size(); ++i) {
        CQB_WString name;
        name.Format(L"cutter%d_company", static_cast<int>(i));
        prefs.WriteString(name.c_str(), cutters_[i]->GetCompanyKey().c_str());
        name.Format(L"cutter%d_model", static_cast<int>(i));
        const CQB_VemoCutterSettings* model = cutters_[i]->GetModelSettings();
        prefs.WriteString(name.c_str(), model != nullptr ? model->GetModelName().c_str() : L"");
    }
    if (current_ != nullptr) {
        prefs.WriteString(L"cutter_current", current_->GetCompanyKey().c_str());
    }
    return true;
}

bool CQB_VemoCutterRegistry::LoadFromSettings(CQB_PrefsManager& prefs) {
    std::int32_t total = 0;
    if (!prefs.ReadDword(L"total_cutters", total)) {
        total = 0;
    }
    total = std::clamp(total, 0, tarnix::cutting::kMaxStoredCutters);
    CQB_VemoCutterRegistry* all = tarnix::cutting::catalogue();
    // A missing value keeps the text of the entry before it, which is then already a member.
    CQB_WString company;
    for (std::int32_t i = 0; i < total; ++i) {
        CQB_WString name;
        name.Format(L"cutter%d_company", static_cast<int>(i));
        CQB_WString read;
        if (prefs.ReadString(name.c_str(), read)) {
            company.Assign(read);
        }
        CQB_VemoCutter* maker =
            all != nullptr ? all->FindCutterByCompany(company.c_str()) : nullptr;
        if (maker != nullptr && !Contains(maker)) {
            InsertCutter(maker);
        }
    }
    CQB_WString current;
    if (prefs.ReadString(L"cutter_current", current)) {
        if (CQB_VemoCutter* maker = FindCutterByCompany(current.c_str())) {
            current_ = maker;
        }
    }
    return true;
}

// A cutter is read lazily, when it first becomes current; one whose file was never read this
// run holds only defaults, and writing them would lose the user's settings.
void CQB_VemoCutterRegistry::SavePrefs() {
    for (CQB_VemoCutter* cutter : cutters_) {
        CQB_FilePath path;
        if (!cutter->PrefsLoaded() && cutter->GetPrefsPath(path) && path.Exists()) {
            continue;
        }
        cutter->SavePrefs();
    }
}

CQB_VemoCutterRegistry* CreateCutterRegistry(std::int32_t id) {
    if (FindCutterRegistry(id) != nullptr) {
        return nullptr;
    }
    auto& list = tarnix::cutting::registry_list();
    list.push_back(std::make_unique<CQB_VemoCutterRegistry>(id));
    return list.back().get();
}

CQB_VemoCutterRegistry* FindCutterRegistry(std::int32_t id) {
    for (const auto& registry : tarnix::cutting::registry_list()) {
        if (registry->GetId() == id) {
            return registry.get();
        }
    }
    return nullptr;
}

CQB_VemoCutter* GetUserCurrentCutter() {
    const CQB_VemoCutterRegistry* user = FindCutterRegistry(tarnix::cutting::kUserCutterRegistryId);
    return user != nullptr ? user->GetCurrentCutter() : nullptr;
}

void DeleteCutterRegistries() {
    auto& list = tarnix::cutting::registry_list();
    for (auto& registry : list) {
        registry->SetCurrentCutter(nullptr);
    }
    list.clear();
}

std::size_t ReleaseCutterMakers() {
    auto& makers = tarnix::cutting::owned_makers();
    const auto tail = std::stable_partition(makers.begin(), makers.end(),
                                            [](const std::unique_ptr<CQB_VemoCutter>& m) {
                                                return tarnix::cutting::listed_anywhere(m.get());
                                            });
    const auto released = static_cast<std::size_t>(makers.end() - tail);
    makers.erase(tail, makers.end());
    return released;
}

CQB_VemoCutter* AdoptCutterMaker(std::unique_ptr<CQB_VemoCutter> maker) {
    if (!maker) {
        return nullptr;
    }
    tarnix::cutting::owned_makers().push_back(std::move(maker));
    return tarnix::cutting::owned_makers().back().get();
}

CQB_VemoCutterRegistryUI* CQB_VemoCutterCatalog::CreateRegistry(std::int32_t id) {
    return CreateCutterRegistry(id);
}

CQB_VemoCutterRegistryUI* CQB_VemoCutterCatalog::FindCutterRegistry(std::int32_t id) {
    return ::FindCutterRegistry(id);
}

CQB_VemoCutterCatalog& GetCutterCatalog() {
    static CQB_VemoCutterCatalog catalog;
    return catalog;
}
