// Opening and switching designs in the running program: two projects opened beside the start's
// design are listed in the Window menu with the current one checked, its item brings a design
// forward, the title follows, and closing designs takes them off the menu; File > New changes
// over to its design the same way, with its material drawn whole. A project whose pictures are
// gone asks for each: one is relocated through the chooser, the other ignored.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/png_pixel.h"

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

namespace tarnix::test {
namespace {

std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Window menu's design items of a menu-states file, "ID on [checked] TITLE" a line.
std::string design_items(const std::string& states) {
    std::istringstream lines(states);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("40", 0) == 0 && line.size() > 4 && line[4] == ' ') {
            out += line + "\n";
        }
    }
    return out;
}

TEST(OpenProjectRun, TheWindowMenuAndTitleFollowTheCurrentDesign) {
    char pattern[] = "/tmp/tarnix_open_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string d = dir.string();
    const std::string data = TARNIX_SOURCE_DIR "/tests/data/project/";
    std::ofstream(dir / "run.script") << "open-project 0 " << data << "objects.plyx5\n"
                                      << "open-project 0 " << data << "three_pages.plyx5\n"
                                      << "window-title\n"
                                      << "menu-states " << d << "/two.menu\n"
                                      << "command 4001\n"
                                      << "window-title\n"
                                      << "menu-states " << d << "/switched.menu\n"
                                      << "command 57602\n"
                                      << "command 57602\n"
                                      << "menu-states " << d << "/closed.menu\n"
                                      << "close\n";
    const std::string command =
        "HOME='" + d + "' TMPDIR='" + d + "' XDG_DATA_HOME='" + d + "/data' XDG_CONFIG_HOME='" + d +
        "/config' XDG_CACHE_HOME='" + d + "/cache' LSAN_OPTIONS='suppressions=" +
        TARNIX_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0' '" + TARNIX_APP_PATH +
        "' --headless --nosplash --script '" + d + "/run.script' > '" + d + "/run.txt' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_all(dir / "run.txt");
    const std::string out = read_all(dir / "run.txt");
    const std::string prefix =
        "tarnix: title Tarnix - Vivev Design and Vinyl Cutting Software "
        "from ZORVEL: ";
    EXPECT_NE(out.find(prefix + "three_pages\n"), std::string::npos) << out;
    EXPECT_NE(out.find(prefix + "objects\n"), std::string::npos) << out;
    const std::string two = design_items(read_all(dir / "two.menu"));
    EXPECT_NE(two.find("4001 on objects\n"), std::string::npos) << two;
    EXPECT_NE(two.find("4002 on checked three_pages\n"), std::string::npos) << two;
    const std::string switched = design_items(read_all(dir / "switched.menu"));
    EXPECT_NE(switched.find("4001 on checked objects\n"), std::string::npos) << switched;
    // Two of the three designs are closed: one item is left.
    const std::string closed = design_items(read_all(dir / "closed.menu"));
    EXPECT_EQ(std::count(closed.begin(), closed.end(), '\n'), 1) << closed;
    std::filesystem::remove_all(dir);
}

