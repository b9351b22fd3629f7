// The desktop's keyring for secrets the program keeps between runs (account passwords).
#pragma once

#include <memory>
#include <string>

namespace tarnix::platform {

// Secrets by name. A store that is not available keeps nothing: every call answers false and
// the caller must not fall back to keeping the secret anywhere else.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual bool IsAvailable() = 0;
    // Replaces the secret kept under `name`; `label` is what the keyring shows the user.
    virtual bool Store(const std::string& name, const std::string& label,
                       const std::string& secret) = 0;
    // False and `secret` empty when nothing is kept under `name`.
    virtual bool Lookup(const std::string& name, std::string& secret) = 0;
    // True when nothing is kept under `name` afterwards.
    virtual bool Remove(const std::string& name) = 0;
};

// The Secret Service of the desktop session (libsecret) unless another store was set; null
// restores it.
SecretStore& secret_store();
void set_secret_store(std::unique_ptr<SecretStore> store);

}  // namespace tarnix::platform
