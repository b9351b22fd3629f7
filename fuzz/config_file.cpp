// Fuzz target: the configuration file reader; every value it sets stays within its limits.
#include <cstddef>
#include <cstdint>

#include "core/settings/startup_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t flags[3] = {0, 0, 0};
    ReadConfigData(flags, data, size);
    const CQB_VemoConfigValues& v = GetVemoConfigValues();
    if (flags[0] > 1 || flags[1] > 1 || flags[2] > 1 || v.grid_grey_minor < 0 ||
        v.grid_grey_minor > 100 || v.grid_grey_major < 0 || v.grid_grey_major > 92 ||
        (v.tool_ui_scale != 0 && (v.tool_ui_scale < 0.5 || v.tool_ui_scale > 2.0))) {
        __builtin_trap();
    }
    return 0;
}
