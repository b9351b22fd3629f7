// The two sides an undo record keeps of an edit, stored as its "attr0" (before) and "attr1"
// (after) child elements.
#pragma once

#include <cstring>
#include <type_traits>

#include "core/xml/xml_reader.h"

namespace tarnix::document::detail {

inline constexpr const char* kRecordSideNames[2] = {"attr0", "attr1"};

// 0 or 1 for a side element, -1 for any other.
inline int record_side(_xmlNode* child) {
    const char* name = core::xml_element_name(child);
    return std::strcmp(name, kRecordSideNames[0]) == 0   ? 0
           : std::strcmp(name, kRecordSideNames[1]) == 0 ? 1
                                                         : -1;
}

// Calls `each(side, child)` for every side child of a record, in order, while it answers true;
// answers false when a call did. `each` may also answer nothing, to visit every side.
template <class Each>
bool each_record_side(_xmlNode* record, const Each& each) {
    for (_xmlNode* child = core::xml_first_element(record); child != nullptr;
         child = core::xml_next_element(child)) {
        const int side = record_side(child);
        if (side < 0) {
            continue;
        }
        if constexpr (std::is_void_v<decltype(each(side, child))>) {
            each(side, child);
        } else if (!each(side, child)) {
            return false;
        }
    }
    return true;
}

}  // namespace tarnix::document::detail
