// The automatic print-and-cut wizard, for cutters whose sensor finds the printed marks: an intro,
// the scan behind its progress window, a check of the result, then OK so that the cut applies the
// alignment the layout computed. It shares the window, material controls and validation of the
// manual wizard.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "cutting/drivers/cut_progress.h"
#include "framework/dialogs/worker_thread.h"
#include "ui/cutting/print_and_cut/print2cut_dialog.h"

class CQB_VemoHpglAutoPrint2CutDialog : public CQB_VemoHpglPrint2CutDialog {
public:
    static constexpr int kStepIntro = tarnix::ui::kStepIntro;
    static constexpr int kStepScan = 1;
    static constexpr int kStepDone = 2;
    static constexpr unsigned kStartScanString = 537;
    static constexpr unsigned kScanFailedText = 538;
    // The layout's scan modes.
    static constexpr std::int32_t kScanEndsFromIntro = 1;
    static constexpr std::int32_t kScanEndsFromScanStep = 2;
    static constexpr std::int32_t kScanStandsAlone = 3;
    static constexpr std::int32_t kScanOnWorker = 4;
    // Bits of the model's scan options.
    static constexpr std::uint32_t kScanResultStands = 0x1;
    static constexpr std::uint32_t kScanEndsAtOnce = 0x2;
    static constexpr std::uint32_t kScanKeepsAlignment = 0x4;
    // Second feature word of the material controls: "Calibrate Laser..." is offered.
    static constexpr std::uint32_t kCalibrateFeature = 0x40;

    CQB_VemoHpglAutoPrint2CutDialog(CQB_VemoCutHost* workspace, CQB_VemoDocument* document,
                                    CQB_VemoCutJobList* jobs, CQB_VemoDevice* device,
                                    CQB_VemoPrint2CutMarkRecord* record);
    ~CQB_VemoHpglAutoPrint2CutDialog() override;

    bool SetUpControls() override;
    void SetHintFolder() override;
    void ShowStep(int step) override;
    void OnNext() override;
    void OnPrev() override;
    void StepBy(int delta) override;
    void OnHeadMoved(int& x, int& y, int code) override;
    void Finish(int code) override;
    void EnableControls(bool on) override;
    // Worker thread: the sensor scan; writes only `scanOK`.
    virtual void ScanWorker();
    // The scan-marks progress window (1 OK, 2 Cancel); tests answer it.
    virtual int RunScanMarksDialog();

    // The worker runs the scan while the progress window shows; a Cancel there stops the device
    // and the UI thread keeps handling its windows until the worker has ended.
    std::intptr_t RunWorkerThread(CQB_DialogWorkerThreadParams* params) override;
    void WorkerThreadRun(CQB_DialogWorkerThreadParams* params) override;

    bool IsScanOk() const { return scanOK.load(); }
    bool IsAutoAdvancePending() const { return autoAdvance; }
    // The last hint page chosen, without language suffix or extension.
    const std::wstring& GetPageName() const { return page_name_; }
    CQB_ControlButton& CancelButton() { return cancel_; }
    CQB_ControlButton& CalibrateButton() { return calibrate_; }
    CQB_ControlButton& PrintButton() { return print_; }
    // The worker record of the scan (its progress window while one shows).
    CQB_DialogWorkerThreadParams& ScanRecord() { return scan_record_; }

protected:
    std::int32_t scan_mode() const;
    std::uint32_t scan_options() const;
    bool manual_start() const;
    void show_page(const std::wstring& name);
    // The sensor scan on the worker behind the progress window, into `scanOK`.
    void run_scan();
    // The confirmed scan at the scan step and what its result decides.
    void scan();
    // The cancelled scan: the device stops its job without going home.
    void end_scan_job();
    // The layout's alignment from its measured marks (the sensor wrote them).
    void compute_alignment();

    std::atomic<bool> scanOK{false};
    bool autoAdvance = false;
    CQB_ControlButton cancel_;
    std::wstring page_name_;

private:
    // The device's progress sink during the scan: the cancel request the worker reads.
    CQB_VemoProgress scan_sink_;
    CQB_DialogWorkerThreadParams scan_record_;
};

// The edition's own cutters scan their marks during the cut: one page whose "Start Scan"
// validates and ends the window with 1451.
class CQB_VemoZorvelAutoPrint2CutDialog : public CQB_VemoHpglAutoPrint2CutDialog {
public:
    static constexpr int kEndStartScan = 1451;

    using CQB_VemoHpglAutoPrint2CutDialog::CQB_VemoHpglAutoPrint2CutDialog;

    // Only the set-up: no hot keys, key hook, pad or readout.
    bool OnInitDialog() override;
    bool SetUpControls() override;
    void SetHintFolder() override;
    void ShowStep(int step) override;
    void OnNext() override;
    void Finish(int code) override;
    void OnHeadMoved(int& x, int& y, int code) override {}
    bool OnNotify(int control_id, void* header) override { return false; }
};
