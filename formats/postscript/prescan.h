// What the document-structure prescan found in a file's header comments.
#pragma once

#include <cstdint>

struct CQB_PostscriptVM_Prescan {
    std::int32_t LanguageLevel = 0;
    // Lower-left x and y, upper-right x and y.
    std::int32_t BoundingBox[4] = {0, 0, 0, 0};
    double HiResBoundingBox[4] = {0, 0, 0, 0};
};
