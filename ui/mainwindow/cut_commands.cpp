// The Cutter menu's commands, the dialogs the cut window has the main window run, the reports of
// a cutter's error codes and the clean-up after a cut session.
#include <iterator>
#include <memory>
#include <string>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/jobs/cut_object_processor.h"
#include "cutting/links/port_kinds.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "ui/cutting/dialogs/cutter_not_found_dialog.h"
#include "ui/cutting/driver/cut_ui.h"
#include "ui/mainwindow/cut_messages.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::ui {

CutDialogResource CutterSettingsDialogFor(std::int32_t maker) {
    constexpr int kDialogId = 2948;
    switch (maker) {
        case kMakerEclips:
            return {630, kDialogId};
        case kMakerEclips2:
            return {642, kDialogId};
        case kMakerDav:
            return {846, kDialogId};
        default:
            return {589, kDialogId};
    }
}

CutErrorReport CutErrorReportFor(int code) {
    using A = CutErrorAction;
    switch (code) {
        case 0:
            return {A::kNothing, 0};
        // 2, 7, 8 and 9 have no text of their own; they are failures like 1.
        case 1:
        case 2:
        case 5:
        case 7:
        case 8:
        case 9:
        case 12:
            return {A::kErrorBox, kCutFailedText};
        case 3:
            return {A::kErrorBox, kLoadMatIntoCutterText};
        case 6:
            return {A::kCancelledBox, kCutCancelledText};
        case 10:
            return {A::kErrorBox, 3303};
        case 11:
            return {A::kErrorBox, 3304};
        case 13:
            return {A::kErrorBox, 3305};
        case 14:
            return {A::kErrorBox, 3306};
        case 15:
            return {A::kErrorBox, 3307};
        case 16:
            return {A::kErrorBox, 3308};
        case 17:
            return {A::kErrorBox, 3309};
        case 18:
            return {A::kConnectionFailed, 0};
        case 19:
            return {A::kCutterNotFound, 0};
        case 20:
            return {A::kErrorBox, 3310};
        case 22:
            return {A::kErrorBox, 415};
        case 23:
            return {A::kErrorBox, 3312};
        case 24:
            return {A::kErrorBox, 3313};
        case 25:
            return {A::kErrorBox, 3314};
        case 26:
            return {A::kErrorBox, 3315};
        case 30:
            return {A::kErrorBox, 3316};
        default:
            return {A::kErrorBox, kCutFailed1100Text};
    }
}

std::string DescribeCutWindow(const CQB_VemoWorkspaceUI& workspace) {
    static const char* const kStepNames[] = {
        "start",     "cut-settings", "cutter-settings", "test-cut",  "print-and-cut",
        "auto-print-and-cut", "calibrate", "calibrate-edit", "auto-mark-calibrate",
        "origin-calibration", "set-origin", "replace-tool", "build-jobs", "next-job"};
    static_assert(std::size(kStepNames) == static_cast<std::size_t>(CQB_VemoCutStep::kCount));
    const auto* driver = dynamic_cast<const CQB_VemoCutUI*>(workspace.GetCutWindow());
    std::string out = "running " + std::to_string(workspace.IsCutRunning() ? 1 : 0) + "\nsteps";
    if (driver != nullptr) {
        for (const CQB_VemoCutStep step : driver->GetStepsRun()) {
            out += " ";
            out += kStepNames[static_cast<std::size_t>(step)];
        }
    }
    out += "\njobs " + std::to_string(driver != nullptr ? driver->GetJobsStarted() : 0);
    out += "\nerrors " + std::to_string(driver != nullptr ? driver->GetErrorCount() : 0) + "\n";
    return out;
}

}  // namespace tarnix::ui

