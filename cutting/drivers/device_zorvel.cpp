// The Zorvel and Pelvor4 dialects: their pen and end texts, tool selection, mark commands and
// origins, and the pacing their transports take.
#include "cutting/drivers/device_zorvel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "core/text/c_format.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/tool_data.h"
#include "cutting/links/cutter_connection.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/document.h"
#include "operations/cut_transform.h"

namespace cut = tarnix::cutting;
using tarnix::cutting::truncate_device;

namespace {

constexpr std::int32_t kBlockSleep = 20;
constexpr std::int32_t kZorvelBlock = 32;
constexpr std::int32_t kPelvor4Block = 64;
constexpr std::int32_t kPelvor4MarkOffset = 1500;
// The speed the mark cross is drawn with.
constexpr std::int32_t kMarkSpeed = 300;

struct LaserTarget {
    std::int32_t x;
    std::int32_t y;
};

// The tool point moved by the model's laser offset, held in the 32-bit range.
LaserTarget laser_target(const CQB_VemoCutterSettings* model, std::int32_t x, std::int32_t y) {
    const std::int64_t tx =
        static_cast<std::int64_t>(x) + (model != nullptr ? model->laser_offset_x : 0);
    const std::int64_t ty =
        static_cast<std::int64_t>(y) + (model != nullptr ? model->laser_offset_y : 0);
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return {static_cast<std::int32_t>(std::clamp(tx, lo, hi)),
            static_cast<std::int32_t>(std::clamp(ty, lo, hi))};
}

std::int32_t negate_saturated(std::int32_t value) {
    return value == std::numeric_limits<std::int32_t>::min()
               ? std::numeric_limits<std::int32_t>::max()
               : -value;
}

// The origin that puts the marks' frame corner on the cutter's origin: the frame corner
// measured from the media's far edge, mapped to device units and negated.
void marks_origin(CQB_VemoCutter* cutter, const CQB_VemoDocument* document,
                  CQB_VemoRegMarksBase* marks, std::int32_t* origin_x, std::int32_t* origin_y) {
    if (cutter == nullptr || document == nullptr || marks == nullptr) {
        return;
    }
    const double inch = CQB_VemoCutter::kInternalUnitsPerInch;
    const double media_width = document->mat_width / 1000.0;
    const double media_height = document->mat_height / 1000.0;
    const auto& frame = marks->GetFrame();
    const double top = frame[1];
    const double right = frame[2];
    const double bottom = frame[3];
    const bool landscape = document->orientation == 1;
    const double x = landscape ? (media_height - right) * inch : (media_width - right) * inch;
    const double y = landscape ? (media_width - bottom) * inch : top * inch;
    double device_x = 0;
    double device_y = 0;
    cutter->MapToDevice(x, y, &device_x, &device_y);
    *origin_x = negate_saturated(truncate_device(landscape ? device_y : device_x));
    *origin_y = negate_saturated(truncate_device(landscape ? device_x : device_y));
}

// The transports that take larger blocks set theirs; every other keeps the family's.
std::int32_t block_for(const CQB_VemoUsb_Base* connection, std::int32_t family_block) {
    if (connection != nullptr && connection->GetUsbPrinter() != nullptr) {
        return cut::kUsbPrinterBlock;
    }
    if (connection != nullptr && connection->GetSpooler() != nullptr) {
        return cut::kSpoolerBlock;
    }
    return family_block;
}

}  // namespace

// ---- Both families

CQB_VemoDeviceHpglFamily::CQB_VemoDeviceHpglFamily(CQB_VemoCutter* maker,
                                                   std::unique_ptr<CQB_VemoUsb_Base> connection,
                                                   std::int32_t family_block)
    : CQB_VemoDeviceHpgl(maker, std::move(connection)), family_block_(family_block) {
    blockSize = family_block;
    blockSleep = kBlockSleep;
}

bool CQB_VemoDeviceHpglFamily::Connect(CQB_VemoDocument* doc, CQB_VemoProgress* sink) {
    return connect_whole_document(doc, sink);
}

void CQB_VemoDeviceHpglFamily::SetFlushPacing() {
    blockSize = block_for(GetConnection(), family_block_);
    blockSleep = kBlockSleep;
}

void CQB_VemoDeviceHpglFamily::MoveToolTo(std::int32_t x, std::int32_t y) {
    const LaserTarget to = laser_target(GetModelSettings(), x, y);
    MoveTo(to.x, to.y);
}

// ---- Zorvel

