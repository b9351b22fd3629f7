// The browsers' tests' trash: XDG_DATA_HOME pointed at a folder of the test's own while it runs,
// so that what Delete moves to the trash stays inside the test's temporary folder.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace tarnix::test {

class ScopedTrashHome {
public:
    explicit ScopedTrashHome(const std::string& folder) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            saved_ = old;
        }
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~ScopedTrashHome() {
        if (saved_) {
            ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }
    ScopedTrashHome(const ScopedTrashHome&) = delete;
    ScopedTrashHome& operator=(const ScopedTrashHome&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace tarnix::test
