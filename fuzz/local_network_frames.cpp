// Fuzz target: a connection's byte stream through the frame parser, in chunks the first byte
// sizes, with every cut session and pairing answer it completes read; the stream must never
// hold more than its bounds allow. The same stream then goes through the pairing of several
// connections on a clock that moves with it: no stranger pairs, none outlives its deadline.
#include <cstddef>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "core/net/local_network_server.h"
#include "cutting/drivers/local_network_jobs.h"
#include "platform/net/dns_sd.h"

namespace {

struct NoDisplay : tarnix::cutting::PairingCodeDisplay {
    void ShowPairingCode(std::int32_t) override {}
};

struct NoRunner : tarnix::cutting::ReceivedJobRunner {
    bool IsCutRunning() const override { return false; }
    bool StartReceivedJob(CQB_VemoCutter*,
                          std::unique_ptr<CQB_VemoLocalNetworkCommand_CutJob>) override {
        return false;
    }
};

// Chunks go to one of four connections, each chunk moving the clock by up to 8 s; the code is
// one no input can know, so a pairing is a fault.
void pair_strangers(const std::uint8_t* data, std::size_t size, std::size_t chunk) {
    namespace cut = tarnix::cutting;
    using Clock = cut::LocalNetworkJobs::Clock;
    tarnix::platform::DnsSd dns{tarnix::platform::DnsSdFunctions{}};
    CQB_LocalNetworkServerBonjour server{&dns};
    NoDisplay display;
    NoRunner runner;
    cut::LocalNetworkJobs jobs(display, runner);
    Clock::time_point now{std::chrono::hours(1)};
    jobs.SetClock([&now] { return now; });
    jobs.SetCodeSource([] { return 1000; });
    jobs.SetSharedText(CQB_WString(L"not in any input"));
    jobs.Attach(server);
    Clock::time_point opened[4];
    for (int c = 0; c < 4; ++c) {
        jobs.OnAccepted(c);
        opened[c] = now;
    }
    for (std::size_t at = 0; at < size; at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        const int connection = data[at] % 4;
        now += std::chrono::milliseconds(data[at] * 32);
        jobs.CloseExpired();
        if (jobs.ReceiverOf(connection) == nullptr) {
            jobs.OnAccepted(connection);
            opened[connection] = now;
        }
        jobs.OnData(connection, data + at, n);
        for (int c = 0; c < 4; ++c) {
            if (jobs.IsPaired(c) ||
                (jobs.ReceiverOf(c) != nullptr && now - opened[c] > cut::kPairingDeadline)) {
                std::abort();
            }
        }
    }
    jobs.Detach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) {
        return 0;
    }
    const std::size_t chunk = 1 + data[0] % 64;
    ++data;
    --size;
    CQB_VemoLocalNetworkReceiver receiver;
    receiver.command_callback = [](std::int32_t kind,
                                   std::unique_ptr<CQB_VemoLocalNetworkCommand> command) {
        if (command != nullptr && command->kind != kind) {
            std::abort();
        }
        if (command != nullptr && command->kind == CQB_VemoLocalNetworkCommand::kAuth) {
            static_cast<CQB_VemoLocalNetworkCommand_Auth&>(*command).Verify(CQB_WString(L"x"));
        }
        return true;
    };
    for (std::size_t at = 0; at < size; at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        if (!receiver.Feed(data + at, n)) {
            break;
        }
        if (receiver.BufferCapacity() > tarnix::cutting::kMaxCutJobPayloadBytes) {
            std::abort();
        }
    }
    // The session reader on the whole input as well.
    CQB_VemoLocalNetworkCommand_CutJob job;
    job.Parse(data, size);
    CQB_WStringVector texts;
    job.ToPreparedTexts(texts);
    pair_strangers(data, size, chunk);
    return 0;
}
