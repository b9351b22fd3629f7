// The store download window in the running program: a download queued from a loopback address
// is fetched, filed in the design downloads folder and shown as finished in the window's list; a
// second download of the same store design takes the first one's place and both show as one
// entry of the library's recent downloads. The store account signs in first: the first download
// asks for it and the run answers the sign-in dialog. Then File > Sync Purchases... signs the
// library account in, lists the store's missing purchase and fetches it through the account.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <cairo.h>

#include "library/account/online_account.h"
#include "tests/app/scripted_run.h"
#include "tests/support/loopback_http_server.h"

namespace tarnix::test {
namespace {

// How many pixels of a saved picture have the colour; -1 when unreadable.
long download_colour_pixels(const std::filesystem::path& path, std::uint32_t colour) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    long count = -1;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        count = 0;
        for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
            for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
                count += (row[x] & 0xFFFFFF) == colour ? 1 : 0;
            }
        }
    }
    cairo_surface_destroy(surface);
    return count;
}

// The thumbnails' grey ground.
long download_ground_pixels(const std::filesystem::path& path) {
    return download_colour_pixels(path, 0xDDDDDD);
}

TEST(DownloadRun, QueuedDownloadLandsInTheDesignDownloadsFolder) {
    char pattern[] = "/tmp/tarnix_download_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    std::ifstream fixture(TARNIX_SOURCE_DIR "/tests/data/designs/star.vemo", std::ios::binary);
    const std::string design((std::istreambuf_iterator<char>(fixture)),
                             std::istreambuf_iterator<char>());
    ASSERT_FALSE(design.empty());
    LoopbackHttpServer server([&](const HttpTestRequest& request) {
        if (request.target == "/account/share/share_login.php") {
            return LoopbackHttpServer::answer(200, "uid=ann-7;num=42;key=QUJDRA==;exp=AQAB");
        }
        if (request.target == "/account/share/share_sync_check.php") {
            return LoopbackHttpServer::answer(
                200, "<reply><salesorder><file i='41' k='7' s='2048' ft='vemo' c='c' "
                     "n='Tulip.vemo'/></salesorder></reply>");
        }
        if (request.target == "/account/share/share_download.php") {
            return LoopbackHttpServer::answer(
                200, design, "Content-Disposition: attachment; filename=\"Tulip.vemo\"\r\n");
        }
        return request.target == "/rose" ? LoopbackHttpServer::answer(200, design)
                                         : LoopbackHttpServer::answer(404, "none");
    });
    std::ofstream(dir / "run.script")
        << "account-server " << server.url("") << "\n"
        << "downloads 0\n"
        << "download-queue " << server.url("/rose") << " vemo Rose.vemo\n"
        << "text-active 1229 ann\n"
        << "text-active 1230 secret\n"
        << "button-active 1\n"
        << "download-state " << (dir / "state1.txt").string() << "\n"
        << "download-queue " << server.url("/gone") << " vemo Gone.vemo\n"
        << "download-state " << (dir / "state2.txt").string() << "\n"
        << "download-queue " << server.url("/rose") << " vemo Rose again.vemo\n"
        << "download-state " << (dir / "state3.txt").string() << "\n"
        << "library-window show\n"
        << "library-zoom 9\n"
        << "library-png " << (dir / "empty.png").string() << "\n"
        << "library-folder Recent Downloads\n"
        << "library-png " << (dir / "recent.png").string() << "\n"
        << "library-state " << (dir / "library.txt").string() << "\n"
        // File > Sync Purchases...: the library account signs in, the store's list is taken
        // whole and fetched through the account into the library account's window.
        << "command 33410\n"
        << "text-active 1229 ann\n"
        << "text-active 1230 secret\n"
        << "button-active 1\n"
        << "button-active 1738\n"
        << "download-state 1 " << (dir / "synced.txt").string() << "\n"
        << "png-active " << (dir / "synced.png").string() << "\nclose\n";

    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    EXPECT_EQ(server.requests().empty() ? "" : server.requests()[0].target,
              "/account/share/share_login.php");
    const std::string first = read_text(dir / "state1.txt");
    EXPECT_NE(first.find("window visible=1 rows=1\n"), std::string::npos) << first;
    EXPECT_NE(first.find("Rose.vemo 2 100 "), std::string::npos) << first;
    EXPECT_NE(first.find("Design Downloads/Rose.vemo | Finished\n"), std::string::npos) << first;
    const std::string second = read_text(dir / "state2.txt");
    EXPECT_NE(second.find("window visible=1 rows=2\n"), std::string::npos) << second;
    EXPECT_NE(second.find("Gone.vemo 3 "), std::string::npos) << second;
    EXPECT_NE(second.find("| Failed: The server answered with error 404.\n"), std::string::npos)
        << second;

    const std::string third = read_text(dir / "state3.txt");
    EXPECT_NE(third.find("Rose again.vemo 2 100 "), std::string::npos) << third;

    // The same store design twice: one file, one entry in the recent downloads.
    const std::string library = read_text(dir / "library.txt");
    EXPECT_NE(library.find("[Recent Downloads 0 1]"), std::string::npos) << library;
    const long empty = download_ground_pixels(dir / "empty.png");
    const long recent = download_ground_pixels(dir / "recent.png");
    ASSERT_GT(empty, 10000);
    EXPECT_LT(recent, empty - 70 * 60) << empty << " " << recent;
    EXPECT_GT(recent, empty - 100 * 100) << "one thumbnail, not two";

    const std::string synced = read_text(dir / "synced.txt");
    EXPECT_NE(synced.find("window visible=1 rows=1\n"), std::string::npos) << synced;
    EXPECT_NE(synced.find("Design Downloads/Tulip.vemo | Finished\n"), std::string::npos)
        << synced;
    bool asked = false;
    for (const HttpTestRequest& request : server.requests()) {
        asked = asked || (request.target == "/account/share/share_download.php" &&
                          request.body.find("&v2=41&v3=7&") != std::string::npos);
    }
    EXPECT_TRUE(asked);
    // The finished row's bar is drawn in full.
    EXPECT_GT(download_colour_pixels(dir / "synced.png", 0x00E200), 60) << synced;

    bool filed = false;
    int in_downloads = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().filename() == "Rose.vemo" &&
            entry.path().parent_path().filename() == "Design Downloads") {
            filed = read_text(entry.path()) == design;
        }
        in_downloads += entry.path().parent_path().filename() == "Design Downloads" ? 1 : 0;
    }
    EXPECT_TRUE(filed);
    EXPECT_EQ(in_downloads, 1) << "the second copy took the first one's place";
    std::filesystem::remove_all(dir);
}

