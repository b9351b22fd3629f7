// A small HTTP/1.1 server on 127.0.0.1 for tests: answers each request through a handler.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tarnix::test {

struct HttpTestRequest {
    std::string method;
    std::string target;
    std::string headers;  // the header lines as received, CR LF included
    std::string body;
    std::string raw;  // every byte read from the connection
    // The value of header `name` (ASCII case ignored), trimmed; empty when absent.
    std::string header(const std::string& name) const;
};

// One part of a multipart/form-data body: its field name, its file name (empty for a text field)
// and its bytes.
struct HttpFormPart {
    std::string name;
    std::string filename;
    std::string value;
};
// The parts of a multipart/form-data request in their order, split at the boundary its
// Content-Type names; empty when it is none.
std::vector<HttpFormPart> multipart_form_parts(const HttpTestRequest& request);
// The name and value pairs of an application/x-www-form-urlencoded body in their order, "+" and
// percent-escapes decoded.
std::vector<std::pair<std::string, std::string>> url_form_fields(const std::string& body);

// Reads one request (headers and a Content-Length body) through `receive`, which fills at most
// `size` bytes and answers how many, 0 or less when the peer is gone or silent.
HttpTestRequest read_http_test_request(const std::function<long(char* data, std::size_t size)>& receive);

// Listens on 127.0.0.1 on a free port from construction to destruction; one thread serves the
// connections one after another, each closed after its answer.
class LoopbackHttpServer {
public:
    // Returns the whole answer, status line included; empty closes without answering.
    using Handler = std::function<std::string(const HttpTestRequest&)>;

    explicit LoopbackHttpServer(Handler handler);
    // On another loopback address (127.0.0.2 stands for another host) and, when not 0, a given
    // port.
    LoopbackHttpServer(Handler handler, const std::string& address, std::uint16_t port = 0);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string url(const std::string& path = "/") const;
    std::vector<HttpTestRequest> requests() const;
    // Answers to `target` go out `bytes` at a time, a piece every `every`, until the answer is
    // sent, the client goes or the server ends.
    void drip(const std::string& target, std::size_t bytes, std::chrono::milliseconds every);

    // A plain answer with a Content-Length.
    static std::string answer(int status, const std::string& body,
                              const std::string& extra_headers = "");

private:
    void serve();
    void serve_one(int client);

    // The pace of the answer to `target`: 0 bytes is all at once.
    std::pair<std::size_t, std::chrono::milliseconds> pace_of(const std::string& target) const;

    Handler handler_;
    std::string address_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::vector<HttpTestRequest> requests_;
    std::vector<std::pair<std::string, std::pair<std::size_t, std::chrono::milliseconds>>> drips_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A loopback port on which nothing listens (bound once, then released).
std::uint16_t closed_loopback_port();

// A socket on 127.0.0.1 that listens but never accepts: connections queue and get no answer.
class SilentLoopbackListener {
public:
    SilentLoopbackListener() = default;
    ~SilentLoopbackListener();
    SilentLoopbackListener(const SilentLoopbackListener&) = delete;
    SilentLoopbackListener& operator=(const SilentLoopbackListener&) = delete;

    // Binds a free port and listens; a failure is a fatal test failure (wrap the call in
    // ASSERT_NO_FATAL_FAILURE).
    void open();
    std::uint16_t port() const { return port_; }

private:
    int listener_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace tarnix::test
