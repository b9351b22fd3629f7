// Tests of the line device layer on pseudo-terminals and FIFOs, and of the serial port list.
#include "platform/serial/serial_line.h"
#include "platform/serial/serial_ports.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pty.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::platform::SerialLine;
using tarnix::platform::SerialLineSettings;
using tarnix::platform::SerialTimeouts;

TEST(SerialLineTest, BytesWrittenOnTheSlaveArriveOnTheMaster) {
    tarnix::test::Pty pty;
    ASSERT_TRUE(pty.ok);
    SerialLine line;
    int error = 0;
    ASSERT_TRUE(line.open(pty.slave, error)) << error;
    SerialLineSettings settings;
    ASSERT_TRUE(line.apply(settings, error)) << error;
    const std::string sent = "PA0,0;PD10,10;\n\r\x11\x13";
    std::size_t done = 0;
    ASSERT_TRUE(line.write(sent.data(), sent.size(), done));
    EXPECT_EQ(done, sent.size());
    EXPECT_EQ(pty.read_master(sent.size()), sent);
}

TEST(SerialLineTest, SettingsGiveRawEightBitsAndTheHandshakeAsked) {
    struct Case {
        bool xon_xoff;
        bool rts_cts;
    };
    const Case cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        tarnix::test::Pty pty;
        ASSERT_TRUE(pty.ok);
        SerialLine line;
        int error = 0;
        ASSERT_TRUE(line.open(pty.slave, error));
        SerialLineSettings settings;
        settings.baud = 9600;
        settings.xon_xoff = c.xon_xoff;
        settings.xon = 0x21;
        settings.xoff = 0x23;
        settings.rts_cts = c.rts_cts;
        settings.raise_dtr = true;
        ASSERT_TRUE(line.apply(settings, error)) << error;
        struct termios tio {};
        ASSERT_EQ(::tcgetattr(pty.slave_fd, &tio), 0);
        EXPECT_EQ((tio.c_iflag & IXON) != 0, c.xon_xoff);
        EXPECT_EQ((tio.c_iflag & IXOFF) != 0, c.xon_xoff);
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.rts_cts);
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
        EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B9600));
        if (c.xon_xoff) {
            EXPECT_EQ(tio.c_cc[VSTART], 0x21);
            EXPECT_EQ(tio.c_cc[VSTOP], 0x23);
        }
    }
}

TEST(SerialLineTest, RatesWithoutAConstantGoThroughTermios2) {
    tarnix::test::Pty pty;
    ASSERT_TRUE(pty.ok);
    SerialLine line;
    int error = 0;
    ASSERT_TRUE(line.open(pty.slave, error));
    SerialLineSettings settings;
    settings.baud = 200000;
    ASSERT_TRUE(line.apply(settings, error)) << error;
    EXPECT_EQ(tarnix::platform::read_custom_baud(pty.slave_fd), 200000u);
}

TEST(SerialLineTest, ReadsStopAtTheirTimeOuts) {
    tarnix::test::Pty pty;
    ASSERT_TRUE(pty.ok);
    SerialLine line;
    int error = 0;
    ASSERT_TRUE(line.open(pty.slave, error));
    ASSERT_TRUE(line.apply(SerialLineSettings{}, error));
    char buffer[16];
    std::size_t done = 99;

    // Nothing arrives: the total time-out ends the read with no bytes.
    SerialTimeouts total;
    total.read_constant = 30;
    line.set_timeouts(total);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(line.read(buffer, sizeof buffer, done));
    EXPECT_EQ(done, 0u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));

    // Three bytes and then a gap longer than the interval: the read answers the three.
    ASSERT_EQ(::write(pty.master, "abc", 3), 3);
    SerialTimeouts gap;
    gap.read_interval = 20;
    line.set_timeouts(gap);
    ASSERT_TRUE(line.read(buffer, sizeof buffer, done));
    EXPECT_EQ(std::string(buffer, done), "abc");

    // "Answer at once": what is there, without waiting.
    SerialTimeouts at_once;
    at_once.read_interval = SerialTimeouts::kNoWait;
    line.set_timeouts(at_once);
    ASSERT_TRUE(line.read(buffer, sizeof buffer, done));
    EXPECT_EQ(done, 0u);
    ASSERT_EQ(::write(pty.master, "xy", 2), 2);
    ASSERT_TRUE(line.read(buffer, sizeof buffer, done));
    EXPECT_EQ(std::string(buffer, done), "xy");
}

