// The mat commands: load, unload or toggle the mat on a worker behind the please-wait window.
#include <chrono>
#include <memory>

#include "cutting/catalogue/cutter.h"
#include "cutting/drivers/cutter_device.h"
#include "document/doc/cutter_queries.h"
#include "platform/win/clock.h"
#include "platform/win/message.h"
#include "ui/mainwindow/mat_job.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::ui {

MatJob::MatJob() = default;

MatJob::~MatJob() = default;

unsigned MatJobWorker(MatJob& job) {
    // The window tells when it is shown; one that never shows no longer holds the job up.
    if (job.MatJobProgress &&
        job.MatJobProgress->WaitUntilShown(std::chrono::milliseconds(job.window_wait_ms))) {
        job.MatJobProgress->EnableCancel(true);
    }
    if (job.MatJobDevice) {
        CQB_VemoDevice& device = *job.MatJobDevice;
        // A device that cannot be opened still gets its operation, which does nothing then.
        device.Connect(job.MatJobDocument, &job.sink);
        switch (job.MatJobOperation) {
            case kMatJobLoad:
                job.answer = device.RunLoadMat();
                break;
            case kMatJobUnload:
                job.answer = device.RunUnloadMat();
                break;
            case kMatJobToggle:
                job.answer = device.RunToggleMat();
                break;
            default:
                break;
        }
        job.MatJobDevice.reset();
    }
    if (job.MatJobProgress) {
        job.MatJobProgress->Close();
    }
    return 0;
}

void PauseDispatching(std::uint64_t until_ms) {
    using namespace ::win;
    platform::Clock& clock = platform::clock();
    while (clock.now_ms() < until_ms) {
        const UINT_PTR timer =
            SetTimer(HWND(), 0, static_cast<UINT>(until_ms - clock.now_ms()), nullptr);
        MSG msg;
        const BOOL got = GetMessageW(&msg, HWND(), 0, 0);
        KillTimer(HWND(), timer);
        if (got == 0) {
            // Kept for the loop outside.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (got < 0) {
            return;
        }
        if (!(msg.message == WM_TIMER && msg.hwnd == HWND() && msg.wParam == timer)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace tarnix::ui

bool CQB_VemoWorkspaceUI::ShowMatJobProgress(CQB_ProgressHUD& progress) {
    return progress.Show();
}

bool CQB_VemoWorkspaceUI::run_mat_job(CQB_VemoCutter& cutter, std::int32_t operation) {
    // The commands wait for their job; a second one could only come from a message served
    // meanwhile and would share the device.
    if (mat_job_running_) {
        return false;
    }
    mat_job_running_ = true;
    tarnix::ui::MatJob job;
    job.MatJobDevice = cutter.CreateDevice();
    job.MatJobDocument = GetCurrentDocument();
    job.MatJobOperation = operation;
    job.window_wait_ms = mat_window_wait_ms_;
    job.MatJobProgress = CQB_ProgressHUD::Over(GetHwnd());
    if (!job.MatJobThread.Start([&job] { tarnix::ui::MatJobWorker(job); })) {
        mat_job_running_ = false;
        return false;
    }
    ShowMatJobProgress(*job.MatJobProgress);
    const std::uint64_t closed_at = tarnix::platform::clock().now_ms();
    // A cancel in the window reaches the device through its progress sink.
    if (job.MatJobProgress->IsCancelled()) {
        job.sink.cancel.store(true, std::memory_order_release);
    }
    tarnix::ui::PauseDispatching(closed_at + tarnix::ui::kMatJobPauseMs);
    job.MatJobThread.WaitAndJoinDispatching(mat_worker_wait_ms_, [&job] {
        job.sink.cancel.store(true, std::memory_order_release);
    });
    job.MatJobProgress.reset();
    mat_job_running_ = false;
    return true;
}

bool CQB_VemoWorkspaceUI::OnLoadMat(bool load) {
    CQB_VemoCutter* cutter = GetActiveCutter();
    if (cutter == nullptr) {
        OnManageCutters();
        return false;
    }
    return run_mat_job(*cutter, load ? tarnix::ui::kMatJobLoad : tarnix::ui::kMatJobUnload);
}

bool CQB_VemoWorkspaceUI::OnToggleMat() {
    CQB_VemoCutter* cutter = GetActiveCutter();
    if (cutter == nullptr) {
        OnManageCutters();
        return false;
    }
    return run_mat_job(*cutter, tarnix::ui::kMatJobToggle);
}
