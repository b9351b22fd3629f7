// The marks' barcode in the running program: a scripted run makes a catalogue model current and
// has its mark layout build the QR code of a sheet through the services handed in at start-up.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

TEST(MarksBarcodeRun, TheCurrentModelsMarksBuildAOneCentimetreQrShape) {
    char pattern[] = "/tmp/tarnix_marks_barcode_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "cutter zorvel 0 /dev/null\n"
               << "barcode 1\n"
               << "barcode 42\n"
               << "barcode 1000000\n"
               << "close\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    // One shape of 1 cm by 1 cm for each sheet; numbers beyond six digits are refused.
    const std::string square = "barcode kind 2 size 0.3937 0.3937\n";
    const std::size_t built = out.find(square + square);
    ASSERT_NE(built, std::string::npos) << out;
    EXPECT_NE(out.find("barcode none\n", built), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

}  // namespace
