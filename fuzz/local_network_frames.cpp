// Fuzz target: a connection's byte stream through the frame parser, in chunks the first byte
// sizes, with every cut session and pairing answer it completes read; the stream must never
// hold more than its bounds allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cutting/drivers/local_network_jobs.h"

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
    return 0;
}
