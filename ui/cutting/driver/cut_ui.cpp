#include "ui/cutting/driver/cut_ui.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_set>

#include "core/settings/app_settings.h"
#include "core/text/string_table.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/links/com_ports.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/drivers/local_network_jobs.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/message_box.h"
#include "operations/cut_transform.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "ui/cutting/controller/calibrate_dialog.h"
#include "ui/cutting/controller/calibrate_edit_dialog.h"
#include "ui/cutting/controller/set_origin_dialog.h"
#include "ui/cutting/cutters/cutter_settings_dialog.h"
#include "ui/cutting/cutters/cutter_settings_dialog_dav.h"
#include "ui/cutting/dialogs/cut_color_job_dialog.h"
#include "ui/cutting/dialogs/test_cut_dialog.h"
#include "ui/cutting/print_and_cut/auto_print2cut_dialog.h"
#include "ui/cutting/print_and_cut/print2cut_dialog.h"
#include "ui/cutting/settings/cut_settings_dialog.h"
#include "ui/host/cut_host.h"

namespace {

struct Range {
    std::int32_t first;
    std::int32_t last;
};

bool in(std::int32_t maker, std::initializer_list<Range> ranges) {
    for (const Range& r : ranges) {
        if (maker >= r.first && maker <= r.last) {
            return true;
        }
    }
    return false;
}

void lay_out_marks(CQB_VemoRegMarksBase& marks, CQB_VemoDocument* document) {
    if (document != nullptr && document->current_page != nullptr) {
        marks.BuildMarks(*document, *document->current_page);
    }
}

// Every object of the enabled colour groups in one job.
std::unique_ptr<CQB_VemoCutJob> laser_preview_job(const CQB_VemoCutJobList& list) {
    auto job = std::make_unique<CQB_VemoCutJob>(CQB_VemoCutJob::kToolCut);
    list.color_groups.CollectEnabledObjects(job->objects);
    // A key-cut object is listed once per enabled group; the laser traces it once.
    std::unordered_set<const CQB_VemoObject*> seen;
    std::erase_if(job->objects, [&seen](const CQB_VemoObject* o) { return !seen.insert(o).second; });
    return job;
}

constexpr std::initializer_list<Range> kNoCutSettings = {
    {25, 25}, {30, 30}, {37, 39}, {43, 44}, {61, 62}, {95, 95}, {101, 110}, {113, 115},
    {119, 119}, {135, 135}, {137, 137}};
constexpr std::initializer_list<Range> kNoPrintAndCut = {
    {2, 2},     {6, 6},     {13, 13},   {15, 15},   {17, 17},   {21, 21},   {25, 25},
    {30, 30},   {35, 40},   {42, 44},   {46, 47},   {54, 54},   {58, 58},   {60, 63},
    {65, 65},   {68, 68},   {70, 71},   {74, 74},   {77, 81},   {93, 93},   {95, 95},
    {101, 116}, {118, 120}, {125, 127}, {132, 132}, {135, 135}, {137, 137}};
constexpr std::initializer_list<Range> kNoCalibrate = {
    {2, 2},     {6, 6},     {13, 13},   {15, 15},   {17, 17},   {21, 21},   {25, 25},
    {30, 30},   {35, 40},   {43, 44},   {54, 54},   {58, 58},   {62, 62},   {65, 65},
    {68, 68},   {70, 72},   {74, 74},   {79, 81},   {93, 93},   {95, 95},   {98, 98},
    {101, 120}, {125, 129}, {132, 132}, {135, 135}, {137, 137}};
constexpr std::initializer_list<Range> kAbsoluteCalibrate = {
    {42, 42}, {46, 47}, {60, 61}, {63, 63}, {77, 78}};
constexpr std::initializer_list<Range> kHpglAuto = {
    {3, 3}, {11, 11}, {69, 69}, {76, 76}, {85, 85}, {122, 123}, {131, 131}, {133, 133}};
constexpr std::initializer_list<Range> kMarkSensor = {
    {3, 3}, {76, 76}, {85, 85}, {122, 122}, {131, 131}, {133, 133}};
// Makers whose media turns the other way round.
constexpr std::initializer_list<Range> kTurnedMedia = {{30, 30}, {79, 80}, {87, 87}, {113, 113}};
// Makers outside the full step table.
constexpr std::initializer_list<Range> kNotFull = {
    {25, 25}, {30, 30}, {37, 39}, {43, 44}, {95, 95}, {101, 110}, {113, 115}, {119, 119},
    {135, 135}, {137, 137}};

}  // namespace

CQB_VemoCutDialogKind CutDialogKindFor(CQB_VemoCutFactory factory, std::int32_t maker) {
    using K = CQB_VemoCutDialogKind;
    switch (factory) {
        case CQB_VemoCutFactory::kCutSettings:
            return maker < 1 || maker > 141 || in(maker, kNoCutSettings) ? K::kNone
                                                                         : K::kCutSettings;
        case CQB_VemoCutFactory::kCutterSettings:
            return maker == 36 ? K::kCutterSettingsMaker36 : K::kCutterSettings;
        case CQB_VemoCutFactory::kTestCut:
            return K::kTestCut;
        case CQB_VemoCutFactory::kPrintAndCut:
            if (maker < 1 || maker > 138 || in(maker, kNoPrintAndCut)) {
                return K::kNone;
            }
            return maker == 3 ? K::kEditionPrintAndCut : K::kGenericPrintAndCut;
        case CQB_VemoCutFactory::kEditionAutoPrintAndCut:
            return K::kEditionAutoPrintAndCut;
        case CQB_VemoCutFactory::kAutoPrintAndCut:
            return in(maker, kHpglAuto) ? K::kHpglAutoPrintAndCut : K::kNone;
        case CQB_VemoCutFactory::kCalibrate:
            if (maker < 1 || maker > 138 || in(maker, kNoCalibrate)) {
                return K::kNone;
            }
            if (maker == 3) {
                return K::kCalibrateEdition;
            }
            return in(maker, kAbsoluteCalibrate) ? K::kCalibrateAbsolute : K::kCalibrateGeneric;
        case CQB_VemoCutFactory::kCalibrateEdit:
            return maker == 62 ? K::kNone : K::kCalibrationValues;
        case CQB_VemoCutFactory::kAutoMarkCalibrateEdit:
            return in(maker, kMarkSensor) ? K::kMarkSensorValues : K::kNone;
    }
    return K::kNone;
}

