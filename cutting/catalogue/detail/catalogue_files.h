// File reads shared by the catalogue's XML readers: a capped read and a parse down to the root.
#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/files/file_path.h"
#include "core/xml/xml_reader.h"

namespace tarnix::cutting::detail {

// The file's bytes, at most `cap` of them, handed to `read(bytes, size)`; false when the file
// cannot be read.
template <class Read>
bool read_file_capped(const CQB_FilePath& path, std::uint32_t cap, Read read) {
    std::uint32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> bytes = path.ReadFile(size, cap);
    if (!bytes) {
        return false;
    }
    return read(bytes.get(), static_cast<std::size_t>(size));
}

// The root element of the parsed bytes; null when they do not parse or have none.
inline xmlNodePtr parse_root(CQB_XmlReader& reader, const void* bytes, std::size_t size) {
    if (!reader.LoadMemory(bytes, size)) {
        return nullptr;
    }
    return reader.GetRootElement();
}

}  // namespace tarnix::cutting::detail
