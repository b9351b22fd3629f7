// Custom mat sizes: the list, its registry and its preference values.
#include "document/mat/custom_mats.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

#include "core/settings/prefs_manager.h"

namespace {

std::vector<std::unique_ptr<CQB_VemoCustomMatList>>& registry() {
    static std::vector<std::unique_ptr<CQB_VemoCustomMatList>> lists;
    return lists;
}

const wchar_t* unit_word(std::int32_t unit) {
    switch (unit) {
        case CQB_VemoCustomMatSize::kCentimetres:
            return L"cm";
        case CQB_VemoCustomMatSize::kMillimetres:
            return L"mm";
        default:
            return L"in";
    }
}

std::wstring key(const wchar_t* stem, std::int32_t n) {
    return stem + std::to_wstring(n);
}

}  // namespace

CQB_VemoCustomMatSize* CQB_VemoCustomMatList::FindByName(const wchar_t* name) const {
    if (name == nullptr || *name == L'\0') {
        return nullptr;
    }
    for (const auto& entry : entries) {
        if (entry->name.Equals(name, false)) {
            return entry.get();
        }
    }
    return nullptr;
}

CQB_VemoCustomMatSize* CQB_VemoCustomMatList::Append(std::unique_ptr<CQB_VemoCustomMatSize> entry) {
    if (!entry) {
        return nullptr;
    }
    entries.push_back(std::move(entry));
    return entries.back().get();
}

bool CQB_VemoCustomMatList::Remove(const CQB_VemoCustomMatSize* entry) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [entry](const auto& item) { return item.get() == entry; });
    if (entry == nullptr || it == entries.end()) {
        return false;
    }
    entries.erase(it);
    return true;
}

void CQB_VemoCustomMatList::Clear() {
    entries.clear();
}

void CQB_VemoCustomMatList::SaveToPrefs(CQB_PrefsManager& prefs) {
    prefs.WriteDword(L"custom_mat_sz", static_cast<std::int32_t>(entries.size()));
    std::int32_t n = 0;
    for (const auto& entry : entries) {
        prefs.WriteString(key(L"custom_mat_name_", n).c_str(), entry->name.c_str());
        prefs.WriteString(key(L"custom_mat_u_", n).c_str(), unit_word(entry->unit));
        prefs.WriteDword(key(L"custom_mat_w_", n).c_str(), entry->width);
        prefs.WriteDword(key(L"custom_mat_h_", n).c_str(), entry->height);
        ++n;
    }
}

void CQB_VemoCustomMatList::LoadFromPrefs(CQB_PrefsManager& prefs) {
    std::int32_t count = 0;
    prefs.ReadDword(L"custom_mat_sz", count);
    count = std::clamp(count, 0, kMaxEntries);
    std::int32_t width = 0;
    std::int32_t height = 0;
    for (std::int32_t n = 0; n < count; ++n) {
        CQB_WString name;
        if (!prefs.ReadString(key(L"custom_mat_name_", n).c_str(), name)) {
            continue;
        }
        auto entry = std::make_unique<CQB_VemoCustomMatSize>();
        entry->name = name;
        CQB_WString unit;
        if (prefs.ReadString(key(L"custom_mat_u_", n).c_str(), unit)) {
            if (unit.Equals(L"cm", true)) {
                entry->unit = CQB_VemoCustomMatSize::kCentimetres;
            } else if (unit.Equals(L"mm", true)) {
                entry->unit = CQB_VemoCustomMatSize::kMillimetres;
            }
        }
        prefs.ReadDword(key(L"custom_mat_w_", n).c_str(), width);
        prefs.ReadDword(key(L"custom_mat_h_", n).c_str(), height);
        entry->width = width;
        entry->height = height;
        entries.push_back(std::move(entry));
    }
}

CQB_VemoCustomMatList* AddCustomMatList() {
    if (FindFreeCustomMatList() != nullptr) {
        return nullptr;
    }
    registry().push_back(std::make_unique<CQB_VemoCustomMatList>());
    return registry().back().get();
}

CQB_VemoCustomMatList* FindFreeCustomMatList() {
    for (const auto& list : registry()) {
        if (list->flag == 0) {
            return list.get();
        }
    }
    return nullptr;
}

void ClearCustomMatLists() {
    registry().clear();
}

void InstallCustomMatHooks() {
    auto& services = tarnix::core::settings_services();
    services.add_custom_mat_list = [] { AddCustomMatList(); };
    services.find_free_custom_mat_list = []() -> CQB_VemoCustomMatListUI* {
        return FindFreeCustomMatList();
    };
}

CQB_WString CQB_VemoCustomMatSize::Label() const {
    // The sides are kept in thousandths of an inch whatever unit the user chose.
    double factor = 1;
    const wchar_t* unit_text = L"\"";
    if (unit == kCentimetres) {
        factor = 2.54;
        unit_text = L" cm";
    } else if (unit == kMillimetres) {
        factor = 25.4;
        unit_text = L" mm";
    }
    wchar_t sides[128];
    std::swprintf(sides, std::size(sides), L" (%.2f x %.2f%ls)", width / 1000.0 * factor,
                  height / 1000.0 * factor, unit_text);
    CQB_WString label(name.c_str());
    label.Append(sides);
    return label;
}
