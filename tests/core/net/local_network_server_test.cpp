// Tests of the local network server: DNS-SD through a fake call table, clients on 127.0.0.1.
#include "core/net/local_network_server.h"

#include "core/net/tcp_socket.h"
#include "platform/net/dns_sd.h"
#include "platform/net/event_loop.h"
#include "platform/net/sockets.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tarnix::platform::DnsSd;
using tarnix::platform::DnsSdFunctions;
using tarnix::platform::DnsSdRef;
using tarnix::platform::EventLoop;

// What the fake library was asked; one instance at a time, as the table holds plain functions.
struct FakeDnsSd {
    struct Registration {
        std::uint32_t flags;
        std::uint32_t interface_index;
        bool name_null;
        std::string type;
        bool domain_null;
        bool host_null;
        std::uint16_t port_network_order;
        std::uint16_t text_length;
        bool text_null;
        bool reply_set;
    };
    std::vector<Registration> registrations;
    std::vector<std::string> browses;
    std::vector<DnsSdRef> processed;
    std::vector<DnsSdRef> deallocated;
    std::int32_t answer = 0;
    // Set apart from `answer`: browsing fails alone, or the references have no socket.
    std::int32_t browse_answer = 0;
    bool no_socket = false;
    // The library's side of each reference's socket; the other end is what the server watches.
    int pairs[2][2] = {{-1, -1}, {-1, -1}};
    DnsSdRef refs[2] = {reinterpret_cast<DnsSdRef>(0x1000), reinterpret_cast<DnsSdRef>(0x2000)};

    static FakeDnsSd* current;

    FakeDnsSd() {
        current = this;
        for (auto& pair : pairs) {
            ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
        }
    }
    ~FakeDnsSd() {
        current = nullptr;
        for (auto& pair : pairs) {
            ::close(pair[0]);
            ::close(pair[1]);
        }
    }
    int index_of(DnsSdRef ref) const { return ref == refs[0] ? 0 : ref == refs[1] ? 1 : -1; }

    static DnsSdFunctions table() {
        DnsSdFunctions fn;
        fn.register_service = [](DnsSdRef* ref, std::uint32_t flags, std::uint32_t iface,
                                 const char* name, const char* type, const char* domain,
                                 const char* host, std::uint16_t port, std::uint16_t text_length,
                                 const void* text, tarnix::platform::DnsSdRegisterReply reply,
                                 void*) -> std::int32_t {
            current->registrations.push_back({flags, iface, name == nullptr, type,
                                              domain == nullptr, host == nullptr, port, text_length,
                                              text == nullptr, reply != nullptr});
            *ref = current->answer == 0 ? current->refs[0] : nullptr;
            return current->answer;
        };
        fn.browse = [](DnsSdRef* ref, std::uint32_t, std::uint32_t, const char* type, const char*,
                       tarnix::platform::DnsSdBrowseReply, void*) -> std::int32_t {
            current->browses.push_back(type);
            const std::int32_t answer =
                current->answer != 0 ? current->answer : current->browse_answer;
            *ref = answer == 0 ? current->refs[1] : nullptr;
            return answer;
        };
        fn.ref_sock_fd = [](DnsSdRef ref) {
            const int i = current->index_of(ref);
            return i < 0 || current->no_socket ? -1 : current->pairs[i][0];
        };
        fn.process_result = [](DnsSdRef ref) -> std::int32_t {
            current->processed.push_back(ref);
            const int i = current->index_of(ref);
            char byte = 0;
            // The library reads its own socket; nothing is left for anyone else.
            return i >= 0 && ::recv(current->pairs[i][0], &byte, 1, MSG_DONTWAIT) == 1 ? 0 : -65537;
        };
        fn.ref_deallocate = [](DnsSdRef ref) { current->deallocated.push_back(ref); };
        return fn;
    }
};

FakeDnsSd* FakeDnsSd::current = nullptr;

struct Received {
    std::vector<std::int32_t> blocks;
    std::string bytes;
    int connects = 0;
    int resets = 0;
};

