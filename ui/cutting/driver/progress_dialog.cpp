// The cut's progress windows: the worker's calls become posted messages, the buttons set the
// flags the drivers poll.
#include "ui/cutting/driver/progress_dialog.h"

#include <algorithm>
#include <limits>

#include "cutting/drivers/cutter_device.h"
#include "cutting/marks/reg_marks_base.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

// The bar's range is 32-bit; a driver's count beyond it saturates.
LPARAM clamp32(std::int64_t value) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<LPARAM>(std::clamp(value, lo, hi));
}

}  // namespace

CQB_VemoProgressDialog::CQB_VemoProgressDialog(CQB_VemoCutHost* workspace,
                                               CQB_VemoProgressJobOwner* owner)
    : workspace_(workspace), owner_(owner) {
    Reset();
    pause_available_ = true;
}

CQB_VemoProgressDialog::~CQB_VemoProgressDialog() {
    forget_window();
}

INT_PTR CQB_VemoProgressDialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kProgressDialogId), owner, kProgressDialogId);
}

bool CQB_VemoProgressDialog::BindControls() {
    struct Binding {
        CQB_Control* control;
        int id;
    };
    for (const Binding& b : {Binding{&status_, kProgressStatusText}, Binding{&bar_, kProgressBar},
                             Binding{&cancel_button_, kProgressCancel},
                             Binding{&pause_button_, kProgressPause},
                             Binding{&done_button_, kProgressDone},
                             Binding{&rewind_button_, kProgressRewind}}) {
        if (b.control->AttachToDialogItem(b.id, GetHwnd(), DialogNumber())) {
            AddControl(b.control);
        }
    }
    return true;
}

bool CQB_VemoProgressDialog::InitControls() {
    status_.SetText(L"");
    {
        std::lock_guard<std::mutex> lock(bar_mutex_);
        bar_model_.set_position(0);
    }
    if (bar_.SetPos(0) != 0) {
        bar_.Invalidate();
    }
    cancel_button_.Enable(cancel_available_);
    done_button_.Show(false);
    pause_button_.Enable(pause_available_ && cancel_available_);
    if (pause_hidden_) {
        pause_button_.Show(false);
    }
    ClearRunFlags();
    return true;
}

bool CQB_VemoProgressDialog::OnInitDialog() {
    {
        std::lock_guard<std::mutex> lock(window_mutex_);
        window_ = GetHwnd();
    }
    BindControls();
    InitControls();
    StartJob();
    return true;
}

void CQB_VemoProgressDialog::StartJob() {
    CQB_DialogWorkerThreadParams* record = owner_ != nullptr ? owner_->GetWorkerRecord() : nullptr;
    // Without a job nothing would ever end the run, and Cancel starts disabled.
    if (record == nullptr) {
        PostMessageW(GetHwnd(), kFinish, 0, 0);
        cancel.store(true, std::memory_order_release);
        done.store(true, std::memory_order_release);
        return;
    }
    record->dialog = this;
    if (RunWorkerThread(record) == 0) {
        // The thread could not start: the job counts as given up.
        cancel.store(true, std::memory_order_release);
        done.store(true, std::memory_order_release);
        PostMessageW(GetHwnd(), kFinish, 0, 0);
    }
}

void CQB_VemoProgressDialog::WorkerThreadRun(CQB_DialogWorkerThreadParams* record) {
    if (owner_ != nullptr) {
        owner_->RunWorker(record);
    }
    // A job that returned without concluding still ends the run.
    if (!done.exchange(true, std::memory_order_acq_rel)) {
        NotifyDone();
    }
}

std::intptr_t CQB_VemoProgressDialog::WorkerThreadDone(CQB_DialogWorkerThreadParams* record) {
    if (owner_ == nullptr || record == nullptr) {
        return 0;
    }
    record->result = IsCancelled() ? 2 : 1;
    owner_->NotifyJobDone(record);
    return record->result;
}

bool CQB_VemoProgressDialog::ClearRunFlags() {
    cancel.store(false, std::memory_order_release);
    pause.store(false, std::memory_order_release);
    done.store(false, std::memory_order_release);
    pause_pending_ = false;
    return true;
}

void CQB_VemoProgressDialog::CloseIfFinished() {
    if (done.load(std::memory_order_acquire)) {
        EndWithResult(IsCancelled() ? 2 : 1);
    }
}

void CQB_VemoProgressDialog::EndWithResult(int result) {
    if (!IsEnded()) {
        EndDialog(result);
    }
}

void CQB_VemoProgressDialog::DisablePause() {
    pause_available_ = false;
    pause_hidden_ = true;
}

void CQB_VemoProgressDialog::forget_window() {
    std::lock_guard<std::mutex> lock(window_mutex_);
    window_ = HWND();
}

bool CQB_VemoProgressDialog::OnDestroy() {
    forget_window();
    return false;
}

bool CQB_VemoProgressDialog::post(UINT message, WPARAM wparam, LPARAM lparam) {
    std::lock_guard<std::mutex> lock(window_mutex_);
    if (!window_) {
        return false;
    }
    PostMessageW(window_, message, wparam, lparam);
    return true;
}

