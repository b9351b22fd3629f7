// The legacy Cricut driver: building, sending with acknowledgements, the status query, closing.
#include "cutting/drivers/device_cricut.h"

#include <algorithm>
#include <chrono>

#include "core/system/debug_log.h"
#include "cutting/catalogue/cutter_cricut.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/commands/command_base.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/jobs/cut_path_sorter.h"
#include "document/doc/document.h"

namespace cut = tarnix::cutting;

namespace {

constexpr std::uint8_t kStatusPrepare[] = {4, 33, 0, 0, 0};
constexpr std::uint8_t kStatusQuery[] = {4, 20, 0, 0, 0};
constexpr std::size_t kMaxStatusLength = 10;
constexpr std::size_t kStatusLength = 4;

}  // namespace

CQB_VemoDeviceCricut::CQB_VemoDeviceCricut()
    : CQB_VemoDevice(nullptr), ownCutter_(std::make_unique<CQB_VemoCutter_Cricut>()) {}

CQB_VemoDeviceCricut::~CQB_VemoDeviceCricut() {
    Close();
    // The own cutter must not outlive the pointer to it.
    cutter = nullptr;
}

std::unique_ptr<CQB_VemoCommandBuilderBase> CQB_VemoDeviceCricut::CreateCommandBuilder() {
    return std::make_unique<CQB_VemoCommandBuilder2>(ownCutter_->GetModelSettings());
}

void CQB_VemoDeviceCricut::SetLink(std::unique_ptr<cut::CricutLink> link) {
    link_ = std::move(link);
}

void CQB_VemoDeviceCricut::ReceiveBytes(const std::uint8_t* bytes, std::size_t count) {
    if (bytes == nullptr || count == 0) {
        return;
    }
    {
        std::lock_guard lock(replyLock_);
        for (std::size_t i = 0; i < count && replies_.size() < cut::kCricutMaxQueuedBytes; ++i) {
            replies_.push_back(bytes[i]);
        }
    }
    replyArrived_.notify_all();
}

std::size_t CQB_VemoDeviceCricut::QueuedReplyBytes() {
    std::lock_guard lock(replyLock_);
    return replies_.size();
}

void CQB_VemoDeviceCricut::write_bytes(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count && link_ != nullptr; ++i) {
        link_->WriteByte(bytes[i]);
    }
}

void CQB_VemoDeviceCricut::clear_replies() {
    std::lock_guard lock(replyLock_);
    replies_.clear();
}

bool CQB_VemoDeviceCricut::wait_for_bytes(std::size_t count, std::uint32_t timeout_ms) {
    std::unique_lock lock(replyLock_);
    return replyArrived_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                  [&] { return replies_.size() >= count; });
}

std::vector<std::uint8_t> CQB_VemoDeviceCricut::take_bytes(std::size_t count) {
    std::lock_guard lock(replyLock_);
    const std::size_t n = std::min(count, replies_.size());
    std::vector<std::uint8_t> out(replies_.begin(),
                                  replies_.begin() + static_cast<std::ptrdiff_t>(n));
    replies_.erase(replies_.begin(), replies_.begin() + static_cast<std::ptrdiff_t>(n));
    return out;
}

bool CQB_VemoDeviceCricut::wait_for_ack(std::int32_t code) {
    if (code == cut::kCricutCodeNoAck) {
        return true;
    }
    if (!wait_for_bytes(1, ackTimeoutMs)) {
        return false;
    }
    const std::vector<std::uint8_t> length = take_bytes(1);
    const std::size_t n = length.empty() ? 0 : length[0];
    if (n > 1 && !wait_for_bytes(n - 1, ackTimeoutMs)) {
        return false;
    }
    take_bytes(n);
    return true;
}

bool CQB_VemoDeviceCricut::CheckStatus() {
    statusTimedOut = false;
    write_bytes(kStatusPrepare, sizeof kStatusPrepare);
    Pause(500);
    clear_replies();
    write_bytes(kStatusQuery, sizeof kStatusQuery);
    if (!wait_for_bytes(1, statusTimeoutMs)) {
        statusTimedOut = true;
        return false;
    }
    const std::vector<std::uint8_t> length = take_bytes(1);
    const std::size_t n = length.empty() ? 0 : length[0];
    if (n == 0 || n > kMaxStatusLength) {
        return false;
    }
    if (!wait_for_bytes(n, statusTimeoutMs)) {
        statusTimedOut = true;
        return false;
    }
    const std::vector<std::uint8_t> reply = take_bytes(n);
    matLoaded = false;
    if (reply.size() != kStatusLength) {
        return false;
    }
    matLoaded = reply[3] != 0;
    return true;
}