// A server on the fake library, listening on 127.0.0.1 and a free port.
struct ServerFixture {
    explicit ServerFixture(std::uint16_t port = 0) : dns(FakeDnsSd::table()), server(&dns) {
        server.SetServiceType(CQB_WString(L"_vemomobile._tcp"));
        server.SetListenAddress("127.0.0.1", port);
        server.user_data = &got;
        server.connected_callback = [](void* user) { ++static_cast<Received*>(user)->connects; };
        server.data_callback = [](const void* data, std::int32_t count, void* user) {
            auto* r = static_cast<Received*>(user);
            r->blocks.push_back(count);
            r->bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(count));
        };
    }
    // Runs the loop until `done` or nothing more happens for a while.
    template <typename Done>
    void pump(Done done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            loop.run_once(10);
        }
    }
    FakeDnsSd fake;
    DnsSd dns;
    EventLoop loop;
    CQB_LocalNetworkServerBonjour server;
    Received got;
};

std::unique_ptr<CQB_TCPSocket> connect_to(std::uint16_t port) {
    auto socket = std::make_unique<CQB_TCPSocket>();
    socket->SetHost(CQB_WString(L"127.0.0.1"));
    socket->port = port;
    EXPECT_TRUE(socket->Connect());
    return socket;
}

TEST(LocalNetworkServer, PublishingReachesDnsSdWithTheDefaultPort) {
    ServerFixture f(CQB_LocalNetworkServerBonjour::kPort);
    ASSERT_TRUE(f.server.Start(&f.loop, CQB_LocalNetworkServer::kPublish));
    ASSERT_EQ(f.fake.registrations.size(), 1u);
    const auto& r = f.fake.registrations[0];
    EXPECT_EQ(r.flags, 0u);
    EXPECT_EQ(r.interface_index, 0u);
    EXPECT_TRUE(r.name_null);
    EXPECT_EQ(r.type, "_vemomobile._tcp");
    EXPECT_TRUE(r.domain_null);
    EXPECT_TRUE(r.host_null);
    EXPECT_EQ(ntohs(r.port_network_order), 55123);
    EXPECT_EQ(r.text_length, 0);
    EXPECT_TRUE(r.text_null);
    EXPECT_TRUE(r.reply_set);
    EXPECT_TRUE(f.fake.browses.empty());
    EXPECT_TRUE(f.server.IsPublished());
    EXPECT_EQ(f.server.ListeningPort(), 55123);
    EXPECT_FALSE(f.server.IsStopped());
    EXPECT_TRUE(f.loop.is_watched(f.server.ListeningSocket()));
    EXPECT_TRUE(f.loop.is_watched(f.fake.pairs[0][0]));
}

TEST(LocalNetworkServer, StartFlagsChooseBrowseAndPublish) {
    struct Case {
        unsigned flags;
        std::size_t registrations;
        std::size_t browses;
        bool listening;
        std::size_t watches;
    };
    const Case cases[] = {
        {CQB_LocalNetworkServer::kBrowse, 0, 1, false, 1},
        {CQB_LocalNetworkServer::kPublish, 1, 0, true, 2},
        {CQB_LocalNetworkServer::kBrowse | CQB_LocalNetworkServer::kPublish, 1, 1, true, 3},
    };
    for (const Case& c : cases) {
        ServerFixture f;
        ASSERT_TRUE(f.server.Start(&f.loop, c.flags)) << c.flags;
        EXPECT_EQ(f.fake.registrations.size(), c.registrations) << c.flags;
        EXPECT_EQ(f.fake.browses.size(), c.browses) << c.flags;
        EXPECT_EQ(f.server.ListeningSocket() >= 0, c.listening) << c.flags;
        EXPECT_EQ(f.loop.watch_count(), c.watches) << c.flags;
        ASSERT_TRUE(f.server.Stop());
        EXPECT_EQ(f.loop.watch_count(), 0u);
        EXPECT_EQ(f.fake.deallocated.size(), c.registrations + c.browses);
        EXPECT_FALSE(f.server.IsPublished());
        EXPECT_TRUE(f.server.Stop());
        EXPECT_EQ(f.fake.deallocated.size(), c.registrations + c.browses);
    }
}

