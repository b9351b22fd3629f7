// Names taken from users, archives and messages that must stay inside the folder they are
// joined to.
#pragma once

#include <string>
#include <string_view>

namespace tarnix::core {

// One name in a folder: not empty, not "." or "..", no separator of either system and no NUL
// (which would cut the name short on its way to the file system).
inline bool is_single_file_name(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(std::wstring_view(L"/\\\0", 3)) == std::wstring::npos;
}

}  // namespace tarnix::core
