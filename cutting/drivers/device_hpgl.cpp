// The HPGL driver: command building, text emission with panel windows, paced flushing, the
// after-cut action, cut to file and the controller operations.
#include "cutting/drivers/device_hpgl.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "core/text/c_format.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/catalogue/tool_data.h"
#include "cutting/commands/hpgl_command_builder.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/jobs/cut_path_sorter.h"
#include "cutting/links/cutter_connection.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"

namespace cut = tarnix::cutting;
using tarnix::geometry::Box;

namespace tarnix::cutting {

CQB_WString plot_file_name_part(const CQB_WString& job_name) {
    std::wstring part;
    for (const wchar_t* c = job_name.c_str(); c != nullptr && *c != 0; ++c) {
        part += (*c == L'/' || *c == L'\\' || *c < 0x20 || *c == 0x7F) ? L'_' : *c;
    }
    if (part.empty() || part == L"." || part == L"..") {
        part = L"job";
    }
    return CQB_WString(part.c_str());
}

void cap_file_name_stem(std::wstring& stem, const wchar_t* extension) {
    const auto utf8_bytes = [](wchar_t c) -> std::size_t {
        const auto u = static_cast<std::uint32_t>(c);
        return u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
    };
    std::size_t total = 0;
    for (const wchar_t* c = extension; c != nullptr && *c != 0; ++c) {
        total += utf8_bytes(*c);
    }
    std::size_t keep = 0;
    for (; keep < stem.size(); ++keep) {
        const std::size_t next = total + utf8_bytes(stem[keep]);
        if (next > kMaxFileNameBytes) {
            break;
        }
        total = next;
    }
    stem.resize(keep);
}

}  // namespace tarnix::cutting

namespace {

// Passes per path and jog steps are bounded: both come from settings files.
constexpr std::int32_t kMaxPasses = 100;
// Points of a window test may lie this far outside it.
constexpr double kWindowMargin = 30.0;
constexpr std::int32_t kMarkArm = 200;

// The connection of the plain HPGL driver: the model's saved port, no probes.
class SavedPortConnection final : public CQB_VemoUsb_Base {
public:
    using CQB_VemoUsb_Base::CQB_VemoUsb_Base;
    bool FindDevice(CQB_VemoCutter* cutter) override {
        owner = cutter;
        return cutter != nullptr && UseSavedPort(cutter);
    }
};

std::string narrow_of(const CQB_WString& text) {
    std::string out;
    for (const wchar_t* c = text.c_str(); c != nullptr && *c != 0; ++c) {
        out += static_cast<char>(static_cast<unsigned>(*c) & 0xFFu);
    }
    return out;
}

bool logs_path(const wchar_t* name, CQB_FilePath& out) {
    const CQB_VemoAppFolders* folders = GetAppFolders();
    if (folders == nullptr || folders->paths[CQB_VemoAppFolders::kLogs].IsEmpty()) {
        return false;
    }
    out.SetInFolder(folders->paths[CQB_VemoAppFolders::kLogs], name);
    return true;
}

// Copy offsets laid in rows, each row running back the way the one before came. Rows run
// across x, or across y for machines that feed along y.
class SerpentineCopies {
public:
    SerpentineCopies(std::int32_t step_x, std::int32_t step_y, bool along_y)
        : along_y_(along_y),
          step_a_(along_y ? step_y : step_x),
          step_b_(along_y ? step_x : step_y) {}

    std::int32_t x() const { return along_y_ ? offset_b_ : offset_a_; }
    std::int32_t y() const { return along_y_ ? offset_a_ : offset_b_; }

    void NextCopy() { offset_a_ += step_a_; }
    void NextRow() {
        offset_b_ += step_b_;
        offset_a_ -= step_a_;
        step_a_ = -step_a_;
    }

private:
    bool along_y_;
    std::int32_t step_a_;
    std::int32_t step_b_;
    std::int32_t offset_a_ = 0;
    std::int32_t offset_b_ = 0;
};

}  // namespace

CQB_VemoDeviceHpgl::CQB_VemoDeviceHpgl(CQB_VemoCutter* maker,
                                       std::unique_ptr<CQB_VemoUsb_Base> own_connection)
    : CQB_VemoDevice(maker), connection_(std::move(own_connection)) {
    if (connection_ == nullptr) {
        connection_ = std::make_unique<SavedPortConnection>();
    }
    connection = connection_.get();
}

CQB_VemoDeviceHpgl::~CQB_VemoDeviceHpgl() {
    CQB_VemoDeviceHpgl::Close();
    // The base destructor must not reach the connection this object owns.
    connection = nullptr;
}

void CQB_VemoDeviceHpgl::ResetRunState() {
    actionCode = 0;
    toolData = nullptr;
    currentPreset = nullptr;
    penIsUp = true;
    lastUpX = lastUpY = cut::kNoTarget;
    lastDownX = lastDownY = cut::kNoTarget;
    downCount = 0;
    extentSet = false;
    minX = maxX = minY = maxY = 0;
    lastSentX = lastSentY = 0;
    pierceMode = false;
    blackout = false;
    toolNumber = -1;
    panelsOn = false;
    panelCount = 1;
    passCount = 1;
    segmented = false;
    flush_failures_ = 0;
    write_failed_ = false;
    clip_valid_ = false;
}

bool CQB_VemoDeviceHpgl::Close() {
    CQB_VemoDevice::Close();
    close_output_file();
    outputPath.reset();
    return true;
}

void CQB_VemoDeviceHpgl::close_output_file() {
    if (outputFile != nullptr) {
        if (std::fclose(outputFile) != 0 && errorCode == cut::kCutOk) {
            errorCode = cut::kCutFailed;
        }
        outputFile = nullptr;
    }
}

bool CQB_VemoDeviceHpgl::OpenConnection() {
    bytesSent = 0;
    lastTool = -1;
    return connection_->FindDevice(cutter);
}

// ---- text

void CQB_VemoDeviceHpgl::append_move(const char* format, std::int32_t x, std::int32_t y) {
    if (format != nullptr) {
        pendingText += tarnix::core::format_c(format, relative ? x - lastSentX : x,
                                              relative ? y - lastSentY : y);
    }
    lastSentX = x;
    lastSentY = y;
}

void CQB_VemoDeviceHpgl::PenUp(std::int32_t x, std::int32_t y) {
    append_move("U%d,%d ", x, y);
}

void CQB_VemoDeviceHpgl::PenDown(std::int32_t x, std::int32_t y) {
    append_move("D%d,%d ", x, y);
}

bool CQB_VemoDeviceHpgl::Initialise() {
    pendingText = "IN;PA;PU;";
    pendingOffset = 0;
    return true;
}

void CQB_VemoDeviceHpgl::AppendPageEnd() { pendingText += "!PG;"; }

void CQB_VemoDeviceHpgl::AppendMarksCommand(CQB_VemoRegMarksBase*, std::int32_t, std::int32_t,
                                            std::int32_t first, std::int32_t second) {
    pendingText += tarnix::core::format_c("TB25,%d,%d;CT1;\n", first, second);
}

