// What the program's display tests share: a window manager of their own, the program started on
// the display and waited for, its headless twin, and pixel counts of the pictures they save.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/x_server.h"
#include "tests/support/script_run.h"

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif
#ifndef TARNIX_SWEEP_OUTPUT
#error "TARNIX_SWEEP_OUTPUT must name the folder the pictures go to"
#endif

namespace tarnix::test::display {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Text anti-aliasing aside, the two pictures of a window agree.
inline constexpr int kChannelTolerance = 32;
inline constexpr double kMaxDifferingShare = 0.005;
// Windows take a while under the sanitizers.
inline constexpr auto kWindowWait = std::chrono::seconds(90);
inline constexpr auto kExitWait = std::chrono::seconds(60);

// The window manager, ended with the test; false when it does not come up.
class WindowManager {
public:
    ~WindowManager() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool start(Display* d, const std::string& display_name, const fs::path& home) {
        pid_ = fork();
        if (pid_ == 0) {
            setenv("DISPLAY", display_name.c_str(), 1);
            setenv("HOME", home.c_str(), 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        // A manager that runs announces itself on the root window.
        const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < deadline) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            Atom type = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType,
                                   &type, &format, &count, &after, &data) == Success &&
                data) {
                XFree(data);
                if (count > 0) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    pid_t pid_ = -1;
};

// The program's exit code once it ended; asked again after that it answers the same.
class Program {
public:
    explicit Program(pid_t pid) : pid_(pid) {}
    pid_t pid() const { return pid_; }

    std::optional<int> ended() {
        int status = 0;
        if (!code_ && waitpid(pid_, &status, WNOHANG) == pid_) {
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return code_;
    }

    std::optional<int> wait_for_exit(std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        while (!ended() && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!ended()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            return std::nullopt;
        }
        return code_;
    }

private:
    pid_t pid_;
    std::optional<int> code_;
};

// A corner of both pictures: the whole picture when none is given, else the bottom-left corner
// of this size (a bar along the bottom of main windows of different sizes).
struct Corner {
    int width = 0;
    int height = 0;
    // The top-left corner instead of the bottom-left one.
    bool at_top = false;
};

// A rectangle of a picture, in its pixels; empty when its width is 0.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool holds(int px, int py) const {
        return width > 0 && px >= x && px < x + width && py >= y && py < y + height;
    }
};

// The share of pixels that differ by more than the tolerance in any channel, the pixels of
// `left_out` not counted; -1 when the pictures cannot be read or differ in size (or are smaller
// than the corner).
inline double differing_share(const fs::path& a, const fs::path& b, std::string* why,
                              Corner corner = {}, PixelRect left_out = {}) {
    cairo_surface_t* pa = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* pb = cairo_image_surface_create_from_png(b.c_str());
    double share = -1;
    const auto size = [](cairo_surface_t* p) {
        return std::to_string(cairo_image_surface_get_width(p)) + "x" +
               std::to_string(cairo_image_surface_get_height(p));
    };
    if (cairo_surface_status(pa) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_status(pb) != CAIRO_STATUS_SUCCESS) {
        *why = "a picture is missing";
    } else if (corner.width == 0 &&
               (cairo_image_surface_get_width(pa) != cairo_image_surface_get_width(pb) ||
                cairo_image_surface_get_height(pa) != cairo_image_surface_get_height(pb))) {
        *why = "sizes differ: " + size(pa) + " against " + size(pb);
    } else if (corner.width > 0 && (std::min(cairo_image_surface_get_width(pa),
                                             cairo_image_surface_get_width(pb)) < corner.width ||
                                    std::min(cairo_image_surface_get_height(pa),
                                             cairo_image_surface_get_height(pb)) < corner.height)) {
        *why = "smaller than the corner: " + size(pa) + " and " + size(pb);
    } else {
        const int width = corner.width > 0 ? corner.width : cairo_image_surface_get_width(pa);
        const int height = corner.width > 0 ? corner.height : cairo_image_surface_get_height(pa);
        const int top_a = corner.at_top ? 0 : cairo_image_surface_get_height(pa) - height;
        const int top_b = corner.at_top ? 0 : cairo_image_surface_get_height(pb) - height;
        long differing = 0;
        long compared = 0;
        for (int y = 0; y < height; ++y) {
            const auto* ra = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(pa) +
                (top_a + y) * cairo_image_surface_get_stride(pa));
            const auto* rb = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(pb) +
                (top_b + y) * cairo_image_surface_get_stride(pb));
            for (int x = 0; x < width; ++x) {
                if (left_out.holds(x, top_a + y)) {
                    continue;
                }
                ++compared;
                for (int shift : {0, 8, 16}) {
                    const int ca = static_cast<int>((ra[x] >> shift) & 0xff);
                    const int cb = static_cast<int>((rb[x] >> shift) & 0xff);
                    if (std::abs(ca - cb) > kChannelTolerance) {
                        ++differing;
                        break;
                    }
                }
            }
        }
        share = compared > 0 ? static_cast<double>(differing) / static_cast<double>(compared) : 0;
    }
    cairo_surface_destroy(pa);
    cairo_surface_destroy(pb);
    return share;
}

