// The texts the account server answers with, read into result codes and account data. Every
// reader takes any bytes and never reads past the length it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
// The request got no whole answer: no server listening, a connection closed early, a limit.
inline constexpr std::int32_t kAccountConnectionFailed = 6;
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

// The numbers of a reply split at ';' (empty pieces skipped), each read as a leading decimal
// (0 when a piece has none). A reply whose first piece does not start with a number has no
// number at all: an error page is no answer.
std::vector<std::int32_t> ReplyNumbers(const char* reply, std::size_t length);

// What a reply means to the request that reads it: the result code and the operation's answer.
struct AccountReplyReading {
    std::int32_t code = kAccountNoRequest;
    bool answer = false;
};

// An upload check reply. "150;N;i1;..;iN" names the designs already on the server; only
// indices below `checked` (the number of designs the check sent) are kept in `ids`, which the
// caller takes as its id list when `has_ids` is set. `now` reads it as the blocking check does:
// any other first number n gives n + 100, 0 alone succeeds.
struct UploadCheckReading : AccountReplyReading {
    bool has_ids = false;
    std::vector<std::int32_t> ids;
};
UploadCheckReading ReadUploadCheckReply(const char* reply, std::size_t length,
                                        std::int32_t checked, bool now);

// A design upload reply: a reply of the one byte "0" is accepted; otherwise UploadReplyResult.
// The worker's reading answers true for every non-empty reply; `now` answers true only for the
// accepted one (a 555 is no success).
AccountReplyReading ReadUploadReply(const char* reply, std::size_t length, bool now);

// A project upload check reply's code: its first number, kAccountNoRequest without one.
std::int32_t ProjectUploadCheckResult(const char* reply, std::size_t length);

// A project upload reply: "0" and 555 accepted, 222 and 333 as for designs, any other n is n.
AccountReplyReading ReadProjectUploadReply(const char* reply, std::size_t length);

// The account data in a successful sign-in reply (also the kept account record): fields
// "uid=", "num=", "key=" and "exp=" separated by ';', '&' or line ends, the key and its exponent
// in Base64. False, with `out` cleared, when the user number or the key is missing or out of
// bounds.
bool ParseAccountData(const char* reply, std::size_t length, CQB_VemoAccountData& out);

// The store's session token in a successful sign-in reply: the field "tok=" (separated as the
// account data's fields are). Empty when there is none, when it is longer than kMaxStoreToken
// or holds anything but letters, digits and "-._~": it goes into a cookie as it is.
inline constexpr std::size_t kMaxStoreToken = 256;
std::string StoreSessionToken(const char* reply, std::size_t length);
// The reply without its "tok=" fields (and their separators): what is kept as the account
// record, so that no session token lands in the settings.
std::vector<std::uint8_t> ReplyWithoutStoreToken(const char* reply, std::size_t length);

}  // namespace tarnix::library
