// The loopback test server: accept, read one request (headers and Content-Length body), answer.
#include "tests/support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

namespace tarnix::test {

namespace {

int bind_loopback(std::uint16_t& port, const std::string& address = "127.0.0.1") {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Loopback only: anything outside 127.0.0.0/8 is refused.
    if (::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1 ||
        (ntohl(addr.sin_addr.s_addr) >> 24) != 127) {
        throw std::runtime_error("not a loopback address: " + address);
    }
    addr.sin_port = htons(port);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        throw std::runtime_error("cannot bind " + address);
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

std::vector<HttpFormPart> multipart_form_parts(const HttpTestRequest& request) {
    std::vector<HttpFormPart> parts;
    const std::string type = request.header("Content-Type");
    const std::size_t at = type.find("boundary=");
    if (type.rfind("multipart/form-data", 0) != 0 || at == std::string::npos) {
        return parts;
    }
    std::string boundary = type.substr(at + 9);
    if (!boundary.empty() && boundary.front() == '"') {
        boundary = boundary.substr(1, boundary.find('"', 1) - 1);
    }
    const std::string delimiter = "--" + boundary;
    const std::string& body = request.body;
    std::size_t start = body.find(delimiter);
    while (start != std::string::npos) {
        start += delimiter.size();
        if (body.compare(start, 2, "--") == 0) {
            break;
        }
        const std::size_t head = start + 2;
        const std::size_t head_end = body.find("\r\n\r\n", head);
        const std::size_t next = body.find("\r\n" + delimiter, head);
        if (head_end == std::string::npos || next == std::string::npos || head_end > next) {
            break;
        }
        const std::string headers = body.substr(head, head_end - head);
        const auto quoted = [&](const std::string& key) {
            const std::size_t k = headers.find(key + "=\"");
            if (k == std::string::npos) {
                return std::string();
            }
            const std::size_t from = k + key.size() + 2;
            return headers.substr(from, headers.find('"', from) - from);
        };
        parts.push_back({quoted("name"), quoted("filename"),
                         body.substr(head_end + 4, next - head_end - 4)});
        start = next + 2;
    }
    return parts;
}

std::vector<std::pair<std::string, std::string>> url_form_fields(const std::string& body) {
    const auto decode = [](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '+') {
                out += ' ';
            } else if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        const std::string pair = body.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        fields.emplace_back(decode(pair.substr(0, eq)),
                            eq == std::string::npos ? std::string() : decode(pair.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

std::string HttpTestRequest::header(const std::string& name) const {
    std::size_t start = 0;
    while (start < headers.size()) {
        std::size_t end = headers.find("\r\n", start);
        if (end == std::string::npos) {
            end = headers.size();
        }
        const std::string line = headers.substr(start, end - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && colon == name.size() &&
            ::strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            value.erase(value.find_last_not_of(" \t") + 1);
            return value;
        }
        start = end + 2;
    }
    return std::string();
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler)
    : LoopbackHttpServer(std::move(handler), "127.0.0.1") {}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, const std::string& address,
                                       std::uint16_t port)
    : handler_(std::move(handler)), address_(address), port_(port) {
    listener_ = bind_loopback(port_, address_);
    ::listen(listener_, 16);
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://" + address_ + ":" + std::to_string(port_) + path;
}

void LoopbackHttpServer::drip(const std::string& target, std::size_t bytes,
                              std::chrono::milliseconds every) {
    std::lock_guard<std::mutex> lock(mutex_);
    drips_.push_back({target, {bytes, every}});
}

std::pair<std::size_t, std::chrono::milliseconds> LoopbackHttpServer::pace_of(
    const std::string& target) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [dripped, pace] : drips_) {
        if (dripped == target) {
            return pace;
        }
    }
    return {0, std::chrono::milliseconds(0)};
}

std::vector<HttpTestRequest> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::string LoopbackHttpServer::answer(int status, const std::string& body,
                                       const std::string& extra_headers) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Answer\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extra_headers + "\r\n" + body;
}

void LoopbackHttpServer::serve() {
    for (;;) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        serve_one(client);
        ::close(client);
    }
}

HttpTestRequest read_http_test_request(
    const std::function<long(char* data, std::size_t size)>& receive) {
    HttpTestRequest request;
    std::size_t header_end = std::string::npos;
    std::size_t wanted = 0;
    char buffer[65536];
    for (;;) {
        const long n = receive(buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        request.raw.append(buffer, static_cast<std::size_t>(n));
        if (header_end == std::string::npos) {
            header_end = request.raw.find("\r\n\r\n");
            if (header_end == std::string::npos) {
                continue;
            }
            const std::size_t line_end = request.raw.find("\r\n");
            const std::string line = request.raw.substr(0, line_end);
            const std::size_t sp1 = line.find(' ');
            const std::size_t sp2 = line.find(' ', sp1 + 1);
            if (sp1 == std::string::npos || sp2 == std::string::npos) {
                break;
            }
            request.method = line.substr(0, sp1);
            request.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
            request.headers = request.raw.substr(line_end + 2, header_end + 2 - (line_end + 2));
            wanted = std::strtoul(request.header("Content-Length").c_str(), nullptr, 10);
        }
        if (request.raw.size() >= header_end + 4 + wanted) {
            request.body = request.raw.substr(header_end + 4, wanted);
            break;
        }
    }
    return request;
}

void LoopbackHttpServer::serve_one(int client) {
    const HttpTestRequest request = read_http_test_request([client](char* data, std::size_t size) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) {
            return -1L;
        }
        return static_cast<long>(::recv(client, data, size, 0));
    });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
    }
    if (request.method.empty()) {
        return;
    }
    const std::string reply = handler_(request);
    const auto [piece, every] = pace_of(request.target);
    // A dripped answer's head goes at once: only its body trickles.
    std::size_t burst = piece == 0 ? reply.size() : reply.find("\r\n\r\n");
    burst = burst == std::string::npos ? reply.size() : std::min(reply.size(), burst + 4);
    std::size_t sent = 0;
    while (sent < reply.size()) {
        const ssize_t n = ::send(client, reply.data() + sent, burst - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(n);
        if (sent == burst && sent < reply.size()) {
            // The wait ends early when the client closes (or writes) or the server ends.
            pollfd p{client, POLLIN, 0};
            if (stopping_ || ::poll(&p, 1, static_cast<int>(every.count())) != 0 || stopping_) {
                break;
            }
            burst = std::min(reply.size(), sent + piece);
        }
    }
}

SilentLoopbackListener::~SilentLoopbackListener() {
    if (listener_ >= 0) {
        ::close(listener_);
    }
}

void SilentLoopbackListener::open() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener_, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener_, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

std::uint16_t closed_loopback_port() {
    std::uint16_t port = 0;
    const int fd = bind_loopback(port);
    ::close(fd);
    return port;
}

}  // namespace tarnix::test
