// Fuzz target: a cutter's position reply read by the HPGL driver; a reply that is read back is
// formatted again and must read as the same position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/text/c_format.h"
#include "cutting/drivers/device_hpgl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Replies are a few bytes; the reader refuses anything long.
    if (size > 4096) {
        return 0;
    }
    static CQB_VemoDeviceHpgl driver(nullptr);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!driver.ParsePositionReply(text.c_str(), &x, &y)) {
        return 0;
    }
    const std::string again = tarnix::core::format_c("!%c:%d,%d;", text[1] != 0 ? text[1] : 'A', x, y);
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    if (!driver.ParsePositionReply(again.c_str(), &x2, &y2) || x2 != x || y2 != y) {
        std::abort();
    }
    return 0;
}
