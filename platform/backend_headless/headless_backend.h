// A windowing backend without a toolkit: surfaces stay in memory and tests inject the input.
#pragma once

#include <functional>
#include <thread>
#include <vector>

#include "platform/win/backend.h"

namespace tarnix::platform {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();

    // Called on the UI thread when it would block; answers whether it made work (injected
    // input, moved the clock). Tests drive modal loops from here.
    void set_idle_handler(std::function<bool()> handler) { idle_ = std::move(handler); }
    // Called when a wait could never end: nothing queued, no timer and the clock is manual.
    void set_stuck_handler(std::function<void()> handler) { stuck_ = std::move(handler); }
    // How long, in real time, a wait gives other threads to post before it counts as stuck.
    void set_grace_ms(long ms) { grace_ms_ = ms; }
    void set_monitors(std::vector<Monitor> monitors) { monitors_ = std::move(monitors); }

    std::vector<Monitor> monitors() const override { return monitors_; }
    WaitResult wait(std::optional<std::uint64_t> deadline_ms) override;
    void present(::win::HWND hwnd, const ::win::RECT& dirty) override { ++presents_; }
    void beep(unsigned type) override { beeps_.push_back(type); }

    int presents() const { return presents_; }
    // The alerts sounded, by type, in order.
    const std::vector<unsigned>& beeps() const { return beeps_; }

private:
    std::function<bool()> idle_;
    std::function<void()> stuck_;
    long grace_ms_ = 10000;
    std::vector<Monitor> monitors_;
    int presents_ = 0;
    std::vector<unsigned> beeps_;
    // Only the thread that made the backend is driven by the idle handler; others just wait.
    std::thread::id ui_thread_;
};

}  // namespace tarnix::platform