CQB_VemoDeviceZorvel::CQB_VemoDeviceZorvel(CQB_VemoCutter* maker, CQB_VemoTransportFactory* factory)
    : CQB_VemoDeviceHpglFamily(maker, std::make_unique<CQB_VemoUsb_Zorvel>(factory), kZorvelBlock) {
    markOffsetX = 0;
    markOffsetY = 0;
}

std::int32_t CQB_VemoDeviceZorvel::language() const {
    const CQB_VemoCutterSettings* model = GetModelSettings();
    return model != nullptr ? model->command_language : 0;
}

void CQB_VemoDeviceZorvel::PrepareRun() {
    pageEndText = cutter != nullptr && cutter->GetCurrentModel() == 21 ? "!PG;" : "!PG;@;@";
}

bool CQB_VemoDeviceZorvel::Initialise() {
    const std::int32_t lang = language();
    if (lang == cut::kLanguageHpgl) {
        pendingText = "IN;PA;SP1;";
        pendingOffset = 0;
    } else if (lang == cut::kLanguageDmpl) {
        pendingText = ";:H A L0 ECN U ";
        pendingOffset = 0;
    }
    return true;
}

void CQB_VemoDeviceZorvel::PenUp(std::int32_t x, std::int32_t y) {
    append_move(in_language("PU%d,%d;", " U%d,%d;"), x, y);
}

void CQB_VemoDeviceZorvel::PenDown(std::int32_t x, std::int32_t y) {
    append_move(in_language("PD%d,%d;", "D%d,%d;"), x, y);
}

const char* CQB_VemoDeviceZorvel::in_language(const char* hpgl, const char* dmpl) const {
    const std::int32_t lang = language();
    return lang == cut::kLanguageHpgl ? hpgl : lang == cut::kLanguageDmpl ? dmpl : nullptr;
}

void CQB_VemoDeviceZorvel::AppendPageEnd() {
    pendingText += language() == cut::kLanguageDmpl ? std::string(" U F @ ") : pageEndText;
}

void CQB_VemoDeviceZorvel::EndControl(std::uint32_t flags) {
    if (!GetConnection()->IsOpen()) {
        return;
    }
    const bool home = (flags & 1u) != 0;
    if (language() == cut::kLanguageDmpl) {
        send_now(home ? " U0,0 U F @ " : " U F @ ");
    } else {
        send_now(home ? "U0,0;" + pageEndText : pageEndText);
    }
}

bool CQB_VemoDeviceZorvel::MarkPosition() {
    speedValue = cutter != nullptr ? cutter->MapValueB(kMarkSpeed) : kMarkSpeed;
    const bool drawn = CQB_VemoDeviceHpgl::MarkPosition();
    FlushAll();
    return drawn;
}

void CQB_VemoDeviceZorvel::EndJob(std::int32_t, std::int32_t) {
    if (printAndCut && segmented) {
        pendingText += "@";
        FlushAll();
    }
}

void CQB_VemoDeviceZorvel::ComputeMarksOrigin() {
    const std::int32_t index = cutter != nullptr ? cutter->GetCurrentModel() : -1;
    CQB_VemoCutterSettings* model = GetModelSettings();
    if (!printAndCut || model == nullptr || index < 16 || index > 20) {
        return;
    }
    marks_origin(cutter, document, model->GetRegMarks(), &originX, &originY);
}

bool CQB_VemoDeviceZorvel::BeforeCopy(CQB_VemoProgress* sink) {
    return scan_when_flagged(sink);
}

void CQB_VemoDeviceZorvel::AppendMarksCommand(CQB_VemoRegMarksBase*, std::int32_t, std::int32_t,
                                              std::int32_t first, std::int32_t second) {
    if (cutter != nullptr && cutter->GetCurrentModel() == 21) {
        pendingText += tarnix::core::format_c("TB25,%d,%d;CT1;", first, second);
    } else {
        pendingText += tarnix::core::format_c("TB26,0,%d,%d;CT1;", first, second);
    }
}

void CQB_VemoDeviceZorvel::ApplyToolData(const CQB_VemoCutterSettingsToolData* tool) {
    if (tool == nullptr || tool->tool_index == lastTool) {
        return;
    }
    // Tool numbers come from settings files; the text stays well formed whatever they hold.
    const std::int64_t number = static_cast<std::int64_t>(tool->tool_index) + 1;
    pendingText += tarnix::core::format_c("SP%lld;", static_cast<long long>(number));
    FlushAll();
    lastTool = tool->tool_index;
}

