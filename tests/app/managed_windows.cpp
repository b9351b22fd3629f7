// Windows of the built program toward the window manager, by real input on the server, with
// openbox and without a manager: a dialog tells the manager the window it belongs to and stays
// on the screen above it when a person clicks that window; the preview options window's close
// request ends the preview mode; the Open Project chooser names the main window; the library
// window first opens whole in the middle of the screen.
// GoogleTest before Xlib: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "tests/app/display_run.h"
#include "tests/app/x_server.h"
#include "tests/support/script_run.h"

namespace tarnix::test {
namespace {

using namespace display;

// The program holds the dialog this long after it told the test it shows.
constexpr const char* kHold = "wait 6000\n";
constexpr auto kAfterClick = std::chrono::milliseconds(800);

bool wait_for_file(const fs::path& path, Program& program) {
    const auto deadline = Clock::now() + kWindowWait;
    while (!fs::exists(path) && Clock::now() < deadline && !program.ended()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return fs::exists(path);
}

// A point of `w` outside every one of `above`, near its left edge at mid height and then
// further right; none when each is covered.
std::optional<std::pair<int, int>> free_point(const ScreenWindow& w,
                                              std::initializer_list<ScreenWindow> above) {
    for (int x = w.left + 20; x < w.left + w.width; x += 40) {
        for (int y = w.top + w.height / 2; y < w.top + w.height; y += 40) {
            bool covered = false;
            for (const ScreenWindow& a : above) {
                covered = covered || a.contains(x, y);
            }
            if (!covered) {
                return std::make_pair(x, y);
            }
        }
    }
    return std::nullopt;
}

class DialogOwners : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!server_.start_own()) {
            GTEST_SKIP() << "no Xvfb";
        }
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        out_ = fs::path(TARNIX_SWEEP_OUTPUT) / "owners" /
               (name.substr(0, name.find('/')) + (GetParam() ? "_wm" : "_bare"));
        fs::remove_all(out_);
        const fs::path birds = out_ / "home/Documents/Holvane/My Designs/Birds";
        fs::create_directories(birds);
        std::ofstream(birds / "owl.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
               "<rect x='10' y='10' width='80' height='80'/><vemo_meta title='Owl' artist='Ann' "
               "category='Animals' description='A night bird'><keywords><kw val='bird'/>"
               "</keywords></vemo_meta></svg>";
        if (GetParam()) {
            ASSERT_TRUE(manager_.start(server_.display(), server_.name(), out_ / "home"))
                << "openbox did not start";
        }
    }

    Program start(const std::string& script) {
        std::ofstream(out_ / "home/run.script") << script;
        return Program(start_on_display(server_, out_ / "home"));
    }

    // The dialog `name` is transient for `owner`, and a click on `clicked` outside it (and
    // outside `also`) leaves what the screen shows of it as it was.
    void expect_kept_above(const std::string& name, const ScreenWindow& owner,
                           const ScreenWindow& clicked, const ScreenWindow& also = {}) {
        Display* d = server_.display();
        const ScreenWindow dialog = mapped_window_when(d, name);
        ASSERT_TRUE(dialog.id) << name << " does not show";
        EXPECT_EQ(window_name(d, transient_for(d, dialog.id)), window_name(d, owner.id))
            << name << " does not name its owner";
        const std::vector<std::uint32_t> before = screen_pixels(d, dialog);
        const auto point = free_point(clicked, {dialog, also});
        ASSERT_TRUE(point) << "no free point on " << window_name(d, clicked.id);
        screen_click(d, point->first, point->second);
        std::this_thread::sleep_for(kAfterClick);
        EXPECT_LE(differing_share(before, screen_pixels(d, dialog)), kMaxDifferingShare)
            << name << " is hidden after a click on " << window_name(d, clicked.id);
    }

    std::string at(const char* name) const { return (out_ / name).string(); }

    XServer server_;
    WindowManager manager_;
    fs::path out_;
};

TEST_P(DialogOwners, LineFillStaysAboveTheMainWindowClickedBehindIt) {
    Program program = start("draw-shape 21 0.5 0.5 2 2\nselect-all\ncommand 33482\npng-active " +
                            at("ready.png") + "\n" + kHold + "close-active\nwait 300\nclose\n");
    ASSERT_TRUE(wait_for_file(out_ / "ready.png", program)) << read_text(out_ / "home/out.txt");
    const ScreenWindow main = mapped_window(server_.display(), "Tarnix", true);
    ASSERT_TRUE(main.id);
    expect_kept_above("Line Fill", main, main);
    EXPECT_EQ(program.wait_for_exit(kExitWait), std::optional<int>(0))
        << read_text(out_ / "home/out.txt");
}

// The tags dialog runs without an owner and its refusal is a message box without one: each
// stays above the window it was opened from.
TEST_P(DialogOwners, TheTagsRefusalStaysAboveTheTagsDialogAndTheLibrary) {
    Program program = start(
        "library-window show\nlibrary-folder My Designs/Birds\nlibrary-menu 0 33306\n"
        "text-active 1463\nbutton-active 1\npng-active " +
        at("ready.png") + "\n" + kHold + "button-active 1\nwait 300\nbutton-active 2\n" +
        "library-window hide\nwait 300\nclose\n");
    ASSERT_TRUE(wait_for_file(out_ / "ready.png", program)) << read_text(out_ / "home/out.txt");
    Display* d = server_.display();
    // Moved aside by a person first: it opens in the middle of the screen, under the dialogs.
    XMoveWindow(d, mapped_window(d, "Library").id, 20, 40);
    XSync(d, False);
    std::this_thread::sleep_for(kAfterClick);
    const ScreenWindow library = mapped_window(d, "Library");
    const ScreenWindow box = mapped_window(d, "Invalid Input");
    ASSERT_TRUE(library.id && box.id);
    const ScreenWindow tags = [&] {
        Window owner = transient_for(d, box.id);
        ScreenWindow w = mapped_window(d, window_name(d, owner));
        return w;
    }();
    ASSERT_TRUE(tags.id) << "the message box names no shown owner";
    EXPECT_EQ(window_name(d, transient_for(d, tags.id)), "Library");
    expect_kept_above("Invalid Input", tags, library, tags);
    EXPECT_EQ(program.wait_for_exit(kExitWait), std::optional<int>(0))
        << read_text(out_ / "home/out.txt");
}

// The close request a window manager sends for the title bar's close box.
void request_close(Display* d, Window w) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = w;
    close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &close);
    XSync(d, False);
}

