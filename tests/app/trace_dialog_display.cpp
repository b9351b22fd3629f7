// File > Trace Image and File > Export in the running program: a scripted run chooses a picture
// (or the page's canvas background) in the trace dialog, traces it onto the page and exports the
// page as SVG or FCM; the dialog's pictures headless and on an X server.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <cairo.h>

#include "tests/app/scripted_run.h"
#include "tests/app/x_server.h"

namespace {

using tarnix::test::read_text;

// A disc of the given colour on white, 120 pixels across, 100 wide.
bool write_disc(const std::string& path, double red, double green, double blue) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 120);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_arc(cr, 60, 60, 50, 0, 6.2832);
    cairo_fill(cr);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

TEST(TraceDialogRun, TraceImagePlacesTheTracedPictureAndExportWritesIt) {
    char pattern[] = "/tmp/tarnix_trace_dialog_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    ASSERT_TRUE(write_disc(at + "disc.png", 0.08, 0.08, 0.08));
    {
        std::ofstream script(dir / "run.script");
        script << "file-answer " << at << "disc.png\n"
               << "command 32884\n"
               << "button-active 1143\n"
               << "texts-active " << at << "trace.txt\n"
               << "png-active " << at << "trace.png\n"
               << "button-active 1\n"
               << "pages objects\n"
               << "file-answer " << at << "traced.svg\n"
               << "command 33126\n"
               << "button-active 1\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string texts = read_text(dir / "trace.txt");
    EXPECT_NE(texts.find("Trace Image"), std::string::npos) << texts;
    EXPECT_NE(texts.find("disc.png"), std::string::npos) << texts;
    EXPECT_NE(texts.find("(120 x 120)"), std::string::npos) << texts;
    EXPECT_TRUE(std::filesystem::exists(dir / "trace.png"));
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: page objects Page 1:1"), std::string::npos) << out;
    const std::string svg = read_text(dir / "traced.svg");
    EXPECT_NE(svg.find("<path"), std::string::npos) << svg.substr(0, 300);
    std::filesystem::remove_all(dir);
}

TEST(TraceDialogRun, PicksACropsAndSavesTheTraceAsSvg) {
    char pattern[] = "/tmp/tarnix_trace_preview_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    ASSERT_TRUE(write_disc(at + "disc.png", 0.8, 0.1, 0.1));
    {
        std::ofstream script(dir / "run.script");
        script << "file-answer " << at << "disc.png\n"
               << "command 32884\n"
               << "button-active 1143\n"
               << "choose-active 1260 2\n"
               << "button-active 1999\n"
               << "trace-preview-drag 60 60 60 60\n"
               << "choose-active 2389 1\n"
               << "trace-preview-drag 0 60 60 60\n"
               << "button-active 1409\n"
               << "button-active 1151\n"
               << "texts-active " << at << "trace.txt\n"
               << "png-active " << at << "trace.png\n"
               << "file-answer " << at << "half.svg\n"
               << "button-active 1152\n"
               << "button-active 1\n"
               << "pages objects\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string texts = read_text(dir / "trace.txt");
    EXPECT_NE(texts.find("Single color"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Crop"), std::string::npos) << texts;
    EXPECT_TRUE(std::filesystem::exists(dir / "trace.png"));
    const std::string svg = read_text(dir / "half.svg");
    EXPECT_NE(svg.find("<path"), std::string::npos) << svg.substr(0, 300);
    EXPECT_NE(svg.find("fill:#CC1"), std::string::npos) << "the picked red" << svg.substr(0, 600);
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: page objects Page 1:1"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

TEST(TraceDialogRun, TraceBackgroundTracesTheCanvasOfAnOpenedProjectAndExportsFcm) {
    char pattern[] = "/tmp/tarnix_trace_background_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/background.plyx5\n"
               << "command 32884\n"
               << "button-active 2466\n"
               << "texts-active " << at << "trace.txt\n"
               << "button-active 1151\n"
               << "png-active " << at << "trace.png\n"
               << "button-active 1\n"
               << "pages objects\n"
               << "file-answer " << at << "page.fcm\n"
               << "command 33126\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string texts = read_text(dir / "trace.txt");
    EXPECT_NE(texts.find("Trace Background"), std::string::npos) << texts;
    EXPECT_NE(texts.find("(selection)"), std::string::npos) << texts;
    EXPECT_NE(texts.find("(96 x 48)"), std::string::npos) << texts;
    EXPECT_TRUE(std::filesystem::exists(dir / "trace.png"));
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: page objects Page 1:1"), std::string::npos) << out;
    const std::string fcm = read_text(dir / "page.fcm");
    EXPECT_EQ(fcm.rfind("#FCM0100", 0), 0u) << "File > Export wrote the traced half as FCM";
    EXPECT_NE(fcm.find("A01"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// An ink ring on white, 600 x 400.
bool write_trace_ring(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 400);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
    cairo_save(cr);
    cairo_translate(cr, 300, 200);
    cairo_scale(cr, 250, 150);
    cairo_arc(cr, 0, 0, 1, 0, 6.2832);
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 300, 200, 60, 0, -6.2832);
    cairo_fill(cr);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

// A saved picture as 0xRRGGBB pixels; empty when it cannot be read.
struct TraceShot {
    explicit TraceShot(const std::filesystem::path& path) {
        cairo_surface_t* p = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(p) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(p);
            width = cairo_image_surface_get_width(p);
            height = cairo_image_surface_get_height(p);
            const bool alpha = cairo_image_surface_get_format(p) == CAIRO_FORMAT_ARGB32;
            for (int y = 0; y < height; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    cairo_image_surface_get_data(p) + y * cairo_image_surface_get_stride(p));
                for (int x = 0; x < width; ++x) {
                    pixels.push_back(row[x] & 0xffffff);
                    alphas.push_back(alpha ? std::uint8_t(row[x] >> 24) : 255);
                }
            }
        }
        cairo_surface_destroy(p);
    }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    static bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance) {
                return false;
            }
        }
        return true;
    }
    // The share of pixels away from the dialog's face colour (its top-left corner's).
    double off_face_share() const {
        if (pixels.empty()) {
            return 0;
        }
        long off = 0;
        for (std::uint32_t c : pixels) {
            off += !near(c, pixels[0], 8);
        }
        return double(off) / double(pixels.size());
    }
    // Pixels of caption text.
    int dark() const {
        int n = 0;
        for (std::uint32_t c : pixels) {
            n += ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff) < 3 * 96;
        }
        return n;
    }
    // This (premultiplied) picture laid over `face`.
    TraceShot over(std::uint32_t face) const {
        TraceShot laid = *this;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            std::uint32_t c = 0;
            for (int shift : {0, 8, 16}) {
                const std::uint32_t f = (face >> shift) & 0xff;
                c |= (((pixels[i] >> shift) & 0xff) + f * (255 - alphas[i]) / 255) << shift;
            }
            laid.pixels[i] = c;
            laid.alphas[i] = 255;
        }
        return laid;
    }
    // The box of the pixels away from `face` within `margin` of the edges; false for none.
    bool marked_box(std::uint32_t face, int margin, int box[4]) const {
        box[0] = width, box[1] = height, box[2] = -1, box[3] = -1;
        for (int y = margin; y + margin < height; ++y) {
            for (int x = margin; x + margin < width; ++x) {
                if (!near(at(x, y), face, 40)) {
                    box[0] = std::min(box[0], x);
                    box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x);
                    box[3] = std::max(box[3], y);
                }
            }
        }
        return box[2] >= box[0];
    }
    // The share of `icon`'s marked pixels the button shows where it draws the icon: the icon
    // laid over the button's face and scaled onto what differs from the face there (the dialog
    // may be drawn scaled up).
    double icon_match(const TraceShot& icon) const {
        const std::uint32_t face = at(2, 2);
        const TraceShot laid = icon.over(face);
        int shown[4];
        int drawn[4];
        if (!marked_box(face, 2, shown) || !laid.marked_box(face, 0, drawn)) {
            return 0;
        }
        const double sx = double(shown[2] - shown[0] + 1) / (drawn[2] - drawn[0] + 1);
        const double sy = double(shown[3] - shown[1] + 1) / (drawn[3] - drawn[1] + 1);
        long marked = 0;
        long found = 0;
        for (int y = drawn[1]; y <= drawn[3]; ++y) {
            for (int x = drawn[0]; x <= drawn[2]; ++x) {
                if (near(laid.at(x, y), face, 40)) {
                    continue;
                }
                ++marked;
                const int bx = std::min(shown[2], shown[0] + int((x - drawn[0] + 0.5) * sx));
                const int by = std::min(shown[3], shown[1] + int((y - drawn[1] + 0.5) * sy));
                found += near(laid.at(x, y), at(bx, by), 64);
            }
        }
        return marked > 0 ? double(found) / double(marked) : 0;
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> alphas;
};

