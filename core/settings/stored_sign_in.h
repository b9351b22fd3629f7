// The kept sign-in of an online account: user name and account record in the settings store,
// the password in the desktop's keyring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/text/wstring.h"

// Account kinds: 0 the store's, 1 the library's.
struct CQB_StoredSignIn {
    CQB_WString user_name;
    CQB_WString password;
    std::vector<std::uint8_t> record;
};

// A longer account record is not kept.
inline constexpr std::size_t kMaxStoredSignInRecord = 4096;

// Reads what is kept for the kind; fields that are not kept stay empty. A password sealed into
// the settings by an earlier version is taken once and moved to the keyring. False when the
// settings key cannot be read.
bool LoadStoredSignIn(int kind, CQB_StoredSignIn& out);

// With a record (at most kMaxStoredSignInRecord bytes) and a non-empty user name and password,
// keeps all three; otherwise removes what is kept for the kind. Without a keyring the password
// is not kept (the user signs in again next time). False when the settings key cannot be
// written or the record is too long.
bool SaveStoredSignIn(int kind, const CQB_WString& user_name, const CQB_WString& password,
                      const std::vector<std::uint8_t>* record);
