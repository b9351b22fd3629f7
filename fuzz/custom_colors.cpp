// Fuzz target: the custom colours file of the colour picker.
#include <cstddef>
#include <cstdint>

#include "framework/colors/color_palettes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (LoadCustomColorsFromMemory(data, size)) {
        for (CQB_Color& c : CustomColors) {
            c.ToColorRef();
        }
    }
    return 0;
}