CQB_VemoCutStepTable CutStepsForMaker(std::int32_t maker) {
    using S = CQB_VemoCutStep;
    using O = CQB_VemoCutStepOp;
    CQB_VemoCutStepTable t;
    t[S::kBuildJobs] = O::kBuildAndStartJobs;
    t[S::kNextJob] = O::kNextJob;
    if (maker < 1 || maker > 141) {
        return t;
    }
    if (!in(maker, kNotFull)) {
        t[S::kStart] = O::kStartSession;
        t[S::kCutSettings] = O::kShowCutSettings;
        t[S::kCutterSettings] = O::kShowCutterSettings;
        t[S::kTestCut] = O::kShowTestCut;
        t[S::kPrintAndCut] = maker == 61 ? O::kShowPrintAndCutAlt : O::kShowPrintAndCut;
        t[S::kAutoPrintAndCut] = maker == 61   ? O::kShowAutoPrintAndCutAlt
                                 : maker == 80 ? O::kShowPrintAndCutAlt2
                                               : O::kShowAutoPrintAndCut;
        t[S::kCalibrate] = O::kShowCalibrate;
        t[S::kCalibrateEdit] = maker == 62 ? O::kShowCalibrateEditAlt : O::kShowCalibrateEdit;
        t[S::kAutoMarkCalibrate] = O::kShowAutoMarkCalibrate;
        t[S::kSetOrigin] = O::kShowSetOrigin;
        t[S::kReplaceTool] = O::kShowReplaceTool;
        t.mark_record = true;
        return t;
    }
    if (maker == 30) {
        t[S::kStart] = O::kStartSession;
        t[S::kCutSettings] = O::kShowCutSettings;
    } else if (in(maker, {{39, 39}, {43, 43}, {95, 95}, {119, 119}})) {
        t[S::kStart] = O::kStartSession;
        t[S::kCutSettings] = O::kShowCutSettings;
        t[S::kCutterSettings] = O::kShowCutterSettings;
        t[S::kAutoPrintAndCut] = O::kShowAutoPrintAndCut;
        t.mark_record = true;
    } else if (in(maker, {{102, 110}, {135, 135}})) {
        t[S::kStart] = O::kStartSession;
        t[S::kCutSettings] = O::kShowCutSettings;
        t[S::kAutoPrintAndCut] = O::kShowAutoPrintAndCutAlt2;
        t[S::kCalibrateEdit] = O::kShowCalibrateEditAlt2;
        if (maker != 102 && maker != 135) {
            t[S::kCutterSettings] = O::kShowCutterSettings;
        }
        t.mark_record = true;
    } else if (in(maker, {{113, 115}})) {
        t[S::kStart] = O::kStartSession;
        t[S::kCutterSettings] = O::kShowCutterSettings;
        t[S::kCutSettings] = O::kAnswerFalse;
        t[S::kPrintAndCut] = O::kAnswerFalse;
        t[S::kCalibrate] = O::kAnswerFalse;
        t[S::kCalibrateEdit] = O::kAnswerFalse;
        if (maker != 113) {
            t[S::kOriginCalibration] = O::kAnswerFalse;
        }
        t.mark_record = true;
    }
    return t;
}

CQB_VemoCutUIBase::~CQB_VemoCutUIBase() {
    if (device_) {
        device_->Close();
        device_.reset();
    }
    mark_record_.reset();
}

CQB_VemoCutUI::CQB_VemoCutUI(CQB_VemoCutHost* workspace) : CQB_VemoCutUIBase(workspace) {}

CQB_VemoCutUI::~CQB_VemoCutUI() = default;

bool CQB_VemoCutUI::ResumeCut() {
    Proceed(flags_);
    return true;
}

CQB_VemoCutterSettings* CQB_VemoCutUI::ModelSettings() const {
    return cutter_ != nullptr ? cutter_->GetModelSettings() : nullptr;
}

void CQB_VemoCutUI::SetUpForMaker(std::int32_t maker) {
    current_job_ = nullptr;
    last_material_group_ = nullptr;
    cut_area_ = {};
    send_count_ = 0;
    next_job_index_ = 0;
    jobs_started_ = 0;
    error_count_ = 0;
    job_list_.Reset();
    steps_ = CutStepsForMaker(maker);
    mark_record_.reset();
    if (steps_.mark_record) {
        mark_record_ = std::make_unique<CQB_VemoPrint2CutMarkRecord>();
    }
}

bool CQB_VemoCutUI::NewDevice() {
    if (device_) {
        device_->Close();
        device_.reset();
    }
    document_ = workspace_ != nullptr ? workspace_->GetCurrentDocument() : nullptr;
    if (cutter_ == nullptr) {
        return false;
    }
    device_ = CreateDevice();
    if (!device_) {
        return false;
    }
    device_->SetLog(&log_file_);
    return true;
}

std::shared_ptr<CQB_VemoDevice> CQB_VemoCutUI::CreateDevice() {
    return cutter_ != nullptr ? std::shared_ptr<CQB_VemoDevice>(cutter_->CreateDevice()) : nullptr;
}

void CQB_VemoCutUI::EndSession() {
    const bool held = device_ != nullptr || session_open_;
    // Every caller runs after the worker's end; this only guards the device against a new path.
    if (record_.thread.IsRunning()) {
        record_.thread.WaitAndJoinDispatching();
    }
    record_.Reset();
    session_snapshot_.Restore();
    session_snapshot_.Clear();
    if (device_) {
        device_->Close();
        device_.reset();
    }
    ReleaseProgressDialog();
    job_list_.Reset();
    current_job_ = nullptr;
    last_material_group_ = nullptr;
    send_count_ = 0;
    jobs_started_ = 0;
    base_output_path_.reset();
    network_job_.reset();
    network_texts_.clear();
    session_open_ = false;
    if (held && workspace_ != nullptr) {
        workspace_->OnCutSessionEnded();
    }
}

bool CQB_VemoCutUI::StartCut(CQB_VemoCutter* cutter, std::uint32_t flags) {
    flags_ = flags;
    SetUpForMaker(MakerIdOf(cutter));
    if ((flags & kCutFlagNetworkJob) != 0) {
        return true;
    }
    if ((flags & kCutFlagCutterSettingsOnly) != 0) {
        cutter_ = cutter;
        flags_ = flags;
        if (!NewDevice()) {
            return false;
        }
        if (steps_[CQB_VemoCutStep::kCutterSettings] != CQB_VemoCutStepOp::kNone) {
            if (!RunStep(CQB_VemoCutStep::kCutterSettings)) {
                EndSession();
            }
            return true;
        }
    }
    if (steps_[CQB_VemoCutStep::kStart] == CQB_VemoCutStepOp::kNone) {
        EndSession();
        return false;
    }
    return StartSession(cutter, flags);
}

bool CQB_VemoCutUI::StartSession(CQB_VemoCutter* cutter, std::uint32_t flags) {
    if (!OpenSession(cutter, flags)) {
        return false;
    }
    Proceed(flags);
    return true;
}

bool CQB_VemoCutUI::OpenSession(CQB_VemoCutter* cutter, std::uint32_t flags) {
    cutter_ = cutter;
    flags_ = flags;
    if (CQB_VemoCutterSettings* settings = ModelSettings()) {
        tarnix::cutting::LaserOffset() = {settings->laser_offset_x, settings->laser_offset_y};
    }
    if (!NewDevice()) {
        return false;
    }
    SetUpCutArea();
    if (workspace_ != nullptr) {
        workspace_->PrepareCutObjects(&job_list_, nullptr);
    }
    CreateProgressDialog();
    session_open_ = true;
    return true;
}

