// The built program under an X server: it shows its main window with the mat and the bars around
// it, and the window manager's close ends it with code 0.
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

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/x_server.h"

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace tarnix::test {
namespace {

using Clock = std::chrono::steady_clock;

// The program's first window takes a while under the sanitizers.
constexpr auto kWindowWait = std::chrono::seconds(60);
constexpr auto kExitWait = std::chrono::seconds(30);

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
        // The title goes on with the current design's name.
        const std::optional<std::string> shown = title_of(d, children[i]);
        if (XGetWindowAttributes(d, children[i], &attributes) &&
            attributes.map_state == IsViewable && shown && shown->rfind(title, 0) == 0) {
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

struct Rgb {
    int r, g, b;
};

// The window's pixels as the X server holds them.
class Shot {
public:
    Shot(Display* d, Window w) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, w, &a)) {
            image_ = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        }
    }
    ~Shot() {
        if (image_) {
            XDestroyImage(image_);
        }
    }
    bool ok() const { return image_ != nullptr; }
    int width() const { return image_->width; }
    int height() const { return image_->height; }
    Rgb at(int x, int y) const {
        const unsigned long p = XGetPixel(image_, x, y);
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                static_cast<int>(p & 0xff)};
    }
    bool near(int x, int y, Rgb c, int tolerance = 8) const {
        const Rgb p = at(x, y);
        return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
               std::abs(p.b - c.b) <= tolerance;
    }
    bool dark(int x, int y) const {
        const Rgb p = at(x, y);
        return p.r + p.g + p.b < 3 * 90;
    }
    // Rows of which at least 60 % are the colour, from `from` towards `to`, counting the columns
    // left of `right` (all of them by default).
    std::vector<int> rows_of(Rgb c, int from, int to, int right = -1) const {
        const int columns = right < 0 ? width() : std::min(right, width());
        std::vector<int> rows;
        for (int y = std::max(0, from); y < std::min(height(), to); ++y) {
            int n = 0;
            for (int x = 0; x < columns; ++x) {
                n += near(x, y, c) ? 1 : 0;
            }
            if (n * 10 >= columns * 6) {
                rows.push_back(y);
            }
        }
        return rows;
    }
    // Dark pixels between two rows.
    int dark_between(int top, int bottom) const {
        int n = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = 0; x < width(); ++x) {
                n += dark(x, y) ? 1 : 0;
            }
        }
        return n;
    }

private:
    XImage* image_ = nullptr;
};

// What a person sees of the main window: the mat with its cutting area, the quick bar with its
// captions, the tool palette and the status bar with the zoom box's text.
void expect_main_window_look(const Shot& shot) {
    const Rgb mat{195, 218, 234};
    const Rgb bar{153, 153, 153};
    const Rgb palette{204, 204, 204};
    const int w = shot.width();
    const int h = shot.height();
    // The mat's body: its bounding box, and white cutting-area pixels inside it.
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (shot.near(x, y, mat)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GE(right - left + 1, 100) << "mat body width";
    EXPECT_GE(bottom - top + 1, 100) << "mat body height";
    int white = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            white += shot.near(x, y, {255, 255, 255}, 4) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 100) << "white cutting area inside the mat";
    // The quick bar: grey rows near the top, with dark caption and icon pixels among them.
    const std::vector<int> quick = shot.rows_of(bar, 0, h / 3);
    ASSERT_FALSE(quick.empty()) << "no quick bar along the top";
    EXPECT_GT(shot.dark_between(quick.front(), quick.back() + 12), 20) << "quick bar captions";
    // The palette: a column of its grey at the left below the quick bar.
    int palette_rows = 0;
    for (int y = quick.back() + 1; y < h; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (shot.near(x, y, palette)) {
                ++palette_rows;
                break;
            }
        }
    }
    EXPECT_GT(palette_rows, 200) << "tool palette along the left";
    // The status bar: grey rows near the bottom, with the zoom box's dark digits. A first start
    // floats the design library window over the right half of the window's bottom.
    const std::vector<int> status = shot.rows_of(bar, h - 60, h, w / 2);
    ASSERT_FALSE(status.empty()) << "no status bar along the bottom";
    EXPECT_GT(shot.dark_between(status.front() - 6, status.back()), 5) << "zoom box text";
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
        use_program_environment(server, home);
        // With a project named, the window shows its mat rather than the welcome page.
        execl(TARNIX_APP_PATH, TARNIX_APP_PATH, TARNIX_SOURCE_DIR "/tests/data/project/objects.plyx5",
              static_cast<char*>(nullptr));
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
    // Painted once the start-up's last steps are through.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    {
        const Shot shot(d, main_window);
        EXPECT_TRUE(shot.ok());
        if (shot.ok()) {
            expect_main_window_look(shot);
        }
    }
    // The window manager's close, as the title bar's close box sends it.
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
