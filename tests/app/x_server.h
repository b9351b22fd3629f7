// An X server for the program's display tests: the one DISPLAY names, or an Xvfb of the test's
// own (so a window manager started on it disturbs no one else), and the environment the program
// runs in on it.
#pragma once

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarnix::test {

class XServer {
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() {
        if (display_) {
            XCloseDisplay(display_);
        }
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
    }

    // The server DISPLAY names when it answers, else an Xvfb of our own.
    bool start() {
        if (const char* name = std::getenv("DISPLAY"); name && *name) {
            if ((display_ = XOpenDisplay(name))) {
                name_ = name;
                return true;
            }
        }
        return start_own();
    }

    // Xvfb writes its display number to the pipe once it accepts clients.
    bool start_own() {
        int fds[2];
        if (pipe(fds) != 0) {
            return false;
        }
        xvfb_ = fork();
        if (xvfb_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (xvfb_ < 0) {
            close(fds[0]);
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        char c = 0;
        while (std::chrono::steady_clock::now() < deadline && poll(&p, 1, 200) >= 0) {
            if (!(p.revents & (POLLIN | POLLHUP))) {
                continue;
            }
            if (read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number.push_back(c);
        }
        close(fds[0]);
        if (number.empty()) {
            return false;
        }
        name_ = ":" + number;
        display_ = XOpenDisplay(name_.c_str());
        return display_ != nullptr;
    }

    Display* display() const { return display_; }
    const std::string& name() const { return name_; }

private:
    Display* display_ = nullptr;
    std::string name_;
    pid_t xvfb_ = -1;
};

// For the program's process, before it runs: the server's display and `home` as its home,
// settings and temporary folder.
inline void use_program_environment(const XServer& server, const std::filesystem::path& home) {
    setenv("DISPLAY", server.name().c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("TMPDIR", home.c_str(), 1);
    // GTK, GLib and D-Bus keep process-wide allocations for good when GTK starts.
    setenv("LSAN_OPTIONS",
           "suppressions=" TARNIX_SOURCE_DIR "/tests/data/display/lsan_gtk.supp:print_suppressions=0",
           1);
}

}  // namespace tarnix::test