std::unique_ptr<CQB_VemoCutSettings2Dialog> CQB_VemoCutUI::OpenCutSettingsSession(
    CQB_VemoCutter* cutter) {
    if (IsCutRunning() || cutter == nullptr) {
        return nullptr;
    }
    SetUpForMaker(MakerIdOf(cutter));
    if (!OpenSession(cutter, 0)) {
        EndSession();
        return nullptr;
    }
    if (device_) {
        device_->SetPrintAndCut(false);
    }
    steps_run_.push_back(CQB_VemoCutStep::kCutSettings);
    auto window = std::make_unique<CQB_VemoCutSettings2Dialog>(workspace_, document_, &job_list_,
                                                                device_.get());
    window->driver = this;
    return window;
}

void CQB_VemoCutUI::SetUpCutArea() {
    if (document_ == nullptr) {
        return;
    }
    const CQB_VemoDocument& doc = *document_;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t orientation = 0;
    doc.GetMediaSize(&width, &height, &orientation);
    const bool landscape = doc.orientation == 1;
    const bool turned = cutter_ != nullptr && in(cutter_->GetMakerId(), kTurnedMedia);
    if (landscape) {
        cut_area_ = {doc.cut_top, doc.cut_left, doc.cut_bottom, doc.cut_right};
    } else {
        cut_area_ = {doc.cut_left, doc.cut_top, doc.cut_right, doc.cut_bottom};
    }
    const std::int32_t angle = landscape != turned ? 90 : 0;
    SetMediaRotation(angle, width / 1000 + (width % 1000) / 1000.0,
                     height / 1000 + (height % 1000) / 1000.0);
}

bool CQB_VemoCutUI::Proceed(std::uint32_t flags) {
    bool opened = false;
    if ((flags & kCutFlagPrintAndCut) != 0) {
        CQB_VemoCutterSettings* settings = ModelSettings();
        if (device_) {
            device_->SetJobMode(0);
        }
        CQB_VemoRegMarksBase* marks = cutter_ != nullptr ? cutter_->GetRegMarks() : nullptr;
        if (settings != nullptr && marks != nullptr) {
            lay_out_marks(*marks, document_);
            SwitchMaterialList(0);
            flags_ = flags;
            if (settings->GetRegMarksReadKind() == 2) {
                if (steps_[CQB_VemoCutStep::kAutoPrintAndCut] == CQB_VemoCutStepOp::kNone) {
                    ShowErrorBox(133, 608);
                } else {
                    opened = RunStep(CQB_VemoCutStep::kAutoPrintAndCut);
                }
            } else {
                opened = RunStep(CQB_VemoCutStep::kPrintAndCut);
            }
        }
    } else if ((flags & kCutFlagLaserPreview) != 0) {
        flags_ = kCutFlagLaserPreview;
        job_list_.DeleteJobs();
        job_list_.AddJob(laser_preview_job(job_list_));
        OnCutSettingsClosed(1817);
        opened = true;
    } else {
        flags_ &= ~(kCutFlagPrintAndCut | kCutFlagLaserPreview);
        if (device_) {
            device_->SetPrintAndCut(false);
        }
        opened = RunStep(CQB_VemoCutStep::kCutSettings);
    }
    // Nothing opened and nothing left to wait for: the session ends here.
    if (!opened) {
        EndSession();
    }
    return opened;
}

void CQB_VemoCutUI::CommonTail() {
    job_list_.SetFilePath(device_ ? device_->GetOutputPath() : nullptr);
    RunStep(CQB_VemoCutStep::kBuildJobs);
}

void CQB_VemoCutUI::OnCutSettingsClosed(int code) {
    if (cut_settings_changed_ && workspace_ != nullptr) {
        workspace_->RefreshProperties();
        workspace_->RefreshMatSizeMenuForCutter();
    }
    cut_settings_changed_ = false;
    save_to_file_ = false;
    auto side = [this](CQB_VemoCutStep step) {
        if (!RunStep(step)) {
            EndSession();
        }
    };
    switch (code) {
        case 1:
            if (device_) {
                device_->SetPrintAndCut(false);
            }
            ResetCutTransform();
            CommonTail();
            return;
        case 1462:
            if (CQB_VemoCutterSettings* settings = ModelSettings()) {
                settings->repeat_counter = 1;
            }
            Proceed(flags_ | kCutFlagPrintAndCut);
            return;
        case 1742:
            side(CQB_VemoCutStep::kCutterSettings);
            return;
        case 1817:
            flags_ = kCutFlagLaserPreview;
            if (device_) {
                device_->SetJobFlag(true);
                device_->SetPrintAndCut(false);
            }
            ResetCutTransform();
            CommonTail();
            return;
        case 1905:
            side(CQB_VemoCutStep::kTestCut);
            return;
        case 1923:
            save_to_file_ = true;
            if (CQB_VemoRegMarksBase* marks = cutter_ != nullptr ? cutter_->GetRegMarks() : nullptr) {
                marks->SetChanged(true);
                lay_out_marks(*marks, document_);
            }
            ResetCutTransform();
            CommonTail();
            return;
        case 2110:
            side(CQB_VemoCutStep::kSetOrigin);
            return;
        case 2201:
            side(CQB_VemoCutStep::kReplaceTool);
            return;
        case 2411:
            side(CQB_VemoCutStep::kCalibrateEdit);
            return;
        default:
            next_job_index_ = kStopJobWalk;
            RunStep(CQB_VemoCutStep::kNextJob);
            return;
    }
}

void CQB_VemoCutUI::OnCutterSettingsClosed(int) {
    if ((flags_ & kCutFlagCutterSettingsOnly) != 0) {
        flags_ = 0;
        EndSession();
        return;
    }
    Proceed(0);
}

void CQB_VemoCutUI::OnPrintAndCutClosed(int code) {
    if (code == 1449) {
        const std::int32_t maker = MakerIdOf(cutter_);
        CQB_VemoCutStep step = CQB_VemoCutStep::kCalibrate;
        if (maker == 61) {
            step = CQB_VemoCutStep::kCalibrateEdit;
        } else if (maker != 62) {
            CQB_VemoCutterSettings* settings = ModelSettings();
            if (settings != nullptr && settings->GetRegMarksReadKind() == 2) {
                step = CQB_VemoCutStep::kAutoMarkCalibrate;
            }
        }
        if (!RunStep(step)) {
            EndSession();
        }
        return;
    }
    if (code == 1 || code == 1451) {
        if (device_) {
            device_->SetJobMode(0);
            device_->SetPrintAndCut(true);
        }
        RunStep(CQB_VemoCutStep::kBuildJobs);
        return;
    }
    EndSession();
}

