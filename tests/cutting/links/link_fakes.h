// Fakes the link tests share: a log in a temporary folder and a serial port list.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace tarnix::test
