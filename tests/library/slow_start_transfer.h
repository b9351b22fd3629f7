// A download transfer whose start takes as long as a slow connection: it holds inside Start
// until the test lets it go (or gives up after a while), so a test can look at its manager
// while a start is under way.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "library/download/download_manager.h"

namespace tarnix::test {

class SlowStartGate {
public:
    // Lets a held start return.
    void release() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            released_ = true;
        }
        wake_.notify_all();
    }
    // True when a start returned because it was let go, not because it gave up.
    bool released_in_time() const { return released_in_time_.load(); }
    // Waits until a start is held; false after ten seconds.
    bool wait_until_entered() const {
        for (int i = 0; i < 1000 && !entered_.load(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return entered_.load();
    }
    int starts() const { return starts_.load(); }
    // Ends the held transfer with `result` from a thread of its own, as a transfer's end comes.
    void finish(std::int32_t result) {
        std::thread ending([this, result] {
            if (done_) {
                done_(result);
            }
        });
        ending.join();
    }

    // The transfer's side: counts the start and holds it.
    void hold(std::function<void(std::int32_t)> done) {
        done_ = std::move(done);
        ++starts_;
        entered_ = true;
        std::unique_lock<std::mutex> hold(lock_);
        released_in_time_ = wake_.wait_for(hold, std::chrono::seconds(4), [this] { return released_; });
    }

private:
    std::mutex lock_;
    std::condition_variable wake_;
    bool released_ = false;
    std::atomic<bool> entered_{false};
    std::atomic<bool> released_in_time_{false};
    std::atomic<int> starts_{0};
    std::function<void(std::int32_t)> done_;
};

class SlowStartTransfer : public CQB_VemoDownloadTransfer {
public:
    explicit SlowStartTransfer(SlowStartGate& gate) : gate_(gate) {}
    bool Start(CQB_VemoDownloadManagerItem*, const CQB_FilePath&,
               std::function<void(std::int32_t)> done) override {
        gate_.hold(std::move(done));
        return true;
    }
    bool Cancel() override { return true; }

private:
    SlowStartGate& gate_;
};

inline CQB_VemoDownloadManager::TransferFactory slow_start_factory(SlowStartGate& gate) {
    return [&gate] { return std::make_unique<SlowStartTransfer>(gate); };
}

}  // namespace tarnix::test
