// The user's named custom mat sizes, kept in the preferences under the "custom_mat_" keys.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/settings/settings_services.h"
#include "core/text/wstring.h"

class CQB_VemoCustomMatSize {
public:
    static constexpr std::int32_t kInches = 0;
    static constexpr std::int32_t kCentimetres = 1;
    static constexpr std::int32_t kMillimetres = 2;

    std::int32_t unit = kInches;
    // Thousandths of an inch, whatever the unit the user entered them in.
    std::int32_t width = 12000;
    std::int32_t height = 12000;
    CQB_WString name;

    // The menu and list text: the name and both sides in its own unit ("Poster (50.80 x 25.40
    // cm)"); an unknown unit is shown in inches.
    CQB_WString Label() const;
};

class CQB_VemoCustomMatList : public CQB_VemoCustomMatListUI {
public:
    // No list holds more entries than this; the rest of a larger count is not read.
    static constexpr std::int32_t kMaxEntries = 1000;

    // The first entry whose name equals `name` ignoring case; null for an empty name.
    CQB_VemoCustomMatSize* FindByName(const wchar_t* name) const;
    // Appends the entry; answers it.
    CQB_VemoCustomMatSize* Append(std::unique_ptr<CQB_VemoCustomMatSize> entry);
    // Removes and deletes the entry, keeping the others' order; false when it is not in the list.
    bool Remove(const CQB_VemoCustomMatSize* entry);
    void Clear();

    // "custom_mat_sz", then per entry n its "custom_mat_name_n", "_u_n" ("in", "cm", "mm"),
    // "_w_n" and "_h_n".
    void SaveToPrefs(CQB_PrefsManager& prefs) override;
    // Appends the stored entries. An entry without a name is skipped; a missing width or height
    // keeps the one read before (0 for the first); a unit word other than "cm" or "mm", exactly,
    // is inches.
    void LoadFromPrefs(CQB_PrefsManager& prefs) override;

    std::vector<std::unique_ptr<CQB_VemoCustomMatSize>> entries;
    std::int32_t flag = 0;
};

// Builds and registers an empty list with flag 0, unless one is registered already (then null).
CQB_VemoCustomMatList* AddCustomMatList();
// The first registered list with flag 0, or null.
CQB_VemoCustomMatList* FindFreeCustomMatList();
// Deletes every list (at exit).
void ClearCustomMatLists();
// Hands AddCustomMatList and FindFreeCustomMatList to the settings start-up.
void InstallCustomMatHooks();
