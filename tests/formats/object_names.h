// An imported object's name as UTF-8, for the importer tests that compare names.
#pragma once

#include <string>

#include "document/objects/object.h"

namespace formats_test {

inline std::string name_of(const CQB_VemoObject& o) {
    return o.name.ToUtf8StdString();
}

}  // namespace formats_test
