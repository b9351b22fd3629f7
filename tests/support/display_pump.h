// Display tests run on the wall clock: a real backend's messages handled for a while.
#pragma once

#include <chrono>
#include <thread>

#include "platform/win/message.h"

namespace tarnix::test {

inline void pump_for(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        ::win::MSG msg;
        while (::win::PeekMessageW(&msg, ::win::HWND(), 0, 0, ::win::PM_REMOVE)) {
            ::win::TranslateMessage(&msg);
            ::win::DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace tarnix::test
