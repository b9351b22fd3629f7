// Tests of the serial, parallel, file, TCP and network printer transports on pseudo-terminals,
// FIFOs, loopback sockets and temporary folders.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/files/file_path.h"
#include "core/net/local_network_server.h"
#include "core/system/debug_log.h"
#include "cutting/links/generic_air_print.h"
#include "cutting/links/generic_com_io.h"
#include "cutting/links/generic_file.h"
#include "cutting/links/generic_lpt_io.h"
#include "cutting/links/generic_tcp.h"
#include "cutting/links/local_network_services.h"
#include "platform/serial/serial_ports.h"
#include "tests/cutting/links/link_fakes.h"
#include "tests/support/pty.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::FakePorts;
using tarnix::test::Pty;
using tarnix::test::TempFolder;
using tarnix::test::TestLog;

CQB_DevicePort port_at(std::int32_t kind, const std::string& path, std::int32_t index = 0) {
    CQB_DevicePort port;
    port.kind = kind;
    port.index = index;
    port.path.SetUtf8(path.c_str());
    return port;
}

// ---- serial

TEST(ComTransportTest, BytesWrittenArriveOnTheOtherEnd) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    CQB_VemoDevice_GenericComIO com(nullptr);
    const CQB_DevicePort port = port_at(CQB_PortKind::kSerial, pty.slave, 1);
    com.SetPort(&port);
    ASSERT_TRUE(com.Open(CQB_DeviceCommSettings()));
    const std::string sent = "IN;PU0,0;PD400,400;\n";
    ASSERT_EQ(sent.size(), 20u);
    std::uint32_t written = 0;
    ASSERT_TRUE(com.Write(sent.data(), 20, written));
    EXPECT_EQ(written, 20u);
    EXPECT_EQ(pty.read_master(20), sent);

    // And back: the reply the cutter sends is read within the read time-out.
    ASSERT_EQ(::write(pty.master, "0\r", 2), 2);
    char reply[8] = {};
    std::uint32_t got = 0;
    ASSERT_TRUE(com.Read(reply, sizeof reply, got));
    EXPECT_EQ(std::string(reply, got), "0\r");
    EXPECT_TRUE(com.Close());
    EXPECT_FALSE(com.IsOpen());
}

TEST(ComTransportTest, FlowControlBitsBecomeTermiosHandshakes) {
    struct Case {
        std::uint32_t flow;
        bool xon_xoff;
        bool rts_cts;
    };
    const Case cases[] = {
        {4, true, false}, {1, false, true}, {8, false, true}, {12, true, true}, {0, false, false},
        {0x88, false, false}, {0x02, false, false}, {0x10, false, false},
    };
    for (const Case& c : cases) {
        Pty pty;
        ASSERT_TRUE(pty.ok);
        CQB_VemoDevice_GenericComIO com(nullptr);
        const CQB_DevicePort port = port_at(CQB_PortKind::kSerial, pty.slave, 1);
        com.SetPort(&port);
        CQB_DeviceCommSettings settings;
        settings.flowControl = c.flow;
        settings.baudRate = 115200;
        ASSERT_TRUE(com.Open(settings)) << c.flow;
        struct termios tio {};
        ASSERT_EQ(::tcgetattr(pty.slave_fd, &tio), 0);
        EXPECT_EQ((tio.c_iflag & IXON) != 0, c.xon_xoff) << c.flow;
        EXPECT_EQ((tio.c_iflag & IXOFF) != 0, c.xon_xoff) << c.flow;
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.rts_cts) << c.flow;
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8)) << c.flow;
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u) << c.flow;
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u) << c.flow;
        EXPECT_EQ(tio.c_oflag & OPOST, 0u) << c.flow;
        EXPECT_EQ(tio.c_iflag & (ICRNL | INLCR | ISTRIP), 0u) << c.flow;
        EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B115200)) << c.flow;
        if (c.xon_xoff) {
            EXPECT_EQ(tio.c_cc[VSTART], 0x11);
            EXPECT_EQ(tio.c_cc[VSTOP], 0x13);
        }
    }
}

