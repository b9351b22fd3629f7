// Tests of the server's browse: replies through a fake DNS-SD library, services resolved and
// listed, then removed.
#include "core/net/local_network_server.h"

#include "platform/net/dns_sd.h"
#include "platform/net/event_loop.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

namespace net = tarnix::platform;

// The library's replies are played from process_result, as the real one does.
struct BrowseFake {
    static inline BrowseFake* current = nullptr;
    net::DnsSdBrowseReply browse_reply = nullptr;
    void* browse_context = nullptr;
    net::DnsSdResolveReply resolve_reply = nullptr;
    void* resolve_context = nullptr;
    std::vector<std::string> resolved_names;
    std::string host = "127.0.0.1";
    std::uint16_t port = 631;
    int deallocated = 0;
    // [0] the browse socket, [1] the resolve socket; the library's side is [i][0].
    int pairs[2][2] = {{-1, -1}, {-1, -1}};
    net::DnsSdRef browse_ref = reinterpret_cast<net::DnsSdRef>(0x2000);
    net::DnsSdRef resolve_ref = reinterpret_cast<net::DnsSdRef>(0x3000);

    BrowseFake() {
        current = this;
        for (auto& pair : pairs) {
            ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
        }
    }
    ~BrowseFake() {
        current = nullptr;
        for (auto& pair : pairs) {
            ::close(pair[0]);
            ::close(pair[1]);
        }
    }
    static net::DnsSdFunctions table() {
        net::DnsSdFunctions fn;
        fn.browse = [](net::DnsSdRef* ref, std::uint32_t, std::uint32_t, const char*, const char*,
                       net::DnsSdBrowseReply reply, void* context) -> std::int32_t {
            current->browse_reply = reply;
            current->browse_context = context;
            *ref = current->browse_ref;
            return 0;
        };
        fn.resolve = [](net::DnsSdRef* ref, std::uint32_t, std::uint32_t, const char* name,
                        const char*, const char*, net::DnsSdResolveReply reply,
                        void* context) -> std::int32_t {
            current->resolved_names.push_back(name);
            current->resolve_reply = reply;
            current->resolve_context = context;
            *ref = current->resolve_ref;
            // The daemon answers at once.
            ::send(current->pairs[1][1], "r", 1, 0);
            return 0;
        };
        fn.ref_sock_fd = [](net::DnsSdRef ref) {
            return ref == current->browse_ref ? current->pairs[0][0] : current->pairs[1][0];
        };
        fn.process_result = [](net::DnsSdRef ref) -> std::int32_t {
            const int i = ref == current->browse_ref ? 0 : 1;
            char byte = 0;
            if (::recv(current->pairs[i][0], &byte, 1, MSG_DONTWAIT) != 1) {
                return -65537;
            }
            if (i == 1) {
                current->resolve_reply(ref, 0, 0, 0, "P1._devurodezev._tcp.local.",
                                       current->host.c_str(), htons(current->port), 0, nullptr,
                                       current->resolve_context);
            } else {
                const bool add = byte == '+';
                current->browse_reply(ref, add ? net::kDnsSdFlagAdd : 0, 1, 0, "P1",
                                      "_devurodezev._tcp.", "local.", current->browse_context);
            }
            return 0;
        };
        fn.ref_deallocate = [](net::DnsSdRef) { ++current->deallocated; };
        return fn;
    }
};

TEST(LocalNetworkBrowse, AddedServiceIsListedWithAddressAndPortThenRemoved) {
    BrowseFake fake;
    net::DnsSd dns(BrowseFake::table());
    net::EventLoop loop;
    CQB_LocalNetworkServerBonjour browser(&dns);
    ASSERT_TRUE(browser.SetServiceType(CQB_WString(L"_devurodezev._tcp")));
    ASSERT_TRUE(browser.Start(&loop, CQB_LocalNetworkServer::kBrowse));
    ::send(fake.pairs[0][1], "+", 1, 0);
    for (int i = 0; i < 50 && browser.services.empty(); ++i) {
        loop.run_once(10);
    }
    ASSERT_EQ(browser.services.size(), 1u);
    EXPECT_EQ(fake.resolved_names, std::vector<std::string>{"P1"});
    CQB_LocalNetworkService* p1 = CQB_LocalNetworkServiceList::FindByName(browser.services, L"P1");
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->address.ToUtf8StdString(), "127.0.0.1");
    EXPECT_EQ(p1->port, 631);
    EXPECT_EQ(browser.PendingResolveCount(), 0u);
    ::send(fake.pairs[0][1], "-", 1, 0);
    for (int i = 0; i < 50 && !browser.services.empty(); ++i) {
        loop.run_once(10);
    }
    EXPECT_TRUE(browser.services.empty());
}

TEST(LocalNetworkBrowse, ServiceWithoutPortIsNotListed) {
    BrowseFake fake;
    fake.port = 0;
    net::DnsSd dns(BrowseFake::table());
    net::EventLoop loop;
    CQB_LocalNetworkServerBonjour browser(&dns);
    browser.SetServiceType(CQB_WString(L"_devurodezev._tcp"));
    ASSERT_TRUE(browser.Start(&loop, CQB_LocalNetworkServer::kBrowse));
    ::send(fake.pairs[0][1], "+", 1, 0);
    for (int i = 0; i < 20; ++i) {
        loop.run_once(10);
    }
    EXPECT_TRUE(browser.services.empty());
    EXPECT_EQ(browser.PendingResolveCount(), 0u);
}

}  // namespace