void CQB_VemoDeviceHpgl::widen(std::int32_t x, std::int32_t y) {
    if (!extentSet) {
        minX = maxX = x;
        minY = maxY = y;
        extentSet = true;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

void CQB_VemoDeviceHpgl::MoveTo(std::int32_t x, std::int32_t y) {
    if (!allowNegative) {
        x = std::max(x, 0);
        y = std::max(y, 0);
    }
    headX = x;
    headY = y;
    PenUp(x, y);
    Flush(true);
    penIsUp = true;
    lastUpX = x;
    lastUpY = y;
    lastDownX = lastDownY = cut::kNoTarget;
    downCount = 0;
    widen(x, y);
}

void CQB_VemoDeviceHpgl::LineTo(std::int32_t x, std::int32_t y) {
    if (!allowNegative) {
        x = std::max(x, 0);
        y = std::max(y, 0);
    }
    headX = x;
    headY = y;
    if (!pierceMode && lastDownX != cut::kNoTarget &&
        std::llabs(static_cast<long long>(x) - lastDownX) <= 1 &&
        std::llabs(static_cast<long long>(y) - lastDownY) <= 1) {
        return;
    }
    PenDown(x, y);
    Flush(true);
    penIsUp = false;
    ++downCount;
    lastDownX = x;
    lastDownY = y;
    lastUpX = lastUpY = cut::kNoTarget;
    widen(x, y);
}

// ---- flushing

std::uint32_t CQB_VemoDeviceHpgl::WriteBlock(const char* bytes, std::uint32_t length) {
    std::uint32_t written = 0;
    connection_->cancelFlag = progress != nullptr ? &progress->cancel : nullptr;
    if (!connection_->Write(bytes, length, written)) {
        return 0;
    }
    return std::min(written, length);
}

void CQB_VemoDeviceHpgl::Flush(bool force) {
    if (pendingOffset >= pendingText.size()) {
        pendingText.clear();
        pendingOffset = 0;
        return;
    }
    // A run whose cutter stopped taking bytes has failed; what is left goes nowhere.
    if (write_failed_) {
        pendingText.clear();
        pendingOffset = 0;
        return;
    }
    if (outputFile != nullptr) {
        const std::size_t n = pendingText.size() - pendingOffset;
        if (std::fwrite(pendingText.data() + pendingOffset, 1, n, outputFile) != n) {
            LogMessage(log, "Write Err: %d -> %d", static_cast<int>(n), 0);
            write_failed_ = true;
            errorCode = cut::kCutFailed;
        }
        bytesSent += static_cast<std::int64_t>(n);
        pendingText.clear();
        pendingOffset = 0;
        return;
    }
    const std::size_t block = static_cast<std::size_t>(std::max(blockSize, 1));
    int short_writes = 0;
    auto failed_once = [&](std::size_t asked, std::uint32_t sent) {
        // A write cut short by Cancel is no failure; the run ends and nothing more is sent.
        if (Cancelled()) {
            pendingText.clear();
            pendingOffset = 0;
            return true;
        }
        LogMessage(log, "Write Err: %d -> %d", static_cast<int>(asked), static_cast<int>(sent));
        if (++short_writes > cut::kMaxShortWrites) {
            write_failed_ = true;
            errorCode = cut::kCutFailed;
            pendingText.clear();
            pendingOffset = 0;
            return true;
        }
        return false;
    };
    if (force || pendingText.size() - pendingOffset >= block) {
        while (pendingText.size() - pendingOffset >= block) {
            if (!HoldWhilePaused()) {
                return;
            }
            const std::uint32_t sent =
                WriteBlock(pendingText.data() + pendingOffset, static_cast<std::uint32_t>(block));
            pendingOffset += sent;
            bytesSent += sent;
            if (sent < block && failed_once(block, sent)) {
                return;
            }
            Pause(static_cast<std::uint32_t>(std::max(blockSleep, 0)));
        }
        while (force && pendingOffset < pendingText.size()) {
            if (!HoldWhilePaused()) {
                return;
            }
            const std::size_t rest = pendingText.size() - pendingOffset;
            const std::uint32_t sent =
                WriteBlock(pendingText.data() + pendingOffset, static_cast<std::uint32_t>(rest));
            pendingOffset += sent;
            bytesSent += sent;
            if (sent == rest) {
                break;
            }
            if (failed_once(rest, sent)) {
                return;
            }
            Pause(static_cast<std::uint32_t>(std::max(blockSleep, 0)));
        }
    }
    if (pendingOffset >= pendingText.size()) {
        pendingText.clear();
        pendingOffset = 0;
    } else if (pendingOffset > 0 && pendingOffset * 2 >= pendingText.size()) {
        // Keeps appending after a partial flush linear.
        pendingText.erase(0, pendingOffset);
        pendingOffset = 0;
    }
}

void CQB_VemoDeviceHpgl::FlushAdaptive(bool force) {
    if (outputFile != nullptr || write_failed_) {
        Flush(true);
        return;
    }
    const std::size_t block = static_cast<std::size_t>(std::max(adaptiveBlock, 1));
    int short_writes = 0;
    double exponent = adaptiveExponent;
    while (pendingOffset < pendingText.size() &&
           (force || pendingText.size() - pendingOffset >= block)) {
        if (!HoldWhilePaused()) {
            return;
        }
        const std::size_t n = std::min(block, pendingText.size() - pendingOffset);
        const std::uint32_t sent =
            WriteBlock(pendingText.data() + pendingOffset, static_cast<std::uint32_t>(n));
        pendingOffset += sent;
        bytesSent += sent;
        if (sent < n && Cancelled()) {
            pendingText.clear();
            pendingOffset = 0;
            return;
        }
        if (sent < n) {
            LogMessage(log, "Write Err: %d -> %d", static_cast<int>(n), static_cast<int>(sent));
            if (++short_writes > cut::kMaxShortWrites) {
                write_failed_ = true;
                errorCode = cut::kCutFailed;
                break;
            }
        }
        double pause = adaptiveBaseSleep + std::pow(adaptiveGrowth, exponent);
        if (pause > 50.0) {
            exponent = 0;
            pause = adaptiveBaseSleep + 1.0;
        }
        exponent += 1.0;
        adaptiveSleep = static_cast<std::int32_t>(pause);
        Pause(static_cast<std::uint32_t>(adaptiveSleep));
    }
    if (pendingOffset >= pendingText.size() || write_failed_) {
        pendingText.clear();
        pendingOffset = 0;
    }
}

// ---- building

std::unique_ptr<CQB_VemoCommandBuilderBase> CQB_VemoDeviceHpgl::CreateCommandBuilder() {
    return std::make_unique<CQB_VemoHpglCommandBuilder>(GetModelSettings());
}

bool CQB_VemoDeviceHpgl::BuildCommands(CQB_VemoDocument* doc, CQB_VemoProgress* sink) {
    if (builder == nullptr) {
        builder = CreateCommandBuilder();
    }
    if (builder == nullptr) {
        return false;
    }
    builder->Clear();
    CQB_VemoCutterSettings* model = GetModelSettings();
    CQB_LogFile* job_log = jobList != nullptr ? jobList->log : nullptr;
    LogMessage(job_log, "BuildCmds");
    // Joined jobs share one command list.
    for_each_joined_job([&](CQB_VemoCutJob& current, std::vector<CQB_VemoObject*>& objects) {
        LogMessage(job_log, "job objs %d", static_cast<int>(objects.size()));
        LogMessage(job_log, "job type: %d", static_cast<int>(current.tool_kind));
        LogMessage(job_log, "job tool: holder %d", static_cast<int>(current.holder_index));
        LogMessage(job_log, "job tiles %d", static_cast<int>(current.tile));
        LogMessage(job_log, "cutcolor: %d", static_cast<int>(current.color.ToColorRef()));
        LogMessage(job_log, "getobj %d", static_cast<int>(objects.size()));
        if (jobFlag || (model != nullptr && model->no_compensation)) {
            builder->SetKnife(false);
        }
        CQB_VemoCutObjectSorter sorter(doc, cutter);
        sorter.sort_objects(objects, job_log);
        sorter.GenerateCommands(cutter, builder.get());
    });
    place_built_commands(sink);
    return true;
}

// ---- windows

bool CQB_VemoDeviceHpgl::IsInsideWindow(double x, double y, const cut::CutWindow& w,
                                        std::int32_t origin_corner) const {
    double y_first = w.start;
    double y_second = w.end;
    if (origin_corner == 2) {
        std::swap(y_first, y_second);
    }
    return x >= std::min(w.left, w.right) && x <= std::max(w.left, w.right) &&
           y >= std::min(y_first, y_second) && y <= std::max(y_first, y_second);
}

cut::CutWindow CQB_VemoDeviceHpgl::EnlargedWindow() const {
    cut::CutWindow w;
    w.left = std::min(window.left, window.right) - kWindowMargin;
    w.right = std::max(window.left, window.right) + kWindowMargin;
    w.end = std::min(window.start, window.end) - kWindowMargin;
    w.start = std::max(window.start, window.end) + kWindowMargin;
    return w;
}

bool CQB_VemoDeviceHpgl::InWindow(double x, double y) const {
    return IsInsideWindow(x, y, EnlargedWindow(), cutter != nullptr ? cutter->GetOriginCorner() : 0);
}

void CQB_VemoDeviceHpgl::ComputePanels(CQB_VemoRegMarksBase* marks) {
    panelsOn = false;
    panelCount = 1;
    if (document == nullptr || cutter == nullptr || document->panel_switches[0] == 0 ||
        document->panel_switches[1] == 0) {
        return;
    }
    Box b;
    GetJobBounds(b);
    const bool landscape = document->orientation == 1;
    const double inch = CQB_VemoCutter::kInternalUnitsPerInch;
    double a = b.x1, bb = b.x2, c = b.y1, d = b.y2;
    if (!landscape) {
        const double h = cutter->InternalToDeviceX(inch * document->mat_height / 1000.0);
        a = h - b.y2;
        bb = h - b.y1;
        c = b.x1;
        d = b.x2;
    }
    const double spacing_across =
        jobList != nullptr ? cutter->InternalToDeviceX(inch * jobList->spacing_across) : 0.0;
    const double spacing_down =
        jobList != nullptr ? cutter->InternalToDeviceY(inch * jobList->spacing_down) : 0.0;
    const double length = cutter->InternalToDeviceY(inch * document->panel_length);
    if (!(length >= 1.0)) {
        return;
    }
    double w = std::fabs(d - c) * copiesDown + copiesDown * spacing_down;
    if (segmented && marks != nullptr) {
        const auto& f = marks->GetFrame();
        const double extent = landscape ? f[3] - f[1] : f[2] - f[0];
        w = std::max(w, cutter->InternalToDeviceY(extent * inch));
    }
    const double x = std::fabs(bb - a) * copiesAcross + copiesAcross * spacing_across;
    window.left = a - originY - x;
    window.right = bb - originY + x;
    // Segmented, the panels run down the current segment of the feed.
    window.start = segmented ? segmentEnd[1] : d - originX;
    window.end = window.start - length;
    panelLength = length;
    // Panels are bounded: the count comes from the media and a length the user typed.
    constexpr double kMaxPanels = 10000;
    const double whole = std::floor(w / length);
    std::int64_t count = static_cast<std::int64_t>(std::min(whole, kMaxPanels));
    const long long wr = std::llround(w);
    const long long lr = std::llround(length);
    if (lr <= 0 || wr % lr != 0) {
        ++count;
    }
    panelCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 1, 10000));
    panelsOn = true;
}