void CQB_VemoCutUI::OnCalibrateClosed(int code) {
    if (code == 1462) {
        if (!RunStep(CQB_VemoCutStep::kCalibrateEdit)) {
            EndSession();
        }
    } else if ((flags_ & kCutFlagLaserCalibration) != 0) {
        EndSession();
    } else if ((flags_ & kCutFlagOriginFromLaser) != 0) {
        if (!RunStep(CQB_VemoCutStep::kOriginCalibration)) {
            EndSession();
        }
    } else {
        Proceed(flags_ | kCutFlagPrintAndCut);
    }
}

void CQB_VemoCutUI::OnCalibrateEditClosed(int) {
    const bool keep = cutter_ != nullptr && cutter_->GetMakerId() == 102;
    Proceed(keep ? flags_ : flags_ | kCutFlagPrintAndCut);
}

void CQB_VemoCutUI::OnAutoMarkCalibrateClosed(int) {
    if ((flags_ & kCutFlagLaserCalibration) != 0) {
        EndSession();
        return;
    }
    Proceed(flags_ | kCutFlagPrintAndCut);
}

void CQB_VemoCutUI::OnLaserCalibrationCommand(int code) {
    if (code == 1840) {
        flags_ = kCutFlagOriginFromLaser;
        RunStep(CQB_VemoCutStep::kCalibrate);
    }
}

void CQB_VemoCutUI::OnOriginCalibrationCommand(int code) {
    if (code == 1845) {
        RunStep(CQB_VemoCutStep::kOriginCalibration);
    } else if (code == 1846) {
        RunStep(CQB_VemoCutStep::kBuildJobs);
    }
}

bool CQB_VemoCutUI::StartLaserCalibration(CQB_VemoCutter* cutter) {
    SetUpForMaker(MakerIdOf(cutter));
    cutter_ = cutter;
    flags_ = kCutFlagLaserCalibration;
    if (!NewDevice()) {
        return false;
    }
    CQB_VemoCutterSettings* settings = ModelSettings();
    const bool sensor = settings != nullptr && settings->GetRegMarksReadKind() == 2;
    if (!RunStep(sensor ? CQB_VemoCutStep::kAutoMarkCalibrate : CQB_VemoCutStep::kCalibrate)) {
        EndSession();
    }
    return false;
}

bool CQB_VemoCutUI::StartOriginCalibration(CQB_VemoCutter* cutter) {
    SetUpForMaker(MakerIdOf(cutter));
    cutter_ = cutter;
    flags_ = kCutFlagOriginCalibration;
    if (!NewDevice()) {
        return false;
    }
    if (!RunStep(CQB_VemoCutStep::kOriginCalibration)) {
        EndSession();
    }
    return false;
}

bool CQB_VemoCutUI::StartNetworkJob(CQB_VemoCutter* cutter,
                                    std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job) {
    if (session_open_) {
        return false;
    }
    cutter_ = cutter;
    flags_ = kCutFlagNetworkJob;
    if (!NewDevice()) {
        return false;
    }
    session_open_ = true;
    SetUpForMaker(MakerIdOf(cutter));
    CreateProgressDialog();
    RunReceivedJob(std::move(job));
    return true;
}

void CQB_VemoCutUI::RunReceivedJob(std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job) {
    CQB_VemoCutterSettings* settings = ModelSettings();
    if (job == nullptr || settings == nullptr) {
        EndSession();
        return;
    }
    network_job_ = std::move(job);
    network_texts_.clear();
    network_job_->ToPreparedTexts(network_texts_);
    settings->cut_document = document_;
    settings->cut_job = nullptr;
    settings->cut_job_list = nullptr;
    settings->prepared_commands = &network_texts_;
    ++jobs_started_;
    RunWorkerFor(settings, true);
}

bool CQB_VemoCutUI::StartReceivedJob(CQB_VemoCutter* maker,
                                     std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob> job) {
    return StartNetworkJob(maker, std::move(job));
}

void CQB_VemoCutThreadParams::Reset() {
    CQB_DialogWorkerThreadParams::Reset();
    device.reset();
    document = nullptr;
    page = nullptr;
    settings = nullptr;
    progress = nullptr;
    driver = nullptr;
    prepared = false;
    run_result.store(false);
}

void CQB_VemoCutSettingsSnapshot::Take(CQB_VemoCutterSettings* settings) {
    Clear();
    if (settings == nullptr) {
        return;
    }
    settings_ = settings;
    current_tool_ = settings->GetCurrentTool();
    CQB_VemoCutterSettingsToolDataManager& tools = settings->GetToolDataManager();
    for (std::int32_t i = 0; i < tools.GetCutToolCount(); ++i) {
        cut_tools_.push_back(tools.GetCutToolAt(i)->CloneToolData());
    }
    for (std::int32_t i = 0; i < tools.GetDrawToolCount(); ++i) {
        draw_tools_.push_back(tools.GetDrawToolAt(i)->CloneToolData());
    }
    after_cut_action_ = settings->after_cut_action;
    after_cut_advance_ = settings->after_cut_advance;
    use_software_speed_ = settings->use_software_speed;
    cut_selection_only_ = settings->cut_selection_only;
    mirror_horizontal_ = settings->mirror_horizontal;
    mirror_vertical_ = settings->mirror_vertical;
    if (CQB_VemoCutMaterialPresetManager* presets = settings->GetMaterialPresetManager()) {
        material_list_type_ = presets->GetListType();
        material_index_ = -1;
        presets->GetCurrent(&material_index_);
    }
    // By index: a preset the session deletes must not be pointed at afterwards.
    blade_index_ = -1;
    settings->GetCurrentBladePreset(&blade_index_);
}

void CQB_VemoCutSettingsSnapshot::Restore() const {
    CQB_VemoCutterSettings* settings = settings_;
    if (settings == nullptr) {
        return;
    }
    CQB_VemoCutterSettingsToolDataManager& tools = settings->GetToolDataManager();
    const auto put_back = [](const auto& saved, std::int32_t count, const auto& at) {
        for (std::int32_t i = 0; i < count && static_cast<std::size_t>(i) < saved.size(); ++i) {
            if (CQB_VemoCutterSettingsToolData* record = at(i)) {
                record->CopyFrom(*saved[static_cast<std::size_t>(i)]);
            }
        }
    };
    put_back(cut_tools_, tools.GetCutToolCount(), [&](std::int32_t i) { return tools.GetCutToolAt(i); });
    put_back(draw_tools_, tools.GetDrawToolCount(),
             [&](std::int32_t i) { return tools.GetDrawToolAt(i); });
    settings->SetCurrentTool(current_tool_);
    settings->after_cut_action = after_cut_action_;
    settings->after_cut_advance = after_cut_advance_;
    settings->use_software_speed = use_software_speed_;
    settings->cut_selection_only = cut_selection_only_;
    settings->mirror_horizontal = mirror_horizontal_;
    settings->mirror_vertical = mirror_vertical_;
    if (CQB_VemoCutMaterialPresetManager* presets = settings->GetMaterialPresetManager()) {
        presets->SetListType(material_list_type_);
        if (material_index_ >= 0) {
            presets->SelectAt(material_index_);
        }
    }
    CQB_VemoBladePresetManager* blades = settings->GetBladePresetManager();
    if (blades != nullptr && blade_index_ >= 0) {
        blades->SelectPresetAt(blade_index_);
    }
}