void CQB_VemoProgressDialog::Reset() {
    CQB_VemoProgress::Reset();
    // Without a window (being built, or gone) no handler of the UI thread reads these.
    if (!post(kWithdrawButtons)) {
        cancel_available_ = pause_available_ = done_available_ = rewind_available_ = false;
        pause_pending_ = false;
    }
}

void CQB_VemoProgressDialog::SetMessage(std::int32_t string_id) {
    post(kSetMessage, static_cast<WPARAM>(static_cast<std::uint32_t>(string_id)));
}

void CQB_VemoProgressDialog::SetStatusText(std::wstring_view text) {
    std::lock_guard<std::mutex> lock(window_mutex_);
    if (window_) {
        status_text_.assign(text);
        PostMessageW(window_, kSetStatusText, 0, 0);
    }
}

// The bar's calls keep bar_mutex_ while they post, so the window sees the positions in the
// order the model took them.
void CQB_VemoProgressDialog::SetRange(std::int64_t low, std::int64_t high) {
    std::lock_guard<std::mutex> lock(bar_mutex_);
    bar_model_.set_range(static_cast<int>(clamp32(low)), static_cast<int>(clamp32(high)));
    post(kSetRange, static_cast<WPARAM>(clamp32(low)), clamp32(high));
}

std::int64_t CQB_VemoProgressDialog::GetPosition() const {
    std::lock_guard<std::mutex> lock(bar_mutex_);
    return bar_model_.position();
}

void CQB_VemoProgressDialog::SetPosition(std::int64_t position) {
    std::lock_guard<std::mutex> lock(bar_mutex_);
    bar_model_.set_position(static_cast<int>(clamp32(position)));
    post(kSetPosition, 0, bar_model_.position());
}

void CQB_VemoProgressDialog::Step(std::int32_t count) {
    std::lock_guard<std::mutex> lock(bar_mutex_);
    bar_model_.set_position(static_cast<int>(clamp32(std::int64_t{bar_model_.position()} + count)));
    post(kSetPosition, 0, bar_model_.position());
}

void CQB_VemoProgressDialog::EnableButtons(bool enabled) {
    post(kEnableButtons, enabled ? 1 : 0);
}

void CQB_VemoProgressDialog::ResetButtons() {
    post(kResetButtons);
}

void CQB_VemoProgressDialog::ShowContinue() {
    post(kShowContinue);
}

void CQB_VemoProgressDialog::NotifyDone() {
    post(kFinish);
}

void CQB_VemoProgressDialog::ShowDone(bool shown) {
    post(kShowDone, shown ? 1 : 0);
}

void CQB_VemoProgressDialog::ShowRewind(bool shown) {
    post(kShowRewind, shown ? 1 : 0);
}

void CQB_VemoProgressDialog::AcknowledgePause() {
    post(kAcknowledgePause);
}

void CQB_VemoProgressDialog::ReleaseRecord(CQB_DialogWorkerThreadParams* record) {
    if (record == nullptr) {
        return;
    }
    // Its destructor joins its worker: from that worker it would wait for ever, and elsewhere it
    // would hold the caller until the job ends. Such a record stays with the caller.
    if (record->thread.IsRunning() && !record->thread.HasEnded()) {
        return;
    }
    delete record;
}

bool CQB_VemoProgressDialog::OnMessage(MSG* msg) {
    switch (msg->message) {
        case kSetMessage: {
            const auto id = static_cast<unsigned>(msg->wParam);
            // A missing text empties the line.
            if (!status_.SetTextFromResource(id)) {
                status_.SetText(L"");
            }
            status_.Invalidate();
            return true;
        }
        case kSetRange: {
            const int low = static_cast<int>(static_cast<LPARAM>(msg->wParam));
            bar_.SetRange(low, static_cast<int>(msg->lParam));
            bar_.Invalidate();
            return true;
        }
        case kSetPosition:
            if (bar_.SetPos(static_cast<int>(msg->lParam)) != 0) {
                bar_.Invalidate();
            }
            return true;
        case kSetStatusText: {
            std::wstring text;
            {
                std::lock_guard<std::mutex> lock(window_mutex_);
                text = status_text_;
            }
            status_.SetText(text.c_str());
            status_.Invalidate();
            return true;
        }
        case kWithdrawButtons:
            withdraw_buttons();
            return true;
        case kEnableButtons: {
            const bool on = msg->wParam != 0;
            cancel_available_ = on;
            cancel_button_.Enable(on);
            if (!pause_hidden_) {
                pause_available_ = on;
                pause_button_.Enable(on);
            }
            return true;
        }
        case kResetButtons:
            show_done(false);
            show_rewind(false);
            done_request.store(false, std::memory_order_release);
            rewind_request.store(false, std::memory_order_release);
            pause_button_.SetTextFromResource(kPauseCaption);
            cancel_button_.Enable(cancel_available_);
            pause_button_.Enable(pause_available_ && !pause_pending_);
            return true;
        case kShowContinue:
            // While paused the continue button is Resume; otherwise Done carries the job on.
            if (pause_pending_) {
                acknowledge_pause();
            } else {
                show_done(true);
            }
            return true;
        case kShowDone:
            show_done(msg->wParam != 0);
            return true;
        case kShowRewind:
            show_rewind(msg->wParam != 0);
            return true;
        case kAcknowledgePause:
            acknowledge_pause();
            return true;
        case kFinish:
            CloseIfFinished();
            return true;
        default:
            return false;
    }
}

