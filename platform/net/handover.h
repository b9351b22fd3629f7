// The hand-over socket of the main window: the message other processes send (a 32-bit kind, a
// 32-bit byte length, both little-endian, then UTF-16LE text) and the Unix-domain listener that
// only lets the same user in.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tarnix::platform {

// A payload above this is refused without being read.
inline constexpr std::size_t kHandoverPayloadLimit = 64 * 1024;
inline constexpr std::size_t kHandoverHeaderSize = 8;

enum class HandoverError {
    kNone,
    kIncomplete,   // fewer bytes than the header or the length says
    kTooLong,      // payload above kHandoverPayloadLimit
    kOddLength,    // not whole UTF-16 units
    kEmbeddedNul,  // a NUL before the end (one terminating NUL is allowed)
    kBadUtf16,     // an unpaired surrogate
};

struct HandoverMessage {
    std::uint32_t kind = 0;
    std::wstring text;
};

// The payload alone (as WM_COPYDATA carries it) to wide text; the output is only set on success.
HandoverError decode_handover_text(const std::uint8_t* data, std::size_t size, std::wstring* text);
// One message from the front of `data`; `used` is how many bytes it took.
HandoverError read_handover_message(const std::uint8_t* data, std::size_t size,
                                    HandoverMessage* message, std::size_t* used);
std::vector<std::uint8_t> write_handover_message(std::uint32_t kind, const std::wstring& text);
const char* handover_error_text(HandoverError error);

// The uid of a connected Unix-domain peer (SO_PEERCRED); false when it cannot be had.
bool local_peer_uid(int fd, uid_t* uid);

// A listening Unix-domain stream socket at `path` (a stale socket there is replaced); -1 with
// `error` set when it cannot be made. The caller keeps the folder private.
int listen_local(const std::string& path, std::string* error);
// A connected socket to `path`, or -1.
int connect_local(const std::string& path);

// Reads one message from a connected peer: the peer's uid is checked first (same user only),
// then the header, then at most kHandoverPayloadLimit bytes. Reads wait at most `timeout_ms`
// each so that a silent peer cannot hold the caller.
class HandoverReader {
public:
    using UidReader = std::function<bool(int fd, uid_t* uid)>;
    enum class Result { kMessage, kOtherUser, kBadMessage, kClosed };

    // Tests fake the credentials check; the default asks the kernel.
    explicit HandoverReader(UidReader uid_reader = local_peer_uid, int timeout_ms = 500);
    Result read(int fd, HandoverMessage* message, HandoverError* error);

private:
    UidReader uid_reader_;
    int timeout_ms_;
};

// Watches a listening socket on its own thread and hands each accepted connection to the
// callback (on that thread); the callback owns the descriptor. Stops and closes the listener
// when destroyed.
class HandoverListener {
public:
    HandoverListener() = default;
    ~HandoverListener();
    HandoverListener(const HandoverListener&) = delete;
    HandoverListener& operator=(const HandoverListener&) = delete;

    // Listens at `path` and starts watching; false with `error` set when it cannot.
    bool start(const std::string& path, std::function<void(int fd)> on_connection,
               std::string* error);
    void stop();
    bool running() const { return thread_.joinable(); }

private:
    int listener_ = -1;
    int stop_pipe_[2] = {-1, -1};
    std::thread thread_;
    std::string path_;
};

}  // namespace tarnix::platform
