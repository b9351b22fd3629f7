// File > Print in the running program: a scripted headless run draws a square and prints it to
// the private print daemon's PDF queue and to its engraver queue, cancelling nothing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

// A grey picture of a PDF's first page from pdftoppm (binary PGM), and whether a second page
// was rendered.
struct PrintFilePage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    bool second_page = false;
    bool dark(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + x] < 128; }
};

PrintFilePage print_file_page(const std::filesystem::path& pdf, int dpi) {
    PrintFilePage page;
    const std::filesystem::path stem = pdf.parent_path() / (pdf.stem().string() + "-page");
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -gray '" +
                                pdf.string() + "' '" + stem.string() + "'";
    if (std::system(command.c_str()) != 0) {
        return page;
    }
    page.second_page = std::filesystem::exists(stem.string() + "-2.pgm");
    std::FILE* file = std::fopen((stem.string() + "-1.pgm").c_str(), "rb");
    if (file == nullptr) {
        return page;
    }
    int levels = 0;
    if (std::fscanf(file, "P5 %d %d %d", &page.width, &page.height, &levels) == 3 &&
        page.width > 0 && page.height > 0 && page.width < 10000 && page.height < 10000) {
        std::fgetc(file);
        page.pixels.resize(std::size_t(page.width) * std::size_t(page.height));
        if (std::fread(page.pixels.data(), 1, page.pixels.size(), file) != page.pixels.size()) {
            page.pixels.clear();
        }
    }
    std::fclose(file);
    return page;
}

// Print to File with and without the registration marks of the current cutter's model: a 1 in
// square at (4, 4) in; the marks frame it 0.28 in out, one at each corner but the bottom left
// (the model's three-corner layout). A folder that does not exist is refused in words.
TEST(PrintRun, PrintToFileWritesThePdfWithTheMarksOrSaysWhyNot) {
    char pattern[] = "/tmp/tarnix_print_file_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "cutter zorvel 0 /dev/null\n"
               << "draw-shape 21 4 4 5 5\n"
               << "print file:" << (dir / "marks.pdf").string() << " marks\n"
               << "print file:" << (dir / "plain.pdf").string() << "\n"
               << "print file:" << (dir / "missing" / "x.pdf").string() << "\n"
               // The refusal, answered inside that print step.
               << "texts-active " << (dir / "refused.txt").string() << "\n"
               << "button-active 1\n"
               << "close\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: printed flags 10 vector"), std::string::npos) << out;

    const PrintFilePage marks = print_file_page(dir / "marks.pdf", 100);
    const PrintFilePage plain = print_file_page(dir / "plain.pdf", 100);
    ASSERT_FALSE(marks.pixels.empty()) << out;
    ASSERT_FALSE(plain.pixels.empty()) << out;
    EXPECT_FALSE(marks.second_page);
    // 100 dpi: the marks' frame runs from 3.72 to 5.24 in on both axes.
    const auto marked = [&](int cx, int cy) {
        int count = 0;
        for (int y = cy - 8; y <= cy + 8; ++y) {
            for (int x = cx - 8; x <= cx + 8; ++x) {
                count += marks.dark(x, y) && !plain.dark(x, y) ? 1 : 0;
            }
        }
        return count;
    };
    struct Corner {
        const char* name;
        int x, y;
        bool mark;
    };
    const Corner corners[] = {{"top left", 374, 374, true},
                              {"top right", 522, 374, true},
                              {"bottom right", 522, 522, true},
                              {"bottom left", 374, 522, false}};
    for (const Corner& c : corners) {
        EXPECT_EQ(marked(c.x, c.y) > 0, c.mark) << c.name;
        EXPECT_FALSE(plain.dark(c.x, c.y)) << c.name;
    }
    // The square itself is on both pages.
    EXPECT_TRUE(marks.dark(450, 450));
    EXPECT_TRUE(plain.dark(450, 450));

    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    const std::string refused = read_text(dir / "refused.txt");
    EXPECT_NE(refused.find("could not be written to"), std::string::npos) << refused << out;
    EXPECT_NE(refused.find("No such file or directory"), std::string::npos) << refused;
    std::filesystem::remove_all(dir);
}

}  // namespace
