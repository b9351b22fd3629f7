// A font downloaded through the store's download window in the running program: it is filed in
// "Font Downloads" and listed at once in the library's Fonts tab, without a restart.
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

TEST(FontDownloadRun, ADownloadedFontIsListedInTheFontsTabAtOnce) {
    char pattern[] = "/tmp/tarnix_font_download_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    std::ifstream fixture(TARNIX_SOURCE_DIR "/tests/data/fonts/one_outline.ttf", std::ios::binary);
    const std::string font((std::istreambuf_iterator<char>(fixture)),
                           std::istreambuf_iterator<char>());
    ASSERT_FALSE(font.empty());
    LoopbackHttpServer server([&](const HttpTestRequest& request) {
        if (request.target == "/account/share/share_login.php") {
            return LoopbackHttpServer::answer(200, "uid=ann-7;num=42;key=QUJDRA==;exp=AQAB");
        }
        return request.target == "/Sample.ttf" ? LoopbackHttpServer::answer(200, font)
                                               : LoopbackHttpServer::answer(404, "none");
    });
    std::ofstream(dir / "run.script")
        << "account-server " << server.url("") << "\n"
        << "downloads 0\n"
        << "download-queue " << server.url("/Sample.ttf") << " vemofont Sample.ttf\n"
        // The store account signs in first.
        << "text-active 1229 ann\n"
        << "text-active 1230 secret\n"
        << "button-active 1\n"
        << "download-state " << (dir / "state.txt").string() << "\n"
        << "library-window show\n"
        << "library-tab 1\n"
        << "library-report " << (dir / "fonts.txt").string() << "\n"
        << "png-active " << (dir / "fonts.png").string() << "\nclose\n";

    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    const std::string state = read_text(dir / "state.txt");
    EXPECT_NE(state.find("Font Downloads/Sample.ttf | Finished\n"), std::string::npos) << state;
    const std::string fonts = read_text(dir / "fonts.txt");
    EXPECT_NE(fonts.find("Tarnix One Outline Regular"), std::string::npos) << fonts;
    EXPECT_TRUE(std::filesystem::exists(dir / "fonts.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
