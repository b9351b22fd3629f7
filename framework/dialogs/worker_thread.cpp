// Worker runs: start the thread, show the progress window, wait for the end, report on the UI
// thread.
#include "framework/dialogs/worker_thread.h"

#include <chrono>
#include <system_error>

#include "framework/dialogs/dialog.h"
#include "framework/dialogs/progress_window.h"
#include "platform/win/event.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

bool start_std_thread(std::thread& out, std::function<void()> body) {
    try {
        out = std::thread(std::move(body));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

CQB_ThreadStarter& thread_starter() {
    static CQB_ThreadStarter starter = start_std_thread;
    return starter;
}

}  // namespace

void SetThreadStarter(CQB_ThreadStarter starter) {
    thread_starter() = starter ? std::move(starter) : CQB_ThreadStarter(start_std_thread);
}

CQB_WorkerThread::CQB_WorkerThread()
    : ended_(std::make_unique<tarnix::platform::WaitableEvent>()) {}

CQB_WorkerThread::~CQB_WorkerThread() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool CQB_WorkerThread::Start(std::function<void()> body) {
    if (thread_.joinable()) {
        return false;
    }
    ended_->reset();
    finished_.store(false);
    tarnix::platform::WaitableEvent* ended = ended_.get();
    bool started = thread_starter()(thread_, [this, body = std::move(body), ended] {
        body();
        finished_.store(true);
        ended->set();
        if (const std::uint32_t waiter = waiter_.load()) {
            ::win::PostThreadMessageW(waiter, ::win::WM_NULL, 0, 0);
        }
    });
    id_ = started ? static_cast<std::uint32_t>(std::hash<std::thread::id>{}(thread_.get_id())) : 0;
    return started && thread_.joinable();
}

void CQB_WorkerThread::WaitAndJoin() {
    if (!thread_.joinable()) {
        return;
    }
    tarnix::platform::wait_handling_sent(*ended_, -1);
    thread_.join();
    id_ = 0;
}

void CQB_WorkerThread::WaitAndJoinDispatching(std::uint32_t notice_ms,
                                              const std::function<void()>& notice) {
    using namespace ::win;
    if (!thread_.joinable()) {
        return;
    }
    waiter_.store(GetCurrentThreadId());
    const std::uint64_t start = GetTickCount64();
    // A thread timer wakes the wait when the notice falls due.
    UINT_PTR timer = notice ? SetTimer(HWND(), 0, notice_ms, nullptr) : 0;
    bool noticed = !notice;
    bool quit = false;
    WPARAM quit_code = 0;
    while (!finished_.load()) {
        MSG msg;
        if (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Kept for the loop outside: this wait cannot end before the worker does.
                quit = true;
                quit_code = msg.wParam;
            } else if (!(msg.message == WM_TIMER && msg.hwnd == HWND() && msg.wParam == timer)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            continue;
        }
        if (!noticed && GetTickCount64() - start >= notice_ms) {
            noticed = true;
            KillTimer(HWND(), timer);
            timer = 0;
            notice();
            continue;
        }
        if (!WaitMessage()) {
            // Nothing of this thread can arrive; the worker's end still can.
            tarnix::platform::wait_handling_sent(*ended_, 10);
        }
    }
    waiter_.store(0);
    if (timer != 0) {
        KillTimer(HWND(), timer);
    }
    thread_.join();
    id_ = 0;
    if (quit) {
        PostQuitMessage(static_cast<int>(quit_code));
    }
}

CQB_WorkerThreadParams::CQB_WorkerThreadParams() {
    CQB_WorkerThreadParams::Reset();
}

CQB_WorkerThreadParams::~CQB_WorkerThreadParams() {
    thread.WaitAndJoin();
    progress_event.ClearHandlers();
    work_event.ClearHandlers();
    finished_event.ClearHandlers();
}

void CQB_WorkerThreadParams::Reset() {
    for (auto& w : words) {
        w = 0;
    }
    threw = false;
    dispatch_while_waiting = false;
    progress.reset();
    user_data.reset();
    progress_event.ClearHandlers();
    work_event.ClearHandlers();
    finished_event.ClearHandlers();
}

unsigned WorkerThreadMain(CQB_WorkerThreadParams* params) {
    CQB_ProgressHUD* progress = params->progress.get();
    // Bounded: a window that cannot show must not hold the job for ever.
    if (progress) {
        progress->WaitUntilShown(std::chrono::milliseconds(kProgressWindowWaitMs));
    }
    params->threw = false;
    try {
        params->work_event.Fire(params);
    } catch (...) {
        params->threw = true;
    }
    if (progress) {
        progress->Close();
    }
    return 0;
}

void RunWorkerThread(CQB_WorkerThreadParams* params) {
    bool started = params->thread.Start([params] { WorkerThreadMain(params); });
    if (params->progress) {
        // A job that never started closes its window as soon as it shows.
        if (!started) {
            params->progress->Close();
        }
        params->progress->Show();
    }
    if (params->dispatch_while_waiting) {
        params->thread.WaitAndJoinDispatching();
    } else {
        params->thread.WaitAndJoin();
    }
    params->progress.reset();
    std::unique_ptr<CQB_WorkerUserData> user_data = std::move(params->user_data);
    params->finished_event.Fire(params);
}

namespace {

thread_local int behind_progress_waits = 0;

}  // namespace

bool IsWaitingBehindProgress() {
    return behind_progress_waits > 0;
}

bool RunBehindProgress(::win::HWND owner, const std::function<bool()>& work) {
    ++behind_progress_waits;
    struct WaitEnds {
        ~WaitEnds() { --behind_progress_waits; }
    } wait_ends;
    CQB_WorkerThreadParams params;
    params.progress = CQB_ProgressHUD::Over(owner);
    params.dispatch_while_waiting = true;
    // Read only after the join.
    bool answer = false;
    params.work_event.Subscribe([&](CQB_WorkerThreadParams*) { answer = work(); });
    RunWorkerThread(&params);
    return answer && !params.threw;
}

CQB_DialogWorkerThreadParams::~CQB_DialogWorkerThreadParams() {
    thread.WaitAndJoin();
}

void CQB_DialogWorkerThreadParams::Reset() {
    thread.WaitAndJoin();
    user_pointer1 = nullptr;
    user_pointer2 = nullptr;
    user_value1 = 0;
    user_value2 = 0;
    user_value3 = 0;
    dialog = nullptr;
    user_value4 = 0;
    result = 0;
    progress.reset();
    threw = false;
    thrown_result = -1;
}

unsigned DialogWorkerThreadMain(CQB_DialogWorkerThreadParams* params) {
    CQB_ProgressHUD* progress = params->progress.get();
    if (progress) {
        progress->WaitUntilShown(std::chrono::milliseconds(kProgressWindowWaitMs));
    }
    params->threw = false;
    if (params->dialog) {
        try {
            params->dialog->WorkerThreadRun(params);
        } catch (...) {
            params->threw = true;
            params->result = params->thrown_result;
        }
    }
    if (progress) {
        progress->Close();
    }
    return 0;
}

std::intptr_t CQB_Dialog::RunWorkerThread(CQB_DialogWorkerThreadParams* params) {
    if (!params) {
        return 0;
    }
    bool started = params->thread.Start([params] { DialogWorkerThreadMain(params); });
    if (!params->progress) {
        // The worker runs on alone; the record waits for it when it is reset or destroyed.
        return started ? static_cast<std::intptr_t>(params->thread.Id() | 1u) : 0;
    }
    if (!started) {
        params->progress->Close();
    }
    params->progress->Show();
    params->thread.WaitAndJoin();
    params->progress.reset();
    return WorkerThreadDone(params);
}
