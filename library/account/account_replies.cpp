#include "library/account/account_replies.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "core/streams/base64.h"

void CQB_VemoAccountData::Clear() {
    user_id.Set(L"");
    user_number = 0;
    server_key = CQB_RsaPublicKey();
}

namespace tarnix::library {

namespace {

// The fields of an account record, each with the separator behind it (the last may have
// none).
std::vector<std::string_view> account_record_pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(";&\r\n", start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

// A piece without its separator.
std::string_view account_record_field(std::string_view piece) {
    if (!piece.empty() && std::string_view(";&\r\n").find(piece.back()) != std::string_view::npos) {
        piece.remove_suffix(1);
    }
    return piece;
}

// n + base within the 32-bit range.
std::int32_t offset_code(std::int32_t n, std::int32_t base) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(
        std::int64_t{n} + base, std::numeric_limits<std::int32_t>::max()));
}

// The codes of a short reply n: those of 222 and 333, else n + base.
std::int32_t short_reply_code(std::int32_t n, std::int32_t code_222, std::int32_t code_333,
                              std::int32_t base) {
    if (n == 222) {
        return code_222;
    }
    if (n == 333) {
        return code_333;
    }
    return offset_code(n, base);
}

// Whether LeadingDecimal finds digits at the start (after blanks and a sign).
bool starts_with_number(const char* text, std::size_t length) {
    std::size_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) {
        ++i;
    }
    if (i < length && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    return i < length && text[i] >= '0' && text[i] <= '9';
}

bool decode_bounded(std::string_view text, std::size_t max_bytes, std::vector<std::uint8_t>& out) {
    // Base64 grows by a third: a longer text cannot fit.
    if (text.empty() || text.size() > (max_bytes + 2) / 3 * 4) {
        return false;
    }
    CQB_Base64Buffer buffer;
    if (!buffer.Decode(text.data(), text.size()) || buffer.Size() == 0 ||
        buffer.Size() > max_bytes) {
        return false;
    }
    out = buffer.Bytes();
    return true;
}

}  // namespace

std::int32_t LeadingDecimal(const char* text, std::size_t length) {
    std::size_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) {
        ++i;
    }
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(kLimit, value * 10 + (text[i] - '0'));
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t SignInReplyResult(const char* reply, std::size_t length) {
    if (length == 0) {
        return kAccountFailed;
    }
    if (length >= 5) {
        return kAccountOk;
    }
    const std::int32_t n = LeadingDecimal(reply, length);
    if (n == 14) {
        return kAccountWrongCredentials;
    }
    return short_reply_code(n, kAccountNotActivated, kAccountRefused, 100);
}

std::int32_t UploadReplyResult(const char* reply, std::size_t length) {
    const std::int32_t n = LeadingDecimal(reply, length);
    if (n == 555) {
        return kAccountNoRequest;
    }
    return short_reply_code(n, kAccountCancelled, kAccountUploadRefused, 1000);
}

std::vector<std::int32_t> ReplyNumbers(const char* reply, std::size_t length) {
    std::vector<std::int32_t> numbers;
    std::size_t start = 0;
    while (start < length) {
        const char* piece = reply + start;
        const void* found = std::memchr(piece, ';', length - start);
        const std::size_t end =
            found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - reply)
                             : length;
        if (end > start) {
            if (numbers.empty() && !starts_with_number(piece, end - start)) {
                return numbers;
            }
            numbers.push_back(LeadingDecimal(piece, end - start));
        }
        start = end + 1;
    }
    return numbers;
}

UploadCheckReading ReadUploadCheckReply(const char* reply, std::size_t length,
                                        std::int32_t checked, bool now) {
    UploadCheckReading reading;
    const std::vector<std::int32_t> numbers = ReplyNumbers(reply, length);
    if (numbers.empty()) {
        return reading;
    }
    if (numbers[0] == kAccountFilesExist && numbers.size() >= 2) {
        // A list whose length disagrees with its own count is malformed in both readings:
        // answering 150 would offer the id list of an earlier check.
        if (static_cast<std::int64_t>(numbers.size()) == std::int64_t{numbers[1]} + 2) {
            reading.code = kAccountFilesExist;
            reading.has_ids = true;
            for (std::size_t i = 2; i < numbers.size(); ++i) {
                if (numbers[i] >= 0 && numbers[i] < checked) {
                    reading.ids.push_back(numbers[i]);
                }
            }
        }
        return reading;
    }
    const std::int32_t n = numbers[0];
    if (!now) {
        reading.code = n;
        reading.answer = true;
    } else if (n == kAccountOk) {
        reading.code = kAccountOk;
        reading.answer = true;
    } else {
        reading.code = offset_code(n, 100);
    }
    return reading;
}

