// The keyring through libsecret's Secret Service client.
#include "platform/sys/secret_store.h"

#include <libsecret/secret.h>

#include <mutex>

namespace tarnix::platform {

namespace {

const SecretSchema* tarnix_schema() {
    static const SecretSchema schema = {
        "com.holvane.Tarnix.Secret",
        SECRET_SCHEMA_NONE,
        {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Without a session bus every call fails at once; the error is only dropped.
class SecretServiceStore : public SecretStore {
public:
    bool IsAvailable() override {
        GError* error = nullptr;
        SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
        if (error != nullptr) {
            g_error_free(error);
        }
        if (service == nullptr) {
            return false;
        }
        g_object_unref(service);
        return true;
    }

    bool Store(const std::string& name, const std::string& label,
               const std::string& secret) override {
        GError* error = nullptr;
        const gboolean stored = secret_password_store_sync(
            tarnix_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
            &error, "name", name.c_str(), nullptr);
        if (error != nullptr) {
            g_error_free(error);
        }
        return stored != FALSE;
    }

    bool Lookup(const std::string& name, std::string& secret) override {
        secret.clear();
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(tarnix_schema(), nullptr, &error, "name",
                                                   name.c_str(), nullptr);
        if (error != nullptr) {
            g_error_free(error);
        }
        if (found == nullptr) {
            return false;
        }
        secret = found;
        secret_password_free(found);
        return true;
    }

    bool Remove(const std::string& name) override {
        GError* error = nullptr;
        secret_password_clear_sync(tarnix_schema(), nullptr, &error, "name", name.c_str(),
                                   nullptr);
        if (error != nullptr) {
            g_error_free(error);
            return false;
        }
        return true;
    }
};

std::mutex& store_lock() {
    static std::mutex lock;
    return lock;
}

std::unique_ptr<SecretStore>& store_slot() {
    static std::unique_ptr<SecretStore> store = std::make_unique<SecretServiceStore>();
    return store;
}

}  // namespace

SecretStore& secret_store() {
    std::lock_guard<std::mutex> hold(store_lock());
    return *store_slot();
}

void set_secret_store(std::unique_ptr<SecretStore> store) {
    std::lock_guard<std::mutex> hold(store_lock());
    store_slot() = store ? std::move(store) : std::make_unique<SecretServiceStore>();
}

}  // namespace tarnix::platform
