// Test fixture for the instance and folder code: a private home with XDG folders, and child
// processes that hold an instance lock.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/program_folders.h"
#include "document/instance/app_folders.h"
#include "document/instance/family_process.h"
#include "platform/sys/code_page.h"
#include "platform/sys/user_folders.h"
#include "tests/support/temp_folder.h"

#ifndef TARNIX_INSTANCE_LOCK_CHILD
#error "TARNIX_INSTANCE_LOCK_CHILD must name the helper program"
#endif

namespace tarnix::test {

inline std::string utf8_of(const std::wstring& text) {
    std::string out;
    platform::wide_to_utf8(text, out);
    return out;
}

// A child process, killed and reaped when the test ends.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the lock helper with `product_name`; true once it reports that it holds the lock.
    bool start_locked(const std::string& product_name) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return false;
        }
        const std::string fd_text = std::to_string(fds[1]);
        const char* program = TARNIX_INSTANCE_LOCK_CHILD;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::fcntl(fds[1], F_SETFD, 0);
            ::execl(program, program, product_name.c_str(), fd_text.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char answer = 0;
        pollfd poll_fd{fds[0], POLLIN, 0};
        if (pid_ > 0 && ::poll(&poll_fd, 1, 20000) == 1) {
            if (::read(fds[0], &answer, 1) != 1) {
                answer = 0;
            }
        }
        ::close(fds[0]);
        return answer == '1';
    }
    // Starts `sleep`, a process that takes no lock.
    bool start_sleep() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid_ > 0;
    }
    // SIGKILL and waitpid: the process has ended without any clean-up of its own.
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    std::uint32_t id() const { return static_cast<std::uint32_t>(pid_); }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// HOME and the XDG folders inside a fresh temporary folder, with the program's temporary folder.
class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_.emplace_back(value != nullptr, value != nullptr ? value : "");
        }
        temp_.mkdir("home");
        ::setenv("HOME", temp_.at("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", temp_.at("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", temp_.at("data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", temp_.at("cache").c_str(), 1);
        platform::set_program_folder(temp_.at("prefix/bin"));
        ASSERT_TRUE(EnsureProgramTempFolder());
        ForgetProcessFolderName();
        SetConfigFileReader(nullptr);
        saved_folders_ = *GetAppFolders();
    }
    void TearDown() override {
        ReleaseInstanceLock();
        ForgetProcessFolderName();
        SetConfigFileReader(nullptr);
        *GetAppFolders() = saved_folders_;
        platform::set_program_folder("");
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i].first) {
                ::setenv(kVariables[i], saved_[i].second.c_str(), 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
    }

    // A path inside the program's temporary folder.
    std::string program_temp(const std::wstring& name) const {
        CQB_FilePath path;
        path.SetInTempFolder(name.c_str(), true);
        return path.GetPathUtf8();
    }

    TempFolder temp_;

private:
    static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                 "XDG_CACHE_HOME"};
    std::vector<std::pair<bool, std::string>> saved_;
    CQB_VemoAppFolders saved_folders_;
};

}  // namespace tarnix::test
