// Tests of the Bluetooth transports, scanner records and port list over pseudo-terminals, a fake
// serial port list and fake Bluetooth links (the build machines have no Bluetooth).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "cutting/links/bluetooth_device.h"
#include "cutting/links/bluetooth_scanner.h"
#include "cutting/links/cutter_connection.h"
#include "cutting/links/generic_bluetooth.h"
#include "platform/bluetooth/bluetooth_links.h"
#include "platform/serial/serial_ports.h"
#include "tests/cutting/links/link_fakes.h"
#include "tests/support/pty.h"
#include "tests/support/temp_folder.h"

namespace {

namespace tp = tarnix::platform;
using tarnix::test::FakePorts;
using tarnix::test::Pty;
using tarnix::test::TempFolder;
using tarnix::test::TestLog;

// Whether anyone opens a node while it is watched.
class OpenWatch {
public:
    explicit OpenWatch(const std::string& path) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        watching = fd_ >= 0 && ::inotify_add_watch(fd_, path.c_str(), IN_OPEN) >= 0;
    }
    ~OpenWatch() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool opened() const {
        char buffer[1024];
        return ::read(fd_, buffer, sizeof buffer) > 0;
    }
    bool watching = false;

private:
    int fd_ = -1;
};

tp::SerialPortEntry rfcomm(const std::string& node, const std::string& stable,
                           const std::string& description) {
    tp::SerialPortEntry entry;
    entry.node = node;
    entry.stable_name = stable;
    entry.instance_id = "bluetooth\\" + stable;
    entry.description = description;
    entry.bluetooth = true;
    return entry;
}

tp::SerialPortEntry wired(const std::string& node, const std::string& description) {
    tp::SerialPortEntry entry;
    entry.node = node;
    entry.stable_name = node;
    entry.instance_id = "pci\\" + node;
    entry.description = description;
    return entry;
}

// Devices in range, and a channel and a connection that hand over a pseudo-terminal.
class FakeLinks : public tp::BluetoothLinks {
public:
    bool inquire(std::vector<tp::BluetoothRemote>& found, int& error) override {
        ++inquiries;
        found = remotes;
        error = inquiry_ok ? 0 : EAFNOSUPPORT;
        return inquiry_ok;
    }
    bool find_rfcomm_channel(tp::BluetoothAddress address, std::uint16_t uuid16,
                             std::uint8_t& channel, int& error) override {
        searched.push_back(address);
        searched_uuid = uuid16;
        error = channel_found ? 0 : ENOENT;
        channel = 5;
        return channel_found;
    }
    int connect_rfcomm(tp::BluetoothAddress address, std::uint8_t channel, int& error) override {
        connected.push_back(address);
        connected_channel = channel;
        if (stream_path.empty()) {
            error = EHOSTDOWN;
            return -1;
        }
        const int fd = ::open(stream_path.c_str(), stream_flags | O_NOCTTY | O_CLOEXEC);
        last_fd = fd;
        error = fd < 0 ? errno : 0;
        return fd;
    }
    bool known_name(tp::BluetoothAddress, std::string&) override { return false; }

    std::vector<tp::BluetoothRemote> remotes;
    bool inquiry_ok = true;
    bool channel_found = true;
    std::string stream_path;
    int stream_flags = O_RDWR;
    int inquiries = 0;
    std::vector<tp::BluetoothAddress> searched;
    std::uint16_t searched_uuid = 0;
    std::vector<tp::BluetoothAddress> connected;
    std::uint8_t connected_channel = 0;
    int last_fd = -1;
};

constexpr tp::BluetoothAddress kCutterAddress = 0x001122AABBCCull;
constexpr tp::BluetoothAddress kPlotterAddress = 0x0A0B0C0D0E0Full;

// The fake port list and links for one test, taken back afterwards.
class BluetoothTest : public ::testing::Test {
protected:
    void SetUp() override {
        tp::set_serial_port_source(&ports_);
        tp::set_bluetooth_links(&links_);
    }
    void TearDown() override {
        tp::set_serial_port_source(nullptr);
        tp::set_bluetooth_links(nullptr);
        GetBluetoothLeScanner()->ClearDevices();
        GetBluetoothScanner()->ClearDevices();
    }
    FakePorts ports_;
    FakeLinks links_;
};

// Waits are recorded, not slept.
template <typename Base>
class NoWaits : public Base {
public:
    std::vector<std::uint32_t> pauses;

protected:
    void Pause(std::uint32_t milliseconds) override { pauses.push_back(milliseconds); }
};

// A system that answers each write call from a script: the count it takes, or -1 for a failure.
class ScriptedWrites : public NoWaits<CQB_BluetoothDevice> {
public:
    bool IsOpen() const override { return true; }
    bool WriteOnce(const void*, std::uint32_t length, std::uint32_t& written) override {
        const int next = calls < script.size() ? script[calls] : 0;
        ++calls;
        offered.push_back(length);
        written = next > 0 ? static_cast<std::uint32_t>(next) : 0;
        return next >= 0;
    }
    std::vector<int> script;
    std::size_t calls = 0;
    std::vector<std::uint32_t> offered;
};

bool fd_is_open(int fd) {
    return fd >= 0 && ::fcntl(fd, F_GETFD) != -1;
}

