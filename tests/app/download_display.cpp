// The store download window in the running program: a download queued from a loopback address
// is fetched, filed in the design downloads folder and shown as finished in the window's list.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/support/loopback_http_server.h"

namespace tarnix::test {
namespace {

TEST(DownloadRun, QueuedDownloadLandsInTheDesignDownloadsFolder) {
    char pattern[] = "/tmp/tarnix_download_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    std::ifstream fixture(TARNIX_SOURCE_DIR "/tests/data/designs/star.vemo", std::ios::binary);
    const std::string design((std::istreambuf_iterator<char>(fixture)),
                             std::istreambuf_iterator<char>());
    ASSERT_FALSE(design.empty());
    LoopbackHttpServer server([&](const HttpTestRequest& request) {
        return request.target == "/rose" ? LoopbackHttpServer::answer(200, design)
                                         : LoopbackHttpServer::answer(404, "none");
    });
    std::ofstream(dir / "run.script")
        << "downloads 0\n"
        << "download-queue " << server.url("/rose") << " vemo Rose.vemo\n"
        << "download-state " << (dir / "state1.txt").string() << "\n"
        << "download-queue " << server.url("/gone") << " vemo Gone.vemo\n"
        << "download-state " << (dir / "state2.txt").string() << "\nclose\n";

    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    const std::string first = read_text(dir / "state1.txt");
    EXPECT_NE(first.find("window visible=1 rows=1\n"), std::string::npos) << first;
    EXPECT_NE(first.find("Rose.vemo 2 100 "), std::string::npos) << first;
    EXPECT_NE(first.find("Design Downloads/Rose.vemo | Finished\n"), std::string::npos) << first;
    const std::string second = read_text(dir / "state2.txt");
    EXPECT_NE(second.find("window visible=1 rows=2\n"), std::string::npos) << second;
    EXPECT_NE(second.find("Gone.vemo 3 "), std::string::npos) << second;
    EXPECT_NE(second.find("| Failed: The server answered with error 404.\n"), std::string::npos)
        << second;

    bool filed = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().filename() == "Rose.vemo" &&
            entry.path().parent_path().filename() == "Design Downloads") {
            filed = read_text(entry.path()) == design;
        }
    }
    EXPECT_TRUE(filed);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
