// Tests of the server's browse: replies through a fake DNS-SD library, services resolved and
// listed, then removed.
#include "core/net/local_network_server.h"

#include "platform/net/dns_sd.h"
#include "platform/net/event_loop.h"
#include "tests/support/dns_sd_publisher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace net = tarnix::platform;

using BrowseFake = tarnix::test::DnsSdPublisher;

TEST(LocalNetworkBrowse, AddedServiceIsListedWithAddressAndPortThenRemoved) {
    BrowseFake fake;
    net::DnsSd dns(BrowseFake::table());
    net::EventLoop loop;
    CQB_LocalNetworkServerBonjour browser(&dns);
    ASSERT_TRUE(browser.SetServiceType(CQB_WString(L"_devurodezev._tcp")));
    ASSERT_TRUE(browser.Start(&loop, CQB_LocalNetworkServer::kBrowse));
    fake.publish();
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
    fake.publish(false);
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
    fake.publish();
    for (int i = 0; i < 20; ++i) {
        loop.run_once(10);
    }
    EXPECT_TRUE(browser.services.empty());
    EXPECT_EQ(browser.PendingResolveCount(), 0u);
}

}  // namespace
