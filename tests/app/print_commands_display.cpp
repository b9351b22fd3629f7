// File > Print in the running program: a scripted headless run draws a square and prints it to
// the private print daemon's PDF queue and to its engraver queue, cancelling nothing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

// What a queue's file holds once its job went through (a few seconds at most).
std::string queue_output(const std::string& file) {
    for (int i = 0; i < 100; ++i) {
        const std::string bytes = read_text(file);
        if (bytes.find("%%EOF") != std::string::npos) {
            return bytes;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return read_text(file);
}

TEST(PrintRun, ASquarePrintedToAPdfQueueAndAnEngraver) {
    const char* server = std::getenv("TARNIX_TEST_CUPS_SERVER");
    if (server == nullptr) {
        GTEST_SKIP() << "no print daemon (run through ctest)";
    }
    const std::string pages = std::filesystem::path(server).parent_path().string() + "/pages";
    for (const char* queue : {"My-PDF-Printer", "Epilog-Laser"}) {
        std::ofstream(pages + "/" + queue + ".out", std::ios::trunc).close();
    }
    char pattern[] = "/tmp/tarnix_print_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 2 2\nprint My-PDF-Printer\nprint Epilog-Laser outlines\n"
               << "close\n";
    }
    const std::string command =
        "CUPS_SERVER='" + pages + "/cups.sock' " + scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: printed flags 1026 raster title Untitled"), std::string::npos)
        << out;
    EXPECT_NE(out.find("tarnix: printed flags 1 vector title Untitled"), std::string::npos) << out;
    EXPECT_EQ(queue_output(pages + "/My-PDF-Printer.out").rfind("%PDF", 0), 0u);
    EXPECT_EQ(queue_output(pages + "/Epilog-Laser.out").rfind("%PDF", 0), 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
