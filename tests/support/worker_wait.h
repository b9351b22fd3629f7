// A wait on a worker thread for a flag another thread sets, bounded so that a failing test ends.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace tarnix::test {

inline bool worker_wait(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace tarnix::test
