// Windows of the built program on an X server of the test's own, read back from the server: the
// library window opens at start only when it was left open, the edition information page stays
// inside its section docked and floating and leaves the side bar's tabs whole, a project
// recovered after a crash shows its picture and name, and a traced picture takes its recorded
// resolution on the screen as headless.
// GoogleTest before Xlib: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/app/display_run.h"
#include "tests/app/x_server.h"
#include "tests/support/script_run.h"

namespace tarnix::test {
namespace {

using namespace display;

// A window of the server as its manager shows it: on the root, or null when none is named so.
struct ShownWindow {
    bool found = false;
    bool viewable = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

std::string name_of(Display* d, Window w) {
    char* name = nullptr;
    std::string text;
    if (XFetchName(d, w, &name) && name) {
        text = name;
        XFree(name);
    }
    return text;
}

// The first window, depth first, whose name begins with `prefix` (a manager's frames hold the
// program's windows one level down).
ShownWindow find_window(Display* d, Window under, const std::string& prefix) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    ShownWindow shown;
    if (!XQueryTree(d, under, &root, &parent, &children, &count)) {
        return shown;
    }
    for (unsigned i = 0; i < count && !shown.found; ++i) {
        if (name_of(d, children[i]).rfind(prefix, 0) == 0) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a)) {
                shown.found = true;
                shown.viewable = a.map_state == IsViewable;
                shown.width = a.width;
                shown.height = a.height;
                Window child = 0;
                XTranslateCoordinates(d, children[i], root, 0, 0, &shown.left, &shown.top, &child);
            }
        } else {
            shown = find_window(d, children[i], prefix);
        }
    }
    if (children) {
        XFree(children);
    }
    return shown;
}

// The window named so once it shows (or stops showing) as asked; the manager maps a window a
// moment after the program does.
ShownWindow window_when(Display* d, const std::string& prefix, bool viewable) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    ShownWindow shown = find_window(d, DefaultRootWindow(d), prefix);
    while (shown.viewable != viewable && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shown = find_window(d, DefaultRootWindow(d), prefix);
    }
    return shown;
}

bool wait_for_file(const fs::path& path, Program& program) {
    const auto deadline = Clock::now() + kWindowWait;
    while (!fs::exists(path) && Clock::now() < deadline && !program.ended()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The program writes the file before it goes on; the server has shown what came before.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return fs::exists(path);
}

// The server with openbox on it, and a home whose files outlast single runs of the program.
class DisplayWindows : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server_.start_own()) {
            GTEST_SKIP() << "no Xvfb";
        }
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        out_ = fs::path(TARNIX_SWEEP_OUTPUT) / "windows" / name;
        fs::remove_all(out_);
        fs::create_directories(out_ / "home");
        ASSERT_TRUE(manager_.start(server_.display(), server_.name(), out_ / "home"))
            << "openbox did not start";
    }

    // Starts the program on `script`; its output goes to home/out.txt.
    Program start(const std::string& script) {
        std::ofstream(out_ / "home/run.script") << script;
        return Program(start_on_display(server_, out_ / "home"));
    }
    void expect_clean_exit(Program& program) {
        EXPECT_EQ(program.wait_for_exit(kExitWait), std::optional<int>(0))
            << read_text(out_ / "home/out.txt");
    }
    std::string at(const char* name) const { return (out_ / name).string(); }
    // A run that draws two squares and is killed before it closes, leaving its autosave behind.
    void crash_after_drawing() {
        Program crashed = start("draw-shape 21 1 1 5 5\ndraw-shape 22 6 1 10 5\nwait 2000\nview " +
                                at("drawn.txt") + "\nwait 60000\n");
        ASSERT_TRUE(wait_for_file(out_ / "drawn.txt", crashed));
        kill(crashed.pid(), SIGKILL);
        crashed.wait_for_exit(kExitWait);
    }

    XServer server_;
    WindowManager manager_;
    fs::path out_;
};

