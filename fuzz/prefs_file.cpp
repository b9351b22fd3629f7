// Fuzz target: the preferences-file reader behind the settings store.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/prefs_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarnix::platform;
    std::vector<PrefsEntry> entries;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!parse_prefs_file(text, entries, error)) {
        if (!entries.empty() || error.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    // What was read is written back and reads the same.
    std::vector<PrefsEntry> again;
    if (!parse_prefs_file(format_prefs_file(entries), again, error) ||
        again.size() != entries.size()) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (again[i].name != entries[i].name || again[i].value.bytes != entries[i].value.bytes ||
            again[i].value.type != entries[i].value.type) {
            __builtin_trap();
        }
        (void)utf16le_to_wide(entries[i].value.bytes.data(), entries[i].value.bytes.size());
    }
    return 0;
}
