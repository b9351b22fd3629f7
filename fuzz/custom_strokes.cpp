// Fuzz target: the custom line styles read from "custom_strokes.xml".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/fills/line_style.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::unique_ptr<CQB_VemoLineStyle>> styles;
    tarnix::document::read_custom_strokes(data, size, styles);
    for (const auto& style : styles) {
        // Every style read is one the dash builder can step through.
        if (style->count < 0 || style->count > CQB_VemoLineStyle::kMaxCount ||
            style->count % 2 != 0) {
            __builtin_trap();
        }
        for (int i = 0; i < style->count; ++i) {
            if (!std::isfinite(style->lengths[i]) || !(style->lengths[i] > 0)) {
                __builtin_trap();
            }
        }
        tarnix::document::line_style_preview_dashes(*style, win::RECT{0, 0, 200, 20});
    }
    return 0;
}