TEST(LocalNetworkServer, FailuresAreReported) {
    {
        // A missing library answers every call with its unknown-error code.
        DnsSd missing(tarnix::platform::load_dns_sd_functions("libtarnix-no-such-dns-sd.so.1"));
        DnsSdRef ref = nullptr;
        EXPECT_EQ(missing.register_service(ref, "_x._tcp", 1), tarnix::platform::kDnsSdErrUnknown);
        EXPECT_EQ(missing.browse(ref, "_x._tcp"), tarnix::platform::kDnsSdErrUnknown);
        EXPECT_EQ(missing.socket_of(ref), -1);
        CQB_LocalNetworkServerBonjour server(&missing);
        server.SetListenAddress("127.0.0.1", 0);
        EventLoop loop;
        EXPECT_FALSE(server.Start(&loop, CQB_LocalNetworkServer::kPublish));
        EXPECT_FALSE(server.Start(&loop, CQB_LocalNetworkServer::kBrowse));
    }
    {
        // The port is taken: the bind failure is reported and nothing is published.
        int error = 0;
        int taken = tarnix::platform::open_tcp_listener("127.0.0.1", 0, 1, error);
        ASSERT_GE(taken, 0);
        ServerFixture f(tarnix::platform::local_port(taken));
        EXPECT_FALSE(f.server.Start(&f.loop, CQB_LocalNetworkServer::kPublish));
        EXPECT_TRUE(f.fake.registrations.empty());
        tarnix::platform::close_socket(taken);
    }
    {
        ServerFixture f;
        f.fake.answer = -65540;
        EXPECT_FALSE(f.server.Start(&f.loop, CQB_LocalNetworkServer::kPublish));
        EXPECT_FALSE(f.server.IsPublished());
    }
}

// A port that was free a moment ago.
std::uint16_t free_port() {
    int error = 0;
    int probe = tarnix::platform::open_tcp_listener("127.0.0.1", 0, 1, error);
    const std::uint16_t port = tarnix::platform::local_port(probe);
    tarnix::platform::close_socket(probe);
    return port;
}

bool loopback_connect_succeeds(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return connected;
}

