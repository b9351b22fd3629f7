// The mat commands' job record and its worker: load, unload or toggle the mat on the current
// cutter's device behind the please-wait window.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "cutting/drivers/cut_progress.h"
#include "framework/dialogs/progress_window.h"
#include "framework/dialogs/worker_thread.h"

class CQB_VemoDevice;
class CQB_VemoDocument;

namespace tarnix::ui {

inline constexpr std::int32_t kMatJobLoad = 0;
inline constexpr std::int32_t kMatJobUnload = 1;
inline constexpr std::int32_t kMatJobToggle = 2;

// The pause after the window closed, before the command goes on.
inline constexpr std::uint32_t kMatJobPauseMs = 1000;
// How long the UI thread waits for a worker before it tells the device to give up.
inline constexpr std::uint32_t kMatJobWorkerWaitMs = 30000;

struct MatJob {
    MatJob();
    ~MatJob();

    std::int32_t MatJobOperation = kMatJobLoad;
    // Created on the UI thread, used and deleted on the worker.
    std::unique_ptr<CQB_VemoDevice> MatJobDevice;
    CQB_VemoDocument* MatJobDocument = nullptr;
    std::unique_ptr<CQB_ProgressHUD> MatJobProgress;
    CQB_WorkerThread MatJobThread;
    // Handed to the device; its cancel flag is the UI thread's way to end a device that hangs.
    CQB_VemoProgress sink;
    // The bound of the worker's wait for the window.
    std::uint32_t window_wait_ms = kProgressWindowWaitMs;
    // What the device's operation answered; -1 when none ran.
    std::atomic<std::int32_t> answer{-1};
};

// The worker's procedure: waits (bounded) for the window, runs the operation on the device,
// deletes it and closes the window.
unsigned MatJobWorker(MatJob& job);

// UI thread: serves this thread's messages until the framework clock reaches `until_ms`.
void PauseDispatching(std::uint64_t until_ms);

}  // namespace tarnix::ui
