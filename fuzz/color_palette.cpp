// Fuzz target: palette files (*.pal) as the colour picker's palette set reads them.
#include <cstddef>
#include <cstdint>

#include "framework/colors/color_palettes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_ColorPalette palette;
    if (palette.LoadMemory(data, size)) {
        for (auto& entry : palette.entries) {
            entry->color.ToColorRef();
        }
        CQB_ColorPaletteSet set;
        set.InsertSorted(std::make_unique<CQB_ColorPalette>());
    }
    return 0;
}