void CQB_VemoDeviceHpgl::PrepareSegments(CQB_VemoRegMarksBase* marks) {
    passCountX = passCountY = 1;
    segmented = false;
    if (document == nullptr || cutter == nullptr) {
        return;
    }
    const double inch = CQB_VemoCutter::kInternalUnitsPerInch;
    const double h = cutter->InternalToDeviceX(inch * document->mat_height / 1000.0);
    const double wd = cutter->InternalToDeviceY(inch * document->mat_width / 1000.0);
    segmentLimit[0] = segmentStart[0] = 0;
    segmentLimit[1] = segmentStart[1] = 0;
    segmentEnd[0] = segment_far_[0] = h;
    segmentEnd[1] = segment_far_[1] = wd;
    segmentStep[0] = segmentStep[1] = 0;
    segmentIndex[0] = segmentIndex[1] = 0;
    if (!printAndCut || marks == nullptr) {
        return;
    }
    const auto& f = marks->GetFrame();
    const bool landscape = document->orientation == 1;
    double x_low = cutter->InternalToDeviceX(f[0] * inch);
    double x_high = cutter->InternalToDeviceX(f[2] * inch);
    double y_low = cutter->InternalToDeviceY(f[1] * inch);
    double y_high = cutter->InternalToDeviceY(f[3] * inch);
    if (!landscape) {
        x_low = h - cutter->InternalToDeviceX(f[3] * inch);
        x_high = h - cutter->InternalToDeviceX(f[1] * inch);
        y_low = cutter->InternalToDeviceY(f[0] * inch);
        y_high = cutter->InternalToDeviceY(f[2] * inch);
    }
    segmentLimit[0] = segmentStart[0] = x_low;
    segmentLimit[1] = segmentStart[1] = y_low;
    segmentEnd[0] = segment_far_[0] = x_high;
    segmentEnd[1] = segment_far_[1] = y_high;
    const bool along_x = marks->GetUseSegmentsX();
    const bool along_y = marks->GetUseSegmentsY();
    if (!along_x && !along_y) {
        return;
    }
    segmented = true;
    // The segment marks lie along y whatever the orientation; a layout that placed them used
    // a step of its own that fits the frame exactly, and the windows follow the printed marks.
    const double mm = inch / 25.4;
    double step_y = marks->GetSegmentStepY();
    if (marks->GetUsedSegmentStep() > 0 && marks->GetSegmentPositionCount(landscape ? 1 : 0) > 0) {
        step_y = marks->GetUsedSegmentStep();
    }
    segmentStep[0] = along_x ? cutter->InternalToDeviceX(marks->GetSegmentStepX() * mm) : 0.0;
    segmentStep[1] = along_y ? cutter->InternalToDeviceY(step_y * mm) : 0.0;
    const std::size_t page_x = marks->GetSegmentPositionCount(0);
    const std::size_t page_y = marks->GetSegmentPositionCount(1);
    const std::size_t marks_x = landscape ? page_x : page_y;
    const std::size_t marks_y = landscape ? page_y : page_x;
    auto count = [](bool used, std::size_t positions, double step) {
        // Without a usable step every window would be the same one.
        if (!used || !(step >= 1.0) || !std::isfinite(step)) {
            return std::int32_t{1};
        }
        return static_cast<std::int32_t>(std::min<std::size_t>(positions, cut::kMaxSegments - 1) +
                                         1);
    };
    passCountX = count(along_x, marks_x, segmentStep[0]);
    passCountY = count(along_y, marks_y, segmentStep[1]);
    SelectSegment(0, 0);
}

