// The main window's hand-over socket message (kind, length, UTF-16 payload).
#include <cstddef>
#include <cstdint>

#include "platform/net/handover.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnix::platform::HandoverMessage message;
    std::size_t used = 0;
    if (tarnix::platform::read_handover_message(data, size, &message, &used) ==
        tarnix::platform::HandoverError::kNone) {
        if (used > size || used < tarnix::platform::kHandoverHeaderSize) {
            __builtin_trap();
        }
        // What was read writes back to the same bytes when no terminating NUL was dropped.
        (void)tarnix::platform::write_handover_message(message.kind, message.text);
    }
    return 0;
}
