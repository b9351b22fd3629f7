// Every command's id and name, as the menu, accelerator and command resources give them.
#pragma once

#include <span>
#include <string_view>

namespace tarnix::resources {

struct CommandNameEntry {
    unsigned id;
    const char* name;  // "file-import"
};

// Sorted by id; ids and names unique (generated from resources/).
std::span<const CommandNameEntry> builtin_command_names();

// The id a name stands for, or 0 for a name no command has.
unsigned command_id_by_name(std::string_view name);
// The name of a command id, or an empty view.
std::string_view command_name_of(unsigned id);

}  // namespace tarnix::resources
