// An HTTPS server for tests: the openssl tool on 127.0.0.1 with a certificate it made itself.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {

class TlsTestServer {
public:
    // kStatusPage answers every request with the tool's own status page; kFiles answers
    // "/NAME" with the file NAME written by `serve`, which holds the whole HTTP answer.
    enum Mode { kStatusPage, kFiles };

    explicit TlsTestServer(Mode mode = kStatusPage);
    // Answers each request through `handler`, as LoopbackHttpServer does, over TLS on a thread
    // of its own; the certificate names 127.0.0.1 and localhost.
    explicit TlsTestServer(LoopbackHttpServer::Handler handler);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    bool ok() const { return ok_; }
    std::string url(const std::string& path = "/", const std::string& host = "127.0.0.1") const {
        return "https://" + host + ":" + std::to_string(port_) + path;
    }
    // "https://127.0.0.1:PORT", as an account origin is set.
    std::string origin() const { return url(""); }
    // The certificate, for clients that are to trust it.
    std::string certificate() const { return folder_.at("cert.pem"); }
    std::string certificate_pem() const { return folder_.read("cert.pem"); }
    void serve(const std::string& name, const std::string& answer) const;

    // Handler mode: the requests read so far, and targets whose answer is sent and whose
    // connection is then held open, silent, until the client drops it.
    std::vector<HttpTestRequest> requests() const;
    void stall_after(const std::string& target);

private:
    bool make_certificate();
    void serve_handler();
    void serve_tls_client(int client);

    TempFolder folder_;
    LoopbackHttpServer::Handler handler_;
    int listener_ = -1;
    void* context_ = nullptr;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<HttpTestRequest> requests_;
    std::set<std::string> stalled_;
    std::uint16_t port_ = 0;
    pid_t pid_ = -1;
    bool ok_ = false;
};

}  // namespace tarnix::test
