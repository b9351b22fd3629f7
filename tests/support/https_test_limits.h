// Shortened transfer limits and trust in the HTTPS test servers' certificates, for one test.
// Header only: for test programs that link the network code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/net/internet_http.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tls_test_server.h"

namespace tarnix::test {

// The defaults come back when it goes; clients made meanwhile trust the servers given.
class HttpsTestLimits {
public:
    explicit HttpsTestLimits(std::vector<const TlsTestServer*> servers,
                             std::uint64_t max_body_bytes = std::uint64_t{1} << 30) {
        std::string bundle;
        for (const TlsTestServer* server : servers) {
            bundle += server->certificate_pem();
        }
        folder_.write("trusted.pem", bundle);
        tarnix::core::HttpTransferLimits limits;
        limits.connect_timeout_ms = 2000;
        // The old stall rule: no byte for a second.
        limits.min_bytes_per_second = 1;
        limits.slow_seconds = 1;
        limits.max_body_bytes = max_body_bytes;
        limits.certificate_file = folder_.at("trusted.pem");
        tarnix::core::SetHttpTransferLimits(limits);
    }
    ~HttpsTestLimits() { tarnix::core::SetHttpTransferLimits({}); }
    HttpsTestLimits(const HttpsTestLimits&) = delete;
    HttpsTestLimits& operator=(const HttpsTestLimits&) = delete;

private:
    TempFolder folder_;
};

}  // namespace tarnix::test