// File > New changes over as opening a project does: the Window menu lists the new design,
// checked, and the selection tool is chosen.
TEST(OpenProjectRun, ANewDesignIsActivatedAsAnOpenedOne) {
    char pattern[] = "/tmp/tarnix_new_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string d = dir.string();
    // 21 the rectangle tool, 57600 File > New (its dialog's OK is 1).
    std::ofstream(dir / "run.script") << "tool 21\npress 200 200\nmove 260 250\nrelease 300 300\n"
                                      << "command 57600\nbutton-active 1\n"
                                      << "menu-states " << d << "/new.menu\n"
                                      << "tools " << d << "/new.tools\n"
                                      << "canvas-png " << d << "/new.png\n"
                                      << "window-title\n"
                                      << "close\n";
    const std::string command =
        "HOME='" + d + "' TMPDIR='" + d + "' XDG_DATA_HOME='" + d + "/data' XDG_CONFIG_HOME='" + d +
        "/config' XDG_CACHE_HOME='" + d + "/cache' LSAN_OPTIONS='suppressions=" +
        TARNIX_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0' '" + TARNIX_APP_PATH +
        "' --headless --nosplash --script '" + d + "/run.script' > '" + d + "/run.txt' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_all(dir / "run.txt");
    EXPECT_EQ(design_items(read_all(dir / "new.menu")),
              "4000 on Untitled-1\n4001 on checked Untitled-2\n");
    EXPECT_EQ(read_all(dir / "new.tools").find("tool 0\n"), 0u) << read_all(dir / "new.tools");
    EXPECT_NE(read_all(dir / "run.txt").find("from ZORVEL: Untitled-2\n"), std::string::npos);
    // The new design's 12 x 12 in material is drawn whole: white at 3 in and at 10 in across
    // (the mat fits the canvas picture's width, from about 27 to 287 of its 313 pixels).
    for (const int x : {94, 250}) {
        EXPECT_EQ(png_pixel(dir / "new.png", x, 96), 0xFFFFFF) << x;
    }
    std::filesystem::remove_all(dir);
}

std::string run_script(const std::filesystem::path& dir) {
    const std::string d = dir.string();
    const std::string command =
        "HOME='" + d + "' TMPDIR='" + d + "' XDG_DATA_HOME='" + d + "/data' XDG_CONFIG_HOME='" + d +
        "/config' XDG_CACHE_HOME='" + d + "/cache' LSAN_OPTIONS='suppressions=" +
        TARNIX_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0' '" + TARNIX_APP_PATH +
        "' --headless --nosplash --script '" + d + "/run.script' > '" + d + "/run.txt' 2>&1";
    const int status = std::system(command.c_str());
    return status == 0 ? read_all(dir / "run.txt")
                       : "exit " + std::to_string(status) + "\n" + read_all(dir / "run.txt");
}

TEST(OpenProjectRun, MissingPicturesAreAskedForOneByOne) {
    char pattern[] = "/tmp/tarnix_missing_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string d = dir.string();
    std::filesystem::copy_file(TARNIX_SOURCE_DIR "/tests/data/pictures/small.png",
                               dir / "found.png");
    std::ofstream(dir / "lacking.tx5")
        << "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
           "<korrand version_major=\"5\" version_minor=\"30\" product=\"tarnix2\">\n"
           "<vemo5_data><pages current=\"0\"><page id=\"1\"><objects>\n"
           "<image img_src2=\"/gone/a.png\" img_w=\"10\" img_h=\"10\" />\n"
           "<image img_src2=\"/gone/b.png\" img_w=\"10\" img_h=\"10\" />\n"
           "</objects></page></pages></vemo5_data>\n</korrand>\n</xml>\n";
    std::ofstream(dir / "run.script") << "file-answer " << d << "/lacking.tx5\n"
                                      << "command 57601\n"
                                      << "texts-active " << d << "/first.txt\n"
                                      << "file-answer " << d << "/found.png\n"
                                      << "click-active 2436\n"
                                      << "texts-active " << d << "/second.txt\n"
                                      << "button-active 2\n"
                                      << "window-title\n"
                                      << "close\n";
    const std::string out = run_script(dir);
    EXPECT_EQ(out.find("exit "), std::string::npos) << out;
    const std::string first = read_all(dir / "first.txt");
    EXPECT_NE(first.find("Image Missing"), std::string::npos) << first;
    EXPECT_NE(first.find("a.png"), std::string::npos) << first;
    const std::string second = read_all(dir / "second.txt");
    EXPECT_NE(second.find("b.png"), std::string::npos) << second;
    EXPECT_EQ(second.find("a.png"), std::string::npos) << second;
    EXPECT_NE(out.find("Software from ZORVEL: lacking\n"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