void CQB_VemoDeviceHpgl::SelectSegment(std::int32_t outer, std::int32_t inner) {
    const std::int32_t counts[2] = {passCountX, passCountY};
    const std::int32_t indexes[2] = {outer, inner};
    for (int a = 0; a < 2; ++a) {
        const double near = segmentLimit[a];
        const double far = segment_far_[a];
        const std::int32_t n = std::max(counts[a], 1);
        const std::int32_t k = std::clamp(indexes[a], 0, n - 1);
        segmentIndex[a] = k;
        if (n == 1) {
            segmentStart[a] = near;
            segmentEnd[a] = far;
            continue;
        }
        // Windows run from the far edge towards the near one without overlapping; the last
        // one takes whatever is left, so every piece is cut once.
        segmentEnd[a] = std::max(far - k * segmentStep[a], near);
        segmentStart[a] = k == n - 1 ? near : std::max(far - (k + 1) * segmentStep[a], near);
    }
}

cut::CutWindow CQB_VemoDeviceHpgl::SegmentWindow() const {
    constexpr double kOpen = 1e15;
    cut::CutWindow w;
    w.left = passCountX > 1 ? segmentStart[0] : -kOpen;
    w.right = passCountX > 1 ? segmentEnd[0] : kOpen;
    w.end = passCountY > 1 ? segmentStart[1] : -kOpen;
    w.start = passCountY > 1 ? segmentEnd[1] : kOpen;
    return w;
}

// ---- emitting

void CQB_VemoDeviceHpgl::emit_line_to(double x, double y) {
    LineTo(cut::round_device(x), cut::round_device(y));
}

void CQB_VemoDeviceHpgl::emit_point(double x, double y, bool first) {
    if (!Windowed()) {
        if (first) {
            MoveTo(cut::round_device(x), cut::round_device(y));
            if (pierceMode) {
                LineTo(cut::round_device(x), cut::round_device(y));
            }
        } else {
            LineTo(cut::round_device(x), cut::round_device(y));
        }
        return;
    }
    const bool inside = InWindow(x, y);
    if (first || !clip_valid_) {
        if (inside) {
            MoveTo(cut::round_device(x), cut::round_device(y));
            if (pierceMode) {
                LineTo(cut::round_device(x), cut::round_device(y));
            }
        }
    } else if (clip_inside_ && inside) {
        emit_line_to(x, y);
    } else {
        // Liang-Barsky against the enlarged window.
        const cut::CutWindow w = EnlargedWindow();
        const double lo_x = w.left, hi_x = w.right, lo_y = w.end, hi_y = w.start;
        const double x0 = clip_x_, y0 = clip_y_;
        const double dx = x - x0, dy = y - y0;
        double t0 = 0.0, t1 = 1.0;
        bool visible = true;
        auto edge = [&](double p, double q) {
            if (p == 0.0) {
                if (q < 0.0) {
                    visible = false;
                }
                return;
            }
            const double r = q / p;
            if (p < 0.0) {
                if (r > t1) {
                    visible = false;
                } else if (r > t0) {
                    t0 = r;
                }
            } else {
                if (r < t0) {
                    visible = false;
                } else if (r < t1) {
                    t1 = r;
                }
            }
        };
        edge(-dx, x0 - lo_x);
        edge(dx, hi_x - x0);
        edge(-dy, y0 - lo_y);
        edge(dy, hi_y - y0);
        if (visible) {
            if (!clip_inside_) {
                MoveTo(cut::round_device(x0 + t0 * dx), cut::round_device(y0 + t0 * dy));
            }
            emit_line_to(x0 + t1 * dx, y0 + t1 * dy);
        }
    }
    clip_x_ = x;
    clip_y_ = y;
    clip_valid_ = true;
    clip_inside_ = inside;
}

void CQB_VemoDeviceHpgl::emit_cut_path(const CQB_VemoHpglCommandCutPath& path) {
    if (path.output.empty()) {
        return;
    }
    SelectTool(toolData, 1, passCount);
    if (jobFlag) {
        BeginPath(0);
    }
    clip_valid_ = false;
    bool first = true;
    for (const CQB_VemoHpglPoint& p : path.output) {
        if (Cancelled() || write_failed_) {
            break;
        }
        if ((p.flags & CQB_VemoHpglPoint::kPassStart) != 0) {
            SelectTool(toolData, p.pass, passCount);
        }
        std::int32_t x = cut::round_device(p.x);
        std::int32_t y = cut::round_device(p.y);
        OffsetPointInt(&x, &y);
        emit_point(x, y, first);
        first = false;
    }
    if (jobFlag) {
        EndPath(0);
    }
}

