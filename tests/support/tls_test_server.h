// An HTTPS server for tests: the openssl tool on 127.0.0.1 with a certificate it made itself.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "tests/support/temp_folder.h"

namespace tarnix::test {

class TlsTestServer {
public:
    // kStatusPage answers every request with the tool's own status page; kFiles answers
    // "/NAME" with the file NAME written by `serve`, which holds the whole HTTP answer.
    enum Mode { kStatusPage, kFiles };

    explicit TlsTestServer(Mode mode = kStatusPage);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    bool ok() const { return ok_; }
    std::string url(const std::string& path = "/") const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The certificate, for clients that are to trust it.
    std::string certificate() const { return folder_.at("cert.pem"); }
    void serve(const std::string& name, const std::string& answer) const;

private:
    TempFolder folder_;
    std::uint16_t port_ = 0;
    pid_t pid_ = -1;
    bool ok_ = false;
};

}  // namespace tarnix::test
