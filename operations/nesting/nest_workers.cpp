// The worker pool: one batch at a time, indices handed out under the pool's lock.
#include "operations/nesting/nest_workers.h"

#include <algorithm>

namespace tarnix::operations {

WorkerPool::WorkerPool(unsigned threads) {
    if (threads == 0) {
        threads = std::max(1u, std::thread::hardware_concurrency());
    }
    for (unsigned i = 1; i < threads; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

// Runs indices of the current batch until none is left; called with the lock free.
void WorkerPool::take_indices() {
    for (;;) {
        std::size_t index = 0;
        const std::function<void(std::size_t)>* task = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (task_ == nullptr || next_ >= count_) {
                return;
            }
            index = next_++;
            task = task_;
        }
        (*task)(index);
        std::lock_guard<std::mutex> lock(mutex_);
        if (++done_ == count_) {
            finished_.notify_all();
        }
    }
}

void WorkerPool::work() {
    std::size_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || batch_ != seen; });
            if (quit_) {
                return;
            }
            seen = batch_;
        }
        take_indices();
    }
}

void WorkerPool::Run(std::size_t count, const std::function<void(std::size_t)>& task) {
    if (count == 0) {
        return;
    }
    if (threads_.empty() || count == 1) {
        for (std::size_t i = 0; i < count; ++i) {
            task(i);
        }
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        done_ = 0;
        ++batch_;
    }
    wake_.notify_all();
    take_indices();
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return done_ == count_; });
    task_ = nullptr;
}

}  // namespace tarnix::operations