namespace {

constexpr std::uint32_t kCutWithFlags = 0;
constexpr std::uint32_t kPrintToCutFlags = kCutFlagPrintAndCut;
constexpr std::uint32_t kLaserCutPreviewFlags = kCutFlagLaserPreview;
constexpr std::uint32_t kCutterSettingsFlags = kCutFlagCutterSettingsOnly;

// The processing options of the cut preview and the cut: the crop rectangle with the welding,
// cropping and dash steps on.
CQB_VemoCutObjectProcessorOptions processing_options(double left, double right, double top,
                                                     double bottom) {
    const CQB_AppSettings& settings = GetAppSettings();
    CQB_VemoCutObjectProcessorOptions options;
    options.left = left;
    options.right = right;
    options.top = top;
    options.bottom = bottom;
    options.simplify_threshold = settings.auto_simplify_thresh / 100.0;
    options.simplify = settings.auto_simplify ? 1 : 0;
    options.weld = 1;
    options.crop = 1;
    options.dash = 1;
    return options;
}

// The document's cut area, the horizontal and vertical values exchanged for a portrait one.
CQB_VemoCutObjectProcessorOptions document_cut_area(const CQB_VemoDocument& document) {
    if (document.orientation == 1) {
        return processing_options(document.cut_top, document.cut_bottom, document.cut_left,
                                  document.cut_right);
    }
    return processing_options(document.cut_left, document.cut_right, document.cut_top,
                              document.cut_bottom);
}

}  // namespace

bool CQB_VemoWorkspaceUI::CutWithCutter(CQB_VemoCutter* cutter) {
    if (cut_window_) {
        cut_window_->StartCut(cutter, kCutWithFlags);
    }
    return true;
}

namespace {

// Every cut command: the current cutter, else the cutter manager.
template <typename Start>
bool with_current_cutter(CQB_VemoWorkspaceUI& workspace, Start start) {
    CQB_VemoCutter* cutter = GetActiveCutter();
    if (cutter == nullptr) {
        workspace.OnManageCutters();
        return false;
    }
    return start(cutter);
}

}  // namespace

bool CQB_VemoWorkspaceUI::OnCutWith() {
    return with_current_cutter(*this, [this](CQB_VemoCutter* cutter) {
        return cut_window_ && cut_window_->StartCut(cutter, kCutWithFlags);
    });
}

bool CQB_VemoWorkspaceUI::OnPrintToCut() {
    return with_current_cutter(*this, [this](CQB_VemoCutter* cutter) {
        return cut_window_ && cut_window_->StartCut(cutter, kPrintToCutFlags);
    });
}

bool CQB_VemoWorkspaceUI::OnLaserCutPreview() {
    return with_current_cutter(*this, [this](CQB_VemoCutter* cutter) {
        return cut_window_ && cut_window_->StartCut(cutter, kLaserCutPreviewFlags);
    });
}

// The settings window is not a cut: the command answers false whatever it started.
bool CQB_VemoWorkspaceUI::OnCutterSettings() {
    with_current_cutter(*this, [this](CQB_VemoCutter* cutter) {
        return cut_window_ && cut_window_->StartCut(cutter, kCutterSettingsFlags);
    });
    return false;
}

bool CQB_VemoWorkspaceUI::OnManageCutters() {
    RunCutterManagerDialog(NewCutterManagerDialog());
    return true;
}

bool CQB_VemoWorkspaceUI::OnLaserCalibration() {
    CQB_VemoCutter* cutter = GetActiveCutter();
    if (cutter == nullptr) {
        return false;
    }
    if (cut_window_) {
        cut_window_->StartLaserCalibration(cutter);
    }
    return true;
}

bool CQB_VemoWorkspaceUI::OnOriginCalibration() {
    CQB_VemoCutter* cutter = GetActiveCutter();
    if (cutter == nullptr) {
        return false;
    }
    if (cutter->GetMakerId() != tarnix::ui::kMakerEclips2) {
        ShowCutMessageBox(GetHwnd(), tarnix::ui::kCalibrateOriginCaption,
                          tarnix::ui::kOriginEclips2OnlyText,
                          ::win::MB_OK | ::win::MB_ICONERROR);
        return false;
    }
    if (cut_window_) {
        cut_window_->StartOriginCalibration(cutter);
    }
    return true;
}

void CQB_VemoWorkspaceUI::OnCutSessionEnded() {
    CQB_VemoPage* page = CurrentPageOf(GetCurrentDocument());
    if (page != nullptr && page->GetRoot() != nullptr) {
        page->GetRoot()->ClearToolData();
    }
}

