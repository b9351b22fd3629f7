// The automatic print-and-cut wizard: the steps, the sensor scan on the dialog's worker and the
// ending that leaves the device as the cut needs it.
#include "ui/cutting/print_and_cut/auto_print2cut_dialog.h"

#include <algorithm>
#include <memory>

#include "core/text/string_table.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/marks/reg_marks_base.h"
#include "framework/dialogs/progress_window.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/cutting/driver/progress_dialog.h"

using namespace ::win;
using Pad = CQB_VemoControlBladeMoverHpgl;
using tarnix::resources::kErrorCaption;

namespace {

constexpr unsigned kScanningString = 924;
// The maker whose scan page has its own variant.
constexpr std::int32_t kLoklikMaker = 65;

}  // namespace

CQB_VemoHpglAutoPrint2CutDialog::CQB_VemoHpglAutoPrint2CutDialog(
    CQB_VemoCutHost* workspace, CQB_VemoDocument* document, CQB_VemoCutJobList* jobs,
    CQB_VemoDevice* device, CQB_VemoPrint2CutMarkRecord* record)
    : CQB_VemoHpglPrint2CutDialog(workspace, document, jobs, device, record) {
    // The sensor finds the marks: no camera picture.
    camera_.reset();
}

CQB_VemoHpglAutoPrint2CutDialog::~CQB_VemoHpglAutoPrint2CutDialog() {
    // The record's worker must not outlive the dialog it calls.
    scan_record_.Reset();
}

// ---- Settings read here -----------------------------------------------------------------------

std::int32_t CQB_VemoHpglAutoPrint2CutDialog::scan_mode() const {
    return marks_ != nullptr ? marks_->GetScanOption() : 0;
}

std::uint32_t CQB_VemoHpglAutoPrint2CutDialog::scan_options() const {
    const CQB_VemoCutterSettings* m = model();
    return m != nullptr ? m->scan_options : 0;
}

bool CQB_VemoHpglAutoPrint2CutDialog::manual_start() const {
    return marks_ == nullptr || marks_->GetManualStart();
}

// ---- Set-up -----------------------------------------------------------------------------------

void CQB_VemoHpglAutoPrint2CutDialog::SetHintFolder() {
    MakeHintFolder(hintFolder, L"hpgl", L"PrintCutAuto");
}

bool CQB_VemoHpglAutoPrint2CutDialog::SetUpControls() {
    set_up_common();
    const CQB_VemoCutterSettings* m = model();
    autoAdvance = m != nullptr && m->advance_count > 1;
    cancel_.AttachToDialogItem(IDCANCEL, GetHwnd(), DialogNumber());
    calibrate_.Show((feature_word2 & kCalibrateFeature) != 0);
    ShowStep(manual_start() ? kStepIntro : kStepScan);
    return true;
}

void CQB_VemoHpglAutoPrint2CutDialog::show_page(const std::wstring& name) {
    page_name_ = name;
    ShowHintPage(name.c_str());
}

void CQB_VemoHpglAutoPrint2CutDialog::EnableControls(bool on) {
    CQB_VemoCutSettingsMaterialControls4::EnableControls(on);
    enable_buttons(on);
    calibrate_.Enable(on);
    print_.Enable(on);
    cancel_.Enable(on);
}

// ---- Steps ------------------------------------------------------------------------------------

void CQB_VemoHpglAutoPrint2CutDialog::ShowStep(int step) {
    step_ = step;
    if (step == kStepIntro) {
        show_page(L"intro");
        prev_.Enable(false);
        next_.Enable(true);
        SetPad(false, Pad::kModePlain);
        set_next_text(kNextString);
        // The model asks for the intro to be passed by itself, once.
        if (autoAdvance) {
            autoAdvance = false;
            OnNext();
            OnNext();
        }
        return;
    }
    if (step == kStepScan) {
        const CQB_VemoCutter* cutter = GetCutter();
        std::wstring page = L"scan";
        if (cutter != nullptr && cutter->GetFamily() == 2) {
            page += L"_bl";
        }
        if (!manual_start()) {
            page += L"_mach";
        }
        if (cutter != nullptr && cutter->GetMakerId() == kLoklikMaker) {
            page += L"_loklik";
        }
        // Shown again after a failed scan, the cutter is not initialised a second time.
        if (manual_start() && !cutterOpen && device_ != nullptr) {
            device_->BeginControl();
            cutterOpen = true;
        }
        show_page(page);
        enable_buttons(true);
        SetPad(manual_start(), manual_start() ? Pad::kModeTarget : Pad::kModePlain);
        set_next_text(kStartScanString);
        return;
    }
    show_page(L"done");
    enable_buttons(true);
    SetPad(true, Pad::kModeBlade);
    set_next_text(kCutString);
}

