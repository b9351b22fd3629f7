// The clock behind tick counts, timers and double-click timing; tests swap in a manual one.
#pragma once

#include <atomic>
#include <cstdint>

namespace tarnix::platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t now_ms() const = 0;
    // A manual clock never moves by itself, so a wait for it alone would never end.
    virtual bool is_manual() const { return false; }
};

class ManualClock : public Clock {
public:
    explicit ManualClock(std::uint64_t start_ms = 1000) : now_(start_ms) {}
    std::uint64_t now_ms() const override { return now_.load(); }
    bool is_manual() const override { return true; }
    // Moves time on and wakes the threads that wait for a timer.
    void advance(std::uint64_t ms);

private:
    std::atomic<std::uint64_t> now_;
};

// The system's clock, moved on at once by skip(): scripted runs let time pass without waiting.
class SkippingClock : public Clock {
public:
    std::uint64_t now_ms() const override;
    // Moves time on and wakes the threads that wait for a timer.
    void skip(std::uint64_t ms);

private:
    std::atomic<std::uint64_t> skipped_{0};
};

// The clock in use; the system's monotonic clock unless a test installed another.
Clock& clock();
// Installs a clock (not owned; it must outlive its use); nullptr restores the system clock.
void set_clock(Clock* clock);

}  // namespace tarnix::platform