bool CQB_VemoWorkspaceUI::PrepareCutObjects(CQB_VemoCutJobList* jobs, const CQB_Rect* crop) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (jobs == nullptr || document == nullptr) {
        return false;
    }
    // The cut window hands no rectangle of its own: the document's cut area stands for it.
    CQB_VemoCutObjectProcessorOptions options = document_cut_area(*document);
    if (crop != nullptr) {
        options = processing_options(crop->left, crop->right, crop->top, crop->bottom);
    }
    // 1 is "s" of "cutcolor_c".
    jobs->color_groups.SetGroupingMode(GetAppSettings().cutcolor_c == 1);
    jobs->PrepareCutObjectsForDocument(document, document->current_page, options);
    return true;
}

void CQB_VemoWorkspaceUI::ReportCutError(int maker_code, int error_code, ::win::HWND owner) {
    using tarnix::ui::CutErrorAction;
    const tarnix::ui::CutErrorReport report = tarnix::ui::CutErrorReportFor(error_code);
    switch (report.action) {
        case CutErrorAction::kNothing:
            return;
        case CutErrorAction::kErrorBox:
            ShowCutMessageBox(owner, tarnix::ui::kCutErrorCaption, report.text_id,
                              ::win::MB_OK | ::win::MB_ICONERROR);
            return;
        case CutErrorAction::kCancelledBox:
            ShowCutMessageBox(owner, tarnix::ui::kCutSessionCaption, report.text_id,
                              ::win::MB_OK | ::win::MB_ICONINFORMATION);
            return;
        case CutErrorAction::kConnectionFailed:
            ShowConnectionFailed(owner);
            return;
        case CutErrorAction::kCutterNotFound:
            ShowCutterNotFound(maker_code, owner);
            return;
    }
}

void CQB_VemoWorkspaceUI::ReportDeviceError(int maker_code, int error_code, ::win::HWND owner) {
    using tarnix::ui::CutErrorAction;
    const tarnix::ui::CutErrorReport report = tarnix::ui::CutErrorReportFor(error_code);
    if (report.action == CutErrorAction::kNothing) {
        return;
    }
    if (report.action == CutErrorAction::kCutterNotFound) {
        ShowCutterNotFound(maker_code, owner);
        return;
    }
    // The controller windows and wizards have no cancelled or connection window of their own:
    // every other status is an error, and a status without a text reads as a failed cut.
    ShowCutMessageBox(owner, tarnix::ui::kCutErrorCaption,
                      report.text_id != 0 ? report.text_id : tarnix::ui::kCutFailedText,
                      ::win::MB_OK | ::win::MB_ICONERROR);
}

void CQB_VemoWorkspaceUI::ShowCutterNotFound(int maker_code, ::win::HWND owner) {
    if (maker_code == tarnix::ui::kMakerNoFoundWindowF ||
        maker_code == tarnix::ui::kMakerNoFoundWindowEq) {
        return;
    }
    CQB_VemoCutter* cutter = GetActiveCutter();
    const CQB_VemoCutterSettings* settings = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    const bool network = settings != nullptr && settings->connection_kind == CQB_PortKind::kTcp;
    std::unique_ptr<CQB_Dialog> dialog = CreateCutterNotFoundDialog(maker_code);
    if (auto* explained = dynamic_cast<CQB_VemoCutterNotFoundDialog*>(dialog.get())) {
        explained->SetReason(port_failure_reason_);
    }
    port_failure_reason_.clear();
    RunCutDialog(std::move(dialog),
                 network ? tarnix::ui::kCutterNotFoundNetworkDialog
                         : tarnix::ui::kCutterNotFoundDialog,
                 owner);
}

void CQB_VemoWorkspaceUI::ShowConnectionFailed(::win::HWND owner) {
    RunCutDialog(CreateCutterNotFoundDialog(tarnix::ui::kMakerEclips),
                 tarnix::ui::kCutterNotFoundDialog, owner);
}

std::unique_ptr<CQB_Dialog> CQB_VemoWorkspaceUI::CreateCutterNotFoundDialog(std::int32_t maker) {
    return std::make_unique<CQB_VemoCutterNotFoundDialog>(maker);
}