// Starts the program on the server with run.script of `home`, which is also its home; its
// output goes to out.txt there.
inline pid_t start_on_display(const XServer& server, const fs::path& home) {
    const pid_t app = fork();
    if (app == 0) {
        use_program_environment(server, home);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        const int log = open((home / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, 1);
        dup2(log, 2);
        const std::string script = (home / "run.script").string();
        execl(TARNIX_APP_PATH, TARNIX_APP_PATH, "--nosplash", "--script", script.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return app;
}

// The headless run of run.script in `home`, with the same data folder as on the display.
inline std::string headless_command(const fs::path& home) {
    return "XDG_DATA_HOME='" + (home / "data").string() + "' " +
           headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, home);
}

// The dark pixels of `rect` of a loaded picture (below 96 on average over the channels).
inline int dark_pixels_of(cairo_surface_t* p, const PixelRect& rect) {
    int count = 0;
    const int right = std::min(cairo_image_surface_get_width(p), rect.x + rect.width);
    const int bottom = std::min(cairo_image_surface_get_height(p), rect.y + rect.height);
    for (int y = std::max(rect.y, 0); y < bottom; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(p) + y * cairo_image_surface_get_stride(p));
        for (int x = std::max(rect.x, 0); x < right; ++x) {
            const std::uint32_t c = row[x];
            count += ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff) < 3 * 96;
        }
    }
    return count;
}

// Pixels darker than mid grey (text) in a rectangle given from the picture's bottom-left corner;
// -1 when the picture cannot be read.
inline int dark_pixels(const fs::path& path, int left, int right, int from_bottom, int to_bottom) {
    cairo_surface_t* p = cairo_image_surface_create_from_png(path.c_str());
    int count = -1;
    if (cairo_surface_status(p) == CAIRO_STATUS_SUCCESS) {
        const int height = cairo_image_surface_get_height(p);
        count = dark_pixels_of(p, {left, height - from_bottom, right - left, from_bottom - to_bottom});
    }
    cairo_surface_destroy(p);
    return count;
}

// The dark pixels of `rect` of a picture; -1 when it cannot be read.
inline int dark_pixels(const fs::path& path, const PixelRect& rect) {
    cairo_surface_t* p = cairo_image_surface_create_from_png(path.c_str());
    const int count = cairo_surface_status(p) == CAIRO_STATUS_SUCCESS ? dark_pixels_of(p, rect) : -1;
    cairo_surface_destroy(p);
    return count;
}

// A window of the server as the screen shows it.
struct ScreenWindow {
    Window id = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool contains(int x, int y) const {
        return x >= left && y >= top && x < left + width && y < top + height;
    }
};

inline std::string window_name(Display* d, Window w) {
    char* name = nullptr;
    std::string text;
    if (XFetchName(d, w, &name) && name) {
        text = name;
        XFree(name);
    }
    return text;
}