void CQB_VemoHpglAutoPrint2CutDialog::StepBy(int delta) {
    if (step_ == kStepIntro && !open_device()) {
        return;
    }
    ShowStep(std::clamp(step_ + delta, kStepIntro, kStepDone));
}

void CQB_VemoHpglAutoPrint2CutDialog::OnPrev() {
    StepBy(-1);
}

void CQB_VemoHpglAutoPrint2CutDialog::OnNext() {
    const std::int32_t mode = scan_mode();
    switch (step_) {
        case kStepIntro:
            if (mode == kScanEndsFromIntro) {
                if (Validate()) {
                    Finish(kEndCut);
                }
                return;
            }
            StepBy(1);
            return;
        case kStepScan:
            if (mode == kScanEndsFromScanStep) {
                if (Validate()) {
                    Finish(kEndCut);
                }
                return;
            }
            if (!manual_start()) {
                if (!open_device()) {
                    return;
                }
                SetPad(false, Pad::kModeTarget);
            }
            break;
        case kStepDone:
            if (!Validate()) {
                return;
            }
            break;
        default:
            StepBy(1);
            return;
    }
    // The confirmed report starts the scan, or ends the wizard at the last step.
    if (pad_) {
        pad_->ReportPosition();
    }
}

void CQB_VemoHpglAutoPrint2CutDialog::OnHeadMoved(int& x, int& y, int code) {
    CQB_VemoHpglControllerDialogBase::OnHeadMoved(x, y, code);
    if (code != Pad::kMoveConfirm) {
        return;
    }
    if (step_ == kStepDone) {
        if (Validate()) {
            compute_alignment();
            Finish(kEndCut);
        }
        return;
    }
    if (step_ == kStepScan) {
        scan();
    }
}

// ---- The scan ---------------------------------------------------------------------------------

void CQB_VemoHpglAutoPrint2CutDialog::run_scan() {
    scanOK = false;
    scan_record_.Reset();
    scan_record_.dialog = this;
    std::wstring message;
    tarnix::core::load_string(kScanningString, message);
    scan_record_.progress = CQB_ProgressHUD::Over(GetHwnd(), message.c_str());
    scan_record_.progress->EnableCancel(true);
    RunWorkerThread(&scan_record_);
}

void CQB_VemoHpglAutoPrint2CutDialog::scan() {
    EnableControls(false);
    run_scan();
    const std::int32_t mode = scan_mode();
    if (scan_sink_.IsCancelled()) {
        end_scan_job();
        EnableControls(true);
        ShowStep(step_);
        return;
    }
    if (mode == kScanOnWorker) {
        if (!scanOK) {
            ShowErrorBox(kErrorCaption, kScanFailedText);
            EnableControls(true);
            ShowStep(step_);
            return;
        }
        if (Validate()) {
            Finish(kEndCut);
        } else {
            EnableControls(true);
        }
        return;
    }
    EnableControls(true);
    if (scanOK && (mode == kScanStandsAlone || (scan_options() & kScanResultStands) != 0)) {
        if (Validate()) {
            Finish(kEndCut);
        }
        return;
    }
    if (RunScanMarksDialog() != 1) {
        end_scan_job();
        ShowStep(step_);
        return;
    }
    scanOK = device_ != nullptr && device_->ScanSucceeded(marks_);
    if (!scanOK) {
        ShowErrorBox(kErrorCaption, kScanFailedText);
        ShowStep(step_);
        return;
    }
    if ((scan_options() & kScanEndsAtOnce) != 0) {
        if (Validate()) {
            if ((scan_options() & kScanKeepsAlignment) == 0) {
                compute_alignment();
            }
            Finish(kEndCut);
        }
        return;
    }
    ShowStep(kStepDone);
}

int CQB_VemoHpglAutoPrint2CutDialog::RunScanMarksDialog() {
    CQB_VemoProgressScanMarksDialog dialog(device_);
    return static_cast<int>(dialog.Run(GetHwnd()));
}

void CQB_VemoHpglAutoPrint2CutDialog::end_scan_job() {
    if (device_ != nullptr) {
        device_->ResetOrigin();
        device_->EndControl(0);
    }
    cutterOpen = false;
}

