// The load-then-root step every whole-document reader starts with.
#pragma once

#include <cstddef>

#include "core/files/file_path.h"
#include "core/xml/xml_reader.h"

namespace tarnix::core {

// The root element of the bytes or file loaded into `reader`; null when they do not load or
// hold no element.
inline _xmlNode* xml_load_root(CQB_XmlReader& reader, const void* bytes, std::size_t size) {
    return reader.LoadMemory(bytes, size) ? reader.GetRootElement() : nullptr;
}

inline _xmlNode* xml_load_root(CQB_XmlReader& reader, const CQB_FilePath& path) {
    return reader.Load(path) ? reader.GetRootElement() : nullptr;
}

}  // namespace tarnix::core