bool CQB_VemoDeviceCricut::SendCommands(CQB_VemoProgress* sink) {
    progress = sink;
    std::size_t i = 0;
    bool cancelled = false;
    while (i < commands.size()) {
        if (Cancelled()) {
            cancelled = true;
            break;
        }
        if (sink != nullptr && sink->IsPaused()) {
            sink->ShowContinue();
            while (sink->IsPaused() && !Cancelled()) {
                Pause(1000);
            }
            if (Cancelled()) {
                cancelled = true;
                break;
            }
        }
        const cut::CricutCommand* command = &commands[i];
        LogMessage(log, "Cmd: %x", static_cast<unsigned>(command->code));
        if (command->code == cut::kCricutCodeSkip) {
            Pause(20);
            if (++i >= commands.size()) {
                break;
            }
            command = &commands[i];
        }
        if (command->code == cut::kCricutCodeStatusFirst) {
            CheckStatus();
            if (statusTimedOut) {
                errorCode = cut::kCutFailed;
                return false;
            }
        }
        // Emptied before the bytes go out: a reply may come back before the write returns.
        if (command->code != cut::kCricutCodeNoAck) {
            clear_replies();
        }
        write_bytes(command->bytes.data(), command->bytes.size());
        if (!wait_for_ack(command->code)) {
            LogMessage(log, "No reply to %x", static_cast<unsigned>(command->code));
            errorCode = cut::kCutFailed;
            return false;
        }
        Pause(10);
        if (sink != nullptr) {
            sink->Step(1);
        }
        ++i;
    }
    if (cancelled) {
        errorCode = cut::kCutCancelledByCutter;
        if (i < commands.size() && !commands.empty()) {
            const cut::CricutCommand& last = commands.back();
            write_bytes(last.bytes.data(), last.bytes.size());
            Pause(200);
        }
    }
    Pause(200);
    return true;
}

bool CQB_VemoDeviceCricut::BuildCommands(CQB_VemoDocument* doc, CQB_VemoProgress* sink) {
    if (builder == nullptr) {
        builder = CreateCommandBuilder();
    }
    builder->Clear();
    auto* legacy = static_cast<CQB_VemoCommandBuilder*>(builder.get());
    CQB_LogFile* job_log = jobList != nullptr ? jobList->log : nullptr;
    for_each_joined_job([&](CQB_VemoCutJob&, std::vector<CQB_VemoObject*>& objects) {
        if (jobFlag) {
            builder->SetKnife(false);
        }
        CQB_VemoCutObjectSorter sorter(doc, cutter);
        sorter.sort_objects(objects, job_log);
        ComputeOrigin();
        // Serpentine copies: the row direction turns after each row.
        legacy->copy_offset_x = 0;
        legacy->copy_offset_y = 0;
        for (std::int32_t row = 0; row < std::max(1, copiesDown); ++row) {
            const std::int32_t step = (row % 2 == 0) ? copyStepY : -copyStepY;
            for (std::int32_t across = 0; across < std::max(1, copiesAcross); ++across) {
                sorter.GenerateCommands(cutter, builder.get());
                if (across + 1 < copiesAcross) {
                    legacy->copy_offset_y += step;
                }
            }
            legacy->copy_offset_x += copyStepX;
        }
    });
    place_built_commands(sink);
    return true;
}

bool CQB_VemoDeviceCricut::RunCut(CQB_VemoCutterSettings* settings, CQB_VemoProgress* sink) {
    if (!CQB_VemoDevice::RunCut(settings, sink)) {
        return false;
    }
    cutter = ownCutter_.get();
    Message(cut::kMessageInitializing);
    // The driver writes nothing to files: refused before the chosen file is touched.
    if (GetOutputPath() != nullptr) {
        errorCode = cut::kCutFailed;
        return false;
    }
    BuildCommands(document, sink);
    // The builder records no commands of this protocol.
    commands.clear();
    if (!PrintDocument(document)) {
        errorCode = cut::kCutCutterNotFound;
        return false;
    }
    connectionOpen = true;
    clear_replies();
    if (!IsReady()) {
        errorCode = cut::kCutFailed;
        Close();
        return false;
    }
    if (!matLoaded) {
        errorCode = cut::kCutNoMat;
        Close();
        return false;
    }
    Message(cut::kMessageCutting);
    if (!SendCommands(sink)) {
        Close();
        return false;
    }
    Pause(2000);
    Close();
    return true;
}

bool CQB_VemoDeviceCricut::Close() {
    connectionOpen = false;
    if (link_ != nullptr) {
        link_->Close();
        link_.reset();
    }
    clear_replies();
    builder.reset();
    return true;
}
