// The built program opens the cut settings window from a script for a shape on the page: the
// buttons the catalogue model's feature words show, a zoom button, the window saved as a picture,
// and "Cut" ending it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/pty.h"

TEST(CutSettingsRun, ScriptedWindowShowsTheModelsButtonsAndEndsWithCut) {
    char pattern[] = "/tmp/tarnix_cut_settings_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\n"
               << "cut-settings zorvel 0\n"
               << "cut-settings-report " << (dir / "open.txt").string() << "\n"
               << "button-active 1374\n"
               << "cut-settings-report " << (dir / "zoomed.txt").string() << "\n"
               << "png-active " << (dir / "window.png").string() << "\n"
               << "button-active 1369\n"
               << "cut-settings-report " << (dir / "cut.txt").string() << "\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string open = tarnix::test::read_text(dir / "open.txt");
    for (const char* line : {"shown cut 1\n", "shown print-and-cut 1\n", "shown save-to-file 1\n",
                             "shown set-origin 0\n", "shown cut-order 1\n", "shown jog-pad 0\n",
                             "tabs 5\n", "cut-modes WYSIWYG|Origin Point|Center Point\n",
                             "zoom-icons 1 1 1 1 tips 1\n",
                             "end-code 0\n"}) {
        EXPECT_NE(open.find(line), std::string::npos) << line << open;
    }
    const auto zoom_of = [](const std::string& report) {
        const std::size_t at = report.find("zoom ");
        return at == std::string::npos ? -1.0 : std::stod(report.substr(at + 5));
    };
    EXPECT_NEAR(zoom_of(tarnix::test::read_text(dir / "zoomed.txt")), zoom_of(open) - 0.1, 0.011);
    EXPECT_GT(std::filesystem::file_size(dir / "window.png"), 0u);
    const std::string cut = tarnix::test::read_text(dir / "cut.txt");
    EXPECT_NE(cut.find("end-code 1\n"), std::string::npos) << cut;
    std::filesystem::remove_all(dir);
}

// The preview of the window draws the catalogue cutter around the mat, which starts beside the
// picture's left end.
TEST(CutSettingsRun, ThePreviewDrawsTheCutterAroundTheMat) {
    char pattern[] = "/tmp/tarnix_cutter_picture_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\n"
               << "cut-settings zorvel 0\n"
               << "cut-settings-report " << (dir / "open.txt").string() << "\n"
               << "png-active " << (dir / "window.png").string() << "\n"
               << "button-active 2\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string open = tarnix::test::read_text(dir / "open.txt");
    const std::size_t at = open.find("picture ");
    ASSERT_NE(at, std::string::npos) << open;
    double width = 0, height = 0, lead_x = 0, lead_y = 0;
    ASSERT_EQ(std::sscanf(open.c_str() + at, "picture %lf %lf lead-in %lf %lf", &width, &height,
                          &lead_x, &lead_y),
              4)
        << open;
    // Ends 1.75 in wide around a 13 in rail for the 12 in mat; 3.5 in deep.
    EXPECT_NEAR(width, 16.5, 0.05) << open;
    EXPECT_NEAR(height, 3.5, 0.05);
    EXPECT_GT(lead_x + lead_y, 0.5) << "the mat moved beside the picture";
    EXPECT_GT(std::filesystem::file_size(dir / "window.png"), 0u);
    std::filesystem::remove_all(dir);
}

// The connection half of the same window: the model's connection types in list order, TCP/IP
// with a typed address showing "IP:" after a refused one, and the serial list.
TEST(CutSettingsRun, ScriptedWindowChoosesTheConnection) {
    char pattern[] = "/tmp/tarnix_cut_settings_port_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\n"
               << "cut-settings zorvel 0\n"
               << "cut-settings-port 7 1.2.3.4:70000\n"
               << "cut-settings-port 7 127.0.0.1:9100\n"
               << "cut-settings-report " << (dir / "tcp.txt").string() << "\n"
               << "png-active " << (dir / "window.png").string() << "\n"
               << "cut-settings-port 1 0\n"
               << "cut-settings-report " << (dir / "serial.txt").string() << "\n"
               << "button-active 2\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string tcp = tarnix::test::read_text(dir / "tcp.txt");
    for (const char* line : {"connections Printer Driver|COM (USB Serial)|TCP/IP Port|USB 2.0\n",
                             "port-label IP:\n", "address 127.0.0.1:9100\n"}) {
        EXPECT_NE(tcp.find(line), std::string::npos) << line << tcp;
    }
    const std::string serial = tarnix::test::read_text(dir / "serial.txt");
    for (const char* line : {"port-label Port:\n", "port <Auto Detect>\n"}) {
        EXPECT_NE(serial.find(line), std::string::npos) << line << serial;
    }
    // The ports present and "<Auto Detect>": no COM number without a device.
    const std::size_t ports_at = serial.find("\nports ");
    ASSERT_NE(ports_at, std::string::npos) << serial;
    EXPECT_LT(std::stoi(serial.substr(ports_at + 7)), 100) << serial;
    EXPECT_GT(std::filesystem::file_size(dir / "window.png"), 0u);
    std::filesystem::remove_all(dir);
}