// A write into a line nobody reads waits without limit by its time-outs; the stop flag ends it.
TEST(SerialLineTest, AStopFlagEndsAWriteThatNobodyReads) {
    tarnix::test::Pty pty;
    ASSERT_TRUE(pty.ok);
    SerialLine line;
    int error = 0;
    ASSERT_TRUE(line.open(pty.slave, error));
    ASSERT_TRUE(line.apply(SerialLineSettings{}, error));
    std::atomic<bool> stop{false};
    line.set_stop_flag(&stop);
    // Far more than a terminal's buffers hold.
    const std::string bytes(4 << 20, 'U');
    std::size_t done = 0;
    int write_errno = 0;
    auto writing = std::async(std::launch::async, [&] {
        const bool ok = line.write(bytes.data(), bytes.size(), done);
        write_errno = errno;
        return ok;
    });
    ASSERT_EQ(writing.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "the line took everything: nothing waits";
    stop = true;
    if (writing.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ::close(pty.master);
        pty.master = ::open("/dev/null", O_RDONLY);
        FAIL() << "the write did not see the stop flag";
    }
    EXPECT_FALSE(writing.get());
    EXPECT_EQ(write_errno, ECANCELED);
    EXPECT_GT(done, 0u);
    EXPECT_LT(done, bytes.size());

    // A read waiting without limit stops the same way.
    char buffer[16];
    std::size_t got = 99;
    EXPECT_FALSE(line.read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 0u);
}

TEST(SerialLineTest, AReadEndsWithFalseOnceTheFarEndHangsUp) {
    struct Case {
        const char* name;
        SerialTimeouts timeouts;
        const char* pending;  // bytes sent before the hang-up
    };
    SerialTimeouts no_limit;
    SerialTimeouts finite;
    finite.read_constant = 2000;
    finite.read_multiplier = 10;
    SerialTimeouts gap;
    gap.read_interval = 50;
    SerialTimeouts at_once;
    at_once.read_interval = SerialTimeouts::kNoWait;
    const Case cases[] = {
        {"no limit", no_limit, ""},
        {"finite", finite, ""},
        {"interval", gap, ""},
        {"at once", at_once, ""},
        {"no limit, bytes first", no_limit, "ok"},
        {"finite, bytes first", finite, "ok"},
    };
    for (const Case& c : cases) {
        tarnix::test::Pty pty;
        ASSERT_TRUE(pty.ok);
        SerialLine line;
        int error = 0;
        ASSERT_TRUE(line.open(pty.slave, error));
        ASSERT_TRUE(line.apply(SerialLineSettings{}, error));
        const std::string pending = c.pending;
        if (!pending.empty()) {
            ASSERT_EQ(::write(pty.master, pending.data(), pending.size()),
                      static_cast<ssize_t>(pending.size()));
            ::usleep(20000);
        }
        pty.close_master();
        line.set_timeouts(c.timeouts);
        char buffer[16];
        std::size_t done = 99;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = line.read(buffer, sizeof buffer, done);
        const auto took = std::chrono::steady_clock::now() - start;
        // The bytes that came before the hang-up are either kept by this read or were dropped
        // by the hang-up itself; never more than were sent.
        if (ok) {
            EXPECT_EQ(std::string(buffer, done), pending) << c.name;
            done = 99;
            EXPECT_FALSE(line.read(buffer, sizeof buffer, done)) << c.name;
        } else {
            EXPECT_LE(done, pending.size()) << c.name;
        }
        EXPECT_LT(took, std::chrono::milliseconds(100)) << c.name;
    }
}

TEST(SerialLineTest, OnlyExistingDevicesAndFifosOpen) {
    tarnix::test::TempFolder temp;
    temp.write("plain.txt", "data");
    ASSERT_EQ(::mkfifo(temp.at("fifo").c_str(), 0600), 0);
    SerialLine line;
    int error = 0;
    EXPECT_FALSE(line.open(temp.at("missing"), error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(line.open(temp.at("plain.txt"), error));
    EXPECT_EQ(error, ENODEV);
    EXPECT_EQ(temp.read("plain.txt"), "data");
    EXPECT_FALSE(line.open("", error));

    // A FIFO has no line settings: applying them fails with ENOTTY, and bytes still pass.
    ASSERT_TRUE(line.open(temp.at("fifo"), error)) << error;
    EXPECT_FALSE(line.apply(SerialLineSettings{}, error));
    EXPECT_EQ(error, ENOTTY);
    const int reader = ::open(temp.at("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::size_t done = 0;
    ASSERT_TRUE(line.write("lpt", 3, done));
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 3);
    EXPECT_STREQ(got, "lpt");
    ::close(reader);
}

class FakePorts : public tarnix::platform::SerialPortSource {
public:
    std::vector<tarnix::platform::SerialPortEntry> present_ports() const override {
        return ports;
    }
    std::vector<tarnix::platform::SerialPortEntry> ports;
};

TEST(SerialPortsTest, PortsAreNumberedInTheOrderOfTheirStableNames) {
    FakePorts fake;
    fake.ports = {
        {"/dev/ttyUSB1", "/dev/serial/by-id/usb-b", "usb\\vid_0403&pid_6001\\B", "USB Serial Port"},
        {"/dev/ttyS0", "/dev/ttyS0", "pnp\\00:05", "serial"},
        {"/dev/ttyUSB0", "/dev/serial/by-id/usb-a", "usb\\vid_10c4&pid_ea60\\A", "x"},
    };
    tarnix::platform::set_serial_port_source(&fake);
    const auto list = tarnix::platform::list_serial_ports();
    tarnix::platform::set_serial_port_source(nullptr);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].number, 1);
    EXPECT_EQ(list[0].entry.node, "/dev/ttyUSB0");
    EXPECT_EQ(list[1].number, 2);
    EXPECT_EQ(list[1].entry.node, "/dev/ttyUSB1");
    EXPECT_EQ(list[2].number, 3);
    EXPECT_EQ(list[2].entry.node, "/dev/ttyS0");
}

TEST(SerialPortsTest, DescriptionsFollowTheDriver) {
    struct Case {
        const char* driver;
        const char* product;
        const char* expected;
    };
    const Case cases[] = {
        {"ftdi_sio", "FT232R USB UART", "USB Serial Port"},
        {"cp210x", "CP2102", "Silicon Labs CP210x USB to UART Bridge"},
        {"cdc_acm", "Cutter 24", "Cutter 24"},
        {"serial", "", "serial"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::platform::serial_port_description(c.driver, c.product), c.expected)
            << c.driver;
    }
}

TEST(SerialPortsTest, TheSystemListCanBeRead) {
    // Whatever the machine has; every entry carries a node and a stable name.
    for (const auto& port : tarnix::platform::udev_serial_ports().present_ports()) {
        EXPECT_FALSE(port.node.empty());
        EXPECT_FALSE(port.stable_name.empty());
    }
}

}  // namespace
