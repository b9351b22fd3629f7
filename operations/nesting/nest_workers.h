// A fixed set of threads that share out the indices of one batch of tasks at a time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnix::operations {

class WorkerPool {
public:
    // `threads` counts the caller of Run as one of them; 0 takes one per hardware thread.
    explicit WorkerPool(unsigned threads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned size() const { return static_cast<unsigned>(threads_.size()) + 1; }
    // Calls task(i) once for every i below count, on the pool's threads and the caller's, and
    // returns when every call has returned. A task must not throw.
    void Run(std::size_t count, const std::function<void(std::size_t)>& task);

private:
    void work();
    void take_indices();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    std::size_t done_ = 0;
    std::size_t batch_ = 0;
    bool quit_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tarnix::operations
