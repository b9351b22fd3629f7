// Look-ups in the generated table of command names.
#include "resources/command_names.h"

#include <algorithm>

namespace tarnix::resources {

unsigned command_id_by_name(std::string_view name) {
    // A few hundred rows, looked up once per script line or key: a scan is enough.
    for (const auto& entry : builtin_command_names()) {
        if (name == entry.name) {
            return entry.id;
        }
    }
    return 0;
}

std::string_view command_name_of(unsigned id) {
    const auto names = builtin_command_names();
    const auto found = std::lower_bound(
        names.begin(), names.end(), id,
        [](const CommandNameEntry& entry, unsigned wanted) { return entry.id < wanted; });
    return found != names.end() && found->id == id ? std::string_view(found->name)
                                                   : std::string_view();
}

}  // namespace tarnix::resources
