// Closing, writing and reading through the inner device.
#include "cutting/links/generic_forward.h"

bool CQB_VemoDevice_GenericForward::Close() {
    CQB_Device* inner = forwarded();
    return inner != nullptr && inner->Close();
}

bool CQB_VemoDevice_GenericForward::Write(const void* bytes, std::uint32_t length,
                                          std::uint32_t& written) {
    written = 0;
    CQB_Device* inner = forwarded();
    return inner != nullptr && inner->Write(bytes, length, written);
}

bool CQB_VemoDevice_GenericForward::Read(void* buffer, std::uint32_t capacity,
                                         std::uint32_t& read) {
    read = 0;
    CQB_Device* inner = forwarded();
    return inner != nullptr && inner->Read(buffer, capacity, read);
}
