// Settings records of the derived objects that an object owns and copies by value.
#pragma once

#include <cstdint>

// Each derived-object builder gives its record the fields it reads; the object only owns,
// copies and deletes them.
struct CQB_VemoRhinestoneSettings {};

struct CQB_VemoLatticeSettings {};

struct CQB_VemoLineFillSettings {
    // The object's own outline is cut beside the fill lines.
    std::uint8_t keep_outline = 1;
};