int CQB_VemoWorkspaceUI::RunCutDialog(std::unique_ptr<CQB_Dialog> dialog,
                                      const tarnix::ui::CutDialogResource& resource,
                                      ::win::HWND owner) {
    if (!dialog) {
        return 0;
    }
    const int code = RunCutDialogModal(*dialog, resource, owner ? owner : GetHwnd());
    dialog.reset();
    return code;
}

int CQB_VemoWorkspaceUI::RunCutDialogModal(CQB_Dialog& dialog,
                                           const tarnix::ui::CutDialogResource& resource,
                                           ::win::HWND owner) {
    return static_cast<int>(dialog.DoModal(nullptr, ::win::MAKEINTRESOURCEW(resource.resource),
                                           owner, resource.dialog_id));
}

void CQB_VemoWorkspaceUI::ShowCutMessageBox(::win::HWND owner, unsigned caption_id,
                                            unsigned text_id, unsigned type) {
    const CQB_WString caption(caption_id);
    const CQB_WString text(text_id);
    ::win::MessageBoxW(owner ? owner : GetHwnd(), text.c_str(), caption.c_str(), type);
}

// The runners answer the dialog's end code; the cut window hands it to its continuation.
int CQB_VemoWorkspaceUI::RunCutterManagerDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunCutDialog(std::move(dialog), tarnix::ui::kCutterManagerDialog, GetHwnd());
}

int CQB_VemoWorkspaceUI::RunCutSettingsDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunCutDialog(std::move(dialog), tarnix::ui::kCutSettingsDialog, GetHwnd());
}

namespace {

std::int32_t session_maker(const CQB_VemoCutWindowPart* window) {
    const CQB_VemoCutter* cutter = window != nullptr ? window->GetSessionCutter() : nullptr;
    return MakerIdOf(cutter != nullptr ? cutter : GetActiveCutter());
}

}  // namespace

int CQB_VemoWorkspaceUI::RunCutterSettingsDialog(std::unique_ptr<CQB_Dialog> dialog) {
    if (!dialog) {
        return 0;
    }
    const int code = RunCutDialog(
        std::move(dialog), tarnix::ui::CutterSettingsDialogFor(session_maker(cut_window_.get())),
        GetHwnd());
    // The marks follow the model the window may have switched to.
    if (GetAppSettings().doc_show_reg_marks) {
        RedrawCanvas(0);
    }
    return code;
}

// Only the DAV cutters have a test-cut window; for the others nothing shows and the code is 0.
int CQB_VemoWorkspaceUI::RunTestCutDialog(std::unique_ptr<CQB_Dialog> dialog) {
    if (session_maker(cut_window_.get()) != tarnix::ui::kMakerDav) {
        return 0;
    }
    return RunCutDialog(std::move(dialog), tarnix::ui::kTestCutDialog, GetHwnd());
}

int CQB_VemoWorkspaceUI::RunPrintAndCutDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunCutDialog(std::move(dialog), tarnix::ui::kPrintAndCutDialog, GetHwnd());
}

int CQB_VemoWorkspaceUI::RunLaserCalibrationDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunCutDialog(std::move(dialog), tarnix::ui::kLaserCalibrationDialog, GetHwnd());
}

int CQB_VemoWorkspaceUI::RunCalibrationValuesDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunCutDialog(std::move(dialog), tarnix::ui::kCalibrationValuesDialog, GetHwnd());
}

int CQB_VemoWorkspaceUI::RunCalibrateDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunCutDialog(std::move(dialog), tarnix::ui::kCalibrateDialog, GetHwnd());
}

int CQB_VemoWorkspaceUI::RunCalibrationValuesDialog2(std::unique_ptr<CQB_Dialog> dialog) {
    return RunCutDialog(std::move(dialog), tarnix::ui::kCalibrationValuesDialog, GetHwnd());
}

int CQB_VemoWorkspaceUI::RunSetOriginDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunCutDialog(std::move(dialog), tarnix::ui::kSetOriginDialog, GetHwnd());
}

int CQB_VemoWorkspaceUI::RunReplaceToolDialog(std::unique_ptr<CQB_Dialog> dialog) {
    return RunCutDialog(std::move(dialog), tarnix::ui::kReplaceToolDialog, GetHwnd());
}
