// The failure report of the resource readers.
#pragma once

#include <string>
#include <string_view>

namespace tarnix::res::detail {

// The message goes where the caller asked for one; always false, so a reader can return it.
inline bool fail(std::string* error, std::string_view message) {
    if (error) {
        error->assign(message);
    }
    return false;
}

}  // namespace tarnix::res::detail