// ---- COM variant: finding a Bluetooth serial port

TEST_F(BluetoothTest, ComFindWritesASemicolonToTheFirstMatchingPortOnly) {
    Pty plotter;
    Pty cutter;
    ASSERT_TRUE(plotter.ok && cutter.ok);
    ports_.ports = {rfcomm(plotter.slave, "/dev/rfcomm0", "Plotter 1"),
                    rfcomm(cutter.slave, "/dev/rfcomm1", "My Cutter")};
    OpenWatch watch(plotter.slave);
    ASSERT_TRUE(watch.watching);

    CQB_BluetoothDevice com;
    ASSERT_TRUE(com.Find(0, 0, L"cutter"));
    EXPECT_EQ(cutter.drain(), ";");
    EXPECT_FALSE(com.IsOpen());
    EXPECT_EQ(com.port.index, 2);
    EXPECT_STREQ(com.port.name.c_str(), L"My Cutter");
    EXPECT_FALSE(watch.opened());
    EXPECT_EQ(plotter.drain(50), "");
}

TEST_F(BluetoothTest, ComFindComparesDescriptionsInLowerCase) {
    Pty plotter;
    Pty cutter;
    ASSERT_TRUE(plotter.ok && cutter.ok);
    ports_.ports = {rfcomm(plotter.slave, "/dev/rfcomm0", "Plotter 1"),
                    rfcomm(cutter.slave, "/dev/rfcomm1", "My Cutter")};
    struct Case {
        const wchar_t* text;
        bool found;
        std::int32_t index;
    };
    const Case cases[] = {
        {L"Cutter", false, 0},   {L"CUTTER", false, 0},    {L"my cutter", true, 2},
        {L"plotter 1", true, 1}, {L"plotter 2", false, 0},
    };
    for (const Case& c : cases) {
        CQB_BluetoothDevice com;
        EXPECT_EQ(com.Find(0, 0, c.text), c.found) << static_cast<int>(c.index);
        if (c.found) {
            EXPECT_EQ(com.port.index, c.index);
        }
        plotter.drain(10);
        cutter.drain(10);
    }
    // Nothing was written for the texts that match nothing.
    CQB_BluetoothDevice com;
    EXPECT_FALSE(com.Find(0, 0, L"Cutter"));
    EXPECT_EQ(cutter.drain(50), "");
    EXPECT_EQ(plotter.drain(50), "");
}

TEST_F(BluetoothTest, ComFindLooksOnlyAtBluetoothSerialPorts) {
    Pty usb;
    ASSERT_TRUE(usb.ok);
    ports_.ports = {wired(usb.slave, "my cutter over usb")};
    OpenWatch watch(usb.slave);
    CQB_BluetoothDevice com;
    EXPECT_FALSE(com.Find(0, 0, L"cutter"));
    EXPECT_FALSE(watch.opened());
}

TEST_F(BluetoothTest, ComFindGoesOnPastAPortThatTakesNoByte) {
    Pty cutter;
    ASSERT_TRUE(cutter.ok);
    // The first match names no node at all; the second is the cutter.
    ports_.ports = {rfcomm("/nonexistent/rfcomm9", "/dev/rfcomm0", "Old cutter"),
                    rfcomm(cutter.slave, "/dev/rfcomm1", "New cutter")};
    NoWaits<CQB_BluetoothDevice> com;
    ASSERT_TRUE(com.Find(0, 0, L"cutter"));
    EXPECT_EQ(com.port.index, 2);
    EXPECT_EQ(com.pauses, (std::vector<std::uint32_t>{CQB_BluetoothDevice::kOpenRetryMs}));
    EXPECT_EQ(cutter.drain(), ";");
}

// ---- COM variant: opening, writing, reading

TEST_F(BluetoothTest, ComOpenSetsTheFixedLineSettings) {
    struct Case {
        std::uint32_t flow;
        bool xon_xoff;
        bool rts_cts;
    };
    const Case cases[] = {{0x04, true, false},
                          {0x01, false, true},
                          {0x05, true, true},
                          {0x02, false, false},
                          {0x00, false, false}};
    for (const Case& c : cases) {
        Pty pty;
        ASSERT_TRUE(pty.ok);
        ports_.ports = {rfcomm(pty.slave, "/dev/rfcomm0", "Cutter")};
        CQB_BluetoothDevice com;
        CQB_DevicePort port;
        port.kind = CQB_PortKind::kBluetooth;
        port.index = 1;
        com.SetPort(&port);
        CQB_DeviceCommSettings settings;
        settings.flowControl = c.flow;
        settings.baudRate = 115200;
        ASSERT_TRUE(com.Open(settings)) << c.flow;
        EXPECT_TRUE(com.IsOpen());
        struct termios tio {};
        ASSERT_EQ(::tcgetattr(pty.slave_fd, &tio), 0);
        EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B9600)) << c.flow;
        EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B9600)) << c.flow;
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8)) << c.flow;
        EXPECT_EQ(tio.c_cflag & CSTOPB, 0u) << c.flow;
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u) << c.flow;
        EXPECT_EQ(tio.c_oflag & OPOST, 0u) << c.flow;
        EXPECT_EQ((tio.c_iflag & IXON) != 0, c.xon_xoff) << c.flow;
        EXPECT_EQ((tio.c_iflag & IXOFF) != 0, c.xon_xoff) << c.flow;
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.rts_cts) << c.flow;
        EXPECT_EQ(tio.c_cc[VSTART], 0x11);
        EXPECT_EQ(tio.c_cc[VSTOP], 0x13);
        EXPECT_EQ(com.commSettings.flowControl, c.flow);
    }
}

