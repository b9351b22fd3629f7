// The display sweep: the built program on an X server of its own, with a window manager and
// without, opens the windows of display_sweep_windows.txt one after another; each is compared
// with the same window of a headless run as the server shows it, and again after a plain window
// covered it and went. Every picture is kept in the build tree for a person to look at.
// GoogleTest before Xlib: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/display_run.h"
#include "tests/app/x_server.h"
#include "tests/support/script_run.h"

namespace tarnix::test {
namespace {

using namespace display;

// How long the program holds a window after its first picture while the sweep covers it.
constexpr int kHoldMs = 2500;
constexpr auto kCoverFor = std::chrono::milliseconds(300);

// Two rectangles, an ellipse and a text, drawn at one zoom: the main window's size, which is not
// the same on the display, would otherwise change where the pointer lands and the text's size.
// At 48 pixels an inch the half inches are whole pixels, so no point is rounded.
constexpr const char* kDesign =
    "zoom 0.5 0 0\ndraw-shape 21 0.5 0.5 2 2\ndraw-shape 21 3 3 4 5\n"
    "draw-shape 22 2.5 0.5 4.5 2.5\ntext-at 2 0.5 4 Sweep\ndeselect-all\n";

struct Row {
    std::string name;
    int dialog = 0;
    std::vector<std::string> open;
    std::vector<std::string> close;
    // Only this top-left corner is compared (all of the window when empty).
    Corner compared{};
    // A hint pane that only the display draws: left out of the comparison, and on the display it
    // must show something.
    PixelRect pane{};
    // Closed by its close box, it is closed on the display by a person's Escape instead.
    bool escapes = false;
};

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) {
        parts.push_back(trimmed(part));
    }
    return parts;
}

std::vector<Row> read_table(const fs::path& path) {
    std::vector<Row> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (trimmed(line).empty() || trimmed(line)[0] == '#') {
            continue;
        }
        const std::vector<std::string> fields = split(line, '|');
        if (fields.size() < 3) {
            continue;
        }
        Row row{fields[0], std::atoi(fields[1].c_str()), split(fields[2], ';'), {"close-active"},
                {}, {}, false};
        if (fields.size() > 3 && !fields[3].empty()) {
            row.close = split(fields[3], ';');
        }
        row.escapes = fields.size() <= 3 || fields[3].empty();
        // "top WxH": a hosted page only the display draws lies below that corner.
        if (fields.size() > 4 && fields[4].rfind("top ", 0) == 0) {
            const std::string size = fields[4].substr(4);
            row.compared.width = std::atoi(size.c_str());
            const auto x = size.find('x');
            row.compared.height = x == std::string::npos ? 0 : std::atoi(size.c_str() + x + 1);
            row.compared.at_top = true;
        }
        // "pane X Y W H": the hint pane's rectangle in the window's picture.
        if (fields.size() > 4 && fields[4].rfind("pane ", 0) == 0) {
            std::istringstream pane(fields[4].substr(5));
            pane >> row.pane.x >> row.pane.y >> row.pane.width >> row.pane.height;
        }
        rows.push_back(row);
    }
    return rows;
}

// A few lines of a hint page's text come to some thousands of dark pixels.
constexpr int kPaneTextPixels = 500;

// The caption of a dialog resource; empty for a pane without one.
std::string caption_of(int dialog) {
    std::ifstream in(std::string(TARNIX_SOURCE_DIR) + "/resources/dialogs/" +
                     std::to_string(dialog) + ".dlg");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("caption \"", 0) == 0) {
            const auto end = line.rfind('"');
            return end > 9 ? line.substr(9, end - 9) : std::string();
        }
    }
    return {};
}

// The script of one run: the design, then each row's window opened, its title printed, saved
// (on the display twice, around the time the sweep covers it) and closed.
std::string script_of(const std::vector<Row>& rows, const fs::path& out, bool headless) {
    std::string script = kDesign;
    script +=
        "view " + (out / (headless ? "headless.view.txt" : "display.view.txt")).string() + "\n";
    for (const Row& row : rows) {
        for (const std::string& step : row.open) {
            script += step + "\n";
        }
        script += "window-title active\n";
        if (headless) {
            script += "png-active " + (out / (row.name + ".headless.png")).string() + "\n";
        } else {
            script += "png-active " + (out / (row.name + ".display.png")).string() + "\n";
            script += "wait " + std::to_string(kHoldMs) + "\n";
            script += "png-active " + (out / (row.name + ".expose.png")).string() + "\n";
        }
        const std::string caption = caption_of(row.dialog);
        if (!headless && row.escapes && !caption.empty()) {
            // The sweep presses Escape once the second picture is saved.
            script += "wait 1500\nclosed-window " + caption + "\n";
        } else {
            for (const std::string& step : row.close) {
                script += step + "\n";
            }
        }
        script += "wait 300\n";
        script +=
            "preview-report " +
            (out / (row.name + (headless ? ".headless" : ".display") + ".preview.txt")).string() +
            "\n";
    }
    // The design as the windows left it: Escape changes it no more than the close box.
    return script + "selection " +
           (out / (headless ? "headless.design.txt" : "display.design.txt")).string() + "\nclose\n";
}

