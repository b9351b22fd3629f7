// The progress window of a long publishing or import run: the run's worker reports through the
// progress sink, the window shows it and ends the run's modal loop when the work is done or the
// user cancels.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "formats/publish/publish_progress.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

// A base for the runs' own dialogs: a subclass starts its worker after OnInitDialog and hands it
// this object as its CQB_VemoPublishProgress. Every progress operation may come from the worker;
// each posts to the window, so the controls change on the UI thread only.
class CQB_VemoPublishProgressDialogBase : public CQB_Dialog, public CQB_VemoPublishProgress {
public:
    static constexpr int kResource = 518;
    static constexpr int kProgressBar = 1606;
    static constexpr int kStatusText = 1607;
    static constexpr int kCancelButton = 1608;
    // The dialog's results: the work finished, the user cancelled.
    static constexpr ::win::INT_PTR kFinished = 1;
    static constexpr ::win::INT_PTR kCancelled = 2;

    ~CQB_VemoPublishProgressDialogBase() override;

    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnMessage(::win::MSG* msg) override;
    bool OnClose() override;
    bool OnDestroy() override;
    virtual void EndWithResult(::win::INT_PTR result);

    void SetTextById(std::int32_t string_id) override;
    void SetText(std::wstring_view text) override;
    void SetRange(std::int64_t low, std::int64_t high) override;
    std::int64_t GetPosition() const override;
    void SetPosition(std::int64_t position) override;
    void StepBy(std::int64_t count) override;
    void SetCancelState(bool allowed) override;
    void Finish(bool finished) override;

    // Runs modally from resource 518 over `owner`: kFinished or kCancelled.
    ::win::INT_PTR Run(::win::HWND owner);

    CQB_ControlProgressBar& Bar() { return bar_; }
    CQB_ControlStaticText& StatusText() { return status_; }
    CQB_ControlButton& CancelButton() { return cancel_button_; }

    // The worker's messages.
    enum Message : ::win::UINT {
        kShowText = ::win::WM_APP + 0x318,
        kShowRange,
        kShowPosition,
        kEnableCancel,
        kEndFinished,
    };

private:
    // False when there is no window to post to.
    bool post(::win::UINT message);
    void cancel();

    CQB_ControlProgressBar bar_;
    CQB_ControlStaticText status_;
    CQB_ControlButton cancel_button_;
    // What the worker asked for, shown on the UI thread.
    mutable std::mutex state_mutex_;
    ::win::HWND window_;
    std::wstring text_;
    std::int64_t low_ = 0;
    std::int64_t high_ = 100;
    std::int64_t position_ = 0;
    bool ended_ = false;
};