TEST(ComTransportTest, KeptLineSettingsAreLeftAlone) {
    struct termios initial {};
    initial.c_cflag = CS8 | CREAD;
    initial.c_iflag = ICRNL;
    initial.c_lflag = ICANON;
    ::cfsetispeed(&initial, B4800);
    ::cfsetospeed(&initial, B4800);
    Pty pty(&initial);
    ASSERT_TRUE(pty.ok);
    struct termios before {};
    ASSERT_EQ(::tcgetattr(pty.slave_fd, &before), 0);
    CQB_VemoDevice_GenericComIO com(nullptr);
    const CQB_DevicePort port = port_at(CQB_PortKind::kSerial, pty.slave, 1);
    com.SetPort(&port);
    CQB_DeviceCommSettings settings;
    settings.keepLineSettings = true;
    settings.flowControl = 1;
    ASSERT_TRUE(com.Open(settings));
    struct termios after {};
    ASSERT_EQ(::tcgetattr(pty.slave_fd, &after), 0);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    // A pseudo-terminal always keeps 8 data bits; canonical mode, echo and the rate show
    // that nothing was set.
    EXPECT_NE(after.c_lflag & ICANON, 0u);
    EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B4800));
    EXPECT_EQ(after.c_cflag & CRTSCTS, 0u);
}

TEST(ComTransportTest, OverlappedReadsAnswerTrueOnlyWithBytes) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    CQB_VemoDevice_GenericComIO com(nullptr);
    const CQB_DevicePort port = port_at(CQB_PortKind::kSerial, pty.slave, 1);
    com.SetPort(&port);
    CQB_DeviceCommSettings settings;
    settings.readTotalTimeoutConstant = 20;
    settings.overlapped = true;
    ASSERT_TRUE(com.Open(settings));
    char buffer[4];
    std::uint32_t got = 9;
    EXPECT_FALSE(com.Read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 0u);
    settings.overlapped = false;
    ASSERT_TRUE(com.Open(settings));
    EXPECT_TRUE(com.Read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 0u);
}

TEST(ComTransportTest, APathThatNamesNoDeviceFailsWithItsLogLines) {
    TestLog log;
    CQB_VemoDevice_GenericComIO com(nullptr);
    com.SetLog(&log.log);
    const std::string missing = log.temp.at("no-such-tty");
    const CQB_DevicePort port = port_at(CQB_PortKind::kSerial, missing, 1);
    com.SetPort(&port);
    EXPECT_FALSE(com.Open(CQB_DeviceCommSettings()));
    const std::string text = log.text();
    EXPECT_NE(text.find("Opening: " + missing), std::string::npos) << text;
    EXPECT_NE(text.find("Opening failed; 2"), std::string::npos) << text;

    // An ordinary file is no device: refused and left as it was.
    log.temp.write("plain", "keep");
    const CQB_DevicePort plain = port_at(CQB_PortKind::kSerial, log.temp.at("plain"), 1);
    com.SetPort(&plain);
    EXPECT_FALSE(com.Open(CQB_DeviceCommSettings()));
    EXPECT_EQ(log.temp.read("plain"), "keep");

    // No transport without a log writes one.
    CQB_VemoDevice_GenericComIO quiet(nullptr);
    quiet.SetPort(&port);
    EXPECT_FALSE(quiet.Open(CQB_DeviceCommSettings()));
}

class ComFindTest : public ::testing::Test {
protected:
    void SetUp() override { tarnix::platform::set_serial_port_source(&fake_); }
    void TearDown() override { tarnix::platform::set_serial_port_source(nullptr); }
    FakePorts fake_;
};