// A plain cut from the window of a script: an 11 in design (wider than 10.4 in) on a 24 in model,
// its port a pseudo-terminal typed into the Port box; Cut sends the job there.
TEST(CutSettingsRun, CutSendsAnElevenInchDesignToAPseudoTerminalTypedIntoThePortBox) {
    const struct termios raw = tarnix::test::raw_termios();
    tarnix::test::Pty pty(&raw);
    ASSERT_TRUE(pty.ok);
    char pattern[] = "/tmp/tarnix_cut_settings_pty_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 12 3\n"
               << "cut-settings zorvel 2 " << pty.slave << "\n"
               << "cut-settings-port 1 " << pty.slave << "\n"
               << "cut-settings-report " << (dir / "open.txt").string() << "\n"
               << "button-active 1369\n"
               << "texts-active " << (dir / "sent.txt").string() << "\n"
               << "cut-report " << (dir / "during.txt").string() << "\n"
               << "button-active 1\n"
               << "cut-report " << (dir / "cut.txt").string() << "\n"
               << "close\n";
    }
    std::string received;
    const int status = tarnix::test::scripted_run_reading(dir, pty, received);
    const std::string out = tarnix::test::read_text(dir / "out.txt");
    ASSERT_EQ(status, 0) << out;

    const std::string open = tarnix::test::read_text(dir / "open.txt");
    EXPECT_NE(open.find("port " + pty.slave + "\n"), std::string::npos) << open;
    const std::string sent = tarnix::test::read_text(dir / "sent.txt");
    EXPECT_NE(sent.find("Cutting data was sent to the cutting machine"), std::string::npos)
        << sent << out;
    const std::string during = tarnix::test::read_text(dir / "during.txt");
    const std::string cut = tarnix::test::read_text(dir / "cut.txt");
    EXPECT_NE(cut.find("steps cut-settings build-jobs\n"), std::string::npos) << cut;
    EXPECT_NE(cut.find("errors 0\n"), std::string::npos) << cut;
    // While the session's box is up the job it started counts.
    EXPECT_NE(during.find("running 1\n"), std::string::npos) << during;
    EXPECT_NE(during.find("jobs 1\n"), std::string::npos) << during;
    // The model's HP-GL at 1000 steps an inch: the 11 in side from y 38 to 11041 (the corners
    // rounded off), all of it sent.
    EXPECT_EQ(received.rfind("IN;PA;", 0), 0u) << received << out;
    EXPECT_NE(received.find("PU9041,38;PD9041,11041;"), std::string::npos) << received;
    EXPECT_NE(received.find("PU0,0;!PG;"), std::string::npos) << received;
    std::filesystem::remove_all(dir);
}

// The General pane's own buttons answer a script's presses, and the error box a script closes
// gives the Add Preset window back its activation, so the script goes on in it.
TEST(CutSettingsRun, ScriptedPressesReachThePaneAndGoOnAfterAnErrorBox) {
    char pattern[] = "/tmp/tarnix_cut_settings_pane_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "draw-shape 21 1 1 3 3\n"
               << "cut-settings zorvel 0\n"
               // The material preset "+" of the General pane.
               << "button-active 1370\n"
               << "texts-active " << (dir / "add.txt").string() << "\n"
               // OK with the custom preset's own name: refused in an error box.
               << "button-active 1\n"
               << "texts-active " << (dir / "box.txt").string() << "\n"
               << "button-active 1\n"
               << "texts-active " << (dir / "back.txt").string() << "\n"
               << "text-active 1371 Mine\n"
               << "button-active 1\n"
               << "texts-active " << (dir / "after.txt").string() << "\n"
               << "button-active 2\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = tarnix::test::read_text(dir / "out.txt");
    EXPECT_EQ(tarnix::test::read_text(dir / "add.txt").rfind("Add Preset\n", 0), 0u) << out;
    EXPECT_EQ(tarnix::test::read_text(dir / "box.txt").rfind("Error\n", 0), 0u) << out;
    EXPECT_EQ(tarnix::test::read_text(dir / "back.txt").rfind("Add Preset\n", 0), 0u) << out;
    EXPECT_EQ(tarnix::test::read_text(dir / "after.txt").rfind("Cut Settings\n", 0), 0u) << out;
    EXPECT_EQ(out.find("needs an id and a window"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}