TEST_F(BluetoothTest, ComOpenKeepsTheParityThePortHad) {
    // A pseudo-terminal never keeps PARENB; odd parity shows what was kept.
    struct termios initial {};
    initial.c_cflag = CS8 | CREAD | PARODD;
    Pty pty(&initial);
    ASSERT_TRUE(pty.ok);
    ports_.ports = {rfcomm(pty.slave, "/dev/rfcomm0", "Cutter")};
    CQB_BluetoothDevice com;
    com.port.index = 1;
    ASSERT_TRUE(com.Open(CQB_DeviceCommSettings()));
    struct termios tio {};
    ASSERT_EQ(::tcgetattr(pty.slave_fd, &tio), 0);
    EXPECT_EQ(tio.c_cflag & PARODD, static_cast<tcflag_t>(PARODD));
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B9600));
}

TEST_F(BluetoothTest, ComOpenTriesOnceMoreAfterTwoSeconds) {
    ports_.ports = {rfcomm("/nonexistent/rfcomm0", "/dev/rfcomm0", "Cutter")};
    struct Case {
        std::int32_t index;
    };
    for (const Case c : {Case{1}, Case{0}, Case{7}}) {
        NoWaits<CQB_BluetoothDevice> com;
        com.port.index = c.index;
        EXPECT_FALSE(com.Open(CQB_DeviceCommSettings())) << c.index;
        EXPECT_EQ(com.pauses, (std::vector<std::uint32_t>{2000})) << c.index;
        EXPECT_FALSE(com.IsOpen());
    }
}

TEST_F(BluetoothTest, ComWriteAndReadMoveBytes) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    ports_.ports = {rfcomm(pty.slave, "/dev/rfcomm0", "Cutter")};
    TestLog log;
    CQB_BluetoothDevice com;
    com.SetLog(&log.log);
    com.port.index = 1;
    ASSERT_TRUE(com.Open(CQB_DeviceCommSettings()));
    const std::string sent = "IN;PU0,0;PD400,400;\n";
    std::uint32_t written = 0;
    ASSERT_TRUE(com.Write(sent.data(), 20, written));
    EXPECT_EQ(written, 20u);
    EXPECT_EQ(pty.drain(), sent);
    ASSERT_EQ(::write(pty.master, "0\r", 2), 2);
    char reply[8] = {};
    std::uint32_t got = 0;
    ASSERT_TRUE(com.Read(reply, sizeof reply, got));
    EXPECT_EQ(std::string(reply, got), "0\r");
    // Nothing pending: the fixed time-outs end the read with nothing.
    EXPECT_TRUE(com.Read(reply, sizeof reply, got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(com.Close());
    EXPECT_FALSE(com.IsOpen());
    EXPECT_EQ(log.text(), "");
    EXPECT_FALSE(log.log.IsRotatePending());
    // Closed: the loop refuses at once.
    EXPECT_FALSE(com.Write(sent.data(), 20, written));
    EXPECT_EQ(written, 0u);
}

// ---- the shared write loop

TEST(BluetoothWriteLoopTest, AWriteTheSystemCompletesAtOnceAnswersTrue) {
    ScriptedWrites device;
    device.script = {12};
    std::uint32_t written = 0;
    EXPECT_TRUE(device.Write("PU0,0;PD1,1;", 12, written));
    EXPECT_EQ(written, 12u);
    EXPECT_EQ(device.calls, 1u);
    EXPECT_TRUE(device.pauses.empty());
}

TEST(BluetoothWriteLoopTest, TenFailedAttemptsInAllGiveUpAfterAPause) {
    struct Case {
        std::vector<int> script;
        bool ok;
        std::uint32_t written;
        std::size_t calls;
    };
    const Case cases[] = {
        // Ten calls that each write nothing.
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0, 10},
        // Some bytes first: the count holds them.
        {{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 3, 11},
        // Failures count like empty writes, and they count in all, not in a row.
        {{-1, 2, 0, -1, 3, 0, 0, 0, 0, 0, 0, 0}, false, 5, 12},
        // Nine failures are allowed.
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 10}, true, 10, 10},
        {{4, 0, 4, -1, 2}, true, 10, 5},
    };
    for (const Case& c : cases) {
        ScriptedWrites device;
        device.script = c.script;
        std::uint32_t written = 99;
        EXPECT_EQ(device.Write("0123456789", 10, written), c.ok) << c.script.size();
        EXPECT_EQ(written, c.written) << c.script.size();
        EXPECT_EQ(device.calls, c.calls) << c.script.size();
        EXPECT_EQ(device.pauses,
                  c.ok ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{100})
            << c.script.size();
    }
}