TEST_F(ComFindTest, AUsbSerialDeviceIsFoundByItsIds) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    fake_.ports = {
        {"/dev/ttyS0", "/dev/ttyS0", "pnp\\00:05", "serial"},
        {pty.slave, "/dev/serial/by-id/usb-FTDI_FT232R_A5XK3RJT-if00-port0",
         "FTDIBUS\\VID_0403+PID_6001+A5XK3RJT\\0000", "USB Serial Port"},
        {"/dev/ttyACM0", "/dev/serial/by-id/usb-Cutter-if00",
         "usb\\vid_04d8&pid_000a\\12345", "Cutter"},
    };
    CQB_VemoDevice_GenericComIO com(nullptr);
    CQB_DevicePort old = port_at(CQB_PortKind::kSerial, "/dev/old", 9);
    com.SetPort(&old);
    ASSERT_TRUE(com.Find(0x0403, 0x6001, L""));
    // Sorted by stable name: usb-Cutter, usb-FTDI, then /dev/ttyS0.
    EXPECT_EQ(com.port.index, 2);
    EXPECT_STREQ(com.port.name.c_str(), L"FTDIBUS\\VID_0403+PID_6001+A5XK3RJT\\0000");
    EXPECT_STREQ(com.port.path.c_str(), L"/dev/serial/by-id/usb-FTDI_FT232R_A5XK3RJT-if00-port0");
    EXPECT_EQ(com.port.FormatDisplayName(), L"COM2 (FTDIBUS\\VID_0403+PID_6001+A5XK3RJT\\0000)");

    ASSERT_TRUE(com.Find(0x04D8, 0x000A, L""));
    EXPECT_EQ(com.port.index, 1);
    EXPECT_FALSE(com.Find(0x0483, 0x5448, L""));
    EXPECT_EQ(com.port.index, 0);
    EXPECT_TRUE(com.port.path.IsEmpty());
}

