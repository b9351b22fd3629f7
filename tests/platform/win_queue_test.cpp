// The thread queue: retrieval order, posting and sending across threads, timers and quitting.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/backend_headless/headless_backend.h"
#include "platform/win/event.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

enum class Step { Post, Key, Invalidate, Timer, Quit };

// Takes every message as a loop would, until the queue is empty or WM_QUIT came.
std::vector<UINT> drain() {
    std::vector<UINT> order;
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(m.message);
        if (m.message == WM_QUIT) {
            break;
        }
        DispatchMessageW(&m);
    }
    return order;
}

TEST(WinQueue, RetrievalOrder) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {"posted before input queued earlier", {Step::Key, Step::Post}, {WM_USER, WM_KEYDOWN}},
        {"input before paint", {Step::Invalidate, Step::Key}, {WM_KEYDOWN, WM_PAINT}},
        {"paint before a due timer", {Step::Timer, Step::Invalidate}, {WM_PAINT, WM_TIMER}},
        {"quit after posted and input, before paint",
         {Step::Invalidate, Step::Quit, Step::Key, Step::Post},
         {WM_USER, WM_KEYDOWN, WM_QUIT}},
        {"posted messages keep their order",
         {Step::Post, Step::Post, Step::Key},
         {WM_USER, WM_USER, WM_KEYDOWN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness ui;
        HWND hwnd = make_recorder(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
        ASSERT_TRUE(hwnd);
        ui.pump();
        for (Step s : c.steps) {
            switch (s) {
                case Step::Post:
                    PostMessageW(hwnd, WM_USER, 0, 0);
                    break;
                case Step::Key:
                    platform::inject_key('A', true);
                    break;
                case Step::Invalidate:
                    InvalidateRect(hwnd, nullptr, TRUE);
                    break;
                case Step::Timer:
                    SetTimer(hwnd, 1, 100, nullptr);
                    ui.clock().advance(100);
                    break;
                case Step::Quit:
                    PostQuitMessage(3);
                    break;
            }
        }
        EXPECT_EQ(drain(), c.expected);
        platform::inject_key('A', false);
        ui.pump();
    }
}

TEST(WinQueue, TimersFollowTheClock) {
    UiHarness ui;
    HWND hwnd = make_recorder(WS_POPUP, nullptr, {0, 0, 10, 10});
    recorded().clear();
    ASSERT_EQ(SetTimer(hwnd, 7, 250, nullptr), 1u);
    ui.advance(249);
    EXPECT_TRUE(recorded_numbers({WM_TIMER}).empty());
    ui.advance(1);
    EXPECT_EQ(recorded_numbers({WM_TIMER}).size(), 1u);
    ui.advance(500);
    EXPECT_EQ(recorded_numbers({WM_TIMER}).size(), 2u) << "a late timer fires once, not twice";
    EXPECT_TRUE(KillTimer(hwnd, 7));
    ui.advance(1000);
    EXPECT_EQ(recorded_numbers({WM_TIMER}).size(), 2u);
    EXPECT_FALSE(KillTimer(hwnd, 7));
}

TEST(WinQueue, TheEarliestDueTimerFiresFirst) {
    struct Case {
        UINT first_interval, second_interval;  // ids 1 and 2, set in that order
        std::vector<WPARAM> expected;
    };
    const Case cases[] = {
        {300, 100, {2, 1}},
        {100, 300, {1, 2}},
    };
    for (const Case& c : cases) {
        UiHarness ui;
        HWND hwnd = make_recorder(WS_POPUP, nullptr, {0, 0, 10, 10});
        ui.pump();
        ASSERT_NE(SetTimer(hwnd, 1, c.first_interval, nullptr), 0u);
        ASSERT_NE(SetTimer(hwnd, 2, c.second_interval, nullptr), 0u);
        ui.clock().advance(300);
        std::vector<WPARAM> fired;
        MSG m;
        while (fired.size() < 2 && PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            fired.push_back(m.wParam);
        }
        EXPECT_EQ(fired, c.expected) << c.first_interval;
        KillTimer(hwnd, 1);
        KillTimer(hwnd, 2);
    }
}

TEST(WinQueue, SendFromWorkerWhileUiWaitsOnIt) {
    UiHarness ui;
    HWND hwnd = make_recorder(WS_POPUP, nullptr, {0, 0, 10, 10});
    platform::WaitableEvent done;
    std::atomic<LRESULT> answer{0};
    std::thread worker([&] {
        answer = SendMessageW(hwnd, WM_USER + 5, 21, 0);
        done.set();
    });
    // The UI thread blocks on the worker, yet serves its send, so neither waits forever.
    EXPECT_TRUE(platform::wait_handling_sent(done, 20000));
    worker.join();
    EXPECT_EQ(answer.load(), 42);
}

TEST(WinQueue, SendFromWorkerReachesGetMessage) {
    UiHarness ui;
    ui.backend().set_grace_ms(20000);
    HWND hwnd = make_recorder(WS_POPUP, nullptr, {0, 0, 10, 10});
    recorded().clear();
    std::atomic<LRESULT> answer{0};
    std::thread worker([&] {
        answer = SendMessageW(hwnd, WM_USER + 5, 5, 0);
        PostMessageW(hwnd, WM_USER + 9, 0, 0);
    });
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) && m.message != WM_USER + 9) {
        DispatchMessageW(&m);
    }
    worker.join();
    EXPECT_EQ(answer.load(), 10);
    // The sent message was handled inside GetMessage, never returned by it.
    EXPECT_EQ(recorded_numbers({WM_USER + 5}).size(), 1u);
    EXPECT_NE(m.message, static_cast<UINT>(WM_USER + 5));
}

