// Fuzz target: colour texts read back from the settings store.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/settings/prefs_manager.h"
#include "core/text/color.h"
#include "platform/sys/prefs_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring text = tarnix::platform::utf16le_to_wide(data, size);
    CQB_Color color;
    if (tarnix::core::parse_color_text(text, color)) {
        // What was read can be written again.
        CQB_Color again;
        if (!tarnix::core::parse_color_text(tarnix::core::format_color_text(color), again)) {
            __builtin_trap();
        }
    }
    return 0;
}