TEST(BluetoothWriteLoopTest, EachAttemptOffersWhatIsLeft) {
    ScriptedWrites device;
    device.script = {4, 0, 5, 99};
    std::uint32_t written = 0;
    EXPECT_TRUE(device.Write("0123456789", 10, written));
    // A count beyond what was offered is not believed.
    EXPECT_EQ(written, 10u);
    EXPECT_EQ(device.offered, (std::vector<std::uint32_t>{10, 6, 6, 1}));
}

TEST_F(BluetoothTest, AShortWriteIsLoggedAndTheLogMarkedForRotation) {
    for (const bool enabled : {false, true}) {
        Pty pty;
        ASSERT_TRUE(pty.ok);
        ports_.ports = {rfcomm(pty.slave, "/dev/rfcomm0", "Cutter")};
        TestLog log;
        log.log.SetEnabled(enabled);
        CQB_BluetoothDevice com;
        com.SetLog(&log.log);
        com.port.index = 1;
        ASSERT_TRUE(com.Open(CQB_DeviceCommSettings()));
        // More than a pseudo-terminal holds: the one write call takes only part.
        const std::string big(1 << 20, 'x');
        std::uint32_t written = 0;
        EXPECT_TRUE(com.WriteOnce(big.data(), static_cast<std::uint32_t>(big.size()), written));
        ASSERT_GT(written, 0u);
        ASSERT_LT(written, big.size());
        EXPECT_EQ(log.text(),
                  "BT Write incomplete: 1048576 -> " + std::to_string(written) + "\r\n");
        EXPECT_EQ(log.log.IsRotatePending(), !enabled);
    }
}

TEST_F(BluetoothTest, AFailedWriteIsLoggedAndTheLogMarkedForRotation) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    ports_.ports = {rfcomm(pty.slave, "/dev/rfcomm0", "Cutter")};
    TestLog log;
    CQB_BluetoothDevice com;
    com.SetLog(&log.log);
    com.port.index = 1;
    ASSERT_TRUE(com.Open(CQB_DeviceCommSettings()));
    // The device goes away.
    pty.close_master();
    std::uint32_t written = 7;
    EXPECT_FALSE(com.WriteOnce("PU;", 3, written));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(log.text(), "BT Write failed: 3 -> 0\r\n");
    EXPECT_TRUE(log.log.IsRotatePending());

    // The next line moves the log aside under a dated name.
    LogMessage(&log.log, "next");
    EXPECT_TRUE(log.log.IsRotated());
    EXPECT_FALSE(log.log.IsRotatePending());

    // Without a log nothing is written anywhere.
    CQB_BluetoothDevice quiet;
    quiet.port.index = 1;
    EXPECT_FALSE(quiet.WriteOnce("PU;", 3, written));
}

// ---- RFCOMM variant

TEST_F(BluetoothTest, RfcommFindComparesNamesInUpperCase) {
    links_.remotes = {{kPlotterAddress, "Plotter"}, {kCutterAddress, "cutter one"}, {7, ""}};
    struct Case {
        const wchar_t* text;
        bool found;
        tp::BluetoothAddress address;
    };
    const Case cases[] = {
        {L"CUTTER", true, kCutterAddress},
        {L"Cutter", false, 0},
        {L"PLOTTER", true, kPlotterAddress},
        {L"R ONE", true, kCutterAddress},
        {L"plotter", false, 0},
        {L"", true, kPlotterAddress},
    };
    for (const Case& c : cases) {
        CQB_BluetoothDeviceWinSock link;
        link.port.index = 4;
        EXPECT_EQ(link.Find(0, 0, c.text), c.found) << c.address;
        EXPECT_EQ(link.port.extra, c.found ? c.address : 0u);
        EXPECT_EQ(link.port.index, c.found ? 0 : 4);
    }
    links_.inquiry_ok = false;
    CQB_BluetoothDeviceWinSock link;
    EXPECT_FALSE(link.Find(0, 0, L"CUTTER"));
}

TEST_F(BluetoothTest, RfcommLinkWritesReadsAndClosesOnce) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    {
        // The link must be a raw line, as a socket is.
        struct termios tio {};
        ASSERT_EQ(::tcgetattr(pty.slave_fd, &tio), 0);
        ::cfmakeraw(&tio);
        ASSERT_EQ(::tcsetattr(pty.slave_fd, TCSANOW, &tio), 0);
    }
    links_.remotes = {{kCutterAddress, "cutter one"}};
    links_.stream_path = pty.slave;
    auto link = std::make_unique<CQB_BluetoothDeviceWinSock>();
    ASSERT_TRUE(link->Find(0, 0, L"CUTTER"));
    CQB_DeviceCommSettings settings;
    settings.readTotalTimeoutConstant = 30;
    ASSERT_TRUE(link->Open(settings));
    EXPECT_EQ(links_.searched, (std::vector<tp::BluetoothAddress>{kCutterAddress}));
    EXPECT_EQ(links_.searched_uuid, 0x0003);
    EXPECT_EQ(links_.connected, (std::vector<tp::BluetoothAddress>{kCutterAddress}));
    EXPECT_EQ(links_.connected_channel, 5);
    EXPECT_TRUE(link->IsOpen());
    const int fd = link->Socket();
    EXPECT_EQ(fd, links_.last_fd);

    std::uint32_t written = 0;
    ASSERT_TRUE(link->Write("IN;PU0,0;", 9, written));
    EXPECT_EQ(written, 9u);
    EXPECT_EQ(pty.drain(), "IN;PU0,0;");
    ASSERT_EQ(::write(pty.master, "OK", 2), 2);
    char reply[16] = {};
    std::uint32_t got = 0;
    ASSERT_TRUE(link->Read(reply, sizeof reply, got));
    EXPECT_EQ(std::string(reply, got), "OK");
    // Nothing more comes within the read time-out.
    EXPECT_TRUE(link->Read(reply, sizeof reply, got));
    EXPECT_EQ(got, 0u);

    EXPECT_TRUE(link->Close());
    EXPECT_FALSE(link->IsOpen());
    EXPECT_FALSE(fd_is_open(fd));
    // The number is soon another file's: a second close and the destructor leave it alone.
    const int other = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_TRUE(link->Close());
    link.reset();
    EXPECT_TRUE(fd_is_open(other));
    ::close(other);
}

