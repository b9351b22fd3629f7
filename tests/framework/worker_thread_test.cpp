// Worker runs behind the please-wait window: the order of events, the progress calls from the
// worker, Cancel, a worker that cannot start, and the dialog's own worker run.
#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>

#include "framework/dialogs/progress_window.h"
#include "framework/dialogs/worker_thread.h"
#include "platform/win/message.h"
#include "platform/backend_headless/headless_backend.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// Waits in real time for a flag another thread sets; a test never waits longer.
template <class F>
bool eventually(F&& condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::unique_ptr<CQB_ProgressHUD> make_progress(unsigned char marquee) {
    auto params = std::make_unique<CQB_ProgressParams>();
    params->message.Set(L"Tracing...");
    params->marquee = marquee;
    return std::make_unique<CQB_ProgressHUD>(std::move(params));
}

struct Counted : CQB_WorkerUserData {
    explicit Counted(int* deleted) : deleted_(deleted) {}
    ~Counted() override { ++*deleted_; }
    int* deleted_;
};

TEST_F(FrameworkTest, AJobRunsOnTheWorkerAndFinishesOnTheUiThread) {
    CQB_WorkerThreadParams job;
    job.progress = make_progress(0);
    int deleted = 0;
    job.user_data = std::make_unique<Counted>(&deleted);
    const auto ui_thread = std::this_thread::get_id();
    std::thread::id work_thread;
    int position = -1;
    bool shown_during_work = false;
    std::wstring message;
    job.work_event.Subscribe([&](CQB_WorkerThreadParams* p) {
        work_thread = std::this_thread::get_id();
        shown_during_work = p->progress->IsVisible() || p->progress->GetDialog() != nullptr;
        p->progress->SetPosition(40);
        position = p->progress->GetPosition();
    });
    std::vector<std::string> order;
    job.finished_event.Subscribe([&](CQB_WorkerThreadParams* p) {
        order.push_back(std::this_thread::get_id() == ui_thread ? "finished on UI" : "elsewhere");
        EXPECT_FALSE(p->progress) << "the window object is gone first";
        EXPECT_FALSE(p->user_data);
        EXPECT_EQ(deleted, 0) << "user data lives until the handlers ran";
    });
    RunWorkerThread(&job);
    EXPECT_NE(work_thread, ui_thread);
    EXPECT_TRUE(shown_during_work);
    EXPECT_EQ(position, 40) << "a range bar follows the worker's position";
    EXPECT_EQ(order, std::vector<std::string>{"finished on UI"});
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(job.thread.IsRunning());
}

TEST_F(FrameworkTest, ThePleaseWaitTextIsTheMessageOrEmpty) {
    for (const wchar_t* message : {L"Tracing...", L""}) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(message)));
        CQB_WorkerThreadParams job;
        std::atomic<bool> looked{false};
        std::wstring shown = L"(not seen)";
        auto params = std::make_unique<CQB_ProgressParams>();
        params->message.Set(message);
        job.progress = std::make_unique<CQB_ProgressHUD>(std::move(params));
        // The worker holds the window open until the test has read it.
        job.work_event.Subscribe(
            [&](CQB_WorkerThreadParams*) { eventually([&] { return looked.load(); }); });
        ui_.when_active([&](HWND dlg) {
            shown = text_of(GetDlgItem(dlg, kPleaseWaitText));
            looked = true;
        });
        RunWorkerThread(&job);
        EXPECT_EQ(shown, message);
    }
}

TEST_F(FrameworkTest, CancelClosesTheWindowAndTheWorkerSeesIt) {
    struct Case {
        const char* name;
        bool close_on_cancel;
    };
    for (const Case c : {Case{"Cancel closes the window", true},
                         Case{"Cancel only flags; the worker closes", false}}) {
        SCOPED_TRACE(c.name);
        CQB_WorkerThreadParams job;
        job.progress = make_progress(1);
        CQB_ProgressHUD* hud = job.progress.get();
        std::atomic<bool> seen{false};
        std::atomic<bool> window_after_cancel{false};
        job.work_event.Subscribe([&](CQB_WorkerThreadParams* p) {
            seen = eventually([&] { return p->progress->IsCancelled(); });
            // The flag is raised before the window closes, so a closing window is waited for.
            window_after_cancel = c.close_on_cancel
                                      ? !eventually([&] { return !p->progress->IsVisible(); })
                                      : p->progress->IsVisible();
        });
        ui_.when_active([&](HWND dlg) {
            hud->SetCloseOnCancel(c.close_on_cancel);
            hud->EnableCancel(true);
            ui_.click(GetDlgItem(dlg, IDCANCEL));
        });
        bool cancelled_after = false;
        job.finished_event.Subscribe([&](CQB_WorkerThreadParams*) { cancelled_after = seen; });
        RunWorkerThread(&job);
        EXPECT_TRUE(cancelled_after);
        EXPECT_EQ(window_after_cancel.load(), !c.close_on_cancel);
    }
}

TEST_F(FrameworkTest, AWorkerThatCannotStartClosesItsWindow) {
    SetThreadStarter([](std::thread&, std::function<void()>) { return false; });
    CQB_WorkerThreadParams job;
    job.progress = make_progress(1);
    bool worked = false;
    bool finished = false;
    job.work_event.Subscribe([&](CQB_WorkerThreadParams*) { worked = true; });
    job.finished_event.Subscribe([&](CQB_WorkerThreadParams*) { finished = true; });
    RunWorkerThread(&job);
    SetThreadStarter(nullptr);
    EXPECT_FALSE(worked);
    EXPECT_TRUE(finished) << "the run ended instead of showing the window for ever";

    // Without a window the UI thread just waits for the worker.
    CQB_WorkerThreadParams plain;
    bool plain_worked = false;
    plain.work_event.Subscribe([&](CQB_WorkerThreadParams*) { plain_worked = true; });
    RunWorkerThread(&plain);
    EXPECT_TRUE(plain_worked);
}

