// The store window of a web store in the running program: the signed-out store account asks
// for a sign-in first, and the store's page then opens with the session as a cookie, its
// address free of the user name and password.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"
#include "tests/support/loopback_http_server.h"

namespace tarnix::test {
namespace {

TEST(StoreSignInRun, TheStorePageOpensSignedInWithoutCredentialsInItsAddress) {
    char pattern[] = "/tmp/tarnix_store_sign_in_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    LoopbackHttpServer server([](const HttpTestRequest& request) {
        if (request.target == "/account/share/share_login.php") {
            return LoopbackHttpServer::answer(200,
                                              "uid=ann-7;num=42;key=QUJDRA==;exp=AQAB;tok=Ses-1");
        }
        // The store's page asks for a sign-in unless the session's cookie comes with it (as a
        // web view would fetch it; the headless page records the cookie it was given).
        return request.header("Cookie").find("Ses-1") != std::string::npos
                   ? LoopbackHttpServer::answer(200, "<p>store</p>")
                   : LoopbackHttpServer::answer(200, "<p>Please sign in</p>");
    });
    const std::string home = server.url("/store2.php?v2=2");
    std::ofstream(dir / "run.script")
        << "account-server " << server.url("") << "\n"
        << "store home " << home << "\n"
        << "store show\n"
        << "text-active 1229 ann\n"
        << "text-active 1230 secret\n"
        << "button-active 1\n"
        << "store state " << (dir / "s.txt").string() << "\nclose\n";

    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    const std::string state = read_text(dir / "s.txt");
    EXPECT_EQ(state, "shown 1\naddress " + home + "\nhome " + home +
                         "\nback 0\nreloads 0\ncookie tarnix_store_session Ses-1\n");
    const std::vector<HttpTestRequest> seen = server.requests();
    ASSERT_FALSE(seen.empty());
    const HttpTestRequest& sign_in = seen[0];
    EXPECT_EQ(sign_in.method, "POST");
    EXPECT_EQ(sign_in.target, "/account/share/share_login.php");
    EXPECT_EQ(sign_in.body.rfind("v1=", 0), 0u);
    EXPECT_EQ(state.find("ann"), std::string::npos);
    EXPECT_EQ(state.find("secret"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