AccountReplyReading ReadUploadReply(const char* reply, std::size_t length, bool now) {
    AccountReplyReading reading;
    if (length == 0) {
        return reading;
    }
    if (length == 1 && reply[0] == '0') {
        reading.code = kAccountOk;
        reading.answer = true;
        return reading;
    }
    reading.code = UploadReplyResult(reply, length);
    reading.answer = !now;
    return reading;
}

std::int32_t ProjectUploadCheckResult(const char* reply, std::size_t length) {
    const std::vector<std::int32_t> numbers = ReplyNumbers(reply, length);
    return numbers.empty() ? kAccountNoRequest : numbers[0];
}

AccountReplyReading ReadProjectUploadReply(const char* reply, std::size_t length) {
    AccountReplyReading reading;
    if (length == 0) {
        return reading;
    }
    reading.answer = true;
    const std::int32_t n = LeadingDecimal(reply, length);
    reading.code = n == 555 ? kAccountOk : short_reply_code(n, kAccountCancelled,
                                                            kAccountUploadRefused, 0);
    return reading;
}

bool ParseAccountData(const char* reply, std::size_t length, CQB_VemoAccountData& out) {
    out.Clear();
    bool has_number = false;
    for (const std::string_view piece : account_record_pieces(std::string_view(reply, length))) {
        const std::string_view field = account_record_field(piece);
        const std::size_t eq = field.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        const std::string_view key = field.substr(0, eq);
        const std::string_view value = field.substr(eq + 1);
        if (key == "uid") {
            if (value.size() > CQB_VemoAccountData::kMaxUserIdChars ||
                !out.user_id.SetUtf8(std::string(value).c_str())) {
                out.Clear();
                return false;
            }
        } else if (key == "num") {
            if (value.empty() || value.size() > 10 || value.find_first_not_of("0123456789") !=
                                                          std::string_view::npos) {
                out.Clear();
                return false;
            }
            const std::int64_t n = std::stoll(std::string(value));
            if (n > std::numeric_limits<std::int32_t>::max()) {
                out.Clear();
                return false;
            }
            out.user_number = static_cast<std::int32_t>(n);
            has_number = true;
        } else if (key == "key") {
            if (!decode_bounded(value, CQB_VemoAccountData::kMaxKeyBytes,
                                out.server_key.modulus)) {
                out.Clear();
                return false;
            }
        } else if (key == "exp") {
            if (!decode_bounded(value, CQB_VemoAccountData::kMaxExponentBytes,
                                out.server_key.exponent)) {
                out.Clear();
                return false;
            }
        }
    }
    if (!has_number || out.server_key.modulus.empty() || out.server_key.exponent.empty()) {
        out.Clear();
        return false;
    }
    return true;
}

std::string StoreSessionToken(const char* reply, std::size_t length) {
    if (reply == nullptr) {
        return {};
    }
    for (const std::string_view piece : account_record_pieces(std::string_view(reply, length))) {
        const std::string_view field = account_record_field(piece);
        if (field.substr(0, 4) != "tok=") {
            continue;
        }
        const std::string_view value = field.substr(4);
        const bool usable =
            !value.empty() && value.size() <= kMaxStoreToken &&
            std::all_of(value.begin(), value.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
            });
        return usable ? std::string(value) : std::string();
    }
    return {};
}

std::vector<std::uint8_t> ReplyWithoutStoreToken(const char* reply, std::size_t length) {
    std::vector<std::uint8_t> kept;
    if (reply == nullptr) {
        return kept;
    }
    kept.reserve(length);
    for (const std::string_view piece : account_record_pieces(std::string_view(reply, length))) {
        if (piece.substr(0, 4) != "tok=") {
            kept.insert(kept.end(), piece.begin(), piece.end());
        } else if (account_record_field(piece).size() == piece.size() && !kept.empty() &&
                   (kept.back() == ';' || kept.back() == '&')) {
            // The last field went: so does the separator before it.
            kept.pop_back();
        }
    }
    return kept;
}

}  // namespace tarnix::library