// A plain window over the whole screen for a moment: everything under it is exposed after.
void cover_screen(Display* d) {
    const int screen = DefaultScreen(d);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(d, screen);
    const Window cover =
        XCreateWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(DisplayWidth(d, screen)),
                      static_cast<unsigned>(DisplayHeight(d, screen)), 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, cover);
    XSync(d, False);
    std::this_thread::sleep_for(kCoverFor);
    XUnmapWindow(d, cover);
    XDestroyWindow(d, cover);
    XSync(d, False);
}

void run_sweep(bool with_window_manager) {
    const std::vector<Row> rows =
        read_table(fs::path(TARNIX_SOURCE_DIR) / "tests/app/display_sweep_windows.txt");
    ASSERT_FALSE(rows.empty());
    const fs::path out =
        fs::path(TARNIX_SWEEP_OUTPUT) / (with_window_manager ? "window_manager" : "bare");
    fs::remove_all(out);
    const fs::path display_home = out / "display_home";
    const fs::path headless_home = out / "headless_home";
    fs::create_directories(display_home);
    fs::create_directories(headless_home);
    // A library project with a text help, for the instructions window.
    for (const fs::path& home : {display_home, headless_home}) {
        const fs::path projects = home / "Documents/Holvane/My Projects/Help";
        fs::create_directories(projects);
        fs::copy_file(TARNIX_SOURCE_DIR "/tests/data/project/three_pages.plyx5",
                      projects / "three_pages.plyx5");
        // A tagged design, for the tags dialog.
        const fs::path birds = home / "Documents/Holvane/My Designs/Birds";
        fs::create_directories(birds);
        std::ofstream(birds / "owl.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
               "<rect x='10' y='10' width='80' height='80'/><vemo_meta title='Owl' artist='Ann' "
               "category='Animals' description='A night bird'><keywords><kw val='bird'/>"
               "<kw val='night'/></keywords></vemo_meta></svg>";
        // A desktop, so that System Information's message names the same folder in both runs.
        fs::create_directories(home / "Desktop");
    }

    // The headless pictures first: the same steps on the headless backend.
    {
        std::ofstream script(headless_home / "run.script");
        script << script_of(rows, out, true);
    }
    const std::string headless = headless_command(headless_home);
    ASSERT_EQ(std::system(headless.c_str()), 0) << headless << "\n"
                                                << read_text(headless_home / "out.txt");

    XServer server;
    if (!server.start_own()) {
        GTEST_SKIP() << "no Xvfb";
    }
    Display* d = server.display();
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    WindowManager manager;
    if (with_window_manager && !manager.start(d, server.name(), display_home)) {
        GTEST_SKIP() << "openbox did not start";
    }
    {
        std::ofstream script(display_home / "run.script");
        script << script_of(rows, out, false);
    }
    const pid_t app = start_on_display(server, display_home);
    ASSERT_GT(app, 0);
    Program program(app);
    // Each window's first picture tells the sweep to cover the screen while the program holds it.
    for (const Row& row : rows) {
        const fs::path first = out / (row.name + ".display.png");
        const auto deadline = Clock::now() + kWindowWait;
        while (!fs::exists(first) && Clock::now() < deadline && !program.ended()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!fs::exists(first)) {
            ADD_FAILURE() << row.name << ": no picture from the display run";
            continue;
        }
        // The window tells the window manager which of the program's windows it belongs to.
        if (const std::string caption = caption_of(row.dialog); !caption.empty()) {
            const ScreenWindow shown = mapped_window_when(d, caption);
            const Window owner = shown.id ? transient_for(d, shown.id) : 0;
            // Which step failed, so that a failure seen once tells its cause.
            const char* why = !shown.id                       ? "does not show within 10 s"
                              : !owner                        ? "has no WM_TRANSIENT_FOR"
                              : owner == shown.id             ? "names itself"
                              : window_name(d, owner).empty() ? "names a window without a name"
                                                              : "";
            EXPECT_TRUE(owner && owner != shown.id && !window_name(d, owner).empty())
                << row.name << ": \"" << caption << "\" names no window of the program it "
                << "belongs to: it " << why << " (window " << shown.id << ", owner " << owner
                << (fs::exists(out / (row.name + ".expose.png")) ? ", after the program's hold"
                                                                 : "")
                << ")";
        }
        cover_screen(d);
        if (row.escapes && !caption_of(row.dialog).empty()) {
            const fs::path second = out / (row.name + ".expose.png");
            while (!fs::exists(second) && Clock::now() < deadline && !program.ended()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            screen_key(d, XK_Escape);
        }
    }
    const std::optional<int> code = program.wait_for_exit(kExitWait);
    const std::string log = read_text(display_home / "out.txt");
    EXPECT_EQ(code, std::optional<int>(0)) << log;

    std::size_t title_at = 0;
    for (const Row& row : rows) {
        const std::string caption = caption_of(row.dialog);
        if (!caption.empty()) {
            const auto found = log.find("tarnix: title " + caption, title_at);
            EXPECT_NE(found, std::string::npos) << row.name << ": \"" << caption << "\" not shown";
            title_at = found == std::string::npos ? title_at : found;
        }
        if (row.escapes && !caption.empty()) {
            EXPECT_NE(log.find("tarnix: closed " + caption + "\n"), std::string::npos)
                << row.name << ": Escape did not close \"" << caption << "\"";
        }
        // No window leaves the main window in the preview mode.
        for (const char* run : {"headless", "display"}) {
            const std::string preview = read_text(out / (row.name + "." + run + ".preview.txt"));
            EXPECT_NE(preview.find("options 0\nhidden 0\nmode -1\n"), std::string::npos)
                << row.name << " " << run << ": the preview mode stays after the window closed\n"
                << preview;
        }
        const fs::path headless_png = out / (row.name + ".headless.png");
        for (const char* shown : {"display", "expose"}) {
            std::string why;
            const double share =
                differing_share(out / (row.name + "." + shown + ".png"), headless_png, &why,
                                row.compared, row.pane);
            EXPECT_GE(share, 0) << row.name << " " << shown << ": " << why;
            EXPECT_LE(share, kMaxDifferingShare)
                << row.name << " " << shown << ": " << share * 100 << " % of the pixels differ";
        }
        if (row.pane.width > 0) {
            // Some of the page's text, dark on white, once the hold gave the page time to load.
            EXPECT_GT(dark_pixels(out / (row.name + ".expose.png"), row.pane), kPaneTextPixels)
                << row.name << ": the hint pane shows nothing";
        }
    }
    EXPECT_EQ(read_text(out / "display.design.txt"), read_text(out / "headless.design.txt"));
}

TEST(DisplaySweep, WindowsAsHeadlessWithoutAWindowManager) {
    run_sweep(false);
}

TEST(DisplaySweep, WindowsAsHeadlessUnderAWindowManager) {
    run_sweep(true);
}

// The status bar's left part (zoom box, zoom list, tool name) on the display against the headless
// picture, and the zoom box holding its text: after a tool change, and after a project opened
// from the welcome page.
TEST(DisplayStatusBar, ShowsAsHeadless) {
    struct Case {
        const char* name;
        const char* steps;
        bool recovered;       // a crash recovery project waits for the welcome page
        const char* message;  // the tool's name in the bar, null when not checked
    };
    const Case cases[] = {
        {"tool", "tool 0\ntool 8\n", false, "Hand Tool"},
        {"tool-without-text", "tool 0\ntool 21\n", false, "Rectangle"},
        {"welcome", "welcome\nwelcome-click 2394\npress-thumb 0\n", true, nullptr},
    };
    // The field names the tool within the first 560 pixels; the bar is about 40 high.
    constexpr Corner kStatusBar{560, 36};
    XServer server;
    if (!server.start_own()) {
        GTEST_SKIP() << "no Xvfb";
    }
    for (const Case& c : cases) {
        const fs::path out = fs::path(TARNIX_SWEEP_OUTPUT) / "status_bar" / c.name;
        fs::remove_all(out);
        for (const char* mode : {"headless", "display"}) {
            const fs::path home = out / (std::string(mode) + "_home");
            const fs::path recovery = home / "data/Holvane/TARNIX2/Recovery";
            fs::create_directories(recovery);
            if (c.recovered) {
                fs::copy_file(TARNIX_SOURCE_DIR "/tests/data/project/objects.plyx5",
                              recovery / "2026_12_15_10_00_00.plyx5");
            }
            std::ofstream(home / "run.script")
                << c.steps << "png " << (out / (std::string(mode) + ".png")).string() << "\nbars "
                << (out / (std::string(mode) + ".bars.txt")).string() << "\nclose\n";
        }
        const std::string headless = headless_command(out / "headless_home");
        ASSERT_EQ(std::system(headless.c_str()), 0) << headless << "\n"
                                                    << read_text(out / "headless_home/out.txt");
        Program program(start_on_display(server, out / "display_home"));
        EXPECT_EQ(program.wait_for_exit(kWindowWait), std::optional<int>(0))
            << read_text(out / "display_home/out.txt");
        std::string why;
        const double share =
            differing_share(out / "display.png", out / "headless.png", &why, kStatusBar);
        EXPECT_GE(share, 0) << c.name << ": " << why;
        EXPECT_LE(share, kMaxDifferingShare)
            << c.name << ": " << share * 100 << " % of the status bar's pixels differ";
        // The zoom box lies 10..60 from the left, 12..34 above the bottom; its digits are dark.
        EXPECT_GT(dark_pixels(out / "display.png", 10, 60, 34, 12), 20)
            << c.name << ": the zoom box shows no text";
        if (c.message) {
            EXPECT_NE(read_text(out / "display.bars.txt").find(std::string("message ") + c.message),
                      std::string::npos)
                << c.name << ":\n"
                << read_text(out / "display.bars.txt");
        }
    }
}

}  // namespace
}  // namespace tarnix::test
