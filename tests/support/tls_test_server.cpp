// The openssl tool started as a local HTTPS server, ready once it reports that it accepts.
#include "tests/support/tls_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/loopback_http_server.h"

extern char** environ;

namespace tarnix::test {

bool TlsTestServer::make_certificate() {
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " +
        folder_.at("key.pem") + " -out " + folder_.at("cert.pem") + " >/dev/null 2>&1";
    return std::system(make.c_str()) == 0;
}

TlsTestServer::TlsTestServer(Mode mode) {
    folder_.mkdir("files");
    const std::string cert = folder_.at("cert.pem");
    const std::string key = folder_.at("key.pem");
    ok_ = make_certificate();
    port_ = closed_loopback_port();
    const std::string accept = "127.0.0.1:" + std::to_string(port_);
    const std::string log = folder_.at("server.log");
    const std::string files = folder_.at("files");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, files.c_str());
    const char* how = mode == kFiles ? "-HTTP" : "-www";
    const char* argv[] = {"openssl", "s_server",  "-accept", accept.c_str(), "-cert", cert.c_str(),
                          "-key",    key.c_str(), how,       nullptr};
    ok_ = ok_ && posix_spawnp(&pid_, "openssl", &actions, nullptr, const_cast<char* const*>(argv),
                              environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; ok_ && i < 200; ++i) {
        if (folder_.read("server.log").find("ACCEPT") != std::string::npos) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ok_ = false;
}

TlsTestServer::TlsTestServer(LoopbackHttpServer::Handler handler) : handler_(std::move(handler)) {
    ok_ = make_certificate();
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    ok_ = ok_ && context != nullptr &&
          SSL_CTX_use_certificate_file(context, folder_.at("cert.pem").c_str(),
                                       SSL_FILETYPE_PEM) == 1 &&
          SSL_CTX_use_PrivateKey_file(context, folder_.at("key.pem").c_str(), SSL_FILETYPE_PEM) ==
              1;
    context_ = context;
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ok_ = ok_ && listener_ >= 0 &&
          ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          ::listen(listener_, 16) == 0 &&
          ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    port_ = ntohs(address.sin_port);
    if (ok_) {
        thread_ = std::thread([this] { serve_handler(); });
    }
}

std::vector<HttpTestRequest> TlsTestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void TlsTestServer::stall_after(const std::string& target) {
    std::lock_guard<std::mutex> lock(mutex_);
    stalled_.insert(target);
}

void TlsTestServer::serve_handler() {
    for (;;) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        serve_tls_client(client);
        ::close(client);
    }
}

void TlsTestServer::serve_tls_client(int client) {
    // A client that refuses the certificate or says nothing does not hold the server.
    timeval wait{2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    SSL* tls = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(tls, client);
    if (SSL_accept(tls) != 1) {
        SSL_free(tls);
        return;
    }
    const HttpTestRequest request = read_http_test_request(
        [tls](char* data, std::size_t size) {
            return static_cast<long>(SSL_read(tls, data, static_cast<int>(size)));
        });
    bool stall = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        stall = stalled_.count(request.target) > 0;
    }
    if (!request.method.empty()) {
        const std::string reply = handler_(request);
        std::size_t sent = 0;
        while (sent < reply.size()) {
            const int n = SSL_write(tls, reply.data() + sent, static_cast<int>(reply.size() - sent));
            if (n <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(n);
        }
        if (stall) {
            // Until the client gives up (or a generous bound passes).
            pollfd p{client, POLLIN, 0};
            ::poll(&p, 1, 60000);
        } else {
            SSL_shutdown(tls);
        }
    }
    SSL_free(tls);
}

TlsTestServer::~TlsTestServer() {
    if (listener_ >= 0) {
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) {
            thread_.join();
        }
        ::close(listener_);
    }
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

void TlsTestServer::serve(const std::string& name, const std::string& answer) const {
    folder_.write("files/" + name, answer);
}

}  // namespace tarnix::test
