// The named entities of the markup characters, shared by the XML and HTML writers.
#pragma once

#include <cstdint>

namespace tarnix::core {

// "&quot;", "&amp;", "&apos;", "&lt;" or "&gt;" for those five characters; null for any other.
inline const char* markup_entity(std::uint32_t c) {
    switch (c) {
        case '"':
            return "&quot;";
        case '&':
            return "&amp;";
        case '\'':
            return "&apos;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        default:
            return nullptr;
    }
}

}  // namespace tarnix::core
