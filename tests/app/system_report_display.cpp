// The built program writes the support report from a script: its header first, the section
// headers in their fixed order, the end marker last without a line end; Help > System
// Information tells the folder it wrote the report to.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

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

// Help > System Information writes the report and says where: on the desktop as before, and
// without a desktop folder in the cache folder the lookup falls back to, named in full.
struct ReportPlaceCase {
    const char* name;
    bool desktop;
    // Where the file goes, inside the home folder.
    const char* folder;
    // The message's line; FOLDER stands for the folder's full path.
    const char* message;
};

TEST(SystemReportRun, TheMessageNamesTheFolderTheReportWasWrittenTo) {
    const ReportPlaceCase cases[] = {
        {"no desktop", false, ".cache/Holvane",
         "The file \"VEMO_SysInfo.txt\" was created in the folder FOLDER."},
        {"desktop", true, "Desktop", "The file \"VEMO_SysInfo.txt\" was created on your Desktop."},
    };
    for (const ReportPlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        char pattern[] = "/tmp/tarnix_sysinfo_place_XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        const std::filesystem::path dir = pattern;
        if (c.desktop) {
            std::filesystem::create_directories(dir / "Desktop");
        }
        std::ofstream(dir / "run.script") << "command help-system-information\ntexts-active "
                                          << (dir / "box.txt").string()
                                          << "\nbutton-active 1\nclose\n";
        const std::string command =
            tarnix::test::headless_script_command(TARNIX_APP_PATH, TARNIX_SOURCE_DIR, dir);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::filesystem::path folder = dir / c.folder;
        EXPECT_TRUE(std::filesystem::exists(folder / "VEMO_SysInfo.txt"));
        std::string expected = c.message;
        if (const std::size_t at = expected.find("FOLDER"); at != std::string::npos) {
            expected.replace(at, 6, folder.string());
        }
        std::ifstream box(dir / "box.txt");
        std::string caption;
        std::string line;
        std::getline(box, caption);
        std::getline(box, line);
        EXPECT_EQ(caption, "Support: System Information");
        EXPECT_EQ(line, expected);
        std::filesystem::remove_all(dir);
    }
}
