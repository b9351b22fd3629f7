// The kept sign-in of the two online accounts.
#include "core/settings/stored_sign_in.h"

#include <string>

#include "core/settings/app_settings.h"
#include "core/settings/prefs_manager.h"
#include "core/settings/settings_store.h"
#include "platform/sys/secret_store.h"

namespace {

struct KindNames {
    const wchar_t* user;
    const wchar_t* record;
    const char* secret;
};

KindNames names_of(int kind) {
    if (kind == 1) {
        return {L"share_username2", L"share_record2", "account-library"};
    }
    return {L"share_username", L"share_record", "account-store"};
}

CQB_WString& settings_user(int kind) {
    CQB_AppSettings& settings = GetAppSettings();
    return kind == 1 ? settings.share_username2 : settings.share_username;
}

// The password an earlier version sealed into the settings; emptied once taken, so the save at
// exit deletes the sealed value.
CQB_WString& settings_token(int kind) {
    CQB_AppSettings& settings = GetAppSettings();
    return kind == 1 ? settings.stoken2 : settings.stoken;
}

void wipe(std::string& text) {
    text.assign(text.size(), '\0');
    text.clear();
}

}  // namespace

bool LoadStoredSignIn(int kind, CQB_StoredSignIn& out) {
    out = CQB_StoredSignIn();
    const KindNames names = names_of(kind);
    CQB_PrefsManager prefs;
    if (!OpenProgramSettings(prefs, CQB_PrefsManager::kAccessRead)) {
        return false;
    }
    if (!prefs.ReadString(names.user, out.user_name)) {
        out.user_name.Set(L"");
    }
    std::vector<std::uint8_t> record;
    if (prefs.ReadBinaryWhole(names.record, record) > 0 &&
        record.size() <= kMaxStoredSignInRecord) {
        out.record = std::move(record);
    }
    tarnix::platform::SecretStore& secrets = tarnix::platform::secret_store();
    std::string secret;
    if (secrets.Lookup(names.secret, secret)) {
        out.password.SetUtf8(secret.c_str());
        wipe(secret);
    } else if (!settings_token(kind).IsEmpty() && !out.user_name.IsEmpty()) {
        out.password = settings_token(kind);
        const std::string moved = out.password.ToUtf8StdString();
        secrets.Store(names.secret, "Tarnix account " + out.user_name.ToUtf8StdString(), moved);
        settings_token(kind).Set(L"");
    }
    if (out.user_name.IsEmpty()) {
        out.password.Set(L"");
    }
    return true;
}

bool SaveStoredSignIn(int kind, const CQB_WString& user_name, const CQB_WString& password,
                      const std::vector<std::uint8_t>* record) {
    const KindNames names = names_of(kind);
    CQB_PrefsManager prefs;
    if (!OpenProgramSettings(prefs, CQB_PrefsManager::kAccessReadWrite)) {
        return false;
    }
    tarnix::platform::SecretStore& secrets = tarnix::platform::secret_store();
    settings_token(kind).Set(L"");
    if (record == nullptr || user_name.IsEmpty() || password.IsEmpty()) {
        prefs.DeleteValue(names.user);
        prefs.DeleteValue(names.record);
        secrets.Remove(names.secret);
        settings_user(kind).Set(L"");
        return true;
    }
    if (record->size() > kMaxStoredSignInRecord) {
        return false;
    }
    if (!prefs.WriteString(names.user, user_name.c_str()) ||
        !prefs.WriteBinary(names.record, record->data(),
                           static_cast<std::uint32_t>(record->size()))) {
        return false;
    }
    settings_user(kind) = user_name;
    std::string secret = password.ToUtf8StdString();
    if (!secrets.Store(names.secret, "Tarnix account " + user_name.ToUtf8StdString(), secret)) {
        // No keyring: the password is not kept anywhere, and an older one must not linger.
        secrets.Remove(names.secret);
    }
    wipe(secret);
    return true;
}