bool CQB_VemoDeviceHpgl::EmitCommands(CQB_VemoProgress* sink) {
    // A failed write keeps its code: the run is over.
    if (write_failed_) {
        return false;
    }
    errorCode = cut::kCutOk;
    running = true;
    if (sink != nullptr) {
        progress = sink;
    }
    if (preparedTexts != nullptr) {
        for (const auto& text : *preparedTexts) {
            if (Cancelled() || write_failed_) {
                break;
            }
            send_now(text != nullptr ? narrow_of(*text) : std::string());
        }
        Pause(2000);
        running = false;
        return errorCode == cut::kCutOk;
    }
    auto* hpgl = dynamic_cast<CQB_VemoHpglCommandBuilder*>(builder.get());
    std::int32_t rows = copiesDown;
    std::int32_t columns = copiesAcross;
    if (printAndCut) {
        originX += controlOffsetX;
        originY += controlOffsetY;
        rows = columns = 1;
    }
    const CQB_VemoCutterSettings* model = GetModelSettings();
    const bool along_y = model != nullptr && model->GetRunCode() == 4;
    const std::int32_t panels = panelsOn ? panelCount : 1;
    const std::int32_t repeats = std::clamp(panelRepeats, 1, cut::kMaxPanelRepeats);
    std::int32_t last_speed = INT_MIN, last_move = INT_MIN, last_pressure = INT_MIN;
    bool stop = false;
    const cut::CutWindow segment = SegmentWindow();
    if (segmented && !panelsOn) {
        window = segment;
    }
    // Each panel is sent `repeats` times over before the window moves on.
    for (std::int32_t turn = 0; turn < panels * repeats && !stop; ++turn) {
        const bool first_turn = turn % repeats == 0;
        const bool last_turn = turn % repeats == repeats - 1;
        const cut::CutWindow panel_window = window;
        if (segmented && panelsOn) {
            // Panels stay inside the current segment: the next segment cuts the rest.
            window.left = std::max(std::min(panel_window.left, panel_window.right), segment.left);
            window.right = std::min(std::max(panel_window.left, panel_window.right), segment.right);
            window.end = std::max(std::min(panel_window.start, panel_window.end), segment.end);
            window.start = std::min(std::max(panel_window.start, panel_window.end), segment.start);
            if (window.start <= segment.end) {
                window = panel_window;
                break;
            }
            if (window.left > window.right || window.end > window.start) {
                window = panel_window;
                if (last_turn) {
                    window.start -= panelLength;
                    window.end -= panelLength;
                }
                continue;
            }
        }
        if (first_turn) {
            BeginPanel();
        }
        SerpentineCopies copies(copyStepX, copyStepY, along_y);
        for (std::int32_t row = 0; row < rows && !stop; ++row) {
            for (std::int32_t column = 0; column < columns && !stop; ++column) {
                if (!printAndCut) {
                    copyOffsetX = copies.x();
                    copyOffsetY = copies.y();
                }
                static const std::vector<std::unique_ptr<CQB_VemoCommandBase>> kNone;
                const auto& commands =
                    hpgl != nullptr ? hpgl->GetCommandList().GetCommands() : kNone;
                for (const auto& command : commands) {
                    if (Cancelled() || write_failed_) {
                        stop = true;
                        break;
                    }
                    switch (command->GetKind()) {
                        case 2: {
                            if (blackout) {
                                break;
                            }
                            const std::int32_t pressure =
                                actionCode == 3 ? secondPressureValue : pressureValue;
                            if (speedValue != last_speed || moveSpeedValue != last_move ||
                                pressure != last_pressure) {
                                SendSpeedAndPressure(moveSpeedValue, speedValue, pressure, 0);
                                FlushAll();
                                last_speed = speedValue;
                                last_move = moveSpeedValue;
                                last_pressure = pressure;
                            }
                            emit_cut_path(*static_cast<const CQB_VemoHpglCommandCutPath*>(
                                command.get()));
                            break;
                        }
                        case 3: {
                            const auto* line =
                                static_cast<const CQB_VemoHpglCommandCutLine*>(command.get());
                            std::int32_t x = cut::round_device(line->x1);
                            std::int32_t y = cut::round_device(line->y1);
                            OffsetPointInt(&x, &y);
                            LineTo(x, y);
                            break;
                        }
                        case 4: {
                            const auto* curve =
                                static_cast<const CQB_VemoHpglCommandCutCurve*>(command.get());
                            auto to = [&](double px, double py) {
                                std::int32_t x = cut::round_device(px);
                                std::int32_t y = cut::round_device(py);
                                OffsetPointInt(&x, &y);
                                LineTo(x, y);
                            };
                            if (curve->curve_points.empty()) {
                                to(curve->points[6], curve->points[7]);
                            } else {
                                for (const auto& p : curve->curve_points) {
                                    to(p.x, p.y);
                                }
                            }
                            break;
                        }
                        case 5:
                        case 7: {
                            const auto& points =
                                command->GetKind() == 5
                                    ? static_cast<const CQB_VemoHpglCommandCutLineStart*>(
                                          command.get())
                                          ->arc_points
                                    : static_cast<const CQB_VemoHpglCommandCutLineContinue*>(
                                          command.get())
                                          ->arc_points;
                            bool first = command->GetKind() == 5;
                            for (const auto& p : points) {
                                std::int32_t x = cut::round_device(p.x);
                                std::int32_t y = cut::round_device(p.y);
                                OffsetPointInt(&x, &y);
                                if (first) {
                                    if (Windowed() && !InWindow(x, y)) {
                                        break;
                                    }
                                    MoveTo(x, y);
                                    first = false;
                                } else {
                                    LineTo(x, y);
                                }
                            }
                            break;
                        }
                        case 11:
                            SetActionDraw();
                            break;
                        case 12:
                            SetActionCut();
                            break;
                        case 13:
                            SetActionScore();
                            break;
                        case 23:
                            SetActionFlexCutSumma();
                            break;
                        case 24:
                            SetActionFlexCutDav();
                            break;
                        case 25:
                            SetActionCreasing();
                            break;
                        case 14:
                            if (jobFlag) {
                                blackout = true;
                            }
                            break;
                        case 15:
                            blackout = false;
                            break;
                        case 16:
                            pierceMode = true;
                            break;
                        case 17:
                            pierceMode = false;
                            break;
                        case 20: {
                            const std::int32_t number =
                                static_cast<const CQB_VemoHpglCommandToolNumber*>(command.get())
                                    ->value;
                            if (number != toolNumber) {
                                SelectToolNumber(number);
                                toolNumber = number;
                            }
                            break;
                        }
                        case 22:
                            passCount = std::clamp(
                                static_cast<const CQB_VemoHpglCommandMultiCutPass*>(command.get())
                                    ->value,
                                1, kMaxPasses);
                            break;
                        case 27: {
                            const auto* data =
                                static_cast<const CQB_VemoHpglCommandCutToolData*>(command.get());
                            ApplyToolData(data->tool);
                            toolData = data->tool;
                            if (toolData != nullptr) {
                                speedValue = toolData->speed;
                                moveSpeedValue = toolData->move_speed;
                                pressureValue = toolData->pressure;
                                secondPressureValue = toolData->second_pressure;
                            }
                            break;
                        }
                        default:
                            break;
                    }
                    if (progress != nullptr) {
                        progress->Step(1);
                    }
                }
                FlushAll();
                copies.NextCopy();
            }
            copies.NextRow();
        }
        if (segmented && panelsOn) {
            window = panel_window;
        }
        if (last_turn) {
            EndPanel();
            window.start -= panelLength;
            window.end -= panelLength;
        }
    }
    if (!write_failed_) {
        AfterCut();
    }
    if (!(printAndCut && segmented)) {
        Pause(static_cast<std::uint32_t>(std::max(endSleep, 0)));
    }
    running = false;
    return errorCode == cut::kCutOk;
}

void CQB_VemoDeviceHpgl::AfterCut() {
    copyOffsetX = copyOffsetY = 0;
    originX = originY = 0;
    if (Cancelled()) {
        return;
    }
    if (printAndCut && segmented) {
        AfterSegment();
        return;
    }
    const CQB_VemoCutterSettings* model = GetModelSettings();
    const std::int32_t action = model != nullptr ? model->after_cut_action : 1;
    if (action == 0) {
        if (lastDownX != cut::kNoTarget) {
            MoveTo(lastDownX, lastDownY);
        }
    } else {
        std::int32_t x = model != nullptr ? model->end_position_x : 0;
        const std::int32_t y = model != nullptr ? model->end_position_y : 0;
        if ((action == 2 || action == 3) && model != nullptr && cutter != nullptr) {
            const double advance = cutter->InternalToDeviceX(CQB_VemoCutter::kInternalUnitsPerInch *
                                                             model->after_cut_advance);
            x = cut::round_device(static_cast<double>(maxX) + advance);
        }
        MoveTo(x, y);
    }
    if (action != 3) {
        AppendPageEnd();
    }
    Flush(true);
    if (action == 3 && model != nullptr && model->can_advance_rewind && progress != nullptr) {
        progress->ResetButtons();
        progress->resume = false;
        progress->ShowContinue();
        // A cancel ends the wait too: the cut window stays answerable.
        while (!progress->IsContinued() && !progress->IsCancelled()) {
            Pause(cut::kContinuePoll);
        }
    }
}

void CQB_VemoDeviceHpgl::AfterSegment() {
    const std::int32_t step_x = cut::round_device(segmentStep[0]);
    const std::int32_t step_y = cut::round_device(segmentStep[1]);
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    auto to = [&](std::int64_t x, std::int64_t y) {
        MoveTo(static_cast<std::int32_t>(std::clamp(x, lo, hi)),
               static_cast<std::int32_t>(std::clamp(y, lo, hi)));
    };
    if (passCountX < 1 || passCountY < 1) {
        to(std::int64_t{step_y} + 200, std::int64_t{step_x} + 200);
    } else if (segmentIndex[1] >= passCountY - 1) {
        to(std::int64_t{step_y} + 200, 200 - std::int64_t{passCountX - 1} * step_x);
    } else {
        to(0, std::int64_t{step_x} + 200);
    }
    AppendPageEnd();
    FlushAll();
}

// ---- runs