TEST_F(BluetoothTest, RfcommReadAndWriteWhenTheLinkFails) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    links_.remotes = {{kCutterAddress, "CUTTER"}};
    links_.stream_path = pty.slave;
    // A stream that cannot be read: data waits, the receive fails.
    links_.stream_flags = O_WRONLY;
    CQB_BluetoothDeviceWinSock link;
    ASSERT_TRUE(link.Find(0, 0, L"CUTTER"));
    ASSERT_TRUE(link.Open(CQB_DeviceCommSettings()));
    ASSERT_EQ(::write(pty.master, "ready\n", 6), 6);
    char buffer[4];
    std::uint32_t got = 9;
    EXPECT_FALSE(link.Read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 0u);

    // The other end goes away: a send fails.
    pty.close_master();
    std::uint32_t written = 9;
    EXPECT_FALSE(link.WriteOnce("x", 1, written));
    EXPECT_EQ(written, 0u);
}

TEST_F(BluetoothTest, RfcommOpenNeedsAnAddressAChannelAndAConnection) {
    CQB_BluetoothDeviceWinSock link;
    // Nothing found: no address to connect to.
    EXPECT_FALSE(link.Open(CQB_DeviceCommSettings()));
    EXPECT_TRUE(links_.searched.empty());

    link.port.extra = kCutterAddress;
    links_.channel_found = false;
    EXPECT_FALSE(link.Open(CQB_DeviceCommSettings()));
    EXPECT_TRUE(links_.connected.empty());

    links_.channel_found = true;
    EXPECT_FALSE(link.Open(CQB_DeviceCommSettings()));
    EXPECT_EQ(links_.connected.size(), 1u);
    EXPECT_FALSE(link.IsOpen());
    std::uint32_t n = 5;
    EXPECT_FALSE(link.Write("x", 1, n));
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(link.Read(&n, 1, n));
    EXPECT_TRUE(link.Close());
}

// ---- the generic Bluetooth transport

TEST_F(BluetoothTest, GenericFindTakesTheRfcommDeviceWhenNoSerialPortMatches) {
    links_.remotes = {{kCutterAddress, "CUTTER 9"}};
    TestLog log;
    CQB_VemoDevice_GenericBluetooth transport(nullptr);
    transport.SetLog(&log.log);
    CQB_DevicePort own;
    own.kind = CQB_PortKind::kBluetooth;
    own.index = 3;
    own.name.Set(L"saved");
    transport.SetPort(&own);
    ASSERT_TRUE(transport.Find(0, 0, L"CUTTER"));
    auto* rfcomm = dynamic_cast<CQB_BluetoothDeviceWinSock*>(transport.inner.get());
    ASSERT_NE(rfcomm, nullptr);
    EXPECT_EQ(rfcomm->port.extra, kCutterAddress);
    EXPECT_EQ(rfcomm->log, &log.log);
    EXPECT_EQ(transport.port.index, 3);
    EXPECT_STREQ(transport.port.name.c_str(), L"saved");
    EXPECT_EQ(transport.port.extra, 0u);
}

TEST_F(BluetoothTest, GenericFindPrefersABluetoothSerialPort) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    ports_.ports = {rfcomm(pty.slave, "/dev/rfcomm0", "cutter")};
    links_.remotes = {{kCutterAddress, "cutter"}};
    CQB_VemoDevice_GenericBluetooth transport(nullptr);
    ASSERT_TRUE(transport.FindByOwner(nullptr, L"cutter"));
    ASSERT_NE(transport.inner, nullptr);
    EXPECT_EQ(dynamic_cast<CQB_BluetoothDeviceWinSock*>(transport.inner.get()), nullptr);
    EXPECT_EQ(transport.inner->port.index, 1);
    EXPECT_EQ(links_.inquiries, 0);
    EXPECT_EQ(transport.port.index, 0);

    // Found nowhere: no inner device is left.
    EXPECT_FALSE(transport.Find(0, 0, L"nothing"));
    EXPECT_EQ(transport.inner, nullptr);
    EXPECT_EQ(links_.inquiries, 1);
}