// An address whose "127.0.0.1:1@" is a user name goes to the host after the "@": 127.0.0.2
// stands for another host here. Neither the download nor, with such an account server setting,
// the sign-in reaches it; the refused setting leaves the sign-in on the program's own server,
// which a loopback proxy stands in for.
TEST(DownloadRun, PlainHttpToAnotherHostBehindAUserNameReachesNothing) {
    char pattern[] = "/tmp/tarnix_download_elsewhere_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    std::ifstream fixture(TARNIX_SOURCE_DIR "/tests/data/designs/star.vemo", std::ios::binary);
    const std::string design((std::istreambuf_iterator<char>(fixture)),
                             std::istreambuf_iterator<char>());
    const auto answers = [&](const HttpTestRequest& request) {
        if (request.target == "/account/share/share_login.php") {
            return LoopbackHttpServer::answer(200, "uid=ann-7;num=42;key=QUJDRA==;exp=AQAB");
        }
        return LoopbackHttpServer::answer(200, design);
    };
    LoopbackHttpServer here(answers);
    LoopbackHttpServer elsewhere(answers, "127.0.0.2", here.port());
    LoopbackHttpServer proxy(
        [](const HttpTestRequest&) { return LoopbackHttpServer::answer(403, "no"); });
    const std::string behind = "http://127.0.0.1:1@127.0.0.2:" + std::to_string(here.port());
    const auto sign_in = [](std::ofstream& script) {
        script << "text-active 1229 ann\n"
               << "text-active 1230 Secr3t-pw\n"
               << "button-active 1\n";
    };
    struct Case {
        const char* name;
        std::string server;
        std::string item;
    };
    const Case cases[] = {
        {"download", here.url(""), behind + "/other"},
        {"sign-in", behind, here.url("/rose")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path run = dir / c.name;
        std::filesystem::create_directories(run);
        {
            std::ofstream script(run / "run.script");
            script << "account-server " << c.server << "\n"
                   << "downloads 0\n"
                   << "download-queue " << c.item << " vemo Item1.vemo\n";
            sign_in(script);
            script << "download-state " << (run / "state.txt").string() << "\n"
                   << "button-active 1\nclose\n";
        }
        const std::string command =
            "https_proxy='" + proxy.url("") + "' " + scripted_run_command(run);
        ASSERT_EQ(std::system(command.c_str()), 0) << read_text(run / "out.txt");
        const std::string state = read_text(run / "state.txt");
        if (std::string(c.name) == "download") {
            EXPECT_NE(
                state.find(
                    "Item1.vemo 3 0  | Failed: Plain http downloads come only from this computer."),
                std::string::npos)
                << state;
        } else {
            EXPECT_NE(read_text(run / "out.txt").find("account-server " + behind + ": refused"),
                      std::string::npos)
                << read_text(run / "out.txt");
        }
    }
    EXPECT_TRUE(elsewhere.requests().empty());
    // The download's sign-in went to the loopback server set; the refused setting's to the
    // program's own server, through the proxy.
    const std::string own_host =
        std::string(tarnix::library::kAccountServerOrigin).substr(std::strlen("https://"));
    std::size_t own = 0;
    for (const HttpTestRequest& request : proxy.requests()) {
        own += request.method == "CONNECT" && request.target == own_host + ":443" ? 1 : 0;
    }
    EXPECT_GE(own, 1u);
    std::size_t here_sign_ins = 0;
    for (const HttpTestRequest& request : here.requests()) {
        here_sign_ins += request.target == "/account/share/share_login.php" ? 1 : 0;
    }
    EXPECT_EQ(here_sign_ins, 1u);
    std::filesystem::remove_all(dir);
}

// Account requests that got no whole reply say so. With no server the sign-in shows the
// connection message, not "incorrect: 100"; a Sync Purchases check whose connection closes asks
// to try again, and Retry lists what the store answers then.
TEST(DownloadRun, AccountRequestsWithoutAWholeReplyReportTheConnection) {
    char pattern[] = "/tmp/tarnix_account_failures_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    std::atomic<int> closed_syncs{1};
    LoopbackHttpServer server([&](const HttpTestRequest& request) {
        if (request.target == "/account/share/share_login.php") {
            return LoopbackHttpServer::answer(200, "uid=ann-7;num=42;key=QUJDRA==;exp=AQAB");
        }
        if (request.target == "/account/share/share_sync_check.php" && closed_syncs-- > 0) {
            return std::string();
        }
        return LoopbackHttpServer::answer(
            200,
            "<reply><salesorder><file i='41' k='7' s='2048' ft='vemo' c='c' "
            "n='Tulip.vemo'/></salesorder></reply>");
    });
    const std::string nobody = "http://127.0.0.1:" + std::to_string(closed_loopback_port());
    std::ofstream(dir / "run.script")
        << "account-server " << nobody << "\n"
        << "downloads 0\n"
        << "download-queue " << nobody << "/x vemo X.vemo\n"
        << "text-active 1229 ann\n"
        << "text-active 1230 secret\n"
        << "button-active 1\n"
        << "texts-active " << (dir / "no-server.txt").string() << "\n"
        << "button-active 1\n"
        << "close-active\n"
        << "account-server " << server.url("")
        << "\n"
        // File > Sync Purchases...: the library account signs in, then checks.
        << "command 33410\n"
        << "text-active 1229 ann\n"
        << "text-active 1230 secret\n"
        << "button-active 1\n"
        << "texts-active " << (dir / "closed.txt").string() << "\n"
        << "button-active 4\n"
        << "rows-active 1600 " << (dir / "retried.txt").string() << "\n"
        << "button-active 2\nclose\n";
    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    const std::string no_server = read_text(dir / "no-server.txt");
    EXPECT_NE(
        no_server.find("Connection failed. Please make sure you are connected to the Internet"),
        std::string::npos)
        << no_server;
    EXPECT_EQ(no_server.find("incorrect"), std::string::npos) << no_server;
    const std::string closed = read_text(dir / "closed.txt");
    EXPECT_NE(closed.find("could not be fetched"), std::string::npos) << closed;
    EXPECT_NE(closed.find("Retry"), std::string::npos) << closed;
    EXPECT_NE(read_text(dir / "retried.txt").find("Tulip"), std::string::npos)
        << read_text(dir / "retried.txt") << read_text(dir / "out.txt");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