// The steps after which the whole dialog must show, with its buttons and their captions.
const char* const kTraceDrawnSteps[] = {"chosen", "colours", "updated", "cropped"};

void write_trace_drawn_script(const std::filesystem::path& dir) {
    const std::string at = dir.string() + "/";
    const auto shots = [&at](const std::string& step) {
        return "png-active " + at + step + ".png\n" + "png-item-active 1151 " + at + step +
               "_update.png\n" + "png-item-active 2 " + at + step + "_cancel.png\n" +
               "png-item-active 1 " + at + step + "_ok.png\n";
    };
    std::ofstream script(dir / "run.script");
    script << "command 32884\n"
           << "file-answer " << at << "ring.png\n"
           << "button-active 1143\n"
           << shots("chosen") << "png-item-active 1409 " << at << "zoom_in.png\n"
           << "png-item-active 1410 " << at << "zoom_out.png\n"
           << "png-item-active 1411 " << at << "zoom_fit.png\n"
           << "choose-active 1260 1\n"
           << shots("colours") << "button-active 1151\n"
           << shots("updated") << "choose-active 2389 1\n"
           << "trace-preview-drag 0 60 60 60\n"
           << shots("cropped") << "button-active 2\n"
           << "close\n";
}

void expect_trace_dialog_drawn(const std::filesystem::path& dir, const std::string& run) {
    for (const char* step : kTraceDrawnSteps) {
        const std::string name = std::string(step);
        const TraceShot whole(dir / (name + ".png"));
        ASSERT_FALSE(whole.pixels.empty()) << run << ": no picture after " << step;
        EXPECT_GE(whole.off_face_share(), 0.30) << run << ": the dialog after " << step;
        for (const char* button : {"_update", "_cancel", "_ok"}) {
            const TraceShot shot(dir / (name + button + ".png"));
            EXPECT_GE(shot.dark(), 15) << run << ": the caption of " << button << " after " << step;
        }
    }
    // Each button shows its own icon better than the other two.
    const char* const buttons[] = {"zoom_in", "zoom_out", "zoom_fit"};
    const char* const icons[] = {"839", "838", "837"};
    for (int b = 0; b < 3; ++b) {
        const TraceShot shown(dir / (std::string(buttons[b]) + ".png"));
        double match[3] = {};
        for (int i = 0; i < 3; ++i) {
            const TraceShot drawn(std::filesystem::path(TARNIX_SOURCE_DIR "/resources/icons") /
                                  (std::string(icons[i]) + ".png"));
            ASSERT_FALSE(drawn.pixels.empty());
            match[i] = shown.icon_match(drawn);
        }
        EXPECT_GE(match[b], 0.8) << run << ": icon " << icons[b] << " on " << buttons[b];
        for (int i = 0; i < 3; ++i) {
            if (i != b) {
                EXPECT_GT(match[b], match[i]) << run << ": " << buttons[b] << " against icon "
                                              << icons[i];
            }
        }
    }
}

