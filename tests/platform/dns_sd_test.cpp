// Tests of the DNS-SD loader: the system library's entry points resolve; a missing one answers
// -65537.
#include "platform/net/dns_sd.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using namespace tarnix::platform;

TEST(DnsSd, SystemLibraryOffersEveryCall) {
    // Only looked up, never called: no traffic leaves the machine.
    void* probe = ::dlopen("libdns_sd.so.1", RTLD_NOW | RTLD_LOCAL);
    if (probe == nullptr) {
        GTEST_SKIP() << "libdns_sd.so.1 is not installed";
    }
    ::dlclose(probe);
    const DnsSdFunctions fn = load_dns_sd_functions("libdns_sd.so.1");
    EXPECT_NE(fn.register_service, nullptr);
    EXPECT_NE(fn.browse, nullptr);
    EXPECT_NE(fn.ref_sock_fd, nullptr);
    EXPECT_NE(fn.process_result, nullptr);
    EXPECT_NE(fn.ref_deallocate, nullptr);
}

TEST(DnsSd, MissingLibraryAnswersUnknownError) {
    const DnsSd missing(load_dns_sd_functions("libtarnix-no-such-dns-sd.so.1"));
    DnsSdRef ref = reinterpret_cast<DnsSdRef>(0x10);
    EXPECT_EQ(missing.register_service(ref, "_vemomobile._tcp", 55123), kDnsSdErrUnknown);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(missing.browse(ref, "_vemomobile._tcp"), kDnsSdErrUnknown);
    EXPECT_EQ(missing.process_result(ref), kDnsSdErrUnknown);
    EXPECT_EQ(missing.socket_of(ref), -1);
    missing.deallocate(ref);
    const DnsSd none(load_dns_sd_functions(nullptr));
    EXPECT_EQ(none.register_service(ref, "_x._tcp", 1), kDnsSdErrUnknown);
}

}  // namespace