TEST_F(ComFindTest, WithoutAPathTheNumberPicksThePresentPort) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    fake_.ports = {{pty.slave, "/dev/serial/by-id/usb-x", "usb\\vid_0403&pid_6001\\x", "x"}};
    CQB_VemoDevice_GenericComIO com(nullptr);
    CQB_DevicePort port = port_at(CQB_PortKind::kSerial, "", 1);
    com.SetPort(&port);
    ASSERT_TRUE(com.Open(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    ASSERT_TRUE(com.Write("PU;", 3, written));
    EXPECT_EQ(pty.read_master(3), "PU;");

    TestLog log;
    port.index = 2;
    com.SetPort(&port);
    com.SetLog(&log.log);
    EXPECT_FALSE(com.Open(CQB_DeviceCommSettings()));
    EXPECT_NE(log.text().find("Opening: COM2"), std::string::npos) << log.text();
}

// ---- parallel

TEST(LptTransportTest, BytesArriveOnTheFifoStandingForTheDevice) {
    TempFolder temp;
    ASSERT_EQ(::mkfifo(temp.at("lp").c_str(), 0600), 0);
    const int reader = ::open(temp.at("lp").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    CQB_VemoDevice_GenericLptIO lpt(nullptr);
    EXPECT_TRUE(lpt.Find(0, 0, nullptr));
    const CQB_DevicePort port = port_at(CQB_PortKind::kParallel, temp.at("lp"), 1);
    lpt.SetPort(&port);
    ASSERT_TRUE(lpt.Open(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    ASSERT_TRUE(lpt.Write(";:H A L0 ECN U", 14, written));
    EXPECT_EQ(written, 14u);
    char got[32] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 14);
    EXPECT_STREQ(got, ";:H A L0 ECN U");
    EXPECT_TRUE(lpt.Close());
    ::close(reader);
}

TEST(LptTransportTest, TheIndexNamesThePrinterPortNode) {
    TestLog log;
    CQB_VemoDevice_GenericLptIO lpt(nullptr);
    lpt.SetLog(&log.log);
    const CQB_DevicePort port = port_at(CQB_PortKind::kParallel, "", 200);
    lpt.SetPort(&port);
    EXPECT_FALSE(lpt.Open(CQB_DeviceCommSettings()));
    EXPECT_NE(log.text().find("Opening: /dev/lp199"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("Opening failed; "), std::string::npos);
}

// ---- file

TEST(FileTransportTest, LineFeedsReachTheDesktopFileAsCarriageReturnLineFeed) {
    TempFolder temp;
    temp.mkdir("config");
    temp.mkdir("Desktop");
    temp.write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + temp.at("Desktop") + "\"\n");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_CONFIG_HOME", temp.at("config").c_str(), 1);

    CQB_VemoDevice_GenericFile file(nullptr);
    EXPECT_TRUE(file.Find(0, 0, nullptr));
    std::uint32_t written = 9;
    EXPECT_FALSE(file.Write("x", 1, written));
    ASSERT_TRUE(file.Open(CQB_DeviceCommSettings()));
    ASSERT_TRUE(file.Write("a\nb", 3, written));
    EXPECT_EQ(written, 3u);
    ASSERT_TRUE(file.Write("\n\n", 2, written));
    char buffer[4];
    EXPECT_FALSE(file.Read(buffer, sizeof buffer, written));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(temp.read("Desktop/output.plt"), "a\r\nb\r\n\r\n");

    // A new run starts the file again.
    ASSERT_TRUE(file.Open(CQB_DeviceCommSettings()));
    ASSERT_TRUE(file.Write("c", 1, written));
    file.Close();
    EXPECT_EQ(temp.read("Desktop/output.plt"), "c");

    if (old != nullptr) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

// ---- TCP

// A blocking loopback listener on `address` (port 0: any free port).
class Listener {
public:
    explicit Listener(const char* address = "127.0.0.1", std::uint16_t wanted = 0,
                      int receive_buffer = 0) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (receive_buffer > 0) {
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
        }
        sockaddr_in sa {};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(wanted);
        ::inet_pton(AF_INET, address, &sa.sin_addr);
        ok = ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 && ::listen(fd, 4) == 0;
        socklen_t len = sizeof sa;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
        port = ntohs(sa.sin_port);
    }
    ~Listener() { close(); }
    void close() {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    // Accepts one client and reads until it closes, slowly when asked.
    std::string receive_all(int pause_every_ms = 0) const {
        const int client = ::accept(fd, nullptr, nullptr);
        std::string got;
        if (client < 0) {
            return got;
        }
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            got.append(buffer, static_cast<std::size_t>(n));
            if (pause_every_ms > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(pause_every_ms));
            }
        }
        ::close(client);
        return got;
    }
    int fd = -1;
    bool ok = false;
    std::uint16_t port = 0;
};

TEST(TcpTransportTest, ThePathNamesHostAndPort) {
    struct Case {
        const char* path_form;  // %u: the listener's port
        bool via_settings;
    };
    const Case cases[] = {
        {"127.0.0.1:%u", false},
        {"127.0.0.1", true},
        {"127.0.0.1:%u:9", false},
    };
    for (const Case& c : cases) {
        Listener listener;
        ASSERT_TRUE(listener.ok);
        char path[64];
        std::snprintf(path, sizeof path, c.path_form, static_cast<unsigned>(listener.port));
        CQB_VemoDevice_GenericTcp tcp(nullptr);
        EXPECT_FALSE(tcp.Find(0, 0, nullptr));
        const CQB_DevicePort port = port_at(CQB_PortKind::kTcp, path);
        tcp.SetPort(&port);
        CQB_DeviceCommSettings settings;
        settings.tcpPort = c.via_settings ? listener.port : 1;
        std::string got;
        std::thread reader([&] { got = listener.receive_all(); });
        const bool opened = tcp.Open(settings);
        std::uint32_t written = 0;
        const bool wrote = opened && tcp.Write("IN;SP1;", 7, written);
        EXPECT_TRUE(tcp.Close());
        if (!opened) {
            // Unblock the accept.
            CQB_VemoDevice_GenericTcp poke(nullptr);
            poke.SetAddress(L"127.0.0.1", listener.port);
            poke.Open(settings);
        }
        reader.join();
        EXPECT_TRUE(opened) << path;
        EXPECT_TRUE(wrote) << path;
        EXPECT_EQ(written, 7u);
        EXPECT_EQ(got, opened ? "IN;SP1;" : "") << path;
    }
}

TEST(TcpTransportTest, NothingToConnectToFailsWithTheLogLine) {
    Listener closed;
    ASSERT_TRUE(closed.ok);
    const unsigned dead_port = closed.port;
    closed.close();
    const std::string paths[] = {
        "127.0.0.1:" + std::to_string(dead_port),
        "127.0.0.1:",
        "127.0.0.1:x9100",
        "127.0.0.1:70000",
        "cutter.local:9100",
        "127.0.0.1",  // no port in the path and none in the settings
    };
    for (const std::string& path : paths) {
        TestLog log;
        CQB_VemoDevice_GenericTcp tcp(nullptr);
        tcp.SetLog(&log.log);
        const CQB_DevicePort port = port_at(CQB_PortKind::kTcp, path);
        tcp.SetPort(&port);
        EXPECT_FALSE(tcp.Open(CQB_DeviceCommSettings())) << path;
        EXPECT_FALSE(tcp.HasSocket());
        EXPECT_NE(log.text().find("Failed open TCP"), std::string::npos) << path;
        std::uint32_t written = 5;
        EXPECT_FALSE(tcp.Write("x", 1, written));
        EXPECT_EQ(written, 0u);
        char buffer[4];
        EXPECT_FALSE(tcp.Read(buffer, sizeof buffer, written));
        EXPECT_FALSE(tcp.Close());
    }
    // An empty path is no usable TCP port.
    TestLog log;
    CQB_VemoDevice_GenericTcp tcp(nullptr);
    tcp.SetLog(&log.log);
    EXPECT_FALSE(tcp.Open(CQB_DeviceCommSettings()));
    EXPECT_NE(log.text().find("Failed open TCP"), std::string::npos);
}

TEST(TcpTransportTest, AnAddressSetBeforeOpenIsUsedWhenThePortHasNoPath) {
    Listener listener;
    ASSERT_TRUE(listener.ok);
    std::string got;
    std::thread reader([&] { got = listener.receive_all(); });
    CQB_VemoDevice_GenericTcp tcp(nullptr);
    EXPECT_TRUE(tcp.SetAddress(L"127.0.0.1", listener.port));
    EXPECT_TRUE(tcp.Open(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    EXPECT_TRUE(tcp.Write("ab", 2, written));
    tcp.Close();
    reader.join();
    EXPECT_EQ(got, "ab");
}

TEST(TcpTransportTest, AddressesAreReadWithTheirPortsAndBadOnesRefused) {
    struct Case {
        const wchar_t* text;
        bool ok;
        const wchar_t* host;
        std::uint16_t port;
    };
    const Case cases[] = {
        {L"192.168.1.20", true, L"192.168.1.20", 0},
        {L"cutter.local:9100", true, L"cutter.local", 9100},
        {L"[::1]:9100", true, L"::1", 9100},
        {L"fe80::1", true, L"fe80::1", 0},
        {L"[::1]", true, L"::1", 0},
        {L"a b", false, L"", 0},
        {L"1.2.3.4:70000", false, L"", 0},
        {L"1.2.3.4:0", false, L"", 0},
        {L"host:", false, L"", 0},
        {L"[::1", false, L"", 0},
        {L"[1.2.3.4]:80", false, L"", 0},
        {L"-bad.host", false, L"", 0},
        {L"", false, L"", 0},
    };
    for (const Case& c : cases) {
        std::wstring host;
        std::uint16_t port = 0;
        EXPECT_EQ(ParseTcpAddress(c.text, host, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
}

TEST(TcpTransportTest, AnIpv6LiteralInBracketsIsConnected) {
    const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in6 addr{};
    addr.sin6_family = AF_INET6;
    addr.sin6_addr = in6addr_loopback;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        ::close(fd);
        GTEST_SKIP() << "no IPv6 loopback on this machine";
    }
    ASSERT_EQ(::listen(fd, 1), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    std::string got;
    std::thread reader([&] {
        const int client = ::accept(fd, nullptr, nullptr);
        char buffer[16];
        for (long n; client >= 0 && (n = ::read(client, buffer, sizeof buffer)) > 0;) {
            got.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(client);
    });
    CQB_VemoDevice_GenericTcp tcp(nullptr);
    const CQB_DevicePort port =
        port_at(CQB_PortKind::kTcp, "[::1]:" + std::to_string(ntohs(addr.sin6_port)));
    tcp.SetPort(&port);
    ASSERT_TRUE(tcp.Open(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    EXPECT_TRUE(tcp.Write("v6", 2, written));
    tcp.Close();
    reader.join();
    ::close(fd);
    EXPECT_EQ(got, "v6");
}

TEST(TcpTransportTest, AMegabyteReachesASlowReaderWhole) {
    Listener listener("127.0.0.1", 0, 4096);
    ASSERT_TRUE(listener.ok);
    std::string data(1 << 20, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>('A' + i % 23);
    }
    std::string got;
    std::thread reader([&] { got = listener.receive_all(1); });
    CQB_VemoDevice_GenericTcp tcp(nullptr);
    TestLog log;
    tcp.SetLog(&log.log);
    const CQB_DevicePort port =
        port_at(CQB_PortKind::kTcp, "127.0.0.1:" + std::to_string(listener.port));
    tcp.SetPort(&port);
    ASSERT_TRUE(tcp.Open(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    EXPECT_TRUE(tcp.Write(data.data(), static_cast<std::uint32_t>(data.size()), written));
    EXPECT_EQ(written, data.size());
    tcp.Close();
    reader.join();
    EXPECT_TRUE(got == data) << got.size();
    EXPECT_EQ(log.text().find("Write TCP Failed"), std::string::npos);
}

TEST(TcpTransportTest, AWriteToAClosedPeerAnswersFalseWithWhatWasSent) {
    Listener listener;
    ASSERT_TRUE(listener.ok);
    CQB_VemoDevice_GenericTcp tcp(nullptr);
    TestLog log;
    tcp.SetLog(&log.log);
    const CQB_DevicePort port =
        port_at(CQB_PortKind::kTcp, "127.0.0.1:" + std::to_string(listener.port));
    tcp.SetPort(&port);
    ASSERT_TRUE(tcp.Open(CQB_DeviceCommSettings()));
    const int client = ::accept(listener.fd, nullptr, nullptr);
    ASSERT_GE(client, 0);
    // Closing with unread bytes resets the connection.
    std::uint32_t written = 0;
    ASSERT_TRUE(tcp.Write("x", 1, written));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::close(client);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string block(4 << 20, 'y');
    const bool ok = tcp.Write(block.data(), static_cast<std::uint32_t>(block.size()), written);
    EXPECT_FALSE(ok);
    EXPECT_LT(written, block.size());
    EXPECT_NE(log.text().find("Write TCP Failed: 4194304, "), std::string::npos) << log.text();
}

TEST(TcpTransportTest, ACancelEndsASendThatThePeerNeverReads) {
    Listener listener;
    ASSERT_TRUE(listener.ok);
    CQB_VemoDevice_GenericTcp tcp(nullptr);
    std::atomic<bool> cancel{false};
    tcp.cancelFlag = &cancel;
    const CQB_DevicePort port =
        port_at(CQB_PortKind::kTcp, "127.0.0.1:" + std::to_string(listener.port));
    tcp.SetPort(&port);
    ASSERT_TRUE(tcp.Open(CQB_DeviceCommSettings()));
    const int client = ::accept(listener.fd, nullptr, nullptr);
    ASSERT_GE(client, 0);
    // Accepted and never read: the socket buffers fill and the send waits.
    const std::string block(64 << 20, 'z');
    std::uint32_t written = 0;
    auto sending = std::async(std::launch::async, [&] {
        return tcp.Write(block.data(), static_cast<std::uint32_t>(block.size()), written);
    });
    ASSERT_EQ(sending.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    cancel = true;
    if (sending.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ::shutdown(client, SHUT_RDWR);
        sending.wait();
        ::close(client);
        FAIL() << "the send did not see the cancel";
    }
    EXPECT_FALSE(sending.get());
    EXPECT_LT(written, block.size());
    ::close(client);
}

// ---- network printer

class AirPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto browser = std::make_unique<CQB_LocalNetworkServerBonjour>();
        browser_ = browser.get();
        tarnix::cutting::local_network_services().printer_browser = std::move(browser);
    }
    void TearDown() override { tarnix::cutting::local_network_services().printer_browser.reset(); }
    void add(const wchar_t* name, const wchar_t* address) {
        browser_->AddService(CQB_WString(name), CQB_WString(address), 631);
    }
    CQB_LocalNetworkServer* browser_ = nullptr;
};

CQB_DevicePort printer_port(const wchar_t* name) {
    CQB_DevicePort port;
    port.kind = CQB_PortKind::kAirPrint;
    port.index = 1;
    port.path.Set(name);
    return port;
}

TEST_F(AirPrintTest, TheFirstRawPortThatAnswersIsUsed) {
    struct Case {
        const char* address;
        const wchar_t* waddress;
        std::uint16_t listening;  // 0: none
    };
    // Spare loopback addresses, one per case, so parallel test runs do not meet.
    const Case cases[] = {
        {"127.0.0.77", L"127.0.0.77", 9101},
        {"127.0.0.78", L"127.0.0.78", 9202},
        {"127.0.0.79", L"127.0.0.79", 0},
    };
    for (const Case& c : cases) {
        add(c.waddress, c.waddress);
        std::unique_ptr<Listener> listener;
        if (c.listening != 0) {
            listener = std::make_unique<Listener>(c.address, c.listening);
            ASSERT_TRUE(listener->ok) << c.address;
        }
        std::string got;
        std::thread reader;
        if (listener) {
            reader = std::thread([&] { got = listener->receive_all(); });
        }
        CQB_VemoDevice_GenericAirPrint printer(nullptr);
        EXPECT_TRUE(printer.Find(0, 0, nullptr));
        const CQB_DevicePort port = printer_port(c.waddress);
        printer.SetPort(&port);
        CQB_DeviceCommSettings settings;
        settings.texts[0].Set(L"job");
        const bool opened = printer.Open(settings);
        EXPECT_EQ(opened, c.listening != 0) << c.address;
        if (opened) {
            std::string job(150, 'p');
            std::uint32_t written = 0;
            ASSERT_TRUE(printer.Write(job.data(), 100, written));
            EXPECT_EQ(written, 100u);
            ASSERT_TRUE(printer.Write(job.data() + 100, 50, written));
            EXPECT_EQ(printer.BufferedBytes(), 150u);
            EXPECT_TRUE(printer.Send());
            EXPECT_EQ(printer.BufferedBytes(), 0u);
            EXPECT_FALSE(printer.Send());  // nothing new
            ASSERT_TRUE(printer.Write("end", 3, written));
            EXPECT_TRUE(printer.Send());
            EXPECT_TRUE(printer.Close());
            reader.join();
            EXPECT_EQ(got, job + "end");
            EXPECT_STREQ(browser_->services.back()->user_text.c_str(), L"job");
        } else if (reader.joinable()) {
            ::shutdown(listener->fd, SHUT_RDWR);
            reader.join();
        }
        EXPECT_FALSE(printer.HasSocket());
    }
}

TEST_F(AirPrintTest, UnknownPrintersAndMissingListsAnswerFalse) {
    add(L"Office", L"127.0.0.80");
    CQB_VemoDevice_GenericAirPrint printer(nullptr);
    const CQB_DevicePort port = printer_port(L"Studio");
    printer.SetPort(&port);
    EXPECT_FALSE(printer.Open(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    ASSERT_TRUE(printer.Write("abc", 3, written));
    char buffer[4];
    EXPECT_FALSE(printer.Read(buffer, sizeof buffer, written));
    // No socket: the list's own send, which sends nothing.
    EXPECT_FALSE(printer.Send());
    EXPECT_TRUE(printer.Close());
    EXPECT_EQ(printer.BufferedBytes(), 0u);

    tarnix::cutting::local_network_services().printer_browser.reset();
    ASSERT_TRUE(printer.Write("abc", 3, written));
    EXPECT_FALSE(printer.Open(CQB_DeviceCommSettings()));
    EXPECT_FALSE(printer.Send());
    EXPECT_FALSE(printer.Close());
}

TEST(AirPrintJobTest, AJobIsCappedAndTheWriteThatWouldPassTheCapIsRefused) {
    using P = CQB_VemoDevice_GenericAirPrint;
    struct Case {
        std::size_t first;
        std::uint32_t second;
        bool second_taken;
    };
    const Case cases[] = {
        {P::kMaxJobBytes - 10, 10, true},
        {P::kMaxJobBytes - 10, 11, false},
        {P::kMaxJobBytes, 1, false},
        {0, UINT32_MAX, false},
    };
    for (const Case& c : cases) {
        P printer(nullptr);
        std::uint32_t written = 0;
        if (c.first > 0) {
            const auto first = std::make_unique<std::uint8_t[]>(c.first);
            ASSERT_TRUE(printer.Write(first.get(), static_cast<std::uint32_t>(c.first), written));
        }
        static const std::uint8_t one[16] = {};
        const std::uint8_t* bytes = one;
        if (c.second > sizeof one) {
            bytes = reinterpret_cast<const std::uint8_t*>(&c);  // never read: refused before
        }
        written = 99;
        EXPECT_EQ(printer.Write(bytes, c.second, written), c.second_taken) << c.second;
        EXPECT_EQ(written, c.second_taken ? c.second : 0u) << c.second;
        EXPECT_EQ(printer.BufferedBytes(), c.first + (c.second_taken ? c.second : 0u));
    }
}

}  // namespace
