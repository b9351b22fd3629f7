// The growth of this process's peak resident memory across a stretch of a test.
#pragma once

#include <cstdint>

namespace tarnix::test {

// Resets the kernel's peak (VmHWM) on construction; Growth() is the peak since then less the
// resident size at construction, in bytes.
class PeakResidentGrowth {
public:
    PeakResidentGrowth();
    std::int64_t Growth() const;

private:
    std::int64_t start_ = 0;
};

}  // namespace tarnix::test
