// The cut's progress windows: CQB_VemoProgressDialog behind every cut job (the progress sink the
// drivers report to) and CQB_VemoProgressScanMarksDialog while the cutter looks for its marks.
#pragma once

#include <mutex>
#include <string>

#include "cutting/drivers/cut_progress.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
// The owners hold the worker record, whose progress window must be a complete type there.
#include "framework/dialogs/progress_window.h"
#include "framework/dialogs/worker_thread.h"
#include "platform/win/control_models.h"

class CQB_VemoCutHost;
class CQB_VemoDevice;
class CQB_VemoRegMarksBase;

inline constexpr int kProgressDialogId = 223;
inline constexpr int kProgressStatusText = 1018;
inline constexpr int kProgressBar = 1016;
inline constexpr int kProgressCancel = 1019;
inline constexpr int kProgressPause = 1020;
inline constexpr int kProgressDone = 2492;
inline constexpr int kProgressRewind = 2506;
inline constexpr unsigned kResumeCaption = 732;
inline constexpr unsigned kPauseCaption = 733;

inline constexpr int kScanMarksDialogId = 560;
inline constexpr int kScanMarksOk = 1750;
inline constexpr int kScanMarksBar = 1751;
inline constexpr int kScanMarksCancel = 1755;

// The job a progress dialog shows: it owns the worker record and runs the cut on the worker.
class CQB_VemoProgressJobOwner {
public:
    virtual ~CQB_VemoProgressJobOwner() = default;
    // The record the dialog's worker run uses; it outlives the dialog's window and is joined by
    // the owner after the modal run.
    virtual CQB_DialogWorkerThreadParams* GetWorkerRecord() = 0;
    // Worker thread: the cut, reporting to the record's dialog; sets `done` and calls
    // NotifyDone at its end.
    virtual void RunWorker(CQB_DialogWorkerThreadParams* record) = 0;
    // Called when a record's run is concluded; its result is 1 (ran to its end) or 2 (cancelled).
    virtual void NotifyJobDone(CQB_DialogWorkerThreadParams* record) {}
};

// The flags the user writes (cancel, pause, done_request, rewind_request) are the sink's atomics;
// the availability flags below live on the UI thread only, because every call of the worker
// reaches the window as a posted message.
class CQB_VemoProgressDialog : public CQB_Dialog, public CQB_VemoProgress {
public:
    CQB_VemoProgressDialog(CQB_VemoCutHost* workspace, CQB_VemoProgressJobOwner* owner);
    ~CQB_VemoProgressDialog() override;

    // Modal run from resource 223 under the owner window: 1 when the job ran to its end, 2 when
    // it was cancelled.
    ::win::INT_PTR Run(::win::HWND owner);

    bool BindControls() override;
    // Resets the window for a run (the status line, the bar and the buttons).
    bool InitControls() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnMessage(::win::MSG* msg) override;
    // There is no close box; a close request from elsewhere is refused as Esc is.
    bool OnClose() override { return true; }
    bool OnDestroy() override;
    void WorkerThreadRun(CQB_DialogWorkerThreadParams* record) override;
    std::intptr_t WorkerThreadDone(CQB_DialogWorkerThreadParams* record) override;

    void StartJob();
    void CloseIfFinished();
    void EndWithResult(int result);
    bool ClearRunFlags();
    // Before the dialog opens: no Pause button in this run.
    void DisablePause();
    bool IsPauseAvailable() const { return pause_available_; }

    // The sink, called on the worker thread: each posts to the window, which applies it.
    // Reset also withdraws every button the device had offered.
    void Reset() override;
    void SetMessage(std::int32_t string_id) override;
    void SetStatusText(std::wstring_view text) override;
    void SetRange(std::int64_t low, std::int64_t high) override;
    std::int64_t GetPosition() const override;
    void SetPosition(std::int64_t position) override;
    void Step(std::int32_t count) override;
    void EnableButtons(bool enabled) override;
    void ResetButtons() override;
    void ShowContinue() override;
    void NotifyDone() override;
    void ShowDone(bool shown) override;
    void ShowRewind(bool shown) override;
    void AcknowledgePause() override;
    // Frees the record with its texts; a record whose worker still runs is left to the caller.
    void ReleaseRecord(CQB_DialogWorkerThreadParams* record) override;

