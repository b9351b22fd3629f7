// The cutter driver base: run protocol, origin and copy layout, mirror and point offsets.
#include "cutting/drivers/cutter_device.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/commands/command_base.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/links/cutter_connection.h"
#include "document/doc/document.h"

namespace tarnix::cutting {

namespace {

class ThreadSleeper final : public DriverSleeper {
public:
    void Sleep(std::uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

}  // namespace

DriverSleeper& DefaultDriverSleeper() {
    static ThreadSleeper sleeper;
    return sleeper;
}

namespace {

// A whole (or non-finite) value into the 32-bit range.
std::int32_t saturate_whole(double whole) {
    if (!std::isfinite(whole)) {
        return 0;
    }
    if (whole >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (whole <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(whole);
}

}  // namespace

std::int32_t round_device(double value) {
    return saturate_whole(std::round(value));
}

std::int32_t truncate_device(double value) {
    return saturate_whole(std::trunc(value));
}

}  // namespace tarnix::cutting

namespace cut = tarnix::cutting;
using tarnix::cutting::truncate_device;
using tarnix::geometry::Box;

namespace {

bool listed_in(std::int32_t registry_id, const CQB_VemoCutter* maker) {
    const CQB_VemoCutterRegistry* registry = FindCutterRegistry(registry_id);
    return registry != nullptr && registry->Contains(maker);
}

}  // namespace

CQB_VemoDevice::CQB_VemoDevice(CQB_VemoCutter* maker) : cutter(maker) {}

CQB_VemoDevice::~CQB_VemoDevice() {
    // The derived drivers close in their own destructors; this releases what is left.
    CQB_VemoDevice::Close();
}

CQB_VemoCutterSettings* CQB_VemoDevice::GetModelSettings() const {
    return cutter != nullptr ? cutter->GetModelSettings() : nullptr;
}

void CQB_VemoDevice::SetSleeper(cut::DriverSleeper* sleeper) { sleeper_ = sleeper; }

namespace {
constexpr std::uint32_t kPausePollMs = 50;
}  // namespace

void CQB_VemoDevice::Pause(std::uint32_t milliseconds) {
    (sleeper_ != nullptr ? *sleeper_ : cut::DefaultDriverSleeper()).Sleep(milliseconds);
}

bool CQB_VemoDevice::HoldWhilePaused() {
    if (progress == nullptr || !progress->IsPaused()) {
        return !Cancelled();
    }
    // Told on entering and on leaving, so the pause button works again each time.
    progress->AcknowledgePause();
    while (progress->IsPaused() && !Cancelled()) {
        Pause(kPausePollMs);
    }
    progress->AcknowledgePause();
    return !Cancelled();
}

void CQB_VemoDevice::Message(std::int32_t string_id) {
    if (progress != nullptr) {
        progress->SetMessage(string_id);
    }
}

CQB_VemoCutter* CQB_VemoDevice::TakeCurrentCutter() {
    CQB_VemoCutter* current = GetUserCurrentCutter();
    if (current != nullptr) {
        cutter = current;
    }
    return current;
}

void CQB_VemoDevice::TakeModelIndex() {
    modelIndex = cutter != nullptr ? cutter->GetCurrentModel() : 0;
}

bool CQB_VemoDevice::SetCutMode(std::int32_t mode) {
    if (CQB_VemoCutterSettings* model = GetModelSettings()) {
        model->cut_mode = static_cast<CQB_VemoCutterSettings::CUTMODE_TYPE>(mode);
    }
    return true;
}

tarnix::cutting::LaserOffsetPair& tarnix::cutting::LaserOffset() {
    static LaserOffsetPair offset;
    return offset;
}

bool CQB_VemoDevice::ScanSucceeded(CQB_VemoRegMarksBase*) {
    const CQB_VemoCutterSettings* model = GetModelSettings();
    return connectionOpen && model != nullptr && model->GetRegMarksReadKind() == 2;
}

void CQB_VemoDevice::SetJobMode(std::int32_t mode) {
    if (CQB_VemoCutterSettings* model = GetModelSettings()) {
        model->job_mode = mode;
    }
}

bool CQB_VemoDevice::Close() {
    builder.reset();
    CloseConnection();
    running = false;
    connectionOpen = false;
    outputPath.reset();
    isLocalNetwork = false;
    preparedTexts = nullptr;
    return true;
}

bool CQB_VemoDevice::SetPauseFlag() {
    pauseFlag = true;
    return true;
}

bool CQB_VemoDevice::ClearPauseFlag() {
    pauseFlag = false;
    return true;
}

bool CQB_VemoDevice::CheckLocalNetwork() {
    const CQB_VemoCutterSettings* model = GetModelSettings();
    if (model == nullptr) {
        return false;
    }
    isLocalNetwork = model->connection_kind == CQB_PortKind::kLocalNetwork;
    return isLocalNetwork;
}

bool CQB_VemoDevice::PollLocalNetwork() {
    CQB_Device* transport = connection != nullptr ? connection->GetNetworkTransport() : nullptr;
    return transport != nullptr && transport->Send();
}

bool CQB_VemoDevice::CloseConnection() {
    if (connection != nullptr) {
        connection->Close();
    }
    connectionOpen = false;
    return true;
}

void CQB_VemoDevice::SetOutputPath(const CQB_FilePath* path) {
    if (path == nullptr) {
        outputPath.reset();
        return;
    }
    if (outputPath == nullptr) {
        outputPath = std::make_unique<CQB_FilePath>();
    }
    outputPath->Assign(*path);
}

bool CQB_VemoDevice::RunCut(CQB_VemoCutterSettings* settings, CQB_VemoProgress* sink) {
    lastTool = -1;
    running = false;
    errorCode = cut::kCutOk;
    preparedTexts = nullptr;
    ResetRunState();
    document = settings != nullptr ? settings->cut_document : nullptr;
    job = settings != nullptr ? settings->cut_job : nullptr;
    jobList = settings != nullptr ? settings->cut_job_list : nullptr;
    progress = sink;
    if (document == nullptr || job == nullptr) {
        errorCode = cut::kCutFailed;
        return false;
    }
    // Without a current cutter the run cannot start; the cut window shows its not-found dialog.
    if (TakeCurrentCutter() == nullptr) {
        errorCode = cut::kCutCutterNotFound;
        return false;
    }
    TakeModelIndex();
    const CQB_VemoCutterSettings* model = GetModelSettings();
    allowNegative = model != nullptr && model->allow_negative;
    PrepareRun();
    controlOffsetX = 0;
    controlOffsetY = 0;
    passCountX = 1;
    passCountY = 1;
    return true;
}

bool CQB_VemoDevice::RunPreparedTexts(CQB_VemoCutterSettings* settings, CQB_VemoProgress* sink) {
    lastTool = -1;
    running = false;
    errorCode = cut::kCutOk;
    // A failed write of an earlier run must not stop this one.
    ResetRunState();
    document = settings != nullptr ? settings->cut_document : nullptr;
    job = settings != nullptr ? settings->cut_job : nullptr;
    jobList = settings != nullptr ? settings->cut_job_list : nullptr;
    preparedTexts = settings != nullptr ? settings->prepared_commands : nullptr;
    progress = sink;
    if (connection == nullptr || document == nullptr || preparedTexts == nullptr) {
        errorCode = cut::kCutFailed;
        return false;
    }
    // The texts belong to the maker of the model they were given to; it must be a known cutter.
    CQB_VemoCutter* named = settings->GetCutter();
    if (named == nullptr || !(listed_in(cut::kUserCutterRegistryId, named) ||
                              listed_in(cut::kCutterCatalogId, named))) {
        errorCode = cut::kCutCutterNotFound;
        return false;
    }
    cutter = named;
    Message(cut::kMessageInitializing);
    if (!connectionOpen) {
        if (!OpenConnection()) {
            errorCode = cut::kCutCutterNotFound;
            return false;
        }
        BeforeOpen();
        portOpenErrno = 0;
        if (!connection->Open(settings->comm_settings)) {
            LogMessage(log, "Open Device Failed");
            errorCode = cut::kCutCutterNotFound;
            portOpenErrno = connection->GetOpenErrno();
            return false;
        }
        connectionOpen = true;
    }
    Message(cut::kMessageCutting);
    if (progress != nullptr) {
        progress->EnableButtons(true);
    }
    bool ok = EmitCommands(progress);
    // A network transport gathers the texts; they reach the cutter only when sent.
    if (ok && !Cancelled() && connection->GetNetworkTransport() != nullptr && !PollLocalNetwork()) {
        errorCode = cut::kCutFailed;
        ok = false;
    }
    Close();
    return ok;
}

void CQB_VemoDevice::GetHeadPositionInches(double* x, double* y) {
    const CQB_VemoCutterSettings* model = GetModelSettings();
    const double ox = model != nullptr ? -static_cast<double>(model->origin_offset_x) : 0.0;
    const double oy = model != nullptr ? -static_cast<double>(model->origin_offset_y) : 0.0;
    if (x != nullptr) {
        *x = cutter != nullptr ? cutter->DeviceToInternalX(ox) / CQB_VemoCutter::kInternalUnitsPerInch
                               : 0.0;
    }
    if (y != nullptr) {
        *y = cutter != nullptr ? cutter->DeviceToInternalY(oy) / CQB_VemoCutter::kInternalUnitsPerInch
                               : 0.0;
    }
}

std::unique_ptr<CQB_VemoCommandBuilderBase> CQB_VemoDevice::CreateCommandBuilder() {
    return nullptr;
}

bool CQB_VemoDevice::GetJobBounds(Box& out) {
    out = Box{};
    bool any = false;
    if (builder != nullptr) {
        const CQB_VemoCommandBounds b = builder->GetBounds();
        out = Box{b.min_x, b.min_y, b.max_x, b.max_y};
        any = true;
    }
    if (job == nullptr || cutter == nullptr) {
        return any;
    }
    Box internal;
    bool found = jobList != nullptr ? jobList->GetBounds(internal) : job->GetBounds(internal);
    if (!found) {
        return any;
    }
    if (jobList != nullptr && jobList->tiles_on != 0 && job->tile != 0) {
        internal.x1 = std::max(internal.x1, static_cast<double>(job->tile_rect[0]));
        internal.y1 = std::max(internal.y1, static_cast<double>(job->tile_rect[1]));
        internal.x2 = std::min(internal.x2, static_cast<double>(job->tile_rect[2]));
        internal.y2 = std::min(internal.y2, static_cast<double>(job->tile_rect[3]));
    }
    out = Box{cutter->InternalToDeviceX(internal.x1), cutter->InternalToDeviceY(internal.y1),
              cutter->InternalToDeviceX(internal.x2), cutter->InternalToDeviceY(internal.y2)};
    return true;
}

void CQB_VemoDevice::MirroredCorner(const Box& b, double* x, double* y) const {
    const bool landscape = document != nullptr && document->orientation == 1;
    const std::int32_t corner = cutter != nullptr ? cutter->GetOriginCorner() : 0;
    double cx = b.x1;
    double cy = b.y1;
    switch (corner) {
        case 1:
            cx = landscape ? b.x2 : b.x1;
            cy = b.y1;
            break;
        case 2:
            cx = landscape ? b.x1 : b.x2;
            cy = b.y2;
            break;
        case 3:
            cx = b.x2;
            cy = landscape ? b.y2 : b.y1;
            break;
        default:
            cx = b.x1;
            cy = landscape ? b.y1 : b.y2;
            break;
    }
    if (cutter != nullptr) {
        cutter->MirrorForDevice(&cx, &cy);
    }
    *x = cx;
    *y = cy;
}

void CQB_VemoDevice::for_each_joined_job(
    const std::function<void(CQB_VemoCutJob&, std::vector<CQB_VemoObject*>&)>& each) {
    CQB_VemoCutJob* current = job;
    std::size_t guard = jobList != nullptr ? jobList->jobs.size() + 1 : 1;
    while (current != nullptr && guard-- > 0) {
        std::vector<CQB_VemoObject*> objects;
        current->BuildCutObjects(objects, CQB_VemoCutJob::kBuildWithToolData);
        each(*current, objects);
        if (jobList == nullptr || !current->CanJoinNextJob()) {
            break;
        }
        current = jobList->GetNextJob(current);
    }
}

void CQB_VemoDevice::place_built_commands(CQB_VemoProgress* sink) {
    ApplyMirror();
    ComputeOrigin();
    if (sink != nullptr) {
        sink->SetRange(
            0, static_cast<std::int64_t>(builder->GetCommandCount()) * copiesDown * copiesAcross);
    }
}

void CQB_VemoDevice::ComputeOrigin() {
    originX = 0;
    originY = 0;
    copyOffsetX = copyOffsetY = 0;
    copyStepX = copyStepY = 0;
    Box bounds;
    const bool have = GetJobBounds(bounds);
    const CQB_VemoCutterSettings* model = GetModelSettings();
    if (printAndCut) {
        ComputeMarksOrigin();
    } else if (model != nullptr && model->cut_mode == CQB_VemoCutterSettings::kCutModeOrigin) {
        if (job == nullptr || !have) {
            originX = cut::round_device(-bounds.x1);
            originY = cut::round_device(-bounds.y1);
        } else {
            double x = 0;
            double y = 0;
            MirroredCorner(bounds, &x, &y);
            const bool landscape = document != nullptr && document->orientation == 1;
            if (landscape && cutter != nullptr && cutter->GetOriginCorner() == 3) {
                originX = truncate_device(-x);
                originY = truncate_device(-y);
            } else {
                originX = cut::round_device(-x);
                originY = cut::round_device(-y);
            }
        }
    } else if (model != nullptr && model->cut_mode == CQB_VemoCutterSettings::kCutModeCenter &&
               have) {
        // The centre of the mirrored bounds lands on the origin, whichever corner the cutter
        // starts from.
        double x1 = bounds.x1;
        double y1 = bounds.y1;
        double x2 = bounds.x2;
        double y2 = bounds.y2;
        if (cutter != nullptr) {
            cutter->MirrorForDevice(&x1, &y1);
            cutter->MirrorForDevice(&x2, &y2);
        }
        originX = cut::round_device(-(std::min(x1, x2) + std::fabs(x2 - x1) / 2.0));
        originY = cut::round_device(-(std::min(y1, y2) + std::fabs(y2 - y1) / 2.0));
    }
    LayoutCopies();
    if (model != nullptr) {
        originX += model->origin_offset_x;
        originY += model->origin_offset_y;
    }
}

void CQB_VemoDevice::LayoutCopies() {
    copiesAcross = 1;
    copiesDown = 1;
    copyOffsetX = 0;
    copyOffsetY = 0;
    if (jobList == nullptr || cutter == nullptr) {
        return;
    }
    const double spacing_across =
        cutter->InternalToDeviceX(CQB_VemoCutter::kInternalUnitsPerInch * jobList->spacing_across);
    const double spacing_down =
        cutter->InternalToDeviceY(CQB_VemoCutter::kInternalUnitsPerInch * jobList->spacing_down);
    if (jobList->lay_out_copies == 0) {
        return;
    }
    Box bounds;
    GetJobBounds(bounds);
    double x1 = bounds.x1;
    double y1 = bounds.y1;
    double x2 = bounds.x2;
    double y2 = bounds.y2;
    cutter->MirrorForDevice(&x1, &y1);
    cutter->MirrorForDevice(&x2, &y2);
    copyStepX = truncate_device(std::fabs(x2 - x1) + spacing_down);
    copyStepY = truncate_device(std::fabs(y2 - y1) + spacing_across);
    // Copies are bounded: each multiplies the commands sent.
    constexpr std::int32_t kMaxCopies = 1000;
    const std::int32_t across = std::clamp(jobList->copies_across, 1, kMaxCopies);
    const std::int32_t down = std::clamp(jobList->copies_down, 1, kMaxCopies);
    if (progress != nullptr) {
        const std::int64_t commands = builder != nullptr ? builder->GetCommandCount() : 0;
        progress->SetRange(0, static_cast<std::int64_t>(down) * commands * across);
    }
    copiesAcross = across;
    copiesDown = down;
}

void CQB_VemoDevice::ApplyMirror() {
    const CQB_VemoCutterSettings* model = GetModelSettings();
    if (builder != nullptr) {
        builder->MirrorAboutCentre(model != nullptr && model->mirror_vertical,
                                   model != nullptr && model->mirror_horizontal);
    }
}

void CQB_VemoDevice::OffsetPoint(double* x, double* y) {
    const CQB_VemoCutterSettings* model = GetModelSettings();
    *x += originX + copyOffsetX + (model != nullptr ? model->end_position_x : 0);
    *y += originY + copyOffsetY + (model != nullptr ? model->end_position_y : 0);
    if (printAndCut && segmented) {
        *x += controlOffsetX;
        *y += controlOffsetY;
    }
}

void CQB_VemoDevice::OffsetPointInt(std::int32_t* x, std::int32_t* y) {
    const CQB_VemoCutterSettings* model = GetModelSettings();
    const std::int64_t nx = static_cast<std::int64_t>(*x) + originX + copyOffsetX +
                            (model != nullptr ? model->end_position_x : 0);
    const std::int64_t ny = static_cast<std::int64_t>(*y) + originY + copyOffsetY +
                            (model != nullptr ? model->end_position_y : 0);
    *x = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        nx, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    *y = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        ny, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