void CQB_VemoCutSettingsSnapshot::Clear() {
    settings_ = nullptr;
    cut_tools_.clear();
    draw_tools_.clear();
    material_index_ = -1;
    blade_index_ = -1;
}

void CQB_VemoCutUI::SwitchMaterialList(std::int32_t type) {
    CQB_VemoCutterSettings* settings = ModelSettings();
    CQB_VemoCutMaterialPresetManager* presets =
        settings != nullptr ? settings->GetMaterialPresetManager() : nullptr;
    if (presets != nullptr) {
        presets->SetListType(type);
    }
}

bool CQB_VemoCutUI::ShowSentBoxes() const {
    return GetAppSettings().show_cut_data_sent_window;
}

void CQB_VemoCutUI::CreateProgressDialog() {
    progress_dialog_ = std::make_unique<CQB_VemoProgressDialog>(workspace_, this);
    progress_shown_ = false;
}

void CQB_VemoCutUI::ReleaseProgressDialog() {
    // Only after the worker's end: the worker reports to it.
    if (record_.thread.IsRunning()) {
        record_.thread.WaitAndJoinDispatching();
    }
    record_.progress = nullptr;
    progress_dialog_.reset();
}

bool CQB_VemoCutUI::BuildAndStartJobs() {
    if (ModelSettings() != nullptr) {
        if (job_list_.selected_only != 0) {
            job_list_.KeepSelectedOnly();
        }
        if (job_list_.tiles_on != 0 && document_ != nullptr && document_->current_page != nullptr) {
            job_list_.SplitIntoTiles(document_->current_page->tiling);
        }
        CollectJobCutPaths(job_list_.jobs);
    }
    // The path chosen in the save dialog, before any job's name went into the device's.
    if (base_output_path_ == nullptr && device_ != nullptr && device_->GetOutputPath() != nullptr) {
        base_output_path_ = std::make_unique<CQB_FilePath>(*device_->GetOutputPath());
    }
    next_job_index_ = 0;
    jobs_started_ = 0;
    last_material_group_ = nullptr;
    send_count_ = job_list_.CountJobRuns();
    return NextJob();
}

bool CQB_VemoCutUI::NextJob() {
    CQB_VemoCutterSettings* settings = ModelSettings();
    if (next_job_index_ == 0 && !session_snapshot_.IsTaken()) {
        session_snapshot_.Take(settings);
    }
    CQB_VemoCutJob* job = nullptr;
    if (next_job_index_ >= 0 && static_cast<std::size_t>(next_job_index_) < job_list_.jobs.size()) {
        job = job_list_.jobs[static_cast<std::size_t>(next_job_index_)].get();
    }
    current_job_ = job;
    if (job == nullptr) {
        next_job_index_ = kStopJobWalk;
        SwitchMaterialList(0);
        // Restores the session's snapshot, frees the device and tells the workspace.
        EndSession();
        return false;
    }
    ++next_job_index_;
    // Sent together with this one.
    if (job->CanJoinNextJob()) {
        ++next_job_index_;
    }
    if (settings != nullptr) {
        settings->SetCurrentTool(job->holder_index);
    }
    SwitchMaterialList(0);
    if (send_count_ <= 0) {
        RunCurrentJob();
        return true;
    }
    const bool to_file = device_ != nullptr && device_->GetOutputPath() != nullptr;
    if (send_count_ > 1 && to_file) {
        SetJobFileName();
    }
    // Maker 61 has no per-job window: its jobs are cut as they come.
    const bool no_window = cutter_ != nullptr && cutter_->GetMakerId() == 61;
    if (job->material_preset != nullptr) {
        last_material_group_ = job->material_preset.get();
        if (to_file) {
            RunCurrentJob();
        } else {
            OnCutJobDialogClosed(no_window ? kCutJobCut : ShowCutJobDialog());
        }
    } else if (last_material_group_ != nullptr) {
        // The snapshot holds the list type of the walk's start; list type 1 goes over it.
        session_snapshot_.Restore();
        SwitchMaterialList(1);
        OnCutJobDialogClosed(to_file || no_window ? kCutJobCut : ShowCutJobDialog());
    } else if (send_count_ <= 1) {
        RunCurrentJob();
    } else {
        OnCutJobDialogClosed(no_window || save_to_file_ ? kCutJobCut : ShowCutJobDialog());
    }
    return true;
}

int CQB_VemoCutUI::ShowCutJobDialog() {
    std::unique_ptr<CQB_Dialog> dialog = MakeDialog(CQB_VemoCutDialogKind::kCutColorJob);
    if (dialog == nullptr) {
        return kCutJobCut;
    }
    return static_cast<int>(dialog->DoModal(nullptr,
                                            ::win::MAKEINTRESOURCEW(CQB_VemoCutColorJobDialog::kResource),
                                            ::win::HWND(), CQB_VemoCutColorJobDialog::kResource));
}

void CQB_VemoCutUI::OnCutJobDialogClosed(int code) {
    if (code == kCutJobCut) {
        RunCurrentJob();
        return;
    }
    if (code == kCutJobStop) {
        next_job_index_ = kStopJobWalk;
    }
    NextJob();
}

void CQB_VemoCutUI::SetJobFileName() {
    if (base_output_path_ != nullptr && device_ != nullptr) {
        device_->SetOutputPath(base_output_path_.get());
    }
}

void CQB_VemoCutUI::RunCurrentJob() {
    CQB_VemoCutterSettings* settings = ModelSettings();
    if (settings != nullptr) {
        settings->cut_document = document_;
        settings->cut_job = current_job_;
        settings->cut_job_list = &job_list_;
        settings->prepared_commands = nullptr;
    }
    if (current_job_ != nullptr && current_job_->material_preset != nullptr) {
        SwitchMaterialList(2);
    }
    ++jobs_started_;
    // Every job starts from the chosen path; the device adds the job's part itself.
    SetJobFileName();
    RunWorkerFor(settings, false);
}

void CQB_VemoCutUI::RunWorkerFor(CQB_VemoCutterSettings* settings, bool prepared) {
    record_.Reset();
    record_.device = device_;
    record_.document = document_;
    record_.page = document_ != nullptr ? document_->current_page : nullptr;
    record_.settings = settings;
    record_.driver = this;
    record_.prepared = prepared;
    ShowProgressAndWait();
}

void CQB_VemoCutUI::RunWorker(CQB_DialogWorkerThreadParams* base) {
    auto* record = static_cast<CQB_VemoCutThreadParams*>(base);
    CQB_VemoDevice* device = record->device.get();
    CQB_VemoProgress* progress = record->progress;
    bool ok = false;
    if (device != nullptr) {
        if (record->settings == nullptr) {
            ok = device->RunStoredCut(0, 0, progress);
        } else if (record->prepared) {
            ok = device->RunPreparedTexts(record->settings, progress);
        } else {
            ok = device->RunCut(record->settings, progress);
        }
    }
    record->run_result.store(ok);
    if (progress != nullptr && !progress->done.exchange(true)) {
        progress->NotifyDone();
    }
}