namespace {

// The file-name component of `job` in this cut: its name as one component, and a repeated name
// or one an earlier job already took gets "_<position>", raised until no earlier job has it, so
// no job's file replaces another's.
CQB_WString plot_file_component(const CQB_VemoCutJobList& list, const CQB_VemoCutJob* job) {
    std::vector<CQB_WString> given;
    for (std::size_t i = 0; i < list.jobs.size(); ++i) {
        const CQB_WString part = cut::plot_file_name_part(list.jobs[i]->name);
        auto taken = [&given](const CQB_WString& name) {
            return std::any_of(given.begin(), given.end(), [&name](const CQB_WString& g) {
                return g.Equals(name.c_str(), true);
            });
        };
        bool repeated = false;
        for (std::size_t j = 0; j < i && !repeated; ++j) {
            repeated = cut::plot_file_name_part(list.jobs[j]->name).Equals(part.c_str(), true);
        }
        CQB_WString name = part;
        for (std::size_t counter = i + 1; repeated || taken(name); ++counter) {
            repeated = false;
            name = part;
            name.Append(CQB_WString(tarnix::core::format_c("_%zu", counter).c_str()).c_str());
        }
        if (list.jobs[i].get() == job) {
            return name;
        }
        given.push_back(std::move(name));
    }
    return cut::plot_file_name_part(job->name);
}

}  // namespace

std::wstring tarnix::cutting::plot_file_name(const CQB_FilePath& chosen,
                                            const CQB_VemoCutJobList* list,
                                            const CQB_VemoCutJob* job) {
    CQB_WString title;
    chosen.GetFileNameTo(title, CQB_FilePath::kNoExtension);
    std::wstring name(title.c_str());
    const CQB_VemoCutJob* previous = list != nullptr && job != nullptr ? list->GetPreviousJob(job)
                                                                       : nullptr;
    const CQB_VemoCutJob* next = list != nullptr && job != nullptr ? list->GetNextJob(job) : nullptr;
    if (previous != nullptr || next != nullptr) {
        name += L"_";
        name += plot_file_component(*list, job).c_str();
    }
    cut::cap_file_name_stem(name, L".plt");
    return name + L".plt";
}

bool CQB_VemoDeviceHpgl::open_output_file() {
    if (outputPath == nullptr) {
        return false;
    }
    outputPath->SetFileName(cut::plot_file_name(*outputPath, jobList, job).c_str());
    if (!outputPath->CreateEmptyFile(nullptr, true)) {
        return false;
    }
    outputFile = std::fopen(outputPath->GetPathUtf8().c_str(), "wb");
    return outputFile != nullptr;
}

bool CQB_VemoDeviceHpgl::RunCut(CQB_VemoCutterSettings* settings, CQB_VemoProgress* sink) {
    if (log != nullptr && settings != nullptr && settings->GetCutter() != nullptr) {
        CQB_WString display;
        settings->GetCutter()->GetName(display);
        CQB_FilePath path;
        const CQB_WString part = cut::plot_file_name_part(display);
        const std::wstring name = L"VEMO_" + std::wstring(part.c_str()) + L".txt";
        if (logs_path(name.c_str(), path)) {
            log->Open(path);
        }
        connection_->SetLog(log);
    }
    if (!CQB_VemoDevice::RunCut(settings, sink)) {
        return false;
    }
    CQB_VemoCutterSettings* model = GetModelSettings();
    Message(cut::kMessageInitializing);
    std::unique_ptr<CQB_FilePath> kept;
    if (outputPath != nullptr) {
        if (jobList != nullptr && jobList->GetNextJob(job) != nullptr) {
            kept = std::make_unique<CQB_FilePath>(*outputPath);
        }
        if (!open_output_file()) {
            LogMessage(log, "Open Device Failed");
            errorCode = cut::kCutFailed;
            Close();
            if (kept != nullptr) {
                outputPath = std::move(kept);
            }
            return false;
        }
    } else if (!connectionOpen) {
        if (!OpenConnection()) {
            errorCode = cut::kCutCutterNotFound;
            return false;
        }
    }
    auto finish = [&](bool result) {
        Close();
        if (kept != nullptr) {
            outputPath = std::move(kept);
        }
        return result;
    };
    const std::int32_t copy_count = std::max(GetCopyCount(), 1);
    for (std::int32_t copy = 0; copy < copy_count; ++copy) {
        BuildCommands(document, progress);
        if (outputFile == nullptr) {
            if (connection_->GetSpooler() != nullptr && model != nullptr) {
                model->comm_settings.documentPerWrite = false;
            }
            if (!connectionOpen) {
                if (model == nullptr || !connection_->Open(model->comm_settings)) {
                    LogMessage(log, "Open Device Failed");
                    errorCode = cut::kCutCutterNotFound;
                    portOpenErrno = connection_->GetOpenErrno();
                    return finish(false);
                }
                portOpenErrno = 0;
                connectionOpen = true;
            } else if (model != nullptr) {
                connection_->SetCommSettings(model->comm_settings);
            }
        }
        if (!CanStart()) {
            errorCode = cut::kCutCannotStart;
            return finish(false);
        }
        AfterOpen();
        SetFlushPacing();
        CQB_VemoRegMarksBase* marks = model != nullptr ? model->GetRegMarks() : nullptr;
        PrepareSegments(marks);
        ComputePanels(marks);
        const std::int32_t rows = printAndCut ? copiesDown : 1;
        const std::int32_t columns = printAndCut ? copiesAcross : 1;
        const std::int32_t kept_x = originX;
        const std::int32_t kept_y = originY;
        const bool along_y = model != nullptr && model->GetRunCode() == 4;
        copyOffsetX = copyOffsetY = 0;
        if (!BeginCopies()) {
            return finish(false);
        }
        SerpentineCopies copies(copyStepX, copyStepY, along_y);
        std::int32_t done = 0;
        for (std::int32_t row = 0; row < rows; ++row) {
            for (std::int32_t column = 0; column < columns; ++column) {
                for (std::int32_t outer = 0; outer < passCountX; ++outer) {
                    for (std::int32_t inner = 0; inner < passCountY; ++inner) {
                        // EmitCommands clears the origin after each pass.
                        originX = kept_x;
                        originY = kept_y;
                        if (segmented) {
                            // The controller offsets stay: the points keep the frame of the
                            // windows, so each piece falls in exactly one segment.
                            SelectSegment(outer, inner);
                            ComputePanels(marks);
                        }
                        if (printAndCut) {
                            copyOffsetX = copies.x();
                            copyOffsetY = copies.y();
                        }
                        if (!BeforeCopy(progress)) {
                            errorCode = cut::kCutMarksFailed;
                            return finish(false);
                        }
                        if (!Initialise()) {
                            if (errorCode == cut::kCutOk) {
                                errorCode = cut::kCutFailed;
                            }
                            return finish(false);
                        }
                        FlushAll();
                        if (write_failed_) {
                            return finish(false);
                        }
                        if (outputFile != nullptr) {
                            Message(cut::kMessageSaving);
                        } else {
                            Message(cut::kMessageCutting);
                            if (progress != nullptr) {
                                progress->EnableButtons(true);
                            }
                        }
                        EmitCommands(progress);
                        if (write_failed_) {
                            return finish(false);
                        }
                        // The network transports gather the text; a failed send fails the cut.
                        if (outputFile == nullptr && !Cancelled() &&
                            connection_->GetNetworkTransport() != nullptr &&
                            !PollLocalNetwork()) {
                            LogMessage(log, "Send Failed");
                            errorCode = cut::kCutFailed;
                            return finish(false);
                        }
                        if (Cancelled()) {
                            return finish(true);
                        }
                    }
                }
                ++done;
                copies.NextCopy();
            }
            copies.NextRow();
        }
        EndJob(done, rows * columns);
    }
    Pause(static_cast<std::uint32_t>(std::max(endSleep, 0)));
    return finish(errorCode == cut::kCutOk);
}

// ---- marks

