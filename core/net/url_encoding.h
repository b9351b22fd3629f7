// Percent encoding of query texts and form bodies.
#pragma once

#include <memory>
#include <string>

// The UTF-8 bytes of `text` with every byte outside the unreserved set (letters, digits, "-",
// ".", "_", "~") written as "%" and two upper-case hexadecimal digits. Null gives null. The
// caller owns the result.
std::unique_ptr<wchar_t[]> PercentEncodeText(const wchar_t* text);

namespace tarnix::core {

// The bytes of `bytes` percent-encoded as above.
std::string percent_encode(const std::string& bytes);

// An "a=b&c=d" body with every name and value percent-encoded; "&" and the first "=" of each
// pair are kept as separators.
std::string encode_form_body(const std::string& body);

}  // namespace tarnix::core
