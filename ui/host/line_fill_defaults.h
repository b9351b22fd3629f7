// The line-fill values new fills start from: the last ones confirmed in the Line Fill dialog,
// read from the settings at start-up.
#pragma once

#include <cstdint>

struct CQB_VemoLineFillDefaults {
    double angle = 0.0;
    double spacing = 0.05;
    std::int32_t crosshatch = 0;
    bool alternate = true;
    bool original = false;
};