TEST(TraceDialogRun, TheDialogStaysDrawnThroughEveryStepHeadless) {
    char pattern[] = "/tmp/tarnix_trace_drawn_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    ASSERT_TRUE(write_trace_ring((dir / "ring.png").string()));
    write_trace_drawn_script(dir);
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    expect_trace_dialog_drawn(dir, "headless");
    std::filesystem::remove_all(dir);
}

// The same steps on an X server with the display backend: the pictures are the window's pixels
// as the server holds them.
TEST(TraceDialogRun, TheDialogStaysDrawnThroughEveryStepOnTheXServer) {
    tarnix::test::XServer server;
    if (!server.start()) {
        GTEST_SKIP() << "no X display could be started";
    }
    char pattern[] = "/tmp/tarnix_trace_drawn_x_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    ASSERT_TRUE(write_trace_ring((dir / "ring.png").string()));
    write_trace_drawn_script(dir);
    const pid_t app = fork();
    if (app == 0) {
        tarnix::test::use_program_environment(server, dir);
        const std::string script = (dir / "run.script").string();
        const std::string log = (dir / "out.txt").string();
        if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr)) {
            _exit(126);
        }
        execl(TARNIX_APP_PATH, TARNIX_APP_PATH, "--nosplash", "--script", script.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(app, 0);
    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (!(ended = waitpid(app, &status, WNOHANG) == app) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
        kill(app, SIGKILL);
        waitpid(app, nullptr, 0);
    }
    ASSERT_TRUE(ended) << "the run did not end: " << read_text(dir / "out.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_text(dir / "out.txt");
    expect_trace_dialog_drawn(dir, "X server");
    std::filesystem::remove_all(dir);
}

}  // namespace