TEST_P(DialogOwners, ThePreviewOptionsCloseBoxEndsThePreviewAndKeepsItsPlace) {
    Program program =
        start("draw-shape 21 0.5 0.5 2 2\ndeselect-all\ncommand 32838\npng-active " +
              at("ready.png") + "\n" + kHold + "preview-report " + at("closed.txt") +
              "\ndraw-shape 21 3 3 4 4\n" + "selection " + at("drawn.txt") +
              "\nside-bar-tab 3\nside-bar " + at("side_bar.txt") + "\ncommand 32838\npng-active " +
              at("again.png") + "\nwait 2000\npreview-done\n" + "wait 300\nclose\n");
    ASSERT_TRUE(wait_for_file(out_ / "ready.png", program)) << read_text(out_ / "home/out.txt");
    Display* d = server_.display();
    const ScreenWindow shown = mapped_window_when(d, "Preview Options");
    ASSERT_TRUE(shown.id);
    // Moved by a person first, so the place it opens at again is its own.
    XMoveWindow(d, shown.id, 420, 310);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const ScreenWindow moved = mapped_window(d, "Preview Options");
    request_close(d, moved.id);
    ASSERT_TRUE(wait_for_file(out_ / "again.png", program)) << read_text(out_ / "home/out.txt");
    const ScreenWindow again = mapped_window_when(d, "Preview Options");
    EXPECT_EQ(again.left, moved.left);
    EXPECT_EQ(again.top, moved.top);
    EXPECT_EQ(program.wait_for_exit(kExitWait), std::optional<int>(0))
        << read_text(out_ / "home/out.txt");
    // Out of the mode: no options window, the canvas's own view, the bars back.
    const std::string closed = read_text(out_ / "closed.txt");
    EXPECT_NE(closed.find("options 0\nhidden 0\nmode -1\n"), std::string::npos) << closed;
    // The new rectangle was drawn and chosen, the Document tab shows its section.
    const std::string drawn = read_text(out_ / "drawn.txt");
    EXPECT_NE(drawn.find("count 1\n"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("steps \"Add shape\" \"Add shape\"\n"), std::string::npos) << drawn;
    const std::string side_bar = read_text(out_ / "side_bar.txt");
    EXPECT_NE(side_bar.find("section 3 shown"), std::string::npos) << side_bar;
}

// File > Open Project by its shortcut: the desktop chooser is titled after the command and tells
// the manager it belongs to the main window.
TEST_P(DialogOwners, TheOpenProjectChooserIsTitledAndNamesTheMainWindow) {
    Program program = start("view " + at("ready.txt") + "\n" + kHold + "close\n");
    ASSERT_TRUE(wait_for_file(out_ / "ready.txt", program)) << read_text(out_ / "home/out.txt");
    Display* d = server_.display();
    const ScreenWindow main = mapped_window_when(d, "Tarnix", true);
    ASSERT_TRUE(main.id);
    screen_key(d, XK_o, XK_Control_L);
    const ScreenWindow chooser = mapped_window_when(d, "Open Project");
    ASSERT_TRUE(chooser.id) << "no chooser titled Open Project";
    EXPECT_EQ(window_name(d, transient_for(d, chooser.id)), window_name(d, main.id));
    request_close(d, chooser.id);
    EXPECT_EQ(program.wait_for_exit(kExitWait), std::optional<int>(0))
        << read_text(out_ / "home/out.txt");
}

// Window > Shapes Library by its shortcut on a fresh home: the window shows whole, at a size for
// both its panes, in the middle of the work area of the main window's monitor (the one screen).
TEST_P(DialogOwners, TheShapesLibraryFirstOpensWhollyInTheMiddleOfTheScreen) {
    Program program = start("view " + at("ready.txt") + "\n" + kHold + "close\n");
    ASSERT_TRUE(wait_for_file(out_ / "ready.txt", program)) << read_text(out_ / "home/out.txt");
    Display* d = server_.display();
    ASSERT_TRUE(mapped_window_when(d, "Tarnix", true).id);
    EXPECT_FALSE(mapped_window(d, "Library").id) << "open before it was asked for";
    screen_key(d, XK_1, XK_Control_L);
    const ScreenWindow library = mapped_window_when(d, "Library");
    ASSERT_TRUE(library.id) << "Ctrl+1 did not open the library window";
    EXPECT_EQ(off_the_middle_of(library, work_area(d)), "");
    EXPECT_GE(library.width, 360);
    EXPECT_GE(library.height, 240);
    EXPECT_EQ(program.wait_for_exit(kExitWait), std::optional<int>(0))
        << read_text(out_ / "home/out.txt");
}

INSTANTIATE_TEST_SUITE_P(, DialogOwners, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WindowManager" : "Bare"; });

}  // namespace
}  // namespace tarnix::test