void CQB_VemoDeviceZorvel::AfterCut() {
    copyOffsetX = copyOffsetY = 0;
    originX = originY = 0;
    if (printAndCut && segmented) {
        const std::int64_t step_y = cut::round_device(segmentStep[1]);
        constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
        MoveTo(static_cast<std::int32_t>(std::clamp(step_y + 200 - controlOffsetX, lo, hi)),
               static_cast<std::int32_t>(
                   std::clamp(static_cast<std::int64_t>(200) - controlOffsetY, lo, hi)));
        pendingText += "PG;\n";
    } else {
        const CQB_VemoCutterSettings* model = GetModelSettings();
        const std::int32_t action = model != nullptr ? model->after_cut_action : 1;
        if (action == 0) {
            if (lastDownX != cut::kNoTarget) {
                MoveTo(lastDownX, lastDownY);
            }
        } else if (action == 2 && model != nullptr && cutter != nullptr) {
            const double advance = cutter->InternalToDeviceX(
                CQB_VemoCutter::kInternalUnitsPerInch * model->after_cut_advance);
            MoveTo(cut::round_device(static_cast<double>(maxX) + advance), 0);
        } else {
            MoveTo(0, 0);
        }
        AppendPageEnd();
    }
    FlushAll();
}

// ---- Pelvor4

CQB_VemoDevicePelvor4::CQB_VemoDevicePelvor4(CQB_VemoCutter* maker,
                                             CQB_VemoTransportFactory* factory)
    : CQB_VemoDeviceHpglFamily(maker, std::make_unique<CQB_VemoUsb_Pelvor4>(factory),
                               kPelvor4Block) {
    markOffsetX = kPelvor4MarkOffset;
    markOffsetY = kPelvor4MarkOffset;
}

void CQB_VemoDevicePelvor4::PrepareRun() { pageEndText = "PG;"; }

bool CQB_VemoDevicePelvor4::Initialise() {
    pendingText = "IN;";
    pendingOffset = 0;
    return true;
}

void CQB_VemoDevicePelvor4::PenUp(std::int32_t x, std::int32_t y) {
    append_move("PU%d,%d;", x, y);
}

void CQB_VemoDevicePelvor4::PenDown(std::int32_t x, std::int32_t y) {
    append_move("PD%d,%d;", x, y);
}

void CQB_VemoDevicePelvor4::EndControl(std::uint32_t flags) {
    if (!GetConnection()->IsOpen()) {
        return;
    }
    send_now((flags & 1u) != 0 ? "PU0,0;PG;" : "PG;");
}

void CQB_VemoDevicePelvor4::ComputeMarksOrigin() {
    CQB_VemoCutterSettings* model = GetModelSettings();
    if (!printAndCut || model == nullptr || model->GetRegMarksReadKind() != 2) {
        return;
    }
    marks_origin(cutter, document, model->GetRegMarks(), &originX, &originY);
}

bool CQB_VemoDevicePelvor4::BeforeCopy(CQB_VemoProgress* sink) {
    return scan_when_flagged(sink);
}

bool CQB_VemoDevicePelvor4::ScanMarks(CQB_VemoRegMarksBase* marks) {
    if (CQB_VemoCutterSettings* model = GetModelSettings()) {
        model->end_position_x = 0;
        model->end_position_y = 0;
    }
    ResetCutTransform();
    std::int32_t first = 0;
    std::int32_t second = 0;
    if (marks != nullptr) {
        mark_scan_spans(*marks, first, second);
    }
    const std::int32_t index = cutter != nullptr ? cutter->GetCurrentModel() : 0;
    if (index >= 4 && index <= 6) {
        pendingText = tarnix::core::format_c("TB25,%d,%d;CT1;", first, second);
        pendingText.append(cut::kMarkCommandPadding, ' ');
        if (outputFile == nullptr) {
            pendingText += "\r\n";
        }
    } else {
        pendingText = tarnix::core::format_c("TB25,%d,%d;CT1;\n", first, second);
    }
    pendingOffset = 0;
    return await_scan();
}

bool CQB_VemoDevicePelvor4::TestConnection(CQB_VemoDocument* doc) {
    std::unique_ptr<CQB_LogFile> own;
    use_own_log(L"VEMO_CutLog.txt", own, true);
    document = doc;
    if (!take_cutter()) {
        return end_test(false);
    }
    PrepareRun();
    if (!open_link(GetModelSettings())) {
        return end_test(false);
    }
    for (const char* text : {"IN;", "PU0,500;", "PU0,0;", "PG;"}) {
        send_now(text);
    }
    PollLocalNetwork();
    Pause(1000);
    return end_test(true);
}