TEST_F(BluetoothTest, GenericOpenMakesASerialPortOfAUsableOwnPort) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    // "/dev/aaa" sorts first: the cutter's port is number 2.
    ports_.ports = {rfcomm("/dev/null", "/dev/aaa", "Other"),
                    rfcomm(pty.slave, "/dev/rfcomm0", "Cutter")};
    TestLog log;
    CQB_VemoDevice_GenericBluetooth transport(nullptr);
    transport.SetLog(&log.log);
    CQB_DevicePort own;
    own.kind = CQB_PortKind::kBluetooth;
    own.index = 0;
    transport.SetPort(&own);
    EXPECT_FALSE(transport.Open(CQB_DeviceCommSettings()));
    EXPECT_EQ(transport.inner, nullptr);

    own.index = 2;
    transport.SetPort(&own);
    ASSERT_TRUE(transport.Open(CQB_DeviceCommSettings()));
    ASSERT_NE(transport.inner, nullptr);
    EXPECT_EQ(dynamic_cast<CQB_BluetoothDeviceWinSock*>(transport.inner.get()), nullptr);
    EXPECT_EQ(transport.inner->port.index, 2);
    EXPECT_EQ(transport.inner->log, &log.log);
    EXPECT_TRUE(transport.inner->IsOpen());
    std::uint32_t written = 0;
    ASSERT_TRUE(transport.Write("PU;", 3, written));
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(pty.drain(), "PU;");
    EXPECT_TRUE(transport.Close());
}

TEST_F(BluetoothTest, GenericTransportWithoutInnerDeviceAnswersFalse) {
    CQB_VemoDevice_GenericBluetooth transport(nullptr);
    std::uint32_t n = 4;
    EXPECT_FALSE(transport.Close());
    EXPECT_FALSE(transport.Write("x", 1, n));
    EXPECT_EQ(n, 0u);
    n = 4;
    EXPECT_FALSE(transport.Read(&n, 1, n));
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(transport.Reset());
    EXPECT_FALSE(transport.Control(1, 1));
}

TEST_F(BluetoothTest, GenericOpenDropsAnInnerDeviceThatDoesNotOpen) {
    links_.remotes = {{kCutterAddress, "CUTTER"}};
    links_.channel_found = false;
    CQB_VemoDevice_GenericBluetooth transport(nullptr);
    ASSERT_TRUE(transport.Find(0, 0, L"CUTTER"));
    EXPECT_FALSE(transport.Open(CQB_DeviceCommSettings()));
    EXPECT_EQ(transport.inner, nullptr);
}

// ---- Bluetooth LE

TEST_F(BluetoothTest, BluetoothLeTransfersNothing) {
    CQB_VemoDevice_GenericBluetoothLE transport(nullptr);
    std::uint32_t n = 7;
    EXPECT_FALSE(transport.Open(CQB_DeviceCommSettings()));
    EXPECT_FALSE(transport.Write("abc", 3, n));
    EXPECT_EQ(n, 0u);
    n = 7;
    char buffer[4];
    EXPECT_FALSE(transport.Read(buffer, sizeof buffer, n));
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(transport.Close());
    EXPECT_EQ(GetBluetoothLeScanner()->DeviceCount(), 0u);
}

TEST_F(BluetoothTest, BluetoothLeFindsAScannedDeviceByItsExactName) {
    auto device = std::make_shared<CQB_BluetoothLeDeviceInfo>();
    device->name.Set(L"Cutter LE");
    device->address.Set(L"11:22:33:44:55:66");
    device->deviceId.Set(L"11:22:33:44:55:66");
    device->number = 4;
    ASSERT_TRUE(GetBluetoothLeScanner()->AddDevice(device));
    TestLog log;
    CQB_VemoDevice_GenericBluetoothLE transport(nullptr);
    transport.SetLog(&log.log);
    EXPECT_FALSE(transport.Find(0, 0, L"cutter le"));
    EXPECT_EQ(transport.inner, nullptr);
    ASSERT_TRUE(transport.FindByOwner(nullptr, L"Cutter LE"));
    ASSERT_NE(transport.inner, nullptr);
    EXPECT_EQ(transport.inner->log, nullptr);
    EXPECT_EQ(transport.port.kind, CQB_PortKind::kBluetoothLE);
    EXPECT_STREQ(transport.port.path.c_str(), L"11:22:33:44:55:66");
    EXPECT_EQ(transport.inner->port.index, 4);

    // Open finds the device and its services (added by name, without regard to case), and
    // still answers false.
    CQB_DeviceCommSettings settings;
    settings.texts[2].Set(L"ffe0");
    settings.texts[3].Set(L"ffe1");
    settings.texts[4].Set(L"FFE0");
    settings.texts[5].Set(L"ffe2");
    EXPECT_FALSE(transport.Open(settings));
    ASSERT_EQ(transport.scannedDevice, device);
    ASSERT_EQ(device->services.size(), 1u);
    EXPECT_EQ(transport.writeService, transport.readService);
    ASSERT_EQ(device->services[0]->characteristics.size(), 2u);
    EXPECT_EQ(transport.writeCharacteristic->service, transport.writeService);
    EXPECT_STREQ(transport.readCharacteristic->name.c_str(), L"ffe2");

    // The discovery empties the list while the transport still holds the device.
    GetBluetoothLeScanner()->ClearDevices();
    EXPECT_STREQ(transport.scannedDevice->name.c_str(), L"Cutter LE");
    EXPECT_TRUE(transport.Close());
    EXPECT_EQ(transport.scannedDevice, nullptr);
    EXPECT_EQ(transport.writeCharacteristic, nullptr);
}

