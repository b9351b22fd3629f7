// Sealing of the secret settings (network password, account tokens) under a per-user key.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarnix::core {

// How a value sealed by an earlier version is opened: a key derived from a password and salt.
struct LegacySealKey {
    std::string password;
    std::string salt;
    std::uint32_t iterations = 0;
};

// Seals under the user's own random key and opens what it sealed; opening falls back to the
// legacy key for values sealed the old way. Nothing is ever stored in clear.
class SecretSealer {
public:
    virtual ~SecretSealer() = default;
    virtual bool Seal(const std::vector<std::uint8_t>& plain,
                      std::vector<std::uint8_t>& sealed) = 0;
    virtual bool Open(const std::vector<std::uint8_t>& sealed, const LegacySealKey& legacy,
                      std::vector<std::uint8_t>& plain) = 0;
};

// Sealed blocks (AES-256 in counter mode with a PBKDF2 tag) under the user's key file; the
// legacy key is derived from the legacy password and salt.
class UserKeySealer : public SecretSealer {
public:
    bool Seal(const std::vector<std::uint8_t>& plain, std::vector<std::uint8_t>& sealed) override;
    bool Open(const std::vector<std::uint8_t>& sealed, const LegacySealKey& legacy,
              std::vector<std::uint8_t>& plain) override;
};

// The sealer in use, a UserKeySealer unless another one was set; null restores it.
SecretSealer* secret_sealer();
void set_secret_sealer(std::unique_ptr<SecretSealer> sealer);

inline constexpr std::size_t kUserSealKeyBytes = 32;
// The user's sealing key in "settings.key" in the user's data folder (0600, owner only), made
// from the system's random source on first use when `create` is set. False when it can neither
// be read nor made.
bool load_or_create_user_seal_key(std::array<std::uint8_t, kUserSealKeyBytes>& key, bool create);

}  // namespace tarnix::core