TEST_F(FrameworkTest, AWorkerDoesNotWaitForAWindowThatCannotShow) {
    // A program module without the please-wait dialog: the window never shows.
    platform::set_program_module(HINSTANCE());
    CQB_WorkerThreadParams job;
    job.progress = make_progress(1);
    bool worked = false;
    job.work_event.Subscribe([&](CQB_WorkerThreadParams*) { worked = true; });
    RunWorkerThread(&job);
    EXPECT_TRUE(worked);
}

class TracingDialog : public CQB_Dialog {
public:
    void WorkerThreadRun(CQB_DialogWorkerThreadParams* p) override {
        worker_thread = std::this_thread::get_id();
        p->result = 17;
    }
    std::intptr_t WorkerThreadDone(CQB_DialogWorkerThreadParams* p) override {
        done_thread = std::this_thread::get_id();
        ++done_calls;
        return p->result + 1;
    }
    std::thread::id worker_thread;
    std::thread::id done_thread;
    int done_calls = 0;
};

TEST_F(FrameworkTest, TheDialogsWorkerRunReportsOnTheUiThread) {
    TracingDialog dialog;
    CQB_DialogWorkerThreadParams with_window;
    with_window.dialog = &dialog;
    with_window.progress = make_progress(1);
    EXPECT_EQ(dialog.RunWorkerThread(&with_window), 18);
    EXPECT_EQ(dialog.done_thread, std::this_thread::get_id());
    EXPECT_NE(dialog.worker_thread, std::this_thread::get_id());

    CQB_DialogWorkerThreadParams alone;
    alone.dialog = &dialog;
    EXPECT_NE(dialog.RunWorkerThread(&alone), 0);
    alone.Reset();
    EXPECT_EQ(dialog.done_calls, 1) << "without a window the completion is not called";
}

// A job that throws ends as a failed job: the window closes, the finishing step runs on the UI
// thread, and the dialog's run carries the code its job chose.
class ThrowingDialog : public CQB_Dialog {
public:
    void WorkerThreadRun(CQB_DialogWorkerThreadParams*) override { throw std::bad_alloc(); }
    std::intptr_t WorkerThreadDone(CQB_DialogWorkerThreadParams* p) override {
        done_result = p->result;
        done_threw = p->threw;
        return 1;
    }
    int done_result = 0;
    bool done_threw = false;
};

TEST_F(FrameworkTest, AJobThatThrowsEndsItsRunNotTheProgram) {
    CQB_WorkerThreadParams job;
    job.progress = make_progress(1);
    job.work_event.Subscribe([](CQB_WorkerThreadParams*) { throw std::runtime_error("disk"); });
    bool finished = false;
    job.finished_event.Subscribe([&](CQB_WorkerThreadParams* p) { finished = p->threw; });
    RunWorkerThread(&job);
    EXPECT_TRUE(finished);

    ThrowingDialog dialog;
    CQB_DialogWorkerThreadParams params;
    params.dialog = &dialog;
    params.progress = make_progress(1);
    params.thrown_result = 8;
    EXPECT_EQ(dialog.RunWorkerThread(&params), 1);
    EXPECT_EQ(dialog.done_result, 8);
    EXPECT_TRUE(dialog.done_threw);
    // The next run starts clean.
    params.Reset();
    EXPECT_FALSE(params.threw);
    EXPECT_EQ(params.thrown_result, -1);
}

// A worker held until the UI thread lets it go: the dispatching wait keeps posted messages and
// timers going, gives its notice once by the clock, and returns only after the worker's end.
TEST_F(FrameworkTest, TheDispatchingWaitServesPostedMessagesUntilTheWorkerEnds) {
    ui_.backend().set_grace_ms(10000);
    register_recorder_class();
    const HWND window = make_recorder(WS_POPUP, nullptr, {0, 0, 10, 10});
    std::atomic<bool> release{false};
    std::atomic<bool> ended{false};
    CQB_WorkerThread worker;
    ASSERT_TRUE(worker.Start([&] {
        EXPECT_TRUE(eventually([&] { return release.load(); }));
        ended = true;
    }));
    int notices = 0;
    bool served = false;
    ui_.when_idle([&] {
        recorded().clear();
        PostMessageW(window, WM_APP + 3, 0, 0);
        served = ui_.pump_until([&] { return !recorded_numbers({WM_APP + 3}).empty(); });
        EXPECT_EQ(notices, 0);
        ui_.clock().advance(1000);
        ui_.when_idle([&] {
            EXPECT_EQ(notices, 1);
            EXPECT_FALSE(ended.load());
            release = true;
        });
    });
    worker.WaitAndJoinDispatching(1000, [&] { ++notices; });
    EXPECT_TRUE(ended.load());
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_TRUE(served);
    EXPECT_EQ(notices, 1);
    // A worker already ended: no notice, no wait.
    ASSERT_TRUE(worker.Start([] {}));
    EXPECT_TRUE(eventually([&] { return worker.HasEnded(); }));
    worker.WaitAndJoinDispatching(0, [&] { ++notices; });
    EXPECT_EQ(notices, 1);
    DestroyWindow(window);
}

}  // namespace
}  // namespace tarnix::test
