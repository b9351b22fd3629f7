// A manual-reset event that the UI thread can wait on while it keeps serving sent messages.
#pragma once

#include <condition_variable>
#include <mutex>

namespace tarnix::platform {

class WaitableEvent {
public:
    void set();
    void reset();
    bool is_set() const;

private:
    mutable std::mutex mutex_;
    bool set_ = false;
};

// Waits up to timeout_ms (negative: without limit, in real time) for the event, handling the
// messages other threads send to this thread meanwhile, so a worker that sends to this thread
// cannot deadlock it. Answers whether the event was set.
bool wait_handling_sent(const WaitableEvent& event, long timeout_ms);

}  // namespace tarnix::platform
