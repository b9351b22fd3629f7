// Tests of the TCP client against listeners on 127.0.0.1.
#include "core/net/tcp_socket.h"

#include "platform/net/sockets.h"
#include "tests/support/loopback_http_server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

namespace net = tarnix::platform;

struct Listener {
    Listener() { fd = net::open_tcp_listener("127.0.0.1", 0, 4, error); }
    ~Listener() { net::close_socket(fd); }
    std::uint16_t port() const { return net::local_port(fd); }
    // Waits for and accepts one pending connection as a blocking socket.
    int accept_one() const {
        for (int i = 0; i < 200; ++i) {
            const int s = net::accept_nonblocking(fd);
            if (s >= 0) {
                net::set_nonblocking(s, false);
                return s;
            }
            usleep(5000);
        }
        return -1;
    }
    int fd = -1;
    int error = 0;
};

TEST(TcpSocket, ConnectsWritesAndReads) {
    Listener listener;
    ASSERT_GE(listener.fd, 0);
    CQB_TCPSocket socket;
    ASSERT_TRUE(socket.SetHost(CQB_WString(L"127.0.0.1")));
    EXPECT_EQ(socket.host, "127.0.0.1");
    socket.port = listener.port();
    ASSERT_TRUE(socket.Connect());
    int peer = listener.accept_one();
    ASSERT_GE(peer, 0);
    EXPECT_EQ(socket.Write("IN;PA0,0;", 9), 9);
    char buffer[9] = {};
    EXPECT_EQ(::recv(peer, buffer, sizeof buffer, MSG_WAITALL), 9);
    EXPECT_EQ(std::string(buffer, 9), "IN;PA0,0;");
    ASSERT_EQ(::send(peer, "OK", 2, 0), 2);
    char answer[2] = {};
    EXPECT_EQ(socket.Read(answer, 2), 2);
    EXPECT_EQ(std::string(answer, 2), "OK");
    net::close_socket(peer);
}

TEST(TcpSocket, DestructorShutsDownTheSendingSide) {
    Listener listener;
    int peer = -1;
    {
        CQB_TCPSocket socket;
        socket.SetHost(CQB_WString(L"127.0.0.1"));
        socket.port = listener.port();
        ASSERT_TRUE(socket.Connect());
        peer = listener.accept_one();
        ASSERT_GE(peer, 0);
    }
    char byte = 0;
    EXPECT_EQ(::recv(peer, &byte, 1, 0), 0);
    net::close_socket(peer);
}

TEST(TcpSocket, ConnectToAClosedPortFailsWithinItsTimeOut) {
    CQB_TCPSocket socket;
    socket.SetHost(CQB_WString(L"127.0.0.1"));
    socket.port = tarnix::test::closed_loopback_port();
    socket.connect_timeout_ms = 2000;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(socket.Connect());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::milliseconds(socket.connect_timeout_ms));
    EXPECT_EQ(socket.GetLastError(), ECONNREFUSED);
    EXPECT_EQ(socket.GetSocket(), -1);
}

TEST(TcpSocket, ConnectThatCannotCompleteEndsAtItsTimeOut) {
    // A listener that never accepts, with its queue full, leaves later handshakes unanswered.
    int error = 0;
    int full = net::open_tcp_listener("127.0.0.1", 0, 0, error);
    ASSERT_GE(full, 0);
    CQB_TCPSocket queued;
    queued.SetHost(CQB_WString(L"127.0.0.1"));
    queued.port = net::local_port(full);
    ASSERT_TRUE(queued.Connect());
    CQB_TCPSocket waiting;
    waiting.SetHost(CQB_WString(L"127.0.0.1"));
    waiting.port = queued.port;
    waiting.connect_timeout_ms = 300;
    EXPECT_FALSE(waiting.Connect());
    EXPECT_EQ(waiting.GetLastError(), ETIMEDOUT);
    EXPECT_EQ(waiting.GetSocket(), -1);
    net::close_socket(full);
}

// Numeric addresses only (IPv4 dotted or an IPv6 literal): no name is looked up.
TEST(TcpSocket, OnlyNumericAddresses) {
    for (const wchar_t* host :
         {L"localhost", L"", L"127.0.0", L"127.0.0.1.5", L"1::2::3", L"[::1]", L"::g"}) {
        CQB_TCPSocket socket;
        socket.SetHost(CQB_WString(host));
        socket.port = 80;
        EXPECT_FALSE(socket.Connect()) << host;
        EXPECT_EQ(socket.GetLastError(), EINVAL) << host;
    }
}

TEST(TcpSocket, ReadTimesOutWhenThePeerIsSilent) {
    Listener listener;
    CQB_TCPSocket socket;
    socket.SetHost(CQB_WString(L"127.0.0.1"));
    socket.port = listener.port();
    socket.read_timeout_ms = 200;
    ASSERT_TRUE(socket.Connect());
    int peer = listener.accept_one();
    char byte = 0;
    EXPECT_EQ(socket.Read(&byte, 1), -1);
    net::close_socket(peer);
}

TEST(TcpSocket, UnconnectedSocketRefusesTransfers) {
    CQB_TCPSocket socket;
    char byte = 0;
    EXPECT_EQ(socket.Write("x", 1), -1);
    EXPECT_EQ(socket.Read(&byte, 1), -1);
}

}  // namespace