TEST_F(BluetoothTest, BluetoothLeOpenNeedsTheNameAndTheDeviceObject) {
    auto device = std::make_shared<CQB_BluetoothLeDeviceInfo>();
    device->name.Set(L"Cutter LE");
    device->deviceId.Set(L"/org/bluez/hci0/dev_11_22_33_44_55_66");
    GetBluetoothLeScanner()->AddDevice(device);
    CQB_VemoDevice_GenericBluetoothLE transport(nullptr);
    transport.port.name.Set(L"Cutter LE");
    transport.port.path.Set(L"/org/bluez/hci0/dev_00_00_00_00_00_00");
    EXPECT_FALSE(transport.Open(CQB_DeviceCommSettings()));
    EXPECT_EQ(transport.scannedDevice, nullptr);
    transport.port.path.Set(L"/org/bluez/hci0/dev_11_22_33_44_55_66");
    EXPECT_FALSE(transport.Open(CQB_DeviceCommSettings()));
    EXPECT_EQ(transport.scannedDevice, device);
}

TEST_F(BluetoothTest, BluetoothLeFallsBackToTheBluetoothSerialPorts) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    ports_.ports = {rfcomm(pty.slave, "/dev/rfcomm0", "cutter")};
    CQB_VemoDevice_GenericBluetoothLE transport(nullptr);
    ASSERT_TRUE(transport.Find(0, 0, L"cutter"));
    ASSERT_NE(transport.inner, nullptr);
    EXPECT_EQ(transport.inner->port.index, 1);
    EXPECT_EQ(pty.drain(), ";");
}

// ---- device records, scanner records and the Bluetooth port list

TEST(BluetoothDeviceInfoTest, NewDevicePortCarriesNameAddressAndNumber) {
    CQB_BluetoothDeviceInfo classic;
    classic.name.Set(L"Cutter");
    classic.address.Set(L"00:11:22:AA:BB:CC");
    classic.number = 3;
    const std::unique_ptr<CQB_DevicePort> port = classic.NewDevicePort();
    EXPECT_EQ(port->kind, 2);
    EXPECT_STREQ(port->name.c_str(), L"Cutter");
    EXPECT_STREQ(port->path.c_str(), L"00:11:22:AA:BB:CC");
    EXPECT_EQ(port->index, 3);

    CQB_BluetoothLeDeviceInfo le;
    le.name.Set(L"Cutter LE");
    le.address.Set(L"66:55:44:33:22:11");
    le.number = 8;
    const std::unique_ptr<CQB_DevicePort> le_port = le.NewDevicePort();
    EXPECT_EQ(le_port->kind, 8);
    EXPECT_STREQ(le_port->name.c_str(), L"Cutter LE");
    EXPECT_STREQ(le_port->path.c_str(), L"66:55:44:33:22:11");
    EXPECT_EQ(le_port->index, 8);
}

TEST_F(BluetoothTest, AddBluetoothComPortsListsNinetyNineNamedFromTheSystem) {
    ports_.ports = {wired("/dev/ttyS0", "Communications Port"),
                    rfcomm("/dev/rfcomm0", "/dev/rfcomm0", "My Cutter"),
                    wired("/dev/ttyS1", "Communications Port"),
                    wired("/dev/ttyS2", "Communications Port"),
                    rfcomm("/dev/rfcomm1", "/dev/ttyS3", "Plotter 1")};
    // Sorted by stable name: rfcomm0, ttyS0, ttyS1, ttyS2, ttyS3 (the second rfcomm port).
    ports_.ports[1].stable_name = "/dev/serial/bt-0";
    ports_.ports[0].stable_name = "/dev/serial/a";
    ports_.ports[2].stable_name = "/dev/serial/c";
    ports_.ports[3].stable_name = "/dev/serial/d";
    ports_.ports[4].stable_name = "/dev/serial/e";
    CQB_DevicePortList list;
    ASSERT_TRUE(AddBluetoothComPorts(list, 99));
    ASSERT_EQ(list.ports.size(), 99u);
    for (std::size_t i = 0; i < list.ports.size(); ++i) {
        EXPECT_EQ(list.ports[i]->kind, CQB_PortKind::kBluetooth);
        EXPECT_EQ(list.ports[i]->index, static_cast<std::int32_t>(i + 1));
    }
    EXPECT_STREQ(list.ports[1]->name.c_str(), L"My Cutter");
    EXPECT_STREQ(list.ports[4]->name.c_str(), L"Plotter 1");
    EXPECT_STREQ(list.ports[0]->name.c_str(), L"Communications Port");
    EXPECT_STREQ(list.ports[5]->name.c_str(), L"");
    EXPECT_STREQ(list.ports[98]->name.c_str(), L"");
    EXPECT_EQ(list.ports[1]->FormatDisplayName(), L"COM2 (My Cutter)");

    ASSERT_TRUE(AddBluetoothComPorts(list, 99));
    EXPECT_EQ(list.ports.size(), 99u);
}

