// The cut's progress dialogs through the UI harness, with a real worker thread: the status line,
// the end codes, Cancel with the device busy or not, Pause, Done and Rewind, and the scan-marks
// window; a real cut through the rig's gated transport keeps the UI thread answering.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "cutting/marks/reg_marks_base.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/message.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/cut_rig.h"
#include "tests/support/worker_wait.h"
#include "ui/cutting/driver/progress_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// A flag the worker waits on, bounded so a failing test ends.
class Latch {
public:
    void set() {
        std::lock_guard<std::mutex> lock(mutex_);
        set_ = true;
        changed_.notify_all();
    }
    bool wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return set_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
};

// The job: its body runs on the worker with the dialog as the sink, then concludes as a cut does.
class Job : public CQB_VemoProgressJobOwner {
public:
    CQB_DialogWorkerThreadParams* GetWorkerRecord() override { return &record; }
    void RunWorker(CQB_DialogWorkerThreadParams* r) override {
        auto* dialog = dynamic_cast<CQB_VemoProgressDialog*>(r->dialog);
        ASSERT_NE(dialog, nullptr);
        if (body) {
            body(*dialog);
        }
        ended.store(true, std::memory_order_release);
        dialog->done.store(true, std::memory_order_release);
        dialog->NotifyDone();
    }
    CQB_DialogWorkerThreadParams record;
    std::function<void(CQB_VemoProgressDialog&)> body;
    std::atomic<bool> ended{false};
};

class ProgressDialogTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The modal loop waits for the worker's posts in real time.
        ui_.backend().set_grace_ms(10000);
    }
    // Runs the dialog; `act` works on it while it is open. The worker is joined before the
    // dialog goes, as the cut window does.
    INT_PTR run(CQB_VemoProgressDialog& dialog, const std::function<void()>& act) {
        ui_.when_active([&](HWND) { act(); });
        const INT_PTR result = dialog.Run(HWND());
        job_.record.thread.WaitAndJoin();
        return result;
    }
    bool enabled(CQB_ControlButton& b) { return IsWindowEnabled(b.GetHwnd()) != FALSE; }
    bool visible(CQB_ControlButton& b) { return IsWindowVisible(b.GetHwnd()) != FALSE; }
    // Clicks and handles the click at once, also inside an action.
    void press(CQB_ControlButton& b) {
        ui_.click(b.GetHwnd());
        ui_.pump_until([] { return true; });
    }
    bool wait_enabled(CQB_ControlButton& b) {
        return ui_.pump_until([&] { return enabled(b); });
    }

    Job job_;
};

