// The terminal line transports' common part: closing, writing and reading the line.
#include "cutting/links/generic_line_io.h"

#include <cstddef>

CQB_VemoDevice_GenericLineIO::~CQB_VemoDevice_GenericLineIO() {
    line_.close();
}

bool CQB_VemoDevice_GenericLineIO::Close() {
    line_.close();
    return true;
}

bool CQB_VemoDevice_GenericLineIO::Write(const void* bytes, std::uint32_t length,
                                         std::uint32_t& written) {
    std::size_t done = 0;
    const bool ok = line_.write(bytes, length, done);
    written = static_cast<std::uint32_t>(done);
    return ok;
}

bool CQB_VemoDevice_GenericLineIO::Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    std::size_t done = 0;
    const bool ok = line_.read(buffer, capacity, done);
    read = static_cast<std::uint32_t>(done);
    return ok;
}
