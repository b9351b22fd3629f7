// The built program under an X server: it shows its main window, and the window manager's close ends
// it with code 0.
// GoogleTest before Xlib: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace tarnix::test {
namespace {

using Clock = std::chrono::steady_clock;

// The program's first window takes a while under the sanitizers.
constexpr auto kWindowWait = std::chrono::seconds(60);
constexpr auto kExitWait = std::chrono::seconds(30);

// An X server for the test: the one DISPLAY names when it answers, else an Xvfb of our own.
class XServer {
public:
    ~XServer() {
        if (display_) {
            XCloseDisplay(display_);
        }
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
    }

    bool start() {
        if (const char* name = std::getenv("DISPLAY"); name && *name) {
            if ((display_ = XOpenDisplay(name))) {
                name_ = name;
                return true;
            }
        }
        return start_xvfb();
    }

    Display* display() const { return display_; }
    const std::string& name() const { return name_; }

private:
    // Xvfb writes its display number to the pipe once it accepts clients.
    bool start_xvfb() {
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
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        char c = 0;
        while (Clock::now() < deadline && poll(&p, 1, 200) >= 0) {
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

    Display* display_ = nullptr;
    std::string name_;
    pid_t xvfb_ = -1;
};

std::optional<std::string> title_of(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, net_name, 0, 256, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        std::string title(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        std::string title = name;
        XFree(name);
        return title;
    }
    return std::nullopt;
}

// A mapped window titled `title` anywhere below the root.
Window find_window(Display* d, Window under, const std::string& title, int depth = 0) {
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (depth > 4 || !XQueryTree(d, under, &root, &parent, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(d, children[i], &attributes) &&
            attributes.map_state == IsViewable && title_of(d, children[i]) == title) {
            found = children[i];
        } else {
            found = find_window(d, children[i], title, depth + 1);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

// The exit status once the child ends within the wait; none when it is still running.
std::optional<int> wait_for_exit(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < deadline) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

TEST(AppDisplay, MainWindowShowsAndItsCloseEndsTheProgram) {
    XServer server;
    if (!server.start()) {
        GTEST_SKIP() << "no X display could be started";
    }
    Display* d = server.display();
    // Windows come and go while the tree is walked: an error there is no failure (Xlib's own
    // handler would end the test program).
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int event, error, major, minor;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        GTEST_SKIP() << "the X server has no XTEST extension";
    }
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tarnix_display_" + std::to_string(getpid()));
    std::filesystem::create_directories(home);

    const pid_t app = fork();
    if (app == 0) {
        setenv("DISPLAY", server.name().c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        setenv("TMPDIR", home.c_str(), 1);
        // GTK, GLib and D-Bus keep process-wide allocations for good when GTK starts.
        setenv("LSAN_OPTIONS",
               "suppressions=" TARNIX_SOURCE_DIR
               "/tests/data/display/lsan_gtk.supp"
               ":print_suppressions=0",
               1);
        execl(TARNIX_APP_PATH, TARNIX_APP_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(app, 0);

    Window main_window = 0;
    const auto deadline = Clock::now() + kWindowWait;
    while (!main_window && Clock::now() < deadline) {
        if (waitpid(app, nullptr, WNOHANG) == app) {
            break;
        }
        main_window = find_window(d, DefaultRootWindow(d), "Tarnix");
        if (!main_window) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (!main_window) {
        kill(app, SIGKILL);
        waitpid(app, nullptr, 0);
        std::filesystem::remove_all(home);
        FAIL() << "the main window did not appear";
    }
    // The window manager's close, as the title bar's close box sends it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = main_window;
    close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, main_window, False, NoEventMask, &close);
    XSync(d, False);

    const std::optional<int> code = wait_for_exit(app, kExitWait);
    if (!code) {
        kill(app, SIGKILL);
        waitpid(app, nullptr, 0);
    }
    std::filesystem::remove_all(home);
    ASSERT_TRUE(code) << "the program did not end after the close";
    EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace tarnix::test
