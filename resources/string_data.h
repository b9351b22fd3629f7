// The string table built into the program (generated from resources/strings/*.str).
#pragma once

#include <cstddef>

namespace tarnix::resources {

struct StringEntry {
    unsigned int id;
    const char* text;  // UTF-8
};

// The built-in entries, sorted by id, ids unique.
const StringEntry* builtin_strings(std::size_t& count);

}  // namespace tarnix::resources