namespace {

// The window a worker still running gets: the progress window's layout, "Cancelling..." and no
// button to press.
class CancellingWindow : public CQB_Dialog {
public:
    bool OnInitDialog() override {
        ::win::HWND self = GetHwnd();
        CQB_WString text;
        text.LoadResource(kCancellingText);
        ::win::SetWindowTextW(::win::GetDlgItem(self, kProgressStatusText), text.c_str());
        for (int id : {kProgressCancel, kProgressPause}) {
            ::win::EnableWindow(::win::GetDlgItem(self, id), ::win::FALSE);
        }
        for (int id : {kProgressDone, kProgressRewind}) {
            ::win::ShowWindow(::win::GetDlgItem(self, id), ::win::SW_HIDE);
        }
        return true;
    }
    // Nothing here ends the wait but the worker.
    bool OnCommand(int, ::win::MSG*) override { return true; }
    bool OnClose() override { return true; }

    static constexpr unsigned kCancellingText = 163;
};

}  // namespace

std::unique_ptr<CQB_Dialog> CQB_VemoCutUI::ShowCancellingWindow() {
    auto window = std::make_unique<CancellingWindow>();
    const ::win::HWND owner = workspace_ != nullptr ? workspace_->GetHwnd() : ::win::HWND();
    if (!window->CreateModelessTopLevel(nullptr, ::win::MAKEINTRESOURCEW(kProgressDialogId), owner,
                                        kProgressDialogId)) {
        return nullptr;
    }
    ::win::ShowWindow(window->GetHwnd(), ::win::SW_SHOW);
    return window;
}

void CQB_VemoCutUI::ShowProgressAndWait() {
    // A fresh window state for every job; the last job's dialog goes only now that its worker
    // has ended.
    if (progress_dialog_ == nullptr || progress_shown_) {
        CreateProgressDialog();
    }
    progress_shown_ = true;
    record_.progress = progress_dialog_.get();
    const ::win::HWND owner = workspace_ != nullptr ? workspace_->GetHwnd() : ::win::HWND();
    const int code = static_cast<int>(progress_dialog_->Run(owner));
    // The driver never goes on while the worker runs on the device.
    if (record_.thread.IsRunning()) {
        std::unique_ptr<CQB_Dialog> cancelling;
        record_.thread.WaitAndJoinDispatching(kCancellingNoticeMs,
                                              [&] { cancelling = ShowCancellingWindow(); });
        if (cancelling != nullptr && ::win::IsWindow(cancelling->GetHwnd())) {
            ::win::DestroyWindow(cancelling->GetHwnd());
        }
    }
    OnCutFinished(code);
}

int CQB_VemoCutUI::ShowInfoBox(unsigned caption_id, unsigned text_id, unsigned type,
                               unsigned yes_id, unsigned no_id, unsigned cancel_id) {
    struct Answer {
        std::int32_t value = 0;
    } answer;
    auto* request = new CQB_MessageBox(::win::HWND(), type != 0 ? type : ::win::MB_ICONINFORMATION,
                                       {}, &answer);
    const auto caption = [](bool& custom, CQB_WString& text, unsigned id) {
        if (id != 0) {
            custom = true;
            text.LoadResource(id);
        }
    };
    caption(request->custom_yes, request->yes_caption, yes_id);
    caption(request->custom_no, request->no_caption, no_id);
    caption(request->custom_cancel, request->cancel_caption, cancel_id);
    CQB_MessageBox::ShowRes(request, caption_id, text_id);
    return answer.value;
}

bool CQB_VemoCutUI::OnCutFinished(int code) {
    CQB_VemoDevice* device = device_.get();
    const std::int32_t status = device != nullptr ? device->errorCode : 0;
    const bool result = record_.run_result.load();
    const std::int32_t maker = MakerIdOf(cutter_);
    const auto report = [&] {
        if (status != 0) {
            ++error_count_;
            if (workspace_ != nullptr) {
                workspace_->SetPortFailureReason(
                    tarnix::cutting::port_open_failure_text(device->portOpenErrno));
                workspace_->ReportCutError(maker, status, ::win::HWND());
            }
        }
    };
    if ((flags_ & kCutFlagNetworkJob) != 0) {
        if (cutter_ != nullptr && cutter_->remembered_model_index >= 0) {
            cutter_->SetCurrentModel(cutter_->remembered_model_index);
            cutter_->remembered_model_index = -1;
        }
        ReleaseProgressDialog();
        bool answer = true;
        if (code == 2 && status == 0) {
            ShowInfoBox(kCutSessionCaption, kCutCancelledText);
            answer = false;
        } else if (!result || code == 2) {
            report();
        } else {
            ShowInfoBox(kCutSessionCaption, kCutSentText);
        }
        // The job's session ends with it.
        EndSession();
        return answer;
    }
    const bool job_flag = device != nullptr && device->GetJobFlag();
    if (device != nullptr) {
        device->SetJobFlag(false);
    }
    const auto stop = [this] {
        next_job_index_ = kStopJobWalk;
        NextJob();
    };
    if (code == 2 && status == 0) {
        ShowInfoBox(kCutSessionCaption, kCutCancelledText);
        stop();
        return false;
    }
    if (code != 2 && status == kCutLoadMat) {
        OnLoadMatAnswer(ShowInfoBox(kLoadMatCaption, kLoadMatText,
                                    ::win::MB_YESNOCANCEL | ::win::MB_ICONWARNING,
                                    kContinueButton, kLoadMatButton));
        return false;
    }
    // A cancel after which the device left a status reports it as a failure.
    if (!result || code == 2) {
        report();
        stop();
        return true;
    }
    CQB_VemoCutterSettings* settings = ModelSettings();
    const std::int32_t job_mode = settings != nullptr ? settings->job_mode : 0;
    if (job_flag && (job_mode == 1 || job_mode == 2)) {
        flags_ = 0;
        Proceed(0);
        return true;
    }
    if (send_count_ > 1) {
        if (maker == 113 || maker == 114) {
        } else if (save_to_file_) {
            if (jobs_started_ < send_count_) {
                SetJobFileName();
            } else {
                ShowInfoBox(kCutSessionCaption, kFileSavedText);
            }
        } else if (ShowSentBoxes()) {
            ShowInfoBox(kCutSessionCaption, kCutSentText);
        }
        NextJob();
        return true;
    }
    if (maker == 42 || maker == 47) {
        if (settings != nullptr && ++settings->repeat_counter <= settings->repeat_total) {
            Proceed(kCutFlagPrintAndCut);
            return true;
        }
        // Past the repeat total the session ends rather than staying open.
        stop();
        return true;
    }
    if (maker == 77 && device != nullptr && device->IsPrintAndCut()) {
        OnRepeatCutAnswer(ShowInfoBox(kCutSessionCaption, kCutSentText,
                                      ::win::MB_OKCANCEL | ::win::MB_ICONINFORMATION, 0, 0,
                                      kRepeatCutButton));
        return true;
    }
    if (maker == 77) {
        if (ShowSentBoxes()) {
            ShowInfoBox(kCutSessionCaption, kCutSentText);
        }
        NextJob();
        return true;
    }
    if (job_flag && (flags_ & kCutFlagPrintAndCut) != 0) {
        if (mark_record_ != nullptr) {
            mark_record_->reuse = 1;
        }
        Proceed(flags_);
        return true;
    }
    if (save_to_file_) {
        ShowInfoBox(kCutSessionCaption, kFileSavedText);
    } else if (ShowSentBoxes()) {
        ShowInfoBox(kCutSessionCaption, kCutSentText);
    }
    NextJob();
    return true;
}

