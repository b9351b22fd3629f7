// Bulk OUT transfers spent in short waits, so that a cutter that stopped reading holds neither
// the run nor its Cancel.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "platform/usb/usb_devices.h"

namespace tarnix::cutting::detail {

// Writes in waits of at most `slice_ms`, looking at `cancel` (null: none) between them, until
// everything moved or `total_ms` ran out (0: no limit). False on an error, a time-out or a
// cancel; `done` is what moved, `error` the last transfer's code.
inline bool write_bulk_in_slices(tarnix::platform::UsbDeviceHandle& handle, std::uint8_t endpoint,
                                 const void* bytes, std::size_t length, unsigned total_ms,
                                 unsigned slice_ms, const std::atomic<bool>* cancel,
                                 std::size_t& done, int& error) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto* at = static_cast<unsigned char*>(const_cast<void*>(bytes));
    done = 0;
    error = 0;
    while (done < length) {
        if (cancel != nullptr && cancel->load(std::memory_order_acquire)) {
            return false;
        }
        unsigned slice = slice_ms;
        if (total_ms > 0) {
            const auto spent =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            if (spent >= total_ms) {
                error = tarnix::platform::kUsbErrorTimeout;
                return false;
            }
            slice = std::min<unsigned>(slice, total_ms - static_cast<unsigned>(spent));
        }
        std::size_t moved = 0;
        const bool ok = handle.bulk_transfer(endpoint, at + done, length - done, moved, slice, error);
        done += std::min(moved, length - done);
        if (!ok && error != tarnix::platform::kUsbErrorTimeout) {
            return false;
        }
    }
    return true;
}

}  // namespace tarnix::cutting::detail