void CQB_VemoHpglAutoPrint2CutDialog::compute_alignment() {
    if (marks_ != nullptr && document_ != nullptr) {
        marks_->ComputeRegistration(*document_);
    }
}

std::intptr_t CQB_VemoHpglAutoPrint2CutDialog::RunWorkerThread(
    CQB_DialogWorkerThreadParams* params) {
    if (params == nullptr || !params->progress) {
        return CQB_Dialog::RunWorkerThread(params);
    }
    CQB_VemoProgress* saved = device_ != nullptr ? device_->progress : nullptr;
    scan_sink_.cancel.store(false);
    if (device_ != nullptr) {
        device_->progress = &scan_sink_;
    }
    if (!params->thread.Start([params] { DialogWorkerThreadMain(params); })) {
        params->progress->Close();
    }
    params->progress->Show();
    // The window is gone; a Cancel there stops the device at its next check.
    if (params->progress->IsCancelled()) {
        scan_sink_.cancel.store(true);
    }
    // A worker held by its port must not freeze the windows of this thread.
    params->thread.WaitAndJoinDispatching();
    params->progress.reset();
    if (device_ != nullptr) {
        device_->progress = saved;
    }
    return WorkerThreadDone(params);
}

void CQB_VemoHpglAutoPrint2CutDialog::WorkerThreadRun(CQB_DialogWorkerThreadParams*) {
    ScanWorker();
}

void CQB_VemoHpglAutoPrint2CutDialog::ScanWorker() {
    scanOK.store(device_ != nullptr && device_->ScanMarks(marks_));
}

// ---- Ending -----------------------------------------------------------------------------------

void CQB_VemoHpglAutoPrint2CutDialog::Finish(int code) {
    StopPollTimer();
    ReleaseJogKeys();
    if (code == kEndCancelled && cutterOpen) {
        if (device_ != nullptr) {
            device_->EndControl(1);
            device_->Close();
        }
        cutterOpen = false;
        end_window(kEndCancelled);
        return;
    }
    // The cutter holds the scanned marks for the cut.
    if (code == kEndCut && (scan_options() & kScanEndsAtOnce) != 0 && scanOK) {
        end_window(kEndCut);
        return;
    }
    if (scan_mode() != kScanEndsFromScanStep) {
        if (device_ != nullptr) {
            device_->EndControl(1);
            device_->Close();
        }
        cutterOpen = false;
    } else if (manual_start()) {
        cutterOpen = false;
        if (device_ != nullptr) {
            device_->Close();
        }
    }
    end_window(code);
}

// ---- The edition's family ---------------------------------------------------------------------

bool CQB_VemoZorvelAutoPrint2CutDialog::OnInitDialog() {
    SetUpControls();
    return true;
}

void CQB_VemoZorvelAutoPrint2CutDialog::SetHintFolder() {
    MakeHintFolder(hintFolder, L"pazzles", L"PrintCut");
}

bool CQB_VemoZorvelAutoPrint2CutDialog::SetUpControls() {
    set_up_common();
    calibrate_.Show((feature_word2 & kCalibrateFeature) != 0);
    ShowStep(kStepIntro);
    return true;
}

void CQB_VemoZorvelAutoPrint2CutDialog::ShowStep(int step) {
    step_ = step;
    if (step == kStepIntro) {
        show_page(L"intro");
        prev_.Enable(false);
        next_.Enable(true);
        set_next_text(kStartScanString);
        return;
    }
    if (step == kStepScan) {
        if (device_ != nullptr) {
            device_->BeginControl();
        }
        cutterOpen = true;
        run_scan();
        show_page(L"scan");
        enable_buttons(true);
        set_next_text(kStartScanString);
        SetPad(true, Pad::kModeTarget);
        return;
    }
    show_page(L"done");
    enable_buttons(true);
    SetPad(true, Pad::kModeBlade);
    set_next_text(kCutString);
}

void CQB_VemoZorvelAutoPrint2CutDialog::OnNext() {
    switch (step_) {
        case kStepIntro:
            if (Validate()) {
                Finish(kEndCut);
            }
            return;
        case kStepScan:
            break;
        case kStepDone:
            if (!Validate()) {
                return;
            }
            break;
        default:
            StepBy(1);
            return;
    }
    // No callback is attached: the report goes nowhere.
    if (pad_) {
        pad_->ReportPosition();
    }
}

void CQB_VemoZorvelAutoPrint2CutDialog::Finish(int code) {
    end_window(code == kEndCut ? kEndStartScan : code);
}
