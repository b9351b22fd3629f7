// Fuzz target: the string-table file reader behind language packs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "resources/string_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::size_t total = 0;
    tarnix::resources::parse_string_file(
        std::string_view(reinterpret_cast<const char*>(data), size),
        [&](unsigned int id, const std::string& text) {
            if (id > tarnix::resources::kStringIdMax || text.size() > size) {
                __builtin_trap();
            }
            total += text.size();
        },
        error);
    return 0;
}