bool CQB_VemoDeviceHpgl::BeforeCopy(CQB_VemoProgress* sink) {
    const CQB_VemoCutterSettings* model = GetModelSettings();
    if (!printAndCut || model == nullptr || model->GetRegMarksReadKind() != 2) {
        return true;
    }
    CQB_VemoRegMarksBase* marks = const_cast<CQB_VemoCutterSettings*>(model)->GetRegMarks();
    const bool scan_value = marks != nullptr && marks->GetScanOption() == 3;
    if (!scan_value && (model->driver_flags & 1u) == 0) {
        return true;
    }
    Message(cut::kMessageScanning);
    if (sink != nullptr) {
        sink->EnableButtons(true);
    }
    {
        const CQB_VemoBusyScope scanning(sink);
        if (!ScanMarks(marks)) {
            return false;
        }
    }
    return !Cancelled();
}

bool CQB_VemoDeviceHpgl::ScanMarks(CQB_VemoRegMarksBase* marks) {
    CQB_VemoCutterSettings* model = GetModelSettings();
    if (model != nullptr) {
        model->end_position_x = 0;
        model->end_position_y = 0;
    }
    if (marks == nullptr) {
        return false;
    }
    std::int32_t first = 0;
    std::int32_t second = 0;
    mark_scan_spans(*marks, first, second);
    AppendMarksCommand(marks, 0, 0, first, second);
    return await_scan();
}

void CQB_VemoDeviceHpgl::mark_scan_spans(const CQB_VemoRegMarksBase& marks, std::int32_t& first,
                                         std::int32_t& second) const {
    using C = CQB_VemoRegMarksBase;
    const auto& tl = marks.GetPrintedPosition(C::kTopLeft);
    const auto& tr = marks.GetPrintedPosition(C::kTopRight);
    const auto& br = marks.GetPrintedPosition(C::kBottomRight);
    const std::int32_t dy = cut::round_device(std::fabs(br.y - tr.y));
    const std::int32_t dx = cut::round_device(std::fabs(tr.x - tl.x));
    const bool landscape = document != nullptr && document->orientation == 1;
    first = landscape ? dy : dx;
    second = landscape ? dx : dy;
    if (segmented) {
        first = cut::round_device(SegmentExtent());
    }
}

bool CQB_VemoDeviceHpgl::await_scan() {
    FlushAll();
    // A cancelled scan stops waiting for the sensor.
    for (int i = 0; i < 50 && !Cancelled(); ++i) {
        Pause(50);
    }
    return !Cancelled();
}

// ---- controller operations

bool CQB_VemoDeviceHpgl::Connect(CQB_VemoDocument* doc, CQB_VemoProgress* sink) {
    if (connectionOpen && connection_->IsOpen()) {
        return true;
    }
    document = doc;
    progress = sink;
    if (TakeCurrentCutter() == nullptr) {
        errorCode = cut::kCutCutterNotFound;
        return false;
    }
    ResetRunState();
    CQB_VemoCutterSettings* model = GetModelSettings();
    if (model == nullptr) {
        errorCode = cut::kCutCutterNotFound;
        return false;
    }
    if (const CQB_VemoCutterSettingsToolData* tool = model->GetCutToolData(0)) {
        speedValue = tool->speed;
        moveSpeedValue = tool->move_speed;
        pressureValue = tool->pressure;
        secondPressureValue = tool->second_pressure;
    }
    allowNegative = model->allow_negative;
    if (!OpenConnection() || !connection_->Open(model->comm_settings)) {
        errorCode = cut::kCutCutterNotFound;
        portOpenErrno = connection_->GetOpenErrno();
        return false;
    }
    portOpenErrno = 0;
    PrepareRun();
    connectionOpen = true;
    return true;
}

void CQB_VemoDeviceHpgl::BeginControl() {
    headX = headY = 0;
    downCount = 0;
    Initialise();
    FlushAll();
    controlSession = true;
    const CQB_VemoCutterSettings* model = GetModelSettings();
    allowNegative = model != nullptr && model->allow_negative;
}

void CQB_VemoDeviceHpgl::EndControl(std::uint32_t flags) {
    controlOffsetX = controlOffsetY = 0;
    if (!controlSession) {
        return;
    }
    if ((flags & 1u) != 0) {
        MoveTo(0, 0);
    }
    if ((flags & 2u) != 0) {
        controlOffsetX = headX;
        controlOffsetY = headY;
    }
    AppendPageEnd();
    FlushAll();
    Pause(static_cast<std::uint32_t>(std::max(endSleep, 0)));
}

std::int32_t CQB_VemoDeviceHpgl::GetJogStep(std::int32_t index) {
    if (index < 0 || index > 4) {
        return 1;
    }
    static constexpr std::int32_t kDefaults[5] = {2, 10, 50, 300, 1016};
    const CQB_VemoCutterSettings* model = GetModelSettings();
    return model != nullptr ? model->jog_values[static_cast<std::size_t>(index)]
                            : kDefaults[index];
}

void CQB_VemoDeviceHpgl::JogUp(std::int32_t step_index) {
    if (!controlSession) {
        BeginControl();
    }
    MoveTo(headX, headY + GetJogStep(step_index));
    FlushAll();
}

void CQB_VemoDeviceHpgl::JogDown(std::int32_t step_index) {
    if (!controlSession) {
        BeginControl();
    }
    MoveTo(headX, headY - GetJogStep(step_index));
    FlushAll();
}

void CQB_VemoDeviceHpgl::JogRight(std::int32_t step_index) {
    if (!controlSession) {
        BeginControl();
    }
    MoveTo(headX + GetJogStep(step_index), headY);
    FlushAll();
}

void CQB_VemoDeviceHpgl::JogLeft(std::int32_t step_index) {
    if (!controlSession) {
        BeginControl();
    }
    MoveTo(headX - GetJogStep(step_index), headY);
    FlushAll();
}

void CQB_VemoDeviceHpgl::MoveHeadTo(std::int32_t x, std::int32_t y) {
    if (!controlSession) {
        BeginControl();
    }
    MoveTo(x, y);
    FlushAll();
}

void CQB_VemoDeviceHpgl::MoveToolTo(std::int32_t x, std::int32_t y) { MoveHeadTo(x, y); }

bool CQB_VemoDeviceHpgl::MarkPosition() {
    const std::int32_t head_x = headX;
    const std::int32_t head_y = headY;
    const std::int32_t x = head_x + markOffsetX;
    const std::int32_t y = head_y + markOffsetY;
    MoveTo(x - kMarkArm, y);
    LineTo(x + kMarkArm, y);
    MoveTo(x, y - kMarkArm);
    LineTo(x, y + kMarkArm);
    MoveTo(head_x, head_y);
    FlushAll();
    lastMarkX = x;
    lastMarkY = y;
    return true;
}

void CQB_VemoDeviceHpgl::ApplyMaterialPreset(const CQB_VemoCutMaterialPreset* preset) {
    if (preset == nullptr) {
        return;
    }
    moveSpeedValue = preset->move_speed;
    speedValue = preset->speed;
    pressureValue = preset->pressure;
    secondPressureValue = preset->second_pressure;
}

void CQB_VemoDeviceHpgl::SelectMaterialPreset(std::int32_t index) {
    if (cutter == nullptr) {
        return;
    }
    const CQB_VemoCutMaterialPreset* preset =
        index == 0 ? cutter->GetCurrentMaterialPreset() : cutter->GetMaterialPresetAt(index);
    if (preset != nullptr && preset != currentPreset) {
        ApplyMaterialPreset(preset);
        currentPreset = preset;
    }
}