// The first mapped window, depth first, whose name is `name` (or begins with it when `prefix`):
// a manager's frames hold the program's windows one level down. No id when none is.
inline ScreenWindow mapped_window(Display* d, const std::string& name, bool prefix = false,
                                  Window under = 0, int depth = 0) {
    ScreenWindow found;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (depth > 4 ||
        !XQueryTree(d, under ? under : DefaultRootWindow(d), &root, &parent, &children, &count)) {
        return found;
    }
    for (unsigned i = 0; i < count && !found.id; ++i) {
        const std::string shown = window_name(d, children[i]);
        XWindowAttributes a;
        if ((prefix ? shown.rfind(name, 0) == 0 : shown == name) &&
            XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) {
            found.id = children[i];
            found.width = a.width;
            found.height = a.height;
            Window child = 0;
            XTranslateCoordinates(d, children[i], root, 0, 0, &found.left, &found.top, &child);
        } else {
            found = mapped_window(d, name, prefix, children[i], depth + 1);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

// The same once it shows: the manager maps a window a moment after the program does.
inline ScreenWindow mapped_window_when(Display* d, const std::string& name, bool prefix = false) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    ScreenWindow found = mapped_window(d, name, prefix);
    while (!found.id && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        found = mapped_window(d, name, prefix);
    }
    return found;
}

// The window a window tells the manager it belongs to (WM_TRANSIENT_FOR); 0 for none.
inline Window transient_for(Display* d, Window w) {
    Window owner = 0;
    return XGetTransientForHint(d, w, &owner) ? owner : 0;
}

// What the screen shows of a window's rectangle, one RGB pixel each.
inline std::vector<std::uint32_t> screen_pixels(Display* d, const ScreenWindow& w) {
    std::vector<std::uint32_t> pixels;
    XImage* image =
        XGetImage(d, DefaultRootWindow(d), w.left, w.top, static_cast<unsigned>(w.width),
                  static_cast<unsigned>(w.height), AllPlanes, ZPixmap);
    if (!image) {
        return pixels;
    }
    for (int y = 0; y < w.height; ++y) {
        for (int x = 0; x < w.width; ++x) {
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff));
        }
    }
    XDestroyImage(image);
    return pixels;
}

// The share of pixels that differ by more than the tolerance in a channel; 1 when the sizes do.
inline double differing_share(const std::vector<std::uint32_t>& a,
                              const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size() || a.empty()) {
        return 1;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((a[i] >> shift) & 0xff) -
                         static_cast<int>((b[i] >> shift) & 0xff)) > kChannelTolerance) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(a.size());
}

// A person's click at a point of the screen, through the server's input.
inline void screen_click(Display* d, int x, int y) {
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
}

// A person's press of a key, held with `modifier` when one is given, to the window that has
// the keyboard.
inline void screen_key(Display* d, KeySym key, KeySym modifier = 0) {
    const KeyCode held = modifier ? XKeysymToKeycode(d, modifier) : 0;
    const KeyCode code = XKeysymToKeycode(d, key);
    if (held) {
        XTestFakeKeyEvent(d, held, True, CurrentTime);
    }
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (held) {
        XTestFakeKeyEvent(d, held, False, CurrentTime);
    }
    XSync(d, False);
}

// The screen's work area as the window manager announces it (_NET_WORKAREA), else the screen.
inline ScreenWindow work_area(Display* d) {
    ScreenWindow area{0, 0, 0, DisplayWidth(d, DefaultScreen(d)),
                      DisplayHeight(d, DefaultScreen(d))};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WORKAREA", False), 0, 4,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data) {
        if (format == 32 && count == 4) {
            const auto* values = reinterpret_cast<const long*>(data);
            area = {0, static_cast<int>(values[0]), static_cast<int>(values[1]),
                    static_cast<int>(values[2]), static_cast<int>(values[3])};
        }
        XFree(data);
    }
    return area;
}

// Why a window does not lie wholly in the work area with its middle on the work area's middle
// (within what a manager's frame moves it); empty when it does.
inline std::string off_the_middle_of(const ScreenWindow& w, const ScreenWindow& area) {
    constexpr int kFrame = 40;
    const bool inside = w.left >= area.left && w.top >= area.top &&
                        w.left + w.width <= area.left + area.width &&
                        w.top + w.height <= area.top + area.height;
    const bool middle = std::abs(2 * w.left + w.width - 2 * area.left - area.width) <= 2 * kFrame &&
                        std::abs(2 * w.top + w.height - 2 * area.top - area.height) <= 2 * kFrame;
    if (inside && middle) {
        return {};
    }
    return std::to_string(w.width) + "x" + std::to_string(w.height) + " at " +
           std::to_string(w.left) + "," + std::to_string(w.top) +
           (inside ? " off the middle of " : " not inside ") + std::to_string(area.width) + "x" +
           std::to_string(area.height) + " at " + std::to_string(area.left) + "," +
           std::to_string(area.top);
}

}  // namespace tarnix::test::display