    CQB_ControlStaticText& StatusLine() { return status_; }
    CQB_ControlProgressBar& Bar() { return bar_; }
    CQB_ControlButton& CancelButton() { return cancel_button_; }
    CQB_ControlButton& PauseButton() { return pause_button_; }
    CQB_ControlButton& DoneButton() { return done_button_; }
    CQB_ControlButton& RewindButton() { return rewind_button_; }

    // Messages of the worker (WM_APP + n).
    enum Message : ::win::UINT {
        kSetMessage = ::win::WM_APP + 1,
        kSetRange,
        kSetPosition,
        kEnableButtons,
        kResetButtons,
        kShowContinue,
        kShowDone,
        kShowRewind,
        kAcknowledgePause,
        kFinish,
        kSetStatusText,
        kWithdrawButtons,
    };

private:
    // False when there is no window to post to.
    bool post(::win::UINT message, ::win::WPARAM wparam = 0, ::win::LPARAM lparam = 0);
    void withdraw_buttons();
    void forget_window();
    void on_cancel();
    void on_pause();
    void on_done();
    void on_rewind();
    void show_done(bool shown);
    void show_rewind(bool shown);
    void acknowledge_pause();

    CQB_VemoCutHost* workspace_;
    CQB_VemoProgressJobOwner* owner_;
    // The window the worker posts to; empty before it opens and after it has gone.
    std::mutex window_mutex_;
    ::win::HWND window_;
    // The latest text of SetStatusText, guarded by window_mutex_; its message shows it.
    std::wstring status_text_;
    // The bar as the worker set it, so GetPosition answers without asking the window; the
    // window's bar follows it through the posted positions.
    mutable std::mutex bar_mutex_;
    tarnix::platform::ProgressModel bar_model_;

    bool cancel_available_ = false;
    bool pause_available_ = false;
    bool done_available_ = false;
    bool rewind_available_ = false;
    bool pause_pending_ = false;
    bool pause_hidden_ = false;

    CQB_ControlStaticText status_;
    CQB_ControlProgressBar bar_;
    CQB_ControlButton cancel_button_;
    CQB_ControlButton pause_button_;
    CQB_ControlButton done_button_;
    CQB_ControlButton rewind_button_;
};

// Lives for one modal run on its caller's stack; the caller has already told the cutter to look,
// except for a layout of scan mode 4, whose scan the window runs itself once shown, with neither
// button, and then ends with 1.
class CQB_VemoProgressScanMarksDialog : public CQB_Dialog {
public:
    explicit CQB_VemoProgressScanMarksDialog(CQB_VemoDevice* device,
                                             CQB_VemoRegMarksBase* layout = nullptr)
        : device_(device), layout_(layout) {}

    // Modal run from resource 560: 1 for OK, 2 for Cancel.
    ::win::INT_PTR Run(::win::HWND owner);
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnMessage(::win::MSG* msg) override;

    CQB_ControlProgressBar& Bar() { return bar_; }
    bool ScansItself() const;
    // What the device's scan answered, when the window ran it.
    bool ScanRan() const { return scan_ran_; }

    static constexpr ::win::UINT kRunScan = ::win::WM_APP + 1;
    static constexpr std::int32_t kSelfScanMode = 4;

private:
    CQB_VemoDevice* device_;
    CQB_VemoRegMarksBase* layout_;
    bool scan_ran_ = false;
    CQB_ControlButton ok_;
    CQB_ControlButton cancel_;
    CQB_ControlProgressBar bar_;
};
