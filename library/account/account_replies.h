// The texts the account server answers with, read into result codes and account data. Every
// reader takes any bytes and never reads past the length it is given.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/security/digests.h"
#include "core/text/wstring.h"

// What the share requests need of the signed-in user.
struct CQB_VemoAccountData {
    // Bounds on what a reply may give.
    static constexpr std::size_t kMaxUserIdChars = 64;
    static constexpr std::size_t kMaxKeyBytes = 1024;
    static constexpr std::size_t kMaxExponentBytes = 16;

    CQB_WString user_id;
    std::int32_t user_number = 0;
    CQB_RsaPublicKey server_key;

    bool HasServerKey() const { return !server_key.modulus.empty(); }
    void Clear();
};

namespace tarnix::library {

// Result codes of the account requests.
inline constexpr std::int32_t kAccountOk = 0;
inline constexpr std::int32_t kAccountNotActivated = 1;
inline constexpr std::int32_t kAccountRefused = 2;
inline constexpr std::int32_t kAccountNotKept = 3;
inline constexpr std::int32_t kAccountWrongCredentials = 7;
inline constexpr std::int32_t kAccountFailed = 100;
inline constexpr std::int32_t kAccountFilesExist = 150;
inline constexpr std::int32_t kAccountNotReady = 152;
inline constexpr std::int32_t kAccountNoRequest = 1000;
inline constexpr std::int32_t kAccountCancelled = 1001;
inline constexpr std::int32_t kAccountUploadRefused = 1002;
inline constexpr std::int32_t kAccountNothingToCheck = 1003;

// The decimal number at the start of the text (blanks and one sign allowed before it); 0 when
// there is none. Kept within the 32-bit range.
std::int32_t LeadingDecimal(const char* text, std::size_t length);

// A sign-in reply: five bytes or more succeed; a shorter one is a code (14 wrong credentials,
// 222 not activated, 333 refused, n + 100 otherwise); an empty one fails.
std::int32_t SignInReplyResult(const char* reply, std::size_t length);

// An upload reply's code: 555 no request, 222 cancelled, 333 refused, n + 1000 otherwise.
std::int32_t UploadReplyResult(const char* reply, std::size_t length);

// The account data in a successful sign-in reply (also the kept account record): fields
// "uid=", "num=", "key=" and "exp=" separated by ';', '&' or line ends, the key and its exponent
// in Base64. False, with `out` cleared, when the user number or the key is missing or out of
// bounds.
bool ParseAccountData(const char* reply, std::size_t length, CQB_VemoAccountData& out);

}  // namespace tarnix::library
