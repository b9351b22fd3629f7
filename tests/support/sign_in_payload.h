// What a test account server reads from a sign-in request: the payload its body carries.
#pragma once

#include <string>

#include "core/streams/base64.h"
#include "tests/support/loopback_http_server.h"

namespace tarnix::test {

// The decoded payload of a "v1=" body ("s1@NAME:s2@PASSWORD:s4@..:s5@.."); empty for another
// body.
inline std::string sign_in_payload_of(const HttpTestRequest& request) {
    const std::string encoded = request.body.rfind("v1=", 0) == 0 ? request.body.substr(3) : "";
    CQB_Base64Buffer buffer;
    buffer.Decode(encoded.data(), encoded.size());
    return std::string(buffer.Bytes().begin(), buffer.Bytes().end());
}

}  // namespace tarnix::test
