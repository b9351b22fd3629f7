// The hand-over message format and the same-user Unix-domain listener.
#include "platform/net/handover.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sys/byte_order.h"

namespace tarnix::platform {

namespace {

// Reads exactly `size` bytes; false on end, error or time-out.
bool read_exact(int fd, std::uint8_t* data, std::size_t size, int timeout_ms) {
    std::size_t done = 0;
    while (done < size) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeout_ms);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        const ssize_t n = ::recv(fd, data + done, size - done, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool fill_address(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address->sun_path)) {
        return false;
    }
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

HandoverError decode_handover_text(const std::uint8_t* data, std::size_t size,
                                   std::wstring* text) {
    if (size > kHandoverPayloadLimit) {
        return HandoverError::kTooLong;
    }
    if (size % 2 != 0) {
        return HandoverError::kOddLength;
    }
    std::size_t units = size / 2;
    if (units > 0 && data[2 * (units - 1)] == 0 && data[2 * (units - 1) + 1] == 0) {
        --units;
    }
    std::wstring out;
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t unit = data[2 * i] | (static_cast<std::uint32_t>(data[2 * i + 1]) << 8);
        if (unit == 0) {
            return HandoverError::kEmbeddedNul;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return HandoverError::kBadUtf16;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= units) {
                return HandoverError::kBadUtf16;
            }
            const std::uint32_t low =
                data[2 * (i + 1)] | (static_cast<std::uint32_t>(data[2 * (i + 1) + 1]) << 8);
            if (low < 0xDC00 || low > 0xDFFF) {
                return HandoverError::kBadUtf16;
            }
            out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(unit));
    }
    *text = std::move(out);
    return HandoverError::kNone;
}

HandoverError read_handover_message(const std::uint8_t* data, std::size_t size,
                                    HandoverMessage* message, std::size_t* used) {
    if (size < kHandoverHeaderSize) {
        return HandoverError::kIncomplete;
    }
    const std::uint32_t kind = load_le32(data);
    const std::uint32_t length = load_le32(data + 4);
    if (length > kHandoverPayloadLimit) {
        return HandoverError::kTooLong;
    }
    if (size - kHandoverHeaderSize < length) {
        return HandoverError::kIncomplete;
    }
    std::wstring text;
    const HandoverError error = decode_handover_text(data + kHandoverHeaderSize, length, &text);
    if (error != HandoverError::kNone) {
        return error;
    }
    message->kind = kind;
    message->text = std::move(text);
    *used = kHandoverHeaderSize + length;
    return HandoverError::kNone;
}

std::vector<std::uint8_t> write_handover_message(std::uint32_t kind, const std::wstring& text) {
    std::vector<std::uint8_t> units;
    for (wchar_t c : text) {
        std::uint32_t v = static_cast<std::uint32_t>(c);
        if (v >= 0x10000) {
            v -= 0x10000;
            const std::uint32_t high = 0xD800 + (v >> 10);
            const std::uint32_t low = 0xDC00 + (v & 0x3FF);
            units.insert(units.end(), {static_cast<std::uint8_t>(high), static_cast<std::uint8_t>(high >> 8),
                                       static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(low >> 8)});
        } else {
            units.insert(units.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
        }
    }
    std::vector<std::uint8_t> out;
    append_le32(out, kind);
    append_le32(out, static_cast<std::uint32_t>(units.size()));
    out.insert(out.end(), units.begin(), units.end());
    return out;
}

const char* handover_error_text(HandoverError error) {
    switch (error) {
        case HandoverError::kNone: return "no error";
        case HandoverError::kIncomplete: return "the message is incomplete";
        case HandoverError::kTooLong: return "the payload is over 64 KiB";
        case HandoverError::kOddLength: return "the payload has an odd length";
        case HandoverError::kEmbeddedNul: return "the payload holds a NUL";
        case HandoverError::kBadUtf16: return "the payload is not valid UTF-16";
    }
    return "unknown error";
}

bool local_peer_uid(int fd, uid_t* uid) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials)) {
        return false;
    }
    *uid = credentials.uid;
    return true;
}

namespace {

// A new Unix-domain stream socket with its address filled; -1 when the path does not fit or no
// socket can be had.
int new_local_socket(const std::string& path, sockaddr_un* address, std::string* error) {
    if (!fill_address(path, address)) {
        *error = "the socket path is too long";
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::strerror(errno);
    }
    return fd;
}

}  // namespace

int listen_local(const std::string& path, std::string* error) {
    sockaddr_un address{};
    const int fd = new_local_socket(path, &address, error);
    if (fd < 0) {
        return -1;
    }
    // A socket left by an earlier run is replaced; anything else at the path is kept.
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
        ::unlink(path.c_str());
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        *error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

int connect_local(const std::string& path) {
    sockaddr_un address{};
    std::string error;
    const int fd = new_local_socket(path, &address, &error);
    if (fd < 0) {
        return -1;
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

HandoverReader::HandoverReader(UidReader uid_reader, int timeout_ms)
    : uid_reader_(std::move(uid_reader)), timeout_ms_(timeout_ms) {}

HandoverReader::Result HandoverReader::read(int fd, HandoverMessage* message,
                                            HandoverError* error) {
    *error = HandoverError::kNone;
    uid_t uid = 0;
    if (!uid_reader_ || !uid_reader_(fd, &uid) || uid != ::geteuid()) {
        return Result::kOtherUser;
    }
    std::uint8_t header[kHandoverHeaderSize];
    if (!read_exact(fd, header, sizeof(header), timeout_ms_)) {
        return Result::kClosed;
    }
    const std::uint32_t length = load_le32(header + 4);
    if (length > kHandoverPayloadLimit) {
        *error = HandoverError::kTooLong;
        return Result::kBadMessage;
    }
    std::vector<std::uint8_t> bytes(header, header + sizeof(header));
    bytes.resize(kHandoverHeaderSize + length);
    if (!read_exact(fd, bytes.data() + kHandoverHeaderSize, length, timeout_ms_)) {
        *error = HandoverError::kIncomplete;
        return Result::kBadMessage;
    }
    std::size_t used = 0;
    *error = read_handover_message(bytes.data(), bytes.size(), message, &used);
    return *error == HandoverError::kNone ? Result::kMessage : Result::kBadMessage;
}

HandoverListener::~HandoverListener() {
    stop();
}

bool HandoverListener::start(const std::string& path, std::function<void(int fd)> on_connection,
                             std::string* error) {
    stop();
    listener_ = listen_local(path, error);
    if (listener_ < 0) {
        return false;
    }
    if (::pipe2(stop_pipe_, O_CLOEXEC) != 0) {
        *error = std::strerror(errno);
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    path_ = path;
    thread_ = std::thread([this, on_connection = std::move(on_connection)] {
        for (;;) {
            pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            if (fds[1].revents != 0) {
                return;
            }
            if (fds[0].revents & POLLIN) {
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    on_connection(fd);
                }
            }
        }
    });
    return true;
}

void HandoverListener::stop() {
    if (thread_.joinable()) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(stop_pipe_[1], &byte, 1);
        thread_.join();
    }
    for (int& fd : stop_pipe_) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
        ::unlink(path_.c_str());
    }
}

}  // namespace tarnix::platform
