// Fakes the link tests share: a log in a temporary folder, a serial port list and a pty.
#pragma once

#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "platform/serial/serial_ports.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {

// A log in a temporary folder and what it holds.
class TestLog {
public:
    TestLog() { EXPECT_TRUE(log.Open(CQB_FilePath(temp.wat("log.txt")))); }
    std::string text() const { return temp.read("log.txt"); }
    TempFolder temp;
    CQB_LogFile log;
};

class FakePorts : public tarnix::platform::SerialPortSource {
public:
    std::vector<tarnix::platform::SerialPortEntry> present_ports() const override { return ports; }
    std::vector<tarnix::platform::SerialPortEntry> ports;
};

// Unlike the shared Pty, reads the master blocking until `count` bytes came.
class LinkPty {
public:
    explicit LinkPty(const struct termios* initial = nullptr) {
        char name[256] = {};
        ok = ::openpty(&master, &slave_fd, name, initial, nullptr) == 0;
        slave = name;
    }
    ~LinkPty() {
        if (ok) {
            ::close(master);
            ::close(slave_fd);
        }
    }
    std::string read_master(std::size_t count) const {
        std::string got(count, '\0');
        std::size_t have = 0;
        while (have < count) {
            const ssize_t n = ::read(master, got.data() + have, count - have);
            if (n <= 0) {
                break;
            }
            have += static_cast<std::size_t>(n);
        }
        got.resize(have);
        return got;
    }
    bool ok = false;
    int master = -1;
    int slave_fd = -1;
    std::string slave;
};

}  // namespace tarnix::test
