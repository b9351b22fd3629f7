// The progress sink of publish and import-package runs: the run calls it from its worker, the
// progress dialog implements it on the UI thread. The base keeps only the flags both sides
// read; the text and the bar belong to the implementation.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

class CQB_VemoPublishProgress {
public:
    virtual ~CQB_VemoPublishProgress() = default;

    // Clears the option and the flags, then the bar and the status line through the virtual
    // calls, so a dialog's window changes only once it exists.
    virtual void Reset() {
        option_.store(0, std::memory_order_release);
        finished_.store(false, std::memory_order_release);
        cancel_state_.store(false, std::memory_order_release);
        cancel_requested_.store(false, std::memory_order_release);
        SetPosition(0);
        SetText(L"");
    }
    virtual void SetTextById(std::int32_t string_id) {}
    virtual void SetText(std::wstring_view text) {}
    virtual void SetRange(std::int64_t low, std::int64_t high) {}
    virtual std::int64_t GetPosition() const { return 0; }
    virtual void SetPosition(std::int64_t position) {}
    virtual void StepBy(std::int64_t count) {}
    // Whether the run may be cancelled (the dialog enables its button).
    virtual void SetCancelState(bool allowed) {
        cancel_state_.store(allowed, std::memory_order_release);
    }
    virtual void SetOption(std::uint8_t option) {
        option_.store(option, std::memory_order_release);
    }
    // A finished run lets the implementation end (the dialog closes itself in Finish).
    virtual void SetFinished(bool finished) {
        finished_.store(finished, std::memory_order_release);
        if (finished) {
            Finish(finished);
        }
    }
    virtual void Finish(bool finished) {}
    // The user asked the run to stop; the worker polls IsCancelRequested.
    virtual void SetCancelRequested(bool requested) {
        cancel_requested_.store(requested, std::memory_order_release);
    }

    // The names the runs' callers use for the same operations.
    void SetStatusTextId(std::int32_t string_id) { SetTextById(string_id); }
    void SetStatusFromResource(std::int32_t string_id) { SetTextById(string_id); }
    void SetStatus(std::wstring_view text) { SetText(text); }
    void Advance(std::int64_t count) { StepBy(count); }
    void SetCancelEnabled(bool allowed) { SetCancelState(allowed); }

    std::uint8_t GetOption() const { return option_.load(std::memory_order_acquire); }
    bool IsFinished() const { return finished_.load(std::memory_order_acquire); }
    bool IsCancelAllowed() const { return cancel_state_.load(std::memory_order_acquire); }
    bool IsCancelRequested() const { return cancel_requested_.load(std::memory_order_acquire); }

private:
    std::atomic<std::uint8_t> option_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancel_state_{false};
    std::atomic<bool> cancel_requested_{false};
};
