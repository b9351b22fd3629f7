// The titles of a list of library entries, in order, for comparing lists in one assertion.
#pragma once

#include <string>
#include <vector>

#include "library/entries/file_entry.h"

namespace tarnix::test {

inline std::vector<std::wstring> titles(const std::vector<CQB_VemoFileEntry*>& list) {
    std::vector<std::wstring> out;
    for (const CQB_VemoFileEntry* entry : list) {
        out.emplace_back(entry->title.c_str());
    }
    return out;
}

}  // namespace tarnix::test