TEST_F(DisplayWindows, TheLibraryWindowOpensAtStartOnlyWhenItWasLeftOpen) {
    Display* d = server_.display();
    // The first start: not open until asked; asked, it stands whole in the middle of the screen.
    Program first =
        start("view " + at("ready.txt") + "\nwait 3000\nlibrary-window show\nwait 800\n" + "view " +
              at("shown.txt") + "\nwait 3000\nclose\n");
    ASSERT_TRUE(wait_for_file(out_ / "ready.txt", first));
    // Not shown, and still not a moment later (it would come up with the main window).
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(find_window(d, DefaultRootWindow(d), "Library").viewable) << "first start";
    ASSERT_TRUE(wait_for_file(out_ / "shown.txt", first));
    const ShownWindow library = window_when(d, "Library", true);
    EXPECT_TRUE(library.viewable) << "shown when asked";
    EXPECT_EQ(off_the_middle_of({1, library.left, library.top, library.width, library.height},
                                work_area(d)),
              "");
    expect_clean_exit(first);

    // Left open, it opens with the next start; closed, it stays closed.
    Program second = start("view " + at("ready2.txt") + "\nwait 3000\nlibrary-window hide\n" +
                           "wait 500\nclose\n");
    ASSERT_TRUE(wait_for_file(out_ / "ready2.txt", second));
    EXPECT_TRUE(window_when(d, "Library", true).viewable) << "left open";
    expect_clean_exit(second);
    Program third = start("view " + at("ready3.txt") + "\nwait 3000\nclose\n");
    ASSERT_TRUE(wait_for_file(out_ / "ready3.txt", third));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(find_window(d, DefaultRootWindow(d), "Library").viewable) << "left closed";
    expect_clean_exit(third);
}

// "view L T R B" and "section L T R B" of the program's web-view report, and its top-level.
struct PagePlace {
    int view[4] = {0, 0, 0, 0};
    int section[4] = {0, 0, 0, 0};
    bool shown = false;
    std::string top;
};

PagePlace read_place(const fs::path& path) {
    PagePlace place;
    std::istringstream in(read_text(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "view") {
            place.shown = static_cast<bool>(fields >> place.view[0] >> place.view[1] >>
                                            place.view[2] >> place.view[3]);
        } else if (key == "section") {
            fields >> place.section[0] >> place.section[1] >> place.section[2] >> place.section[3];
        } else if (key == "top") {
            fields >> place.top;
        }
    }
    return place;
}

// Pixels of one column, from the top, whose colour lies within 24 of `rgb` in every channel.
int column_pixels_near(const fs::path& path, int from_right, int rows, std::uint32_t rgb) {
    cairo_surface_t* p = cairo_image_surface_create_from_png(path.c_str());
    int count = -1;
    if (cairo_surface_status(p) == CAIRO_STATUS_SUCCESS) {
        count = 0;
        const int x = cairo_image_surface_get_width(p) - 1 - from_right;
        const int height = std::min(rows, cairo_image_surface_get_height(p));
        for (int y = 0; y < height && x >= 0; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(p) + y * cairo_image_surface_get_stride(p));
            bool near = true;
            for (int shift : {0, 8, 16}) {
                const int a = static_cast<int>((row[x] >> shift) & 0xff);
                const int b = static_cast<int>((rgb >> shift) & 0xff);
                near = near && std::abs(a - b) <= 24;
            }
            count += near;
        }
    }
    cairo_surface_destroy(p);
    return count;
}

TEST_F(DisplayWindows, TheNewsPageStaysInsideItsSectionDockedAndFloating) {
    Program program =
        start("wait 1000\nweb-view " + at("docked.txt") + "\npng " + at("docked.png") +
              "\nfloat-section info\nwait 1500\nweb-view " + at("floating.txt") +
              "\ndock-section info\nwait 1500\nweb-view " + at("docked_again.txt") + "\nclose\n");
    expect_clean_exit(program);
    struct Step {
        const char* file;
        const char* top;
    };
    for (const Step& step : {Step{"docked.txt", "main"}, Step{"floating.txt", "floating"},
                             Step{"docked_again.txt", "main"}}) {
        const PagePlace place = read_place(out_ / step.file);
        EXPECT_EQ(place.top, step.top) << step.file;
        ASSERT_TRUE(place.shown) << step.file << ": the page does not show";
        EXPECT_GE(place.view[0], place.section[0]) << step.file;
        EXPECT_GE(place.view[1], place.section[1]) << step.file;
        EXPECT_LE(place.view[2], place.section[2]) << step.file;
        EXPECT_LE(place.view[3], place.section[3]) << step.file;
    }
    // The shown tab (the edition information, at the top) has its plate's right rim just inside
    // the strip's right frame: nothing covers it and the strip is not cut.
    constexpr std::uint32_t kRim = 0x788C96;  // red 120, green 140, blue 150
    EXPECT_GE(column_pixels_near(out_ / "docked.png", 1, 400, kRim), 20);
}