void CQB_VemoCutUI::RewindToCurrentJob() {
    // The current job's own index: a job sent with the next one moved the index on by two.
    for (std::size_t i = 0; i < job_list_.jobs.size(); ++i) {
        if (job_list_.jobs[i].get() == current_job_) {
            next_job_index_ = static_cast<std::int32_t>(i);
            return;
        }
    }
    next_job_index_ = kStopJobWalk;
}

void CQB_VemoCutUI::OnLoadMatAnswer(int answer) {
    if (device_ != nullptr) {
        device_->errorCode = 0;
    }
    if (answer == ::win::IDYES) {
        if (flags_ == kCutFlagLaserPreview && device_ != nullptr) {
            device_->SetJobFlag(true);
        }
        if (device_ != nullptr) {
            device_->SetMatLoaded(true);
        }
        RewindToCurrentJob();
        NextJob();
        return;
    }
    if (answer == ::win::IDNO) {
        if (device_ != nullptr && device_->Connect(document_, nullptr)) {
            device_->LoadMat(true);
            device_->CloseConnection();
        }
        Proceed(flags_);
        return;
    }
    OnCutFinished(2);
}

void CQB_VemoCutUI::OnRepeatCutAnswer(int answer) {
    if (answer == ::win::IDCANCEL) {
        RewindToCurrentJob();
    }
    NextJob();
}

bool CQB_VemoCutUI::RunStep(CQB_VemoCutStep step) {
    steps_run_.push_back(step);
    return RunOp(steps_[step]);
}

std::unique_ptr<CQB_Dialog> CQB_VemoCutUI::MakeDialog(CQB_VemoCutDialogKind kind) {
    if (kind == CQB_VemoCutDialogKind::kCutSettings) {
        auto window = std::make_unique<CQB_VemoCutSettings2Dialog>(workspace_, document_, &job_list_,
                                                                    device_.get());
        window->driver = this;
        return window;
    }
    if (kind == CQB_VemoCutDialogKind::kCutColorJob) {
        const auto at = std::find_if(job_list_.jobs.begin(), job_list_.jobs.end(),
                                     [this](const auto& job) { return job.get() == current_job_; });
        const auto index = static_cast<std::int32_t>(at - job_list_.jobs.begin());
        return std::make_unique<CQB_VemoCutColorJobDialog4>(document_, device_.get(), &job_list_,
                                                            index, ModelSettings());
    }
    if (kind == CQB_VemoCutDialogKind::kCutterSettings ||
        kind == CQB_VemoCutDialogKind::kCutterSettingsMaker36) {
        const CQB_VemoCutterSettings* settings = ModelSettings();
        const std::uint32_t features = settings != nullptr ? settings->dialog_options : 0;
        const std::uint32_t features2 = settings != nullptr ? settings->dialog_options2 : 0;
        std::unique_ptr<CQB_VemoCutterSettingsDialog> window;
        if (kind == CQB_VemoCutDialogKind::kCutterSettingsMaker36) {
            window = std::make_unique<CQB_VemoCutterSettingsDialog_Dav>(workspace_, cutter_,
                                                                        features, features2);
        } else {
            window = std::make_unique<CQB_VemoCutterSettingsDialog>(workspace_, cutter_, features,
                                                                    features2);
        }
        window->cutUi = this;
        return window;
    }
    if (kind == CQB_VemoCutDialogKind::kGenericPrintAndCut ||
        kind == CQB_VemoCutDialogKind::kEditionPrintAndCut) {
        std::unique_ptr<CQB_VemoHpglPrint2CutDialog> wizard;
        if (kind == CQB_VemoCutDialogKind::kEditionPrintAndCut) {
            wizard = std::make_unique<CQB_VemoZorvelPrint2CutDialog>(
                workspace_, document_, &job_list_, device_.get(), mark_record_.get());
        } else {
            wizard = std::make_unique<CQB_VemoPlotterGenericPrint2CutDialog>(
                workspace_, document_, &job_list_, device_.get(), mark_record_.get());
            wizard->feature_word1 |= kGenericPrintAndCutFeatures;
        }
        wizard->driver = this;
        return wizard;
    }
    if (kind == CQB_VemoCutDialogKind::kHpglAutoPrintAndCut ||
        kind == CQB_VemoCutDialogKind::kEditionAutoPrintAndCut) {
        std::unique_ptr<CQB_VemoHpglAutoPrint2CutDialog> wizard;
        if (kind == CQB_VemoCutDialogKind::kEditionAutoPrintAndCut) {
            wizard = std::make_unique<CQB_VemoZorvelAutoPrint2CutDialog>(
                workspace_, document_, &job_list_, device_.get(), mark_record_.get());
        } else {
            wizard = std::make_unique<CQB_VemoHpglAutoPrint2CutDialog>(
                workspace_, document_, &job_list_, device_.get(), mark_record_.get());
        }
        wizard->driver = this;
        return wizard;
    }
    if (kind == CQB_VemoCutDialogKind::kCalibrationValues ||
        kind == CQB_VemoCutDialogKind::kMarkSensorValues) {
        std::unique_ptr<CQB_VemoCalibrateValuesDialog> window;
        if (kind == CQB_VemoCutDialogKind::kCalibrationValues) {
            window = std::make_unique<CQB_VemoHpglCalibrateEditDialog>(workspace_, cutter_,
                                                                       device_.get());
        } else {
            window = std::make_unique<CQB_VemoHobbyCutAutoMarkCalibrateEditDialog>(
                workspace_, cutter_, device_.get());
        }
        window->driver = this;
        return window;
    }
    if (kind == CQB_VemoCutDialogKind::kCalibrateAbsolute ||
        kind == CQB_VemoCutDialogKind::kCalibrateEdition ||
        kind == CQB_VemoCutDialogKind::kCalibrateGeneric) {
        std::unique_ptr<CQB_VemoHpglCalibrateDialog> wizard;
        if (kind == CQB_VemoCutDialogKind::kCalibrateAbsolute) {
            wizard = std::make_unique<CQB_VemoFoisonCalibrateDialog>(workspace_, device_.get());
        } else if (kind == CQB_VemoCutDialogKind::kCalibrateEdition) {
            wizard = std::make_unique<CQB_VemoZorvelCalibrateDialog>(workspace_, device_.get());
        } else {
            wizard = std::make_unique<CQB_VemoPlotterGenericCalibrateDialog>(workspace_,
                                                                             device_.get());
        }
        wizard->driver = this;
        return wizard;
    }
    if (kind == CQB_VemoCutDialogKind::kSetOrigin || kind == CQB_VemoCutDialogKind::kReplaceTool) {
        std::unique_ptr<CQB_VemoHpglDirectControlDialog> window;
        if (kind == CQB_VemoCutDialogKind::kSetOrigin) {
            window = std::make_unique<CQB_VemoHpglSetOriginDialog>(workspace_, device_.get());
        } else {
            window = std::make_unique<CQB_VemoHpglReplaceToolDialog>(workspace_, device_.get());
        }
        window->driver = this;
        return window;
    }
    if (kind == CQB_VemoCutDialogKind::kTestCut) {
        auto window = std::make_unique<CQB_VemoCutterTestCutDialog>(workspace_, cutter_, device_);
        window->driver = this;
        return window;
    }
    return nullptr;
}

