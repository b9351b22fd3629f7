// The cut-or-draw type the job builders and groupings read off an object.
#pragma once

#include <cstdint>

#include "document/objects/object.h"

namespace tarnix::cutting::detail {

// kCut unless the object sets another; a group of mixed children answers its first child's.
inline std::uint32_t cut_type_of(const CQB_VemoObject& object) {
    std::uint32_t type = kCut;
    object.GetCutDrawType(&type);
    return type;
}

}  // namespace tarnix::cutting::detail