TEST(LocalNetworkServer, FailedStartLeavesNothingListeningOrPublished) {
    enum Failure { kRegistration, kBrowsing, kWatching };
    struct Case {
        const char* what;
        Failure failure;
        unsigned flags;
    };
    const unsigned both = CQB_LocalNetworkServer::kBrowse | CQB_LocalNetworkServer::kPublish;
    const Case cases[] = {
        {"registration error", kRegistration, CQB_LocalNetworkServer::kPublish},
        {"browse error", kBrowsing, both},
        {"watch error", kWatching, both},
        {"watch error, publishing only", kWatching, CQB_LocalNetworkServer::kPublish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint16_t port = free_port();
        ServerFixture f(port);
        f.fake.answer = c.failure == kRegistration ? -65540 : 0;
        f.fake.browse_answer = c.failure == kBrowsing ? -65540 : 0;
        f.fake.no_socket = c.failure == kWatching;
        EXPECT_FALSE(f.server.Start(&f.loop, c.flags));
        EXPECT_LT(f.server.ListeningSocket(), 0);
        EXPECT_EQ(f.loop.watch_count(), 0u);
        EXPECT_FALSE(f.server.IsPublished());
        EXPECT_TRUE(f.server.IsStopped());
        EXPECT_FALSE(loopback_connect_succeeds(port));
        // Whatever was registered is given back.
        for (DnsSdRef ref : f.fake.refs) {
            const bool handed_out =
                (ref == f.fake.refs[0] && !f.fake.registrations.empty() && f.fake.answer == 0) ||
                (ref == f.fake.refs[1] && !f.fake.browses.empty() && f.fake.answer == 0 &&
                 f.fake.browse_answer == 0);
            const bool returned =
                std::count(f.fake.deallocated.begin(), f.fake.deallocated.end(), ref) == 1;
            EXPECT_EQ(returned, handed_out);
        }
        f.loop.run_once(10);
        EXPECT_EQ(f.got.connects, 0);
    }
    {
        // The library missing.
        DnsSd missing(tarnix::platform::load_dns_sd_functions("libtarnix-no-such-dns-sd.so.1"));
        CQB_LocalNetworkServerBonjour server(&missing);
        const std::uint16_t port = free_port();
        server.SetListenAddress("127.0.0.1", port);
        EventLoop loop;
        EXPECT_FALSE(server.Start(&loop, CQB_LocalNetworkServer::kPublish));
        EXPECT_EQ(loop.watch_count(), 0u);
        EXPECT_LT(server.ListeningSocket(), 0);
        EXPECT_FALSE(loopback_connect_succeeds(port));
    }
}

TEST(LocalNetworkServer, ClientBytesArriveInBlocksOfAtMost2048) {
    ServerFixture f;
    ASSERT_TRUE(f.server.Start(&f.loop, CQB_LocalNetworkServer::kPublish));
    auto client = connect_to(f.server.ListeningPort());
    f.pump([&] { return f.got.connects == 1; });
    EXPECT_EQ(f.server.state, CQB_LocalNetworkServer::kStateConnected);
    EXPECT_TRUE(f.server.connected);
    std::string sent;
    for (int i = 0; i < 5000; ++i) {
        sent.push_back(static_cast<char>('0' + i % 10));
    }
    ASSERT_EQ(client->Write(sent.data(), sent.size()), 5000);
    f.pump([&] { return f.got.bytes.size() >= sent.size(); });
    EXPECT_EQ(f.got.bytes, sent);
    for (std::int32_t block : f.got.blocks) {
        EXPECT_GT(block, 0);
        EXPECT_LE(block, 2048);
    }
    EXPECT_GE(f.got.blocks.size(), 3u);
}

TEST(LocalNetworkServer, SecondClientReplacesTheStoredOneAndBothDeliver) {
    ServerFixture f;
    ASSERT_TRUE(f.server.Start(&f.loop, CQB_LocalNetworkServer::kPublish));
    auto first = connect_to(f.server.ListeningPort());
    f.pump([&] { return f.got.connects == 1; });
    const int first_socket = f.server.ClientSocket();
    auto second = connect_to(f.server.ListeningPort());
    f.pump([&] { return f.got.connects == 2; });
    const int second_socket = f.server.ClientSocket();
    EXPECT_NE(first_socket, second_socket);
    EXPECT_EQ(f.server.OpenClientCount(), 2u);

    first->Write("one", 3);
    f.pump([&] { return f.got.bytes == "one"; });
    second->Write("two", 3);
    f.pump([&] { return f.got.bytes == "onetwo"; });
    EXPECT_EQ(f.got.bytes, "onetwo");

    // The first client leaves: the stored (second) one stays.
    first.reset();
    f.pump([&] { return f.server.OpenClientCount() == 1; });
    EXPECT_EQ(f.server.ClientSocket(), second_socket);
    // The second leaves: nothing is stored, so Stop closes nothing twice.
    second.reset();
    f.pump([&] { return f.server.OpenClientCount() == 0; });
    EXPECT_EQ(f.server.ClientSocket(), -1);
    EXPECT_TRUE(f.server.Stop());
}

TEST(LocalNetworkServer, OpenClientsAreBounded) {
    ServerFixture f;
    ASSERT_TRUE(f.server.Start(&f.loop, CQB_LocalNetworkServer::kPublish));
    std::vector<std::unique_ptr<CQB_TCPSocket>> clients;
    // One at a time: the listening backlog holds a single pending connection.
    for (std::size_t i = 0; i < CQB_LocalNetworkServerBonjour::kMaxClients + 2; ++i) {
        clients.push_back(connect_to(f.server.ListeningPort()));
        f.pump([&] {
            return f.got.connects ==
                   static_cast<int>(std::min(i + 1, CQB_LocalNetworkServerBonjour::kMaxClients));
        });
        for (int k = 0; k < 5; ++k) {
            f.loop.run_once(5);
        }
    }
    EXPECT_EQ(f.server.OpenClientCount(), CQB_LocalNetworkServerBonjour::kMaxClients);
    // A refused client sees its connection closed.
    char byte = 0;
    EXPECT_EQ(clients.back()->Read(&byte, 1), 0);
}

TEST(LocalNetworkServer, DnsSdMessageOnlyProcessesResults) {
    ServerFixture f;
    ASSERT_TRUE(f.server.Start(&f.loop,
                               CQB_LocalNetworkServer::kPublish | CQB_LocalNetworkServer::kBrowse));
    ASSERT_EQ(::send(f.fake.pairs[0][1], "r", 1, 0), 1);
    f.pump([&] { return !f.fake.processed.empty(); });
    ASSERT_EQ(f.fake.processed.size(), 1u);
    EXPECT_EQ(f.fake.processed[0], f.fake.refs[0]);
    ASSERT_EQ(::send(f.fake.pairs[1][1], "b", 1, 0), 1);
    f.pump([&] { return f.fake.processed.size() == 2; });
    ASSERT_EQ(f.fake.processed.size(), 2u);
    EXPECT_EQ(f.fake.processed[1], f.fake.refs[1]);
    EXPECT_TRUE(f.got.blocks.empty());
    EXPECT_EQ(f.got.connects, 0);
    f.server.ProcessBrowseResults();
    EXPECT_EQ(f.fake.processed.size(), 3u);
}

TEST(LocalNetworkServer, ServiceTypeIsNotCutTo128Bytes) {
    ServerFixture f;
    const std::wstring long_type = L"_" + std::wstring(200, L'a') + L"._tcp";
    ASSERT_TRUE(f.server.SetServiceType(CQB_WString(long_type.c_str())));
    EXPECT_EQ(f.server.ServiceType().size(), long_type.size());
    ASSERT_TRUE(f.server.Start(&f.loop, CQB_LocalNetworkServer::kBrowse));
    EXPECT_EQ(f.fake.browses[0].size(), long_type.size());
    const std::wstring too_long(2000, L'a');
    EXPECT_FALSE(f.server.SetServiceType(CQB_WString(too_long.c_str())));
    EXPECT_EQ(f.server.ServiceType().size(), long_type.size());
}

TEST(LocalNetworkServer, ServiceList) {
    ServerFixture f;
    CQB_LocalNetworkServer& s = f.server;
    EXPECT_TRUE(s.AddService(CQB_WString(L"Cutter A"), CQB_WString(L"192.168.1.20"), 9100));
    EXPECT_TRUE(s.AddService(CQB_WString(L"Cutter B"), CQB_WString(L"192.168.1.21"), 9101));
    ASSERT_NE(CQB_LocalNetworkServiceList::FindByName(s.services, L"Cutter B"), nullptr);
    EXPECT_EQ(CQB_LocalNetworkServiceList::FindByName(s.services, L"cutter b"), nullptr);

    CQB_NetworkPrinterInfo info;
    CQB_LocalNetworkService* b = CQB_LocalNetworkServiceList::FindByName(s.services, L"Cutter B");
    EXPECT_TRUE(s.SelectService(b, info));
    EXPECT_EQ(info.address.ToStdWString(), L"192.168.1.21");
    EXPECT_EQ(info.port, 9101);
    EXPECT_TRUE(info.name.IsEmpty());
    EXPECT_EQ(s.current_service, b);

    EXPECT_FALSE(s.RemoveService(CQB_WString(L"Cutter B"), CQB_WString(L"192.168.1.99")));
    EXPECT_EQ(s.services.size(), 2u);
    EXPECT_TRUE(s.RemoveService(CQB_WString(L"Cutter B"), CQB_WString(L"192.168.1.21")));
    EXPECT_EQ(s.current_service, nullptr);
    EXPECT_FALSE(s.SelectService(nullptr, info));

    std::vector<std::tuple<std::int32_t, std::int32_t, std::wstring>> ports;
    const LocalNetworkPortSink sink = [&](std::int32_t type, std::int32_t index,
                                          const CQB_WString& path) {
        ports.emplace_back(type, index, path.ToStdWString());
    };
    EXPECT_TRUE(s.AddService(CQB_WString(L"Cutter C"), CQB_WString(L"192.168.1.22"), 1));
    EXPECT_TRUE(AddLocalNetworkServicesToDeviceList(s, sink));
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0], std::make_tuple(5, 0, std::wstring(L"Cutter A")));
    EXPECT_EQ(ports[1], std::make_tuple(5, 1, std::wstring(L"Cutter C")));

    ServerFixture empty;
    ports.clear();
    EXPECT_TRUE(AddLocalNetworkServicesToDeviceList(empty.server, sink));
    EXPECT_TRUE(ports.empty());
}

TEST(LocalNetworkServer, NotificationsAndUnsupportedOperations) {
    ServerFixture f;
    CQB_LocalNetworkServer& s = f.server;
    s.reset_callback_2 = [](void* user) { ++static_cast<Received*>(user)->resets; };
    s.NotifyConnected();
    EXPECT_EQ(f.got.connects, 1);
    EXPECT_EQ(s.state, 2);
    s.NotifyReset1();
    EXPECT_EQ(s.state, 0);
    EXPECT_FALSE(s.connected);
    s.NotifyConnected();
    s.NotifyReset2();
    EXPECT_EQ(f.got.resets, 1);
    EXPECT_EQ(s.state, 0);
    EXPECT_FALSE(s.SendText("hello"));
    EXPECT_FALSE(s.SendText(nullptr));
    EXPECT_FALSE(s.OpenService());
    EXPECT_FALSE(s.CloseService(nullptr));
}

}  // namespace
