// Companion-app jobs: a 50 MB cut-job frame fed in 1,460-byte chunks against a plain copy of the
// same chunks into one buffer, and a session of 10,000 data elements read against libxml2
// parsing the same text alone.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstring>
#include <string>
#include <vector>

#include "cutting/drivers/local_network_jobs.h"

namespace {

constexpr std::size_t kFrameBytes = 50u * 1000u * 1000u;
constexpr std::size_t kChunk = 1460;

const std::string& big_frame() {
    static const std::string frame = [] {
        std::string f = "cmd:cutjob;" + std::to_string(kFrameBytes) + ";";
        f.append(kFrameBytes, 'x');
        return f;
    }();
    return frame;
}

void BM_FeedFrameInChunks(benchmark::State& state) {
    const std::string& frame = big_frame();
    for (auto _ : state) {
        CQB_VemoLocalNetworkReceiver receiver;
        // The payload is not XML: the frame is framed and handed over, nothing is cut.
        int handed = 0;
        receiver.command_callback = [&](std::int32_t, std::unique_ptr<CQB_VemoLocalNetworkCommand>) {
            ++handed;
            return true;
        };
        for (std::size_t at = 0; at < frame.size(); at += kChunk) {
            receiver.Feed(frame.data() + at, std::min(kChunk, frame.size() - at));
        }
        benchmark::DoNotOptimize(handed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(BM_FeedFrameInChunks)->Unit(benchmark::kMillisecond);

void BM_PlainCopyOfChunks(benchmark::State& state) {
    const std::string& frame = big_frame();
    for (auto _ : state) {
        std::vector<std::uint8_t> buffer;
        for (std::size_t at = 0; at < frame.size(); at += kChunk) {
            const std::size_t n = std::min(kChunk, frame.size() - at);
            const auto* p = reinterpret_cast<const std::uint8_t*>(frame.data() + at);
            buffer.insert(buffer.end(), p, p + n);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(BM_PlainCopyOfChunks)->Unit(benchmark::kMillisecond);

const std::string& big_session() {
    static const std::string text = [] {
        std::string s = "<xml version=\"1.0\" encoding=\"UTF-8\">\n<vemo_cut_session>\n"
                        "<cutter company=\"TestCo\" model=\"M2\" >\n</cutter>\n";
        for (int i = 0; i < 10000; ++i) {
            // "PU1000,2000;PD1100,2100;" in Base64.
            s += "<data c=\"UFUxMDAwLDIwMDA7UEQxMTAwLDIxMDA7\" />\n";
        }
        return s + "</vemo_cut_session>\n</xml>\n";
    }();
    return text;
}

void BM_ReadSession(benchmark::State& state) {
    const std::string& text = big_session();
    for (auto _ : state) {
        CQB_VemoLocalNetworkCommand_CutJob job;
        job.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(job.chunks.size());
    }
}
BENCHMARK(BM_ReadSession)->Unit(benchmark::kMillisecond);

void BM_LibxmlParseAlone(benchmark::State& state) {
    const std::string& text = big_session();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
}
BENCHMARK(BM_LibxmlParseAlone)->Unit(benchmark::kMillisecond);

}  // namespace