void CQB_VemoProgressDialog::withdraw_buttons() {
    cancel_available_ = false;
    pause_available_ = false;
    pause_pending_ = false;
    cancel_button_.Enable(false);
    pause_button_.Enable(false);
    show_done(false);
    show_rewind(false);
}

void CQB_VemoProgressDialog::show_done(bool shown) {
    done_available_ = shown;
    done_button_.Show(shown);
    done_button_.Enable(shown);
}

void CQB_VemoProgressDialog::show_rewind(bool shown) {
    rewind_available_ = shown;
    rewind_button_.Show(shown);
    rewind_button_.Enable(shown);
}

void CQB_VemoProgressDialog::acknowledge_pause() {
    if (!pause_pending_) {
        return;
    }
    pause_pending_ = false;
    pause_button_.Enable(pause_available_);
}

bool CQB_VemoProgressDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kProgressCancel:
            on_cancel();
            return true;
        case kProgressPause:
            on_pause();
            return true;
        case kProgressDone:
            on_done();
            return true;
        case kProgressRewind:
            on_rewind();
            return true;
        default:
            // Esc arrives as IDCANCEL: consumed, since the job stops only through its button.
            return command_id == IDCANCEL;
    }
}

void CQB_VemoProgressDialog::on_cancel() {
    if (!cancel_available_) {
        return;
    }
    cancel_available_ = false;
    cancel_button_.Enable(false);
    pause_button_.Enable(false);
    cancel.store(true, std::memory_order_release);
    // A device in the middle of a command finishes it first; the worker's end closes the run.
    if (!IsBusy()) {
        EndWithResult(2);
    }
}

void CQB_VemoProgressDialog::on_pause() {
    if (!pause_available_ || pause_pending_) {
        return;
    }
    pause_button_.Enable(false);
    const bool now_paused = !pause.load(std::memory_order_acquire);
    pause_pending_ = true;
    pause.store(now_paused, std::memory_order_release);
    pause_button_.SetTextFromResource(now_paused ? kResumeCaption : kPauseCaption);
}

void CQB_VemoProgressDialog::on_done() {
    if (!done_available_) {
        return;
    }
    done_available_ = false;
    done_request.store(true, std::memory_order_release);
    resume.store(true, std::memory_order_release);
    done_button_.Enable(false);
    cancel_button_.Enable(false);
    pause_button_.Enable(false);
}

void CQB_VemoProgressDialog::on_rewind() {
    if (!rewind_available_) {
        return;
    }
    rewind_available_ = false;
    rewind_request.store(true, std::memory_order_release);
    resume.store(true, std::memory_order_release);
    rewind_button_.Enable(false);
    cancel_button_.Enable(false);
    pause_button_.Enable(false);
}

INT_PTR CQB_VemoProgressScanMarksDialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kScanMarksDialogId), owner, kScanMarksDialogId);
}

bool CQB_VemoProgressScanMarksDialog::OnInitDialog() {
    if (ok_.AttachToDialogItem(kScanMarksOk, GetHwnd(), DialogNumber())) {
        AddControl(&ok_);
    }
    if (cancel_.AttachToDialogItem(kScanMarksCancel, GetHwnd(), DialogNumber())) {
        AddControl(&cancel_);
    }
    if (bar_.AttachToDialogItem(kScanMarksBar, GetHwnd(), DialogNumber())) {
        AddControl(&bar_);
    }
    bar_.SetMarquee(true, 100);
    if (ScansItself()) {
        for (CQB_ControlButton* button : {&ok_, &cancel_}) {
            ShowWindow(button->GetHwnd(), SW_HIDE);
        }
        // Once the window is up: the scan holds the UI thread until the cutter has looked.
        PostMessageW(GetHwnd(), kRunScan, 0, 0);
    }
    return true;
}

bool CQB_VemoProgressScanMarksDialog::ScansItself() const {
    return layout_ != nullptr && layout_->GetScanOption() == kSelfScanMode;
}

bool CQB_VemoProgressScanMarksDialog::OnMessage(MSG* msg) {
    if (msg->message != kRunScan) {
        return false;
    }
    scan_ran_ = device_ != nullptr && device_->ScanMarks(layout_);
    EndDialog(1);
    return true;
}

bool CQB_VemoProgressScanMarksDialog::OnCommand(int command_id, MSG*) {
    if (command_id == kScanMarksOk) {
        EndDialog(1);
        return true;
    }
    if (command_id == kScanMarksCancel) {
        EndDialog(2);
        return true;
    }
    return false;
}
