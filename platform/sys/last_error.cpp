// Process-wide last file error.
#include "platform/sys/last_error.h"

#include <atomic>
#include <cerrno>

namespace tarnix::platform {
namespace {

std::atomic<std::uint32_t> g_last_file_error{0};

}  // namespace

std::uint32_t last_file_error() {
    return g_last_file_error.load();
}

void set_last_file_error(std::uint32_t error) {
    g_last_file_error.store(error);
}

void record_errno() {
    set_last_file_error(static_cast<std::uint32_t>(errno));
}

}  // namespace tarnix::platform
