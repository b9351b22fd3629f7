#pragma once

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace tarnix::test {

// The test device's reader thread is stopped when the last byte is read; read in small pieces,
// the page is in the pipe long before that and the reader has ended, never stopped inside the
// allocator.
inline constexpr const char* kSaneSlowReads = "read-limit true\nread-limit-size 256\n";

// SANE's configuration folder of this process: SANE reads SANE_CONFIG_DIR once a process, so
// every test writes its dll.conf (and test.conf) into the same folder, re-read at each start.
class SaneTestConfig {
public:
    explicit SaneTestConfig(const std::string& backends, const std::string& test_conf = {}) {
        const std::filesystem::path& dir = folder();
        std::ofstream(dir / "dll.conf") << backends;
        std::error_code ignored;
        std::filesystem::remove(dir / "test.conf", ignored);
        if (!test_conf.empty()) {
            std::ofstream(dir / "test.conf") << test_conf;
        }
    }

private:
    struct Folder {
        Folder() {
            // SANE's test device may leave its reader thread's buffer behind when a page is
            // read to the end (the thread is stopped before it frees it); kept mapped, the
            // leak report can name the device's library, which the suppressions list.
            dlopen("/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1", RTLD_NOW | RTLD_NODELETE);
            char pattern[] = "/tmp/tarnix_sane_XXXXXX";
            if (mkdtemp(pattern)) {
                path = pattern;
            }
            setenv("SANE_CONFIG_DIR", path.c_str(), 1);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    };
    static const std::filesystem::path& folder() {
        static const Folder made;
        return made.path;
    }
};

}  // namespace tarnix::test
