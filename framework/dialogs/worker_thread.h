// Long jobs on a worker thread behind the please-wait window: the job record, the runner, and
// the dialog's own worker run.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "core/system/event.h"
#include "core/text/wstring.h"
#include "platform/win/win_defs.h"

class CQB_Dialog;
class CQB_ProgressHUD;

namespace tarnix::platform {
class WaitableEvent;
}

// Owned extra data of a job, deleted by the runner once the finished event has fired.
struct CQB_WorkerUserData {
    virtual ~CQB_WorkerUserData() = default;
};

// The thread of a job and the event its end sets; the UI thread waits for it without blocking
// sent messages.
class CQB_WorkerThread {
public:
    CQB_WorkerThread();
    ~CQB_WorkerThread();
    CQB_WorkerThread(const CQB_WorkerThread&) = delete;
    CQB_WorkerThread& operator=(const CQB_WorkerThread&) = delete;

    // False when the thread could not be started; the body then never runs.
    bool Start(std::function<void()> body);
    bool IsRunning() const { return thread_.joinable(); }
    std::uint32_t Id() const { return id_; }
    // Waits for the end while serving messages other threads send here, then joins.
    void WaitAndJoin();
    // Waits for the end while this thread goes on with everything it would handle in a message
    // loop (posted and sent messages, paints, timers), then joins: for a worker that may block
    // (a device held up by its port) while windows of this thread must keep working. `notice`
    // runs once, inside the wait, when the worker still runs `notice_ms` later by the clock.
    void WaitAndJoinDispatching(std::uint32_t notice_ms = 0,
                                const std::function<void()>& notice = {});
    bool HasEnded() const { return finished_.load(); }

private:
    std::thread thread_;
    std::uint32_t id_ = 0;
    // Sequentially consistent, so either the worker sees the waiter or the waiter sees the end.
    std::atomic<bool> finished_{false};
    // The thread waiting in WaitAndJoinDispatching; the worker's end wakes it with a message.
    std::atomic<std::uint32_t> waiter_{0};
    std::unique_ptr<tarnix::platform::WaitableEvent> ended_;
};

// How threads are started; tests swap in one that fails. The default starts a std::thread.
using CQB_ThreadStarter = std::function<bool(std::thread& out, std::function<void()> body)>;
void SetThreadStarter(CQB_ThreadStarter starter);

class CQB_WorkerThreadParams {
public:
    CQB_WorkerThreadParams();
    virtual ~CQB_WorkerThreadParams();
    CQB_WorkerThreadParams(const CQB_WorkerThreadParams&) = delete;
    CQB_WorkerThreadParams& operator=(const CQB_WorkerThreadParams&) = delete;

    virtual void Reset();

    std::uint64_t words[7] = {};
    // Shown while the worker runs; deleted by the runner.
    std::unique_ptr<CQB_ProgressHUD> progress;
    CQB_WorkerThread thread;
    std::unique_ptr<CQB_WorkerUserData> user_data;
    TQB_Event<CQB_WorkerThreadParams*> progress_event;
    // Fired on the worker thread: the job itself.
    TQB_Event<CQB_WorkerThreadParams*> work_event;
    // Fired on the UI thread once the worker has ended.
    TQB_Event<CQB_WorkerThreadParams*> finished_event;
    // Set when the job threw; the throw ends the job, not the program.
    bool threw = false;
    // The UI thread goes on with its windows while it waits for the worker (one that may block
    // on a device until its time-out).
    bool dispatch_while_waiting = false;
};

// UI thread: runs the job; returns once the worker has ended and the finished event has fired.
void RunWorkerThread(CQB_WorkerThreadParams* params);
// The worker's procedure.
unsigned WorkerThreadMain(CQB_WorkerThreadParams* params);
// UI thread: runs `work` on a worker behind the please-wait window owned by `owner`, this thread
// going on with its windows meanwhile (work that may block on a device until its time-out).
// Answers what the work answered; false when it threw or no thread could start.
bool RunBehindProgress(::win::HWND owner, const std::function<bool()>& work);
// True while this thread waits in RunBehindProgress: whatever it handles meanwhile runs inside
// that wait, so a driver of the windows (a script) holds its next step until the job is done.
bool IsWaitingBehindProgress();

// The record of a dialog's worker run (CQB_Dialog::RunWorkerThread).
class CQB_DialogWorkerThreadParams {
public:
    CQB_DialogWorkerThreadParams() = default;
    virtual ~CQB_DialogWorkerThreadParams();
    CQB_DialogWorkerThreadParams(const CQB_DialogWorkerThreadParams&) = delete;
    CQB_DialogWorkerThreadParams& operator=(const CQB_DialogWorkerThreadParams&) = delete;

    // Clears every field but the two texts; waits for a worker still running first.
    virtual void Reset();

    void* user_pointer1 = nullptr;
    void* user_pointer2 = nullptr;
    std::uint64_t user_value1 = 0;
    std::uint16_t user_value2 = 0;
    CQB_WString user_text1;
    CQB_WString user_text2;
    std::uint64_t user_value3 = 0;
    CQB_Dialog* dialog = nullptr;
    std::uint64_t user_value4 = 0;
    std::int32_t result = 0;
    std::unique_ptr<CQB_ProgressHUD> progress;
    CQB_WorkerThread thread;
    // A job that throws ends with `threw` set and `result` = `thrown_result`, which the job
    // chooses before the run.
    bool threw = false;
    std::int32_t thrown_result = -1;
};

unsigned DialogWorkerThreadMain(CQB_DialogWorkerThreadParams* params);

// How long a worker waits for its progress window before it runs without one.
inline constexpr int kProgressWindowWaitMs = 30000;
