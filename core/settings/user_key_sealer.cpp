// The sealer of the secret settings: sealed blocks under the user's own key file.
#include <algorithm>
#include <array>

#include "core/security/digests.h"
#include "core/settings/secret_seal.h"

namespace tarnix::core {

namespace {

template <std::size_t N>
void wipe(std::array<std::uint8_t, N>& bytes) {
    std::fill(bytes.begin(), bytes.end(), 0);
    asm volatile("" : : "r"(bytes.data()) : "memory");
}

std::unique_ptr<std::uint8_t[]> open_with(const std::vector<std::uint8_t>& sealed,
                                          const std::uint8_t* key) {
    return DecryptBufferWithMac(sealed.data(), sealed.size(), key, false);
}

}  // namespace

bool UserKeySealer::Seal(const std::vector<std::uint8_t>& plain,
                         std::vector<std::uint8_t>& sealed) {
    std::array<std::uint8_t, kUserSealKeyBytes> key{};
    if (plain.size() > 0xFFFFFFFFu - kSealOverhead || !load_or_create_user_seal_key(key, true)) {
        return false;
    }
    std::unique_ptr<std::uint8_t[]> block;
    std::uint32_t length = 0;
    const bool ok = EncryptBufferWithMac(key.data(), plain.data(),
                                         static_cast<std::uint32_t>(plain.size()), block, &length);
    wipe(key);
    if (!ok || !block) {
        return false;
    }
    sealed.assign(block.get(), block.get() + length);
    return true;
}

bool UserKeySealer::Open(const std::vector<std::uint8_t>& sealed, const LegacySealKey& legacy,
                         std::vector<std::uint8_t>& plain) {
    if (sealed.size() < kSealOverhead) {
        return false;
    }
    std::unique_ptr<std::uint8_t[]> data;
    std::array<std::uint8_t, kUserSealKeyBytes> key{};
    if (load_or_create_user_seal_key(key, false)) {
        data = open_with(sealed, key.data());
    }
    wipe(key);
    if (!data && !legacy.password.empty()) {
        std::unique_ptr<std::uint8_t[]> old_key =
            DeriveKeyFromPassword(legacy.password.c_str(), legacy.salt.c_str(), legacy.iterations);
        if (old_key) {
            data = open_with(sealed, old_key.get());
            std::fill(old_key.get(), old_key.get() + kSealKeySize, 0);
        }
    }
    if (!data) {
        return false;
    }
    const std::size_t length = sealed.size() - kSealOverhead;
    plain.assign(data.get(), data.get() + length);
    std::fill(data.get(), data.get() + sealed.size(), 0);
    return true;
}

}  // namespace tarnix::core
