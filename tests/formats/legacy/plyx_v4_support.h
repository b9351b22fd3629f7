// Helpers of the version-4 project tests: fixture paths and the first element of a name.
#pragma once

#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

namespace tarnix::test {

inline std::string v4_fixture(const char* name) {
    return std::string(TARNIX_SOURCE_DIR) + "/tests/data/project/legacy/v4/" + name;
}

inline CQB_FilePath v4_path_of(const std::string& utf8) {
    CQB_WString w;
    w.SetUtf8(utf8.c_str());
    return CQB_FilePath(w.c_str());
}

// The first element of that name below `node`, depth first.
inline _xmlNode* v4_find(_xmlNode* node, const char* name) {
    for (_xmlNode* child = node != nullptr ? node->children : nullptr; child != nullptr;
         child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        if (std::strcmp(reinterpret_cast<const char*>(child->name), name) == 0) {
            return child;
        }
        if (_xmlNode* found = v4_find(child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace tarnix::test
