// CQB_VemoDeviceCricut: the legacy Cricut protocol driver: commands sent byte by byte over a link,
// each acknowledged through a reply queue that the link's reader fills.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "cutting/drivers/cutter_device.h"

class CQB_VemoCutter_Cricut;

namespace tarnix::cutting {

// Bounded waits for the machine's replies; a wait that runs out stops the run with error 1.
inline constexpr std::uint32_t kCricutAckTimeoutMs = 5000;
inline constexpr std::uint32_t kCricutStatusTimeoutMs = 3000;
// Received bytes kept at most; the machine's replies are a few bytes each.
inline constexpr std::size_t kCricutMaxQueuedBytes = 4096;
// Command codes with a meaning of their own.
inline constexpr std::int32_t kCricutCodeStatusFirst = 1;
inline constexpr std::int32_t kCricutCodeNoAck = 6;
inline constexpr std::int32_t kCricutCodeSkip = 9;

// The byte link to a machine. Its reader hands every byte received to the driver's
// ReceiveBytes, from any thread.
class CricutLink {
public:
    virtual ~CricutLink() = default;
    virtual bool WriteByte(std::uint8_t byte) = 0;
    // Stops the reader (waiting for it a bounded time) and closes the line.
    virtual void Close() {}
};

struct CricutCommand {
    std::int32_t code = 0;
    std::vector<std::uint8_t> bytes;
};

}  // namespace tarnix::cutting

class CQB_VemoDeviceCricut : public CQB_VemoDevice {
public:
    CQB_VemoDeviceCricut();
    ~CQB_VemoDeviceCricut() override;

    // Nothing to open without a link.
    bool PrintDocument(CQB_VemoDocument* document) override { return link_ != nullptr; }
    bool Close() override;
    bool RunCut(CQB_VemoCutterSettings* settings, CQB_VemoProgress* sink) override;
    std::unique_ptr<CQB_VemoCommandBuilderBase> CreateCommandBuilder() override;
    // Sends `commands` in order, each acknowledged; false with `errorCode` 1 when a reply does
    // not come in time.
    virtual bool SendCommands(CQB_VemoProgress* sink);

    bool BuildCommands(CQB_VemoDocument* doc, CQB_VemoProgress* sink);
    // Loads the mat state into `matLoaded`; false for a reply of another length or none.
    bool CheckStatus();
    void SetLink(std::unique_ptr<tarnix::cutting::CricutLink> link);
    // The reader's entry: bytes received, in order.
    void ReceiveBytes(const std::uint8_t* bytes, std::size_t count);
    CQB_VemoCutter_Cricut* GetOwnCutter() const { return ownCutter_.get(); }
    std::size_t QueuedReplyBytes();

    std::vector<tarnix::cutting::CricutCommand> commands;
    bool matLoaded = false;
    // Set when the last status check ran out of time.
    bool statusTimedOut = false;
    std::uint32_t ackTimeoutMs = tarnix::cutting::kCricutAckTimeoutMs;
    std::uint32_t statusTimeoutMs = tarnix::cutting::kCricutStatusTimeoutMs;

private:
    void write_bytes(const std::uint8_t* bytes, std::size_t count);
    void clear_replies();
    // Waits until `count` bytes are queued; false when the time runs out first.
    bool wait_for_bytes(std::size_t count, std::uint32_t timeout_ms);
    // Removes up to `count` bytes from the front of the queue.
    std::vector<std::uint8_t> take_bytes(std::size_t count);
    bool wait_for_ack(std::int32_t code);

    std::unique_ptr<CQB_VemoCutter_Cricut> ownCutter_;
    std::unique_ptr<tarnix::cutting::CricutLink> link_;
    std::mutex replyLock_;
    std::condition_variable replyArrived_;
    std::deque<std::uint8_t> replies_;
};
