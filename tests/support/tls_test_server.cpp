// The openssl tool started as a local HTTPS server, ready once it reports that it accepts.
#include "tests/support/tls_test_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/loopback_http_server.h"

extern char** environ;

namespace tarnix::test {

TlsTestServer::TlsTestServer(Mode mode) {
    folder_.mkdir("files");
    const std::string cert = folder_.at("cert.pem");
    const std::string key = folder_.at("key.pem");
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    ok_ = std::system(make.c_str()) == 0;
    port_ = closed_loopback_port();
    const std::string accept = "127.0.0.1:" + std::to_string(port_);
    const std::string log = folder_.at("server.log");
    const std::string files = folder_.at("files");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, files.c_str());
    const char* how = mode == kFiles ? "-HTTP" : "-www";
    const char* argv[] = {"openssl", "s_server",  "-accept", accept.c_str(), "-cert", cert.c_str(),
                          "-key",    key.c_str(), how,       nullptr};
    ok_ = ok_ && posix_spawnp(&pid_, "openssl", &actions, nullptr, const_cast<char* const*>(argv),
                              environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; ok_ && i < 200; ++i) {
        if (folder_.read("server.log").find("ACCEPT") != std::string::npos) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ok_ = false;
}

TlsTestServer::~TlsTestServer() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

void TlsTestServer::serve(const std::string& name, const std::string& answer) const {
    folder_.write("files/" + name, answer);
}

}  // namespace tarnix::test
