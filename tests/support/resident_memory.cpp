// Peak resident memory from /proc/self/status, reset through /proc/self/clear_refs.
#include "tests/support/resident_memory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace tarnix::test {
namespace {

// A "Name:   123 kB" line of /proc/self/status, in bytes; -1 when missing.
std::int64_t status_bytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0) {
            std::istringstream fields(line.substr(name.size() + 1));
            std::int64_t kilobytes = -1;
            fields >> kilobytes;
            return kilobytes < 0 ? -1 : kilobytes * 1024;
        }
    }
    return -1;
}

}  // namespace

PeakResidentGrowth::PeakResidentGrowth() {
    std::ofstream("/proc/self/clear_refs") << "5";
    start_ = status_bytes("VmRSS");
}

std::int64_t PeakResidentGrowth::Growth() const {
    return status_bytes("VmHWM") - start_;
}

}  // namespace tarnix::test
