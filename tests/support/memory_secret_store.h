// A keyring in memory for tests, which can also play a desktop without one.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/sys/secret_store.h"

namespace tarnix::test {

class MemorySecretStore : public platform::SecretStore {
public:
    explicit MemorySecretStore(bool available = true) : available_(available) {}

    bool IsAvailable() override { return available_; }
    bool Store(const std::string& name, const std::string&, const std::string& secret) override {
        std::lock_guard<std::mutex> hold(lock_);
        if (!available_) {
            return false;
        }
        secrets_[name] = secret;
        return true;
    }
    bool Lookup(const std::string& name, std::string& secret) override {
        std::lock_guard<std::mutex> hold(lock_);
        secret.clear();
        const auto it = secrets_.find(name);
        if (!available_ || it == secrets_.end()) {
            return false;
        }
        secret = it->second;
        return true;
    }
    bool Remove(const std::string& name) override {
        std::lock_guard<std::mutex> hold(lock_);
        secrets_.erase(name);
        return available_;
    }

    std::map<std::string, std::string> Secrets() const {
        std::lock_guard<std::mutex> hold(lock_);
        return secrets_;
    }

private:
    const bool available_;
    mutable std::mutex lock_;
    std::map<std::string, std::string> secrets_;
};

}  // namespace tarnix::test