TEST(WinQueue, SendsBetweenTwoThreadsDoNotDeadlock) {
    UiHarness ui;
    ui.backend().set_grace_ms(20000);
    HWND ui_window = make_recorder(WS_POPUP, nullptr, {0, 0, 10, 10});
    std::atomic<std::uint64_t> worker_window{0};
    platform::WaitableEvent ready;
    platform::WaitableEvent finish;
    std::atomic<LRESULT> inner{0};
    std::thread worker([&] {
        // The worker's window sends back to the UI thread while the UI thread's send to it waits.
        WNDCLASSEXW wc;
        wc.lpszClassName = L"TestBounce";
        wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_USER + 1) {
                return SendMessageW(handle_cast<HWND>(l), WM_USER + 5, w, 0) + 1;
            }
            return DefWindowProcW(h, msg, w, l);
        };
        RegisterClassExW(&wc);
        HWND mine = CreateWindowExW(0, L"TestBounce", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    nullptr, nullptr);
        worker_window = mine.value;
        ready.set();
        while (!finish.is_set()) {
            MSG m;
            if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&m);
            } else {
                platform::wait_handling_sent(finish, 10);
            }
        }
        DestroyWindow(mine);
    });
    ASSERT_TRUE(platform::wait_handling_sent(ready, 20000));
    inner = SendMessageW(HWND(worker_window.load()), WM_USER + 1, 4, handle_param(ui_window));
    finish.set();
    worker.join();
    EXPECT_EQ(inner.load(), 9);
}

TEST(WinQueue, PostToDeadWindowFails) {
    UiHarness ui;
    HWND hwnd = make_recorder(WS_POPUP, nullptr, {0, 0, 10, 10});
    DestroyWindow(hwnd);
    EXPECT_FALSE(PostMessageW(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 5, 1, 0), 0);
}

TEST(WinQueue, ModalLoopThatWouldWaitForeverFailsInsteadOfHanging) {
    UiHarness ui;
    MSG m;
    // Nothing is queued and the clock is manual: the harness reports it, the loop ends.
    bool got = true;
    EXPECT_NONFATAL_FAILURE(got = GetMessageW(&m, nullptr, 0, 0), "wait forever");
    EXPECT_FALSE(got);
}

}  // namespace
}  // namespace tarnix::test
