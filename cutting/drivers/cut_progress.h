// CQB_VemoProgress: the progress sink a cut reports to (the cut window's progress dialog
// implements it), and the sleeper the drivers pause through.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace tarnix::cutting {

// Progress messages by string id.
inline constexpr std::int32_t kMessageInitializing = 157;
inline constexpr std::int32_t kMessageCutting = 160;
inline constexpr std::int32_t kMessageSaving = 816;
inline constexpr std::int32_t kMessageScanning = 924;

// The pauses of a driver; tests record them instead of waiting.
class DriverSleeper {
public:
    virtual ~DriverSleeper() = default;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
};

// Sleeps the calling thread.
DriverSleeper& DefaultDriverSleeper();

}  // namespace tarnix::cutting

class CQB_DialogWorkerThreadParams;

// The flags are written by the UI thread and polled by the cut worker, hence atomics; the
// notifications run on the worker and the dialog passes them on to its window.
class CQB_VemoProgress {
public:
    virtual ~CQB_VemoProgress() = default;

    // Back to a fresh sink: no request, an empty status line, the bar at 0. The line and the bar
    // are reset through the virtual calls, so a dialog's window changes only once it exists.
    virtual void Reset();

    virtual void SetMessage(std::int32_t string_id) {}
    // A status line that is not in the string table (a cutter's own words, a file name).
    virtual void SetStatusText(std::wstring_view text) {}
    virtual void SetRange(std::int64_t low, std::int64_t high) {}
    // The bar's position, clamped into its range by the implementation.
    virtual std::int64_t GetPosition() const { return 0; }
    virtual void SetPosition(std::int64_t position) {}
    virtual void Step(std::int32_t count) {}
    virtual void EnableButtons(bool enabled) {}
    // Back to the plain buttons, then the resume state with its continue button.
    virtual void ResetButtons() {}
    virtual void ShowContinue() {}
    // The cut worker has finished; `done` is already set.
    virtual void NotifyDone() {}
    // The device offers (or withdraws) the Done and Rewind buttons.
    virtual void ShowDone(bool shown) {}
    virtual void ShowRewind(bool shown) {}
    // The job has seen the pause flag change; the pause button is usable again.
    virtual void AcknowledgePause() {}
    // Hands a worker record over to be freed, with the texts it owns. The interface keeps
    // nothing: an implementation that takes records frees them; null is ignored.
    virtual void ReleaseRecord(CQB_DialogWorkerThreadParams* record) {}

    // Two flags the sink only keeps for whoever set them; no window reads them.
    void SetPlainFlagA(bool on) { plain_flag_a.store(on, std::memory_order_release); }
    void SetPlainFlagB(bool on) { plain_flag_b.store(on, std::memory_order_release); }
    bool IsPlainFlagA() const { return plain_flag_a.load(std::memory_order_acquire); }
    bool IsPlainFlagB() const { return plain_flag_b.load(std::memory_order_acquire); }

    // Asks the edit command behind the dialog to stop at its next check, and lets a paused one
    // go on to see it. Reset leaves the request standing.
    virtual void RequestStop() {
        stop.store(true, std::memory_order_release);
        pause.store(false, std::memory_order_release);
    }
    bool IsStopRequested() const { return stop.load(std::memory_order_acquire); }

    bool IsCancelled() const { return cancel.load(std::memory_order_acquire); }
    bool IsPaused() const { return pause.load(std::memory_order_acquire); }
    bool IsContinued() const { return resume.load(std::memory_order_acquire); }
    bool IsDoneRequested() const { return done_request.load(std::memory_order_acquire); }
    bool IsRewindRequested() const { return rewind_request.load(std::memory_order_acquire); }
    bool IsBusy() const { return busy.load(std::memory_order_acquire); }

    std::atomic<bool> cancel{false};
    std::atomic<bool> pause{false};
    // The continue button was pressed.
    std::atomic<bool> resume{false};
    std::atomic<bool> done{false};
    std::atomic<bool> done_request{false};
    std::atomic<bool> rewind_request{false};
    // Set by a device while its command must not be cut short: a cancel then waits for the end.
    std::atomic<bool> busy{false};
    std::atomic<bool> plain_flag_a{false};
    std::atomic<bool> plain_flag_b{false};
    std::atomic<bool> stop{false};
};

// Marks a sink busy for one command the cutter must finish (a registration-mark scan moves its
// sensor until it has read them): a cancel pressed meanwhile waits for the worker's end.
class CQB_VemoBusyScope {
public:
    explicit CQB_VemoBusyScope(CQB_VemoProgress* sink) : sink_(sink) {
        if (sink_ != nullptr) {
            sink_->busy.store(true, std::memory_order_release);
        }
    }
    ~CQB_VemoBusyScope() {
        if (sink_ != nullptr) {
            sink_->busy.store(false, std::memory_order_release);
        }
    }
    CQB_VemoBusyScope(const CQB_VemoBusyScope&) = delete;
    CQB_VemoBusyScope& operator=(const CQB_VemoBusyScope&) = delete;

private:
    CQB_VemoProgress* sink_;
};
