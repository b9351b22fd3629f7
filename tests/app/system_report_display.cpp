// The built program writes the support report from a script: its header first, the section
// headers in their fixed order, the end marker last without a line end.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef TARNIX_APP_PATH
#error "TARNIX_APP_PATH must name the built program"
#endif

TEST(SystemReportRun, TheScriptedReportHasItsHeaderAndSections) {
    char pattern[] = "/tmp/tarnix_sysinfo_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::filesystem::path report = dir / "VEMO_SysInfo.txt";
    {
        std::ofstream script(dir / "run.script");
        script << "sysinfo " << report.string() << "\nclose\n";
    }
    const std::string command = "HOME='" + dir.string() + "' TMPDIR='" + dir.string() +
                                "' LSAN_OPTIONS='suppressions=" TARNIX_SOURCE_DIR
                                "/tests/lsan.supp:print_suppressions=0' '" TARNIX_APP_PATH
                                "' --headless --nosplash --script '" +
                                (dir / "run.script").string() + "' > '" +
                                (dir / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream in(report, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    ASSERT_EQ(text.rfind("VEMO PRO: 5;30\n[App]: ", 0), 0u) << text.substr(0, 80);
    std::size_t at = 0;
    for (const char* header :
         {"[Desktop] ", "[Documents] ", "System: ", "VEMO_64\n", "\n\n[MEMORY]\n",
          "\n\n[HOST]\nnot included\n", "\n\n[SCREEN]\n", "\n\n[DRIVE]\n", "\n\n[PREFS]\n",
          "\n\n[DATA]\n", "\n\n[FTDI]\n", "\n\n[COM]\n", "\n\n[USBPRINT]\n", "\n\n[USB]\n",
          "\n\n[BLUETOOTH]\n"}) {
        const std::size_t found = text.find(header, at);
        ASSERT_NE(found, std::string::npos) << header;
        at = found + 1;
    }
    ASSERT_GE(text.size(), 6u);
    EXPECT_EQ(text.substr(text.size() - 6), "\n[END]");
    std::filesystem::remove_all(dir);
}