std::unique_ptr<CQB_Dialog> CQB_VemoCutUI::Create(CQB_VemoCutFactory factory) {
    const CQB_VemoCutDialogKind kind = CutDialogKindFor(factory, MakerIdOf(cutter_));
    return kind == CQB_VemoCutDialogKind::kNone ? nullptr : MakeDialog(kind);
}

std::unique_ptr<CQB_Dialog> CQB_VemoCutUI::CreateCutSettingsDialog() {
    return Create(CQB_VemoCutFactory::kCutSettings);
}
std::unique_ptr<CQB_Dialog> CQB_VemoCutUI::CreateCutterSettingsDialog() {
    return Create(CQB_VemoCutFactory::kCutterSettings);
}
std::unique_ptr<CQB_Dialog> CQB_VemoCutUI::CreateTestCutDialog() {
    return Create(CQB_VemoCutFactory::kTestCut);
}
std::unique_ptr<CQB_Dialog> CQB_VemoCutUI::CreatePrintAndCutDialog() {
    return Create(CQB_VemoCutFactory::kPrintAndCut);
}
std::unique_ptr<CQB_Dialog> CQB_VemoCutUI::CreateZorvelAutoPrintAndCutDialog() {
    return Create(CQB_VemoCutFactory::kEditionAutoPrintAndCut);
}
std::unique_ptr<CQB_Dialog> CQB_VemoCutUI::CreateAutoPrintAndCutDialog() {
    return Create(CQB_VemoCutFactory::kAutoPrintAndCut);
}
std::unique_ptr<CQB_Dialog> CQB_VemoCutUI::CreateCalibrateDialog() {
    return Create(CQB_VemoCutFactory::kCalibrate);
}
std::unique_ptr<CQB_Dialog> CQB_VemoCutUI::CreateCalibrateEditDialog() {
    return Create(CQB_VemoCutFactory::kCalibrateEdit);
}
std::unique_ptr<CQB_Dialog> CQB_VemoCutUI::CreateAutoMarkCalibrateEditDialog() {
    return Create(CQB_VemoCutFactory::kAutoMarkCalibrateEdit);
}

bool CQB_VemoCutUI::ShowDialog(std::unique_ptr<CQB_Dialog> dialog,
                               int (CQB_VemoCutHost::*host)(std::unique_ptr<CQB_Dialog>),
                               void (CQB_VemoCutUI::*reply)(int)) {
    if (!dialog || workspace_ == nullptr) {
        return false;
    }
    const int code = (workspace_->*host)(std::move(dialog));
    if (reply != nullptr) {
        (this->*reply)(code);
    }
    return true;
}

bool CQB_VemoCutUI::RunOp(CQB_VemoCutStepOp op) {
    using O = CQB_VemoCutStepOp;
    using W = CQB_VemoCutHost;
    using U = CQB_VemoCutUI;
    switch (op) {
        case O::kShowCutSettings:
            // The window reports its own end.
            return ShowDialog(CreateCutSettingsDialog(), &W::RunCutSettingsDialog, nullptr);
        case O::kShowCutterSettings:
            return ShowDialog(CreateCutterSettingsDialog(), &W::RunCutterSettingsDialog,
                              &U::OnCutterSettingsClosed);
        case O::kShowTestCut:
            return ShowDialog(CreateTestCutDialog(), &W::RunTestCutDialog, &U::OnCutterSettingsClosed);
        case O::kShowPrintAndCut:
            return ShowDialog(CreatePrintAndCutDialog(), &W::RunPrintAndCutDialog,
                              &U::OnPrintAndCutClosed);
        case O::kShowAutoPrintAndCut:
            return ShowDialog(CreateAutoPrintAndCutDialog(), &W::RunPrintAndCutDialog,
                              &U::OnPrintAndCutClosed);
        case O::kShowCalibrate:
            return ShowDialog(CreateCalibrateDialog(), &W::RunLaserCalibrationDialog,
                              &U::OnCalibrateClosed);
        case O::kShowCalibrateEdit:
            return ShowDialog(CreateCalibrateEditDialog(), &W::RunCalibrationValuesDialog,
                              &U::OnCalibrateEditClosed);
        case O::kShowCalibrateEditAlt:
            return ShowDialog(CreateCalibrateEditDialog(), &W::RunCalibrationValuesDialog2,
                              &U::OnCalibrateEditClosed);
        case O::kShowAutoMarkCalibrate:
            return ShowDialog(CreateAutoMarkCalibrateEditDialog(), &W::RunCalibrationValuesDialog,
                              &U::OnAutoMarkCalibrateClosed);
        case O::kShowSetOrigin:
            return ShowDialog(MakeDialog(CQB_VemoCutDialogKind::kSetOrigin), &W::RunSetOriginDialog,
                              &U::OnSetOriginClosed);
        case O::kShowReplaceTool:
            return ShowDialog(MakeDialog(CQB_VemoCutDialogKind::kReplaceTool),
                              &W::RunReplaceToolDialog, &U::OnReplaceToolClosed);
        case O::kBuildAndStartJobs:
            BuildAndStartJobs();
            return true;
        case O::kNextJob:
            NextJob();
            return true;
        case O::kStartSession:
        case O::kShowPrintAndCutAlt:
        case O::kShowPrintAndCutAlt2:
        case O::kShowAutoPrintAndCutAlt:
        case O::kShowAutoPrintAndCutAlt2:
        case O::kShowCalibrateEditAlt2:
        case O::kAnswerFalse:
        case O::kNone:
            return false;
    }
    return false;
}

void CQB_VemoCutUI::ShowErrorBox(unsigned caption_id, unsigned text_id) {
    std::wstring caption;
    std::wstring text;
    tarnix::core::load_string(caption_id, caption);
    tarnix::core::load_string(text_id, text);
    ::win::MessageBoxW(nullptr, text.c_str(), caption.c_str(), 0x10);
}