TEST_F(ProgressDialogTest, StatusLineShowsTheDriversTextAndTheWorkerEndsWithOne) {
    Latch seen;
    job_.body = [&](CQB_VemoProgressDialog& d) {
        d.SetMessage(tarnix::cutting::kMessageCutting);
        seen.wait();
    };
    CQB_VemoProgressDialog dialog(nullptr, &job_);
    const INT_PTR result = run(dialog, [&] {
        EXPECT_EQ(text_of(dialog.GetHwnd()), L"Cutting With Cutter...");
        EXPECT_TRUE(ui_.pump_until([&] { return text_of(dialog.StatusLine().GetHwnd()) == L"Cutting..."; }));
        seen.set();
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(job_.ended.load());
    EXPECT_FALSE(job_.record.thread.IsRunning());
}

TEST_F(ProgressDialogTest, OpensWithDoneAndRewindHiddenAndCancelAndPauseDisabled) {
    Latch checked;
    job_.body = [&](CQB_VemoProgressDialog&) { checked.wait(); };
    CQB_VemoProgressDialog dialog(nullptr, &job_);
    run(dialog, [&] {
        EXPECT_FALSE(visible(dialog.DoneButton()));
        EXPECT_FALSE(visible(dialog.RewindButton()));
        EXPECT_FALSE(enabled(dialog.CancelButton()));
        EXPECT_FALSE(enabled(dialog.PauseButton()));
        EXPECT_EQ(text_of(dialog.StatusLine().GetHwnd()), L"");
        // Esc and a close request do nothing: the job ends the run.
        ui_.key(VK_ESCAPE);
        SendMessageW(dialog.GetHwnd(), WM_CLOSE, 0, 0);
        ui_.pump_until([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_FALSE(dialog.IsEnded());
        checked.set();
    });
    EXPECT_FALSE(dialog.IsCancelled());
}

TEST_F(ProgressDialogTest, CancelEndsAtOnceUnlessTheDeviceIsBusy) {
    struct Case {
        bool busy;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        Job job;
        Latch finish;
        std::atomic<bool> saw_cancel{false};
        job.body = [&](CQB_VemoProgressDialog& d) {
            d.busy.store(c.busy);
            d.EnableButtons(true);
            saw_cancel = worker_wait([&] { return d.IsCancelled(); });
            finish.wait();
        };
        CQB_VemoProgressDialog dialog(nullptr, &job);
        bool ended_at_click = false;
        ui_.when_active([&](HWND) {
            ASSERT_TRUE(wait_enabled(dialog.CancelButton()));
            EXPECT_TRUE(enabled(dialog.PauseButton()));
            press(dialog.CancelButton());
            ended_at_click = dialog.IsEnded();
            EXPECT_FALSE(enabled(dialog.CancelButton())) << c.busy;
            EXPECT_FALSE(enabled(dialog.PauseButton())) << c.busy;
            if (c.busy) {
                // Open until the worker has finished its command and ended.
                EXPECT_TRUE(ui_.pump_until([&] { return saw_cancel.load(); }));
                EXPECT_FALSE(dialog.IsEnded());
                finish.set();
                EXPECT_TRUE(ui_.pump_until([&] { return dialog.IsEnded(); }));
            }
        });
        const INT_PTR result = dialog.Run(HWND());
        EXPECT_EQ(result, 2) << c.busy;
        EXPECT_EQ(ended_at_click, !c.busy);
        // Not busy: the run returned while the worker still waited.
        EXPECT_EQ(job.ended.load(), c.busy);
        finish.set();
        job.record.thread.WaitAndJoin();
        EXPECT_TRUE(saw_cancel.load()) << c.busy;
    }
}

TEST_F(ProgressDialogTest, PauseTwiceTogglesTheFlagAndTheCaption) {
    std::vector<bool> seen;
    Latch acknowledge[2];
    Latch finish;
    job_.body = [&](CQB_VemoProgressDialog& d) {
        d.EnableButtons(true);
        for (int i = 0; i < 2; ++i) {
            const bool wanted = i == 0;
            if (worker_wait([&] { return d.IsPaused() == wanted; })) {
                seen.push_back(d.IsPaused());
            }
            acknowledge[i].wait();
            d.AcknowledgePause();
        }
        finish.wait();
    };
    CQB_VemoProgressDialog dialog(nullptr, &job_);
    std::vector<std::wstring> captions;
    const INT_PTR result = run(dialog, [&] {
        CQB_ControlButton& pause = dialog.PauseButton();
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(wait_enabled(pause));
            press(pause);
            captions.push_back(text_of(pause.GetHwnd()));
            // Usable again only once the job has seen it.
            EXPECT_FALSE(enabled(pause));
            acknowledge[i].set();
        }
        EXPECT_TRUE(wait_enabled(pause));
        finish.set();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Resume", L"Pause"}));
}

TEST_F(ProgressDialogTest, DisabledPauseHidesTheButton) {
    Latch checked;
    job_.body = [&](CQB_VemoProgressDialog& d) {
        d.EnableButtons(true);
        checked.wait();
    };
    CQB_VemoProgressDialog dialog(nullptr, &job_);
    dialog.DisablePause();
    run(dialog, [&] {
        ASSERT_TRUE(wait_enabled(dialog.CancelButton()));
        EXPECT_FALSE(visible(dialog.PauseButton()));
        // A click reaching it anyway changes nothing.
        SendMessageW(dialog.GetHwnd(), WM_COMMAND, kProgressPause, 0);
        EXPECT_FALSE(dialog.IsPaused());
        checked.set();
    });
}

TEST_F(ProgressDialogTest, DoneAndRewindPressedOnceDisableTheButtons) {
    struct Case {
        bool rewind;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        Job job;
        Latch finish;
        std::atomic<bool> requested{false};
        job.body = [&](CQB_VemoProgressDialog& d) {
            d.EnableButtons(true);
            d.ShowDone(true);
            d.ShowRewind(true);
            requested = worker_wait(
                [&] { return c.rewind ? d.IsRewindRequested() : d.IsDoneRequested(); });
            finish.wait();
        };
        CQB_VemoProgressDialog dialog(nullptr, &job);
        ui_.when_active([&](HWND) {
            CQB_ControlButton& pressed = c.rewind ? dialog.RewindButton() : dialog.DoneButton();
            CQB_ControlButton& other = c.rewind ? dialog.DoneButton() : dialog.RewindButton();
            ASSERT_TRUE(ui_.pump_until([&] {
                return visible(dialog.DoneButton()) && visible(dialog.RewindButton()) &&
                       enabled(dialog.PauseButton());
            }));
            press(pressed);
            EXPECT_TRUE(ui_.pump_until([&] { return requested.load(); }));
            EXPECT_FALSE(enabled(pressed));
            EXPECT_FALSE(enabled(dialog.CancelButton()));
            EXPECT_FALSE(enabled(dialog.PauseButton()));
            EXPECT_TRUE(enabled(other));
            // A second press is ignored: availability is spent.
            SendMessageW(dialog.GetHwnd(), WM_COMMAND, c.rewind ? kProgressRewind : kProgressDone, 0);
            EXPECT_FALSE(c.rewind ? dialog.IsDoneRequested() : dialog.IsRewindRequested());
            finish.set();
        });
        EXPECT_EQ(dialog.Run(HWND()), 1) << c.rewind;
        job.record.thread.WaitAndJoin();
        EXPECT_TRUE(requested.load()) << c.rewind;
        EXPECT_TRUE(dialog.IsContinued());
    }
}

TEST_F(ProgressDialogTest, ADriversContinueWaitEndsWithDone) {
    Latch finish;
    job_.body = [&](CQB_VemoProgressDialog& d) {
        d.ResetButtons();
        d.resume.store(false);
        d.ShowContinue();
        worker_wait([&] { return d.IsContinued() || d.IsCancelled(); });
    };
    CQB_VemoProgressDialog dialog(nullptr, &job_);
    const INT_PTR result = run(dialog, [&] {
        ASSERT_TRUE(ui_.pump_until([&] { return visible(dialog.DoneButton()); }));
        EXPECT_FALSE(visible(dialog.RewindButton()));
        press(dialog.DoneButton());
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(dialog.IsDoneRequested());
}

TEST_F(ProgressDialogTest, WithoutAJobTheDialogEndsCancelled) {
    CQB_VemoProgressDialog dialog(nullptr, nullptr);
    EXPECT_EQ(dialog.Run(HWND()), 2);
}

TEST_F(ProgressDialogTest, ScanMarksDialogEndsWithOneForOkAndTwoForCancel) {
    struct Case {
        int button;
        INT_PTR expected;
    };
    for (const Case& c : {Case{kScanMarksOk, 1}, Case{kScanMarksCancel, 2}}) {
        CQB_VemoProgressScanMarksDialog dialog(nullptr);
        ui_.when_active([&](HWND) {
            EXPECT_EQ(text_of(dialog.GetHwnd()), L"Detecting Registration Marks...");
            ui_.click(GetDlgItem(dialog.GetHwnd(), c.button));
        });
        EXPECT_EQ(dialog.Run(HWND()), c.expected);
    }
}

// Scan mode 4: the window asks the cutter itself once shown, offers neither button meanwhile and
// ends with 1; other modes leave the scan to the caller.
TEST_F(ProgressDialogTest, ScanMarksDialogOfScanModeFourScansItselfWithoutButtons) {
    CutRig rig;
    auto driver = rig.driver();
    ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
    rig.wire.writes.clear();
    CQB_VemoRegMarksBase layout(&rig.cutter);
    layout.SetScanOption(CQB_VemoProgressScanMarksDialog::kSelfScanMode);
    CQB_VemoProgressScanMarksDialog dialog(driver.get(), &layout);
    bool buttons_shown = true;
    rig.wire.on_write = [&](const std::string&) {
        buttons_shown = IsWindowVisible(GetDlgItem(dialog.GetHwnd(), kScanMarksOk)) != FALSE ||
                        IsWindowVisible(GetDlgItem(dialog.GetHwnd(), kScanMarksCancel)) != FALSE;
    };
    EXPECT_EQ(dialog.Run(HWND()), 1);
    EXPECT_TRUE(dialog.ScanRan());
    EXPECT_FALSE(buttons_shown);
    EXPECT_EQ(rig.sent(), "TB25,0,0;CT1;\n");

    rig.wire.writes.clear();
    layout.SetScanOption(3);
    CQB_VemoProgressScanMarksDialog asked(driver.get(), &layout);
    ui_.when_active([&](HWND) { ui_.click(GetDlgItem(asked.GetHwnd(), kScanMarksCancel)); });
    EXPECT_EQ(asked.Run(HWND()), 2);
    EXPECT_FALSE(asked.ScanRan());
    EXPECT_TRUE(rig.wire.writes.empty());
}

// A real cut on the worker: while its first write is held, the UI thread still handles what is
// posted to it, and the run ends with 1 once the write goes through.
TEST_F(ProgressDialogTest, TheUiThreadAnswersWhileAWriteIsHeld) {
    CutRig rig;
    CQB_VemoCutJob* cut = rig.add_job(five_points());
    auto driver = rig.driver(CutPort::Gated);
    bool cut_ok = false;
    job_.body = [&](CQB_VemoProgressDialog& d) {
        rig.model->cut_document = &rig.document;
        rig.model->cut_job = cut;
        rig.model->cut_job_list = &rig.list;
        cut_ok = driver->RunCut(rig.model, &d);
    };
    CQB_VemoProgressDialog dialog(nullptr, &job_);
    bool handled = false;
    const INT_PTR result = run(dialog, [&] {
        ASSERT_TRUE(rig.gate.wait_held());
        PostMessageW(dialog.GetHwnd(), CQB_VemoProgressDialog::kSetMessage, 816, 0);
        handled = ui_.pump_until([&] { return text_of(dialog.StatusLine().GetHwnd()) == L"Saving..."; });
        rig.gate.open();
    });
    EXPECT_TRUE(handled);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(cut_ok);
    EXPECT_EQ(rig.received().rfind("IN;PA;PU;", 0), 0u);
}

// The sink's own reset, on a sink without a window: requests and the two plain flags cleared,
// the line and bar emptied through the implementation, a device's busy mark left alone.
TEST(ProgressSink, ResetClearsTheRequestsAndEmptiesTheLineAndBar) {
    RecordingProgress sink;
    for (std::atomic<bool>* flag : {&sink.cancel, &sink.pause, &sink.resume, &sink.done,
                                    &sink.done_request, &sink.rewind_request, &sink.busy}) {
        flag->store(true);
    }
    sink.SetPlainFlagA(true);
    sink.SetPlainFlagB(true);
    sink.SetPosition(40);
    sink.SetStatusText(L"Sending");
    sink.Reset();
    EXPECT_FALSE(sink.IsCancelled() || sink.IsPaused() || sink.IsContinued() ||
                 sink.done.load() || sink.IsDoneRequested() || sink.IsRewindRequested());
    EXPECT_FALSE(sink.IsPlainFlagA() || sink.IsPlainFlagB());
    EXPECT_TRUE(sink.IsBusy());
    EXPECT_EQ(sink.GetPosition(), 0);
    EXPECT_EQ(sink.texts, (std::vector<std::wstring>{L"Sending", L""}));
}

// The worker's text, range and position reach the window; GetPosition answers at once on the
// worker, clamped into the range as the bar clamps; Reset withdraws every offered button and
// clears the pause the user pressed.
TEST_F(ProgressDialogTest, TextPositionAndResetFromTheWorker) {
    Latch shown, reset, finish;
    std::vector<std::int64_t> positions;
    std::atomic<bool> paused_before{false}, cleared{false};
    job_.body = [&](CQB_VemoProgressDialog& d) {
        d.EnableButtons(true);
        d.ShowDone(true);
        d.ShowRewind(true);
        d.SetStatusText(L"Sending \u00e9tiquette.plt");
        d.SetRange(0, 10);
        struct Move {
            bool absolute;
            std::int64_t value;
        };
        for (const Move& m : {Move{true, 25}, Move{false, -3}, Move{true, -5}, Move{false, 4}}) {
            if (m.absolute) {
                d.SetPosition(m.value);
            } else {
                d.Step(static_cast<std::int32_t>(m.value));
            }
            positions.push_back(d.GetPosition());
        }
        d.SetRange(0, std::int64_t{1} << 40);
        d.SetPosition(std::int64_t{1} << 40);
        positions.push_back(d.GetPosition());
        d.SetPosition(7);
        shown.wait();
        paused_before = worker_wait([&] { return d.IsPaused(); });
        d.SetPlainFlagA(true);
        d.Reset();
        cleared = !d.IsPaused() && !d.IsPlainFlagA() && d.GetPosition() == 0;
        reset.set();
        finish.wait();
    };
    CQB_VemoProgressDialog dialog(nullptr, &job_);
    const INT_PTR result = run(dialog, [&] {
        ASSERT_TRUE(ui_.pump_until([&] {
            return text_of(dialog.StatusLine().GetHwnd()) == L"Sending \u00e9tiquette.plt" &&
                   dialog.Bar().GetPos() == 7 && visible(dialog.DoneButton()) &&
                   visible(dialog.RewindButton()) && enabled(dialog.PauseButton());
        }));
        shown.set();
        press(dialog.PauseButton());
        ASSERT_TRUE(reset.wait());
        EXPECT_TRUE(ui_.pump_until([&] {
            return text_of(dialog.StatusLine().GetHwnd()).empty() && dialog.Bar().GetPos() == 0 &&
                   !visible(dialog.DoneButton()) && !visible(dialog.RewindButton());
        }));
        EXPECT_FALSE(enabled(dialog.CancelButton()));
        EXPECT_FALSE(enabled(dialog.PauseButton()));
        // Nothing is offered any more: a Cancel reaching the window anyway is ignored.
        SendMessageW(dialog.GetHwnd(), WM_COMMAND, kProgressCancel, 0);
        EXPECT_FALSE(dialog.IsEnded());
        finish.set();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(positions, (std::vector<std::int64_t>{10, 7, 0, 4, 2147483647}));
    EXPECT_TRUE(paused_before.load());
    EXPECT_TRUE(cleared.load());
    EXPECT_FALSE(dialog.IsCancelled());
}

// A record handed over is freed with its texts; null is ignored; a record whose worker still
// runs stays with its caller, since freeing it would wait for that worker.
TEST_F(ProgressDialogTest, ReleaseRecordFreesARecordWhoseWorkerHasEnded) {
    struct Record : CQB_DialogWorkerThreadParams {
        explicit Record(bool* gone) : gone(gone) {}
        ~Record() override { *gone = true; }
        bool* gone;
    };
    CQB_VemoProgressDialog dialog(nullptr, nullptr);
    dialog.ReleaseRecord(nullptr);

    bool gone = false;
    auto* record = new Record(&gone);
    record->user_text1.Set(L"first buffer");
    record->user_text2.Set(L"second buffer");
    Latch leave;
    ASSERT_TRUE(record->thread.Start([&] { leave.wait(); }));
    dialog.ReleaseRecord(record);
    EXPECT_FALSE(gone) << "freed while its worker ran";
    leave.set();
    record->thread.WaitAndJoin();
    dialog.ReleaseRecord(record);
    EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace tarnix::test
