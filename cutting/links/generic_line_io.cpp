// The terminal line transports' common part: closing, writing and reading the line.
#include "cutting/links/generic_line_io.h"

#include "cutting/links/detail/line_transfer.h"

CQB_VemoDevice_GenericLineIO::~CQB_VemoDevice_GenericLineIO() {
    line_.close();
}

bool CQB_VemoDevice_GenericLineIO::Close() {
    line_.close();
    return true;
}

bool CQB_VemoDevice_GenericLineIO::Write(const void* bytes, std::uint32_t length,
                                         std::uint32_t& written) {
    return tarnix::cutting::detail::write_line(line_, cancelFlag, bytes, length, written);
}

bool CQB_VemoDevice_GenericLineIO::Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) {
    return tarnix::cutting::detail::read_line(line_, cancelFlag, buffer, capacity, read);
}
