// The run-time choice of vector units.
#include "core/system/vector_units.h"

#include <atomic>

namespace tarnix::core {
namespace {

std::atomic<bool> g_wide_allowed{true};

bool processor_has_avx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
#else
    return false;
#endif
}

}  // namespace

bool UseAvx2() {
    return g_wide_allowed.load(std::memory_order_relaxed) && processor_has_avx2();
}

void AllowWideVectorUnits(bool allowed) {
    g_wide_allowed.store(allowed, std::memory_order_relaxed);
}

}  // namespace tarnix::core