TEST_F(BluetoothTest, AddBluetoothComPortsKeepsItsCountWithinBounds) {
    struct Case {
        std::int32_t count;
        std::size_t listed;
    };
    for (const Case c : {Case{0, 0}, Case{-5, 0}, Case{3, 3}, Case{100000, 256}}) {
        ports_.ports = {rfcomm("/dev/rfcomm0", "/dev/rfcomm0", "Cutter")};
        CQB_DevicePortList list;
        EXPECT_TRUE(AddBluetoothComPorts(list, c.count));
        EXPECT_EQ(list.ports.size(), c.listed) << c.count;
    }
    // A port numbered beyond the count, or beyond the list, names nothing.
    CQB_DevicePortList list;
    AddBluetoothComPorts(list, 2);
    ports_.ports = {wired("/dev/a", "A"), wired("/dev/b", "B"), wired("/dev/c", "C")};
    EXPECT_TRUE(NameComPortsFromSystem(list, 99));
    EXPECT_STREQ(list.ports[1]->name.c_str(), L"B");
    EXPECT_TRUE(NameComPortsFromSystem(list, 1));
}

TEST(BluetoothScannerTest, RecordsAreProcessWideAndEmptiedByTheDiscovery) {
    CQB_BluetoothScanner* scanner = GetBluetoothScanner();
    ASSERT_NE(scanner, nullptr);
    EXPECT_EQ(scanner, GetBluetoothScanner());
    EXPECT_NE(static_cast<void*>(GetBluetoothLeScanner()), static_cast<void*>(scanner));
    int window = 0;
    std::vector<std::wstring> seen;
    CQB_BluetoothScanner::Callbacks callbacks;
    callbacks.filter = [](const CQB_BluetoothDeviceInfo& d) { return d.number != 13; };
    callbacks.found = [&seen](const CQB_BluetoothDeviceInfo& d) {
        seen.push_back(d.name.ToStdWString());
    };
    scanner->SetOwner(&window, callbacks);
    EXPECT_EQ(scanner->GetOwner(), &window);
    auto first = std::make_shared<CQB_BluetoothDeviceInfo>();
    first->name.Set(L"one");
    auto refused = std::make_shared<CQB_BluetoothDeviceInfo>();
    refused->number = 13;
    EXPECT_TRUE(scanner->AddDevice(first));
    EXPECT_FALSE(scanner->AddDevice(refused));
    EXPECT_FALSE(scanner->AddDevice(nullptr));
    EXPECT_EQ(scanner->DeviceCount(), 1u);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"one"}));
    scanner->ClearDevices();
    EXPECT_EQ(scanner->DeviceCount(), 0u);
    scanner->SetOwner(nullptr, {});

    std::vector<std::unique_ptr<int>> owned;
    owned.push_back(std::make_unique<int>(1));
    DeleteVectorObjects(owned);
    EXPECT_TRUE(owned.empty());
}

TEST(BluetoothScannerTest, TheDiscoveryAndACutMayUseTheRecordsAtOnce) {
    CQB_BluetoothLeScanner* scanner = GetBluetoothLeScanner();
    std::atomic<bool> stop{false};
    std::thread discovery([&] {
        for (int i = 0; i < 2000; ++i) {
            auto device = std::make_shared<CQB_BluetoothLeDeviceInfo>();
            device->name.Set(i % 2 == 0 ? L"even" : L"odd");
            scanner->AddDevice(device);
            if (i % 50 == 0) {
                scanner->ClearDevices();
            }
        }
        stop = true;
    });
    int looked = 0;
    while (!stop) {
        std::shared_ptr<CQB_BluetoothLeDeviceInfo> held = scanner->FindDevice(
            [](const CQB_BluetoothLeDeviceInfo& d) { return d.name.ToStdWString() == L"odd"; });
        if (held) {
            held->FindOrAddService(L"ffe0");
        }
        ++looked;
    }
    discovery.join();
    EXPECT_GT(looked, 0);
    EXPECT_LE(scanner->DeviceCount(), 50u);
    scanner->ClearDevices();
}

// ---- the connection

TEST_F(BluetoothTest, TheConnectionMakesBluetoothTransports) {
    links_.remotes = {{kCutterAddress, "CUTTER"}};
    CQB_VemoUsb_Zorvel connection;
    CQB_DevicePort port;
    port.kind = CQB_PortKind::kBluetooth;
    port.index = 1;
    ASSERT_TRUE(connection.UseBluetoothPort(port));
    EXPECT_NE(dynamic_cast<CQB_VemoDevice_GenericBluetooth*>(
                  connection.GetSlot(CQB_VemoUsbSlot::kBluetooth)),
              nullptr);
    ASSERT_TRUE(connection.UseBluetoothLEPort(port));
    EXPECT_NE(dynamic_cast<CQB_VemoDevice_GenericBluetoothLE*>(
                  connection.GetSlot(CQB_VemoUsbSlot::kBluetoothLE)),
              nullptr);
    CQB_VemoUsb_Zorvel probing;
    EXPECT_TRUE(probing.TryBluetooth(nullptr, L"CUTTER"));
    EXPECT_FALSE(probing.TryBluetooth(nullptr, L"Cutter"));
    EXPECT_FALSE(probing.HasBluetooth());
    EXPECT_FALSE(probing.TryBluetoothLE(nullptr, L"CUTTER"));
}

}  // namespace