bool CQB_VemoDeviceHpgl::ParsePositionReply(const char* text, std::int32_t* x, std::int32_t* y) {
    if (text == nullptr) {
        return false;
    }
    // Replies are short; anything longer is not one.
    const std::size_t length = strnlen(text, 256);
    if (length < 4 || length >= 256 || text[0] != '!' || text[2] != ':') {
        return false;
    }
    auto number = [](const char* from, const char* to, std::int32_t* out) {
        std::string digits;
        for (const char* c = from; c < to; ++c) {
            if (*c != ' ') {
                digits += *c;
            }
        }
        if (digits.empty() || digits.size() > 11) {
            return false;
        }
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(digits.c_str(), &end, 10);
        if (end != digits.c_str() + digits.size() || errno != 0 || value < INT32_MIN ||
            value > INT32_MAX || digits[0] == '+') {
            return false;
        }
        *out = static_cast<std::int32_t>(value);
        return true;
    };
    const char* body = text + 3;
    const char* end = text + length;
    const char* comma = std::find(body, end, ',');
    if (comma == end) {
        return false;
    }
    const char* semicolon = std::find(comma + 1, end, ';');
    if (semicolon == end) {
        return false;
    }
    std::int32_t vx = 0;
    std::int32_t vy = 0;
    if (!number(body, comma, &vx) || !number(comma + 1, semicolon, &vy)) {
        return false;
    }
    if (x != nullptr) {
        *x = vx;
    }
    if (y != nullptr) {
        *y = vy;
    }
    return true;
}

// ---- tests of the connection and the area

bool CQB_VemoDeviceHpgl::use_own_log(const wchar_t* name, std::unique_ptr<CQB_LogFile>& own,
                                     bool rotate) {
    CQB_FilePath path;
    if (!logs_path(name, path)) {
        return false;
    }
    own = std::make_unique<CQB_LogFile>();
    own->Open(path);
    if (rotate) {
        own->SetRotatePending(true);
    }
    connection_->SetLog(own.get());
    return true;
}

CQB_VemoCutterSettings* CQB_VemoDeviceHpgl::prepare_test_run() {
    ResetRunState();
    CQB_VemoCutterSettings* model = GetModelSettings();
    allowNegative = model != nullptr && model->allow_negative;
    PrepareRun();
    return model;
}

void CQB_VemoDeviceHpgl::finish_test_moves() {
    AppendPageEnd();
    Flush(true);
    if (connection_->GetNetworkTransport() != nullptr && !PollLocalNetwork()) {
        errorCode = cut::kCutFailed;
    }
    Pause(1000);
}

bool CQB_VemoDeviceHpgl::end_test(bool result) {
    Close();
    connection_->SetLog(nullptr);
    return result;
}

bool CQB_VemoDeviceHpgl::scan_when_flagged(CQB_VemoProgress* sink) {
    CQB_VemoCutterSettings* model = GetModelSettings();
    if (!printAndCut || model == nullptr || (model->driver_flags & 1u) == 0) {
        return true;
    }
    Message(cut::kMessageScanning);
    if (sink != nullptr) {
        sink->EnableButtons(true);
    }
    // The scan's answer is not used: a cutter that found no marks stops by itself.
    {
        const CQB_VemoBusyScope scanning(sink);
        ScanMarks(model->GetRegMarks());
    }
    return !Cancelled();
}

bool CQB_VemoDeviceHpgl::take_cutter() {
    errorCode = cut::kCutOk;
    if (TakeCurrentCutter() == nullptr) {
        errorCode = cut::kCutCutterNotFound;
        return false;
    }
    return true;
}

bool CQB_VemoDeviceHpgl::open_link(const CQB_VemoCutterSettings* model) {
    if (model == nullptr || !OpenConnection() || !connection_->Open(model->comm_settings)) {
        errorCode = cut::kCutCutterNotFound;
        portOpenErrno = connection_->GetOpenErrno();
        return false;
    }
    portOpenErrno = 0;
    connectionOpen = true;
    return true;
}

void CQB_VemoDeviceHpgl::send_now(std::string text) {
    pendingText = std::move(text);
    pendingOffset = 0;
    FlushAll();
}

bool CQB_VemoDeviceHpgl::connect_whole_document(CQB_VemoDocument* doc, CQB_VemoProgress* sink) {
    if (!(connectionOpen && GetConnection()->IsOpen()) && TakeCurrentCutter() != nullptr) {
        if (CQB_VemoCutterSettings* model = GetModelSettings()) {
            model->comm_settings.documentPerWrite = true;
        }
    }
    return CQB_VemoDeviceHpgl::Connect(doc, sink);
}

bool CQB_VemoDeviceHpgl::TestConnection(CQB_VemoDocument* doc) {
    std::unique_ptr<CQB_LogFile> own;
    use_own_log(L"VEMO_TestConnectionLog.txt", own);
    document = doc;
    if (!take_cutter()) {
        return end_test(false);
    }
    const CQB_VemoCutterSettings* model = prepare_test_run();
    if (!open_link(model)) {
        return end_test(false);
    }
    Initialise();
    FlushAll();
    MoveTo(0, 500);
    MoveTo(0, 0);
    finish_test_moves();
    return end_test(errorCode == cut::kCutOk);
}

bool CQB_VemoDeviceHpgl::AreaTest(CQB_VemoCutterSettings* settings) {
    std::unique_ptr<CQB_LogFile> own;
    use_own_log(L"VEMO_AreaTestLog.txt", own);
    if (!take_cutter()) {
        return end_test(false);
    }
    CQB_VemoCutterSettings* model = prepare_test_run();
    CQB_VemoCutJobList* list = settings != nullptr ? settings->cut_job_list : nullptr;
    Box area;
    if (list == nullptr || !list->GetBounds(area) || model == nullptr) {
        errorCode = cut::kCutFailed;
        return end_test(false);
    }
    // The corners as the cutter sees them.
    double xs[4] = {area.x1, area.x2, area.x2, area.x1};
    double ys[4] = {area.y1, area.y1, area.y2, area.y2};
    for (int i = 0; i < 4; ++i) {
        cutter->MapToDevice(xs[i], ys[i], &xs[i], &ys[i]);
        cutter->MirrorForDevice(&xs[i], &ys[i]);
    }
    const double lo_x = *std::min_element(xs, xs + 4);
    const double lo_y = *std::min_element(ys, ys + 4);
    const double hi_x = *std::max_element(xs, xs + 4);
    const double hi_y = *std::max_element(ys, ys + 4);
    originX = originY = 0;
    if (model->cut_mode == CQB_VemoCutterSettings::kCutModeOrigin) {
        originX = cut::round_device(-lo_x);
        originY = cut::round_device(-lo_y);
    } else if (model->cut_mode == CQB_VemoCutterSettings::kCutModeCenter) {
        originX = cut::round_device(-(lo_x + hi_x) / 2.0);
        originY = cut::round_device(-(lo_y + hi_y) / 2.0);
    }
    originX += model->origin_offset_x;
    originY += model->origin_offset_y;
    if (!open_link(model)) {
        return end_test(false);
    }
    Initialise();
    FlushAll();
    for (int i = 0; i <= 4; ++i) {
        std::int32_t x = cut::round_device(xs[i % 4]);
        std::int32_t y = cut::round_device(ys[i % 4]);
        OffsetPointInt(&x, &y);
        MoveTo(x, y);
    }
    MoveTo(0, 0);
    finish_test_moves();
    originX = originY = 0;
    return end_test(errorCode == cut::kCutOk);
}
