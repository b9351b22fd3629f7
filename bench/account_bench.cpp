// Sealing a 50 MB design for upload (read, AES-256-CTR, HMAC-SHA256, write 0600) against
// openssl's AES-256-CTR of the same file, in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/security/digests.h"

namespace {

constexpr std::size_t kDesignBytes = 50u << 20;
constexpr const char* kHexKey =
    "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr const char* kHexIv = "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";

struct SealFiles {
    std::string folder;
    std::string design;
    std::string sealed;
};

const SealFiles& seal_files() {
    static const SealFiles files = [] {
        SealFiles made;
        made.folder = (std::filesystem::temp_directory_path() / "tarnix_account_bench").string();
        std::filesystem::create_directories(made.folder);
        made.design = made.folder + "/design.bin";
        made.sealed = made.folder + "/sealed.bin";
        std::vector<char> bytes(kDesignBytes);
        std::uint32_t x = 2463534242u;
        for (char& b : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = static_cast<char>(x);
        }
        std::ofstream(made.design, std::ios::binary).write(bytes.data(), bytes.size());
        return made;
    }();
    return files;
}

void BM_EncryptFileWithMac(benchmark::State& state) {
    const SealFiles& files = seal_files();
    std::uint8_t key[kSealKeySize];
    for (std::size_t i = 0; i < kSealKeySize; ++i) {
        key[i] = static_cast<std::uint8_t>(i);
    }
    const CQB_FilePath source(std::filesystem::path(files.design).wstring().c_str());
    const CQB_FilePath target(std::filesystem::path(files.sealed).wstring().c_str());
    for (auto _ : state) {
        if (!EncryptFileWithMac(key, source, target)) {
            state.SkipWithError("EncryptFileWithMac failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDesignBytes));
}
BENCHMARK(BM_EncryptFileWithMac)->Unit(benchmark::kMillisecond);

// The child process's time is wall time here: compare the real-time columns.
void BM_OpensslAes256Ctr(benchmark::State& state) {
    const SealFiles& files = seal_files();
    const std::string command = std::string("openssl enc -aes-256-ctr -K ") + kHexKey + " -iv " +
                                kHexIv + " -in '" + files.design + "' -out '" + files.sealed +
                                "' 2>/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("openssl (openssl) failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDesignBytes));
}
BENCHMARK(BM_OpensslAes256Ctr)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
