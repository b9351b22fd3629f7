// What the windowing layer asks of the host: native peers of top-level windows, waiting, monitors.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

namespace tarnix::platform {

struct Monitor {
    ::win::RECT rect;
    ::win::RECT work;
    bool primary = false;
};

enum class WaitResult { Ready, Timeout, Stuck };

class Backend {
public:
    virtual ~Backend() = default;

    // Native peers exist only for top-level and popup windows; child windows are ours alone.
    virtual void create_peer(::win::HWND hwnd) {}
    virtual void destroy_peer(::win::HWND hwnd) {}
    virtual void show_peer(::win::HWND hwnd, bool visible) {}
    virtual void move_peer(::win::HWND hwnd, const ::win::RECT& window_rect) {}
    virtual void set_peer_title(::win::HWND hwnd, const std::wstring& title) {}
    // The top-level's backing surface changed inside dirty (client coordinates).
    virtual void present(::win::HWND hwnd, const ::win::RECT& dirty) {}

    virtual std::vector<Monitor> monitors() const;
    // Shows a standard cursor (its IDC_ number) over the top-level window.
    virtual void set_cursor(::win::HWND top, int standard_cursor) {}
    // Sounds the alert of a message-box icon type (MB_ICON... or MB_OK).
    virtual void beep(unsigned type) {}

    // Called on a thread whose queue is empty: waits until has_work() turns true, until the
    // clock reaches deadline_ms (when given), or answers Stuck when neither can ever happen.
    // Input for the thread is fed into the queue from inside this call.
    virtual WaitResult wait(std::optional<std::uint64_t> deadline_ms) = 0;
    // Called from any thread after work arrived for a thread that may be waiting.
    virtual void wake() {}
    // Called by PeekMessage: handles what the host has ready without blocking.
    virtual void poll() {}
};

// The backend in use; a plain waiting one when none was installed.
Backend& backend();
// Installs the backend for the process (destroys the previous one); nullptr restores the plain one.
void set_backend(std::unique_ptr<Backend> backend);

}  // namespace tarnix::platform

namespace tarnix::platform {

// For backends: whether the calling thread has a message, a paint or a due timer waiting.
bool thread_has_work();
// For backends: blocks the calling thread until it has work or real_timeout_ms passed
// (negative: no limit). Answers whether it has work.
bool wait_for_work(long real_timeout_ms);

}  // namespace tarnix::platform