TEST_F(DisplayWindows, ARecoveredProjectShowsItsPictureAndName) {
    crash_after_drawing();

    // The next start asks to recover it (Yes); the welcome page's Recovered Projects shows it.
    Program next = start(
        "welcome\nbutton-active 6\nwait 500\nwelcome-click 2394\nwait 1000\n"
        "hover-thumb 0\nwait 500\ntexts-active " +
        at("texts.txt") + "\npng-active " + at("recovered.png") +
        "\nclose-active\nwait 500\nclose\n");
    expect_clean_exit(next);
    EXPECT_NE(read_text(out_ / "texts.txt").find(".plyx5"), std::string::npos)
        << "the hovered thumbnail's name:\n"
        << read_text(out_ / "texts.txt");
    // The list between the line of text at the top and the buttons: the picture's outlines are
    // dark, an empty frame is grey.
    cairo_surface_t* p = cairo_image_surface_create_from_png(at("recovered.png").c_str());
    ASSERT_EQ(cairo_surface_status(p), CAIRO_STATUS_SUCCESS);
    const int height = cairo_image_surface_get_height(p);
    const int width = cairo_image_surface_get_width(p);
    cairo_surface_destroy(p);
    EXPECT_GT(
        dark_pixels(out_ / "recovered.png", 0, width - 40, height * 85 / 100, height * 15 / 100),
        20)
        << "the thumbnail shows no picture";
}

TEST_F(DisplayWindows, StepsInsideTheRecoveryWindowsReachTheMainWindow) {
    crash_after_drawing();
    // Headless, Yes brings Recovered Projects up while the start-up still runs: the steps in it
    // write the (still empty) list of designs, and the list again once the recovered one is open.
    const fs::path home = out_ / "home";
    std::ofstream(home / "run.script")
        << "button-active 6\ndocuments " << at("none.txt") << "\ntexts-active "
        << at("window.txt") << "\npress-thumb 0\nwait 500\ndocuments " << at("opened.txt")
        << "\nclose\n";
    const std::string command = headless_command(home);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(home / "out.txt");
    EXPECT_EQ(read_text(out_ / "window.txt").rfind("Recovered Projects\n", 0), 0u)
        << read_text(out_ / "window.txt");
    EXPECT_EQ(read_text(home / "out.txt").find("cannot write"), std::string::npos)
        << read_text(home / "out.txt");
    EXPECT_EQ(read_text(out_ / "none.txt"), "");
    const std::string opened = read_text(out_ / "opened.txt");
    EXPECT_EQ(opened.rfind("*\t", 0), 0u) << opened;
    EXPECT_NE(opened.find("\tmodified\n"), std::string::npos) << opened;
}

TEST_F(DisplayWindows, PicturesAreTracedAtTheirOwnResolutionOnTheScreenAsHeadless) {
    // 600 x 400 pixels recorded at 100 dpi: File > Import traces it for print and cut, Trace
    // Image traces its 500 x 300 black rectangle; both through the file dialogs' scripted user.
    const std::string picture =
        std::string(TARNIX_SOURCE_DIR) + "/tests/data/pictures/rect_100dpi.png";
    const auto script = [&](const std::string& stem) {
        return "file-answer " + picture + "\ncommand 32831\nwait 1000\nselection " +
               at((stem + "_imported.txt").c_str()) + "\ncommand 32884\nfile-answer " + picture +
               "\nbutton-active 1143\nbutton-active 1151\nbutton-active 1\nselection " +
               at((stem + "_traced.txt").c_str()) + "\nclose\n";
    };
    const fs::path headless_home = out_ / "headless_home";
    fs::create_directories(headless_home);
    std::ofstream(headless_home / "run.script") << script("headless");
    const std::string headless = headless_command(headless_home);
    ASSERT_EQ(std::system(headless.c_str()), 0) << read_text(headless_home / "out.txt");
    Program shown = start(script("shown"));
    expect_clean_exit(shown);

    const auto bounds = [&](const std::string& name) {
        const std::string text = read_text(out_ / name);
        const std::size_t at_bounds = text.find("bounds ");
        return at_bounds == std::string::npos
                   ? text
                   : text.substr(at_bounds, text.find('\n', at_bounds) - at_bounds);
    };
    EXPECT_EQ(bounds("headless_imported.txt"), "bounds 3 3 9 7") << "six by four inches";
    EXPECT_EQ(bounds("shown_imported.txt"), bounds("headless_imported.txt"));
    EXPECT_EQ(bounds("headless_traced.txt"), "bounds 0.5 0.5 5.51 3.51") << "five by three inches";
    EXPECT_EQ(bounds("shown_traced.txt"), bounds("headless_traced.txt"));
}

}  // namespace
}  // namespace tarnix::test
