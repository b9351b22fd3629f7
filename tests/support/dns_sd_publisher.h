// A stand-in for the DNS-SD library that publishes one service: a browse reports it (or its
// removal) for each byte a test sends, a resolve answers with `host` and `port` at once. Replies
// are played from process_result on the library's sockets, as the real library does.
#pragma once

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/net/dns_sd.h"

namespace tarnix::test {

struct DnsSdPublisher {
    static inline DnsSdPublisher* current = nullptr;
    // The service as published: instance name, type ("_x._tcp."), where it resolves to.
    std::string name = "P1";
    std::string type = "_devurodezev._tcp.";
    std::string host = "127.0.0.1";
    std::uint16_t port = 631;
    tarnix::platform::DnsSdBrowseReply browse_reply = nullptr;
    void* browse_context = nullptr;
    tarnix::platform::DnsSdResolveReply resolve_reply = nullptr;
    void* resolve_context = nullptr;
    std::vector<std::string> resolved_names;
    int deallocated = 0;
    // What the program registered last, the port in host order; registering needs no daemon.
    std::string registered_type;
    std::uint16_t registered_port = 0;
    int registrations = 0;
    // [0] the browse socket, [1] the resolve socket, [2] the registration's; the library's side
    // is [i][0].
    int pairs[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    tarnix::platform::DnsSdRef browse_ref = reinterpret_cast<tarnix::platform::DnsSdRef>(0x2000);
    tarnix::platform::DnsSdRef resolve_ref = reinterpret_cast<tarnix::platform::DnsSdRef>(0x3000);
    tarnix::platform::DnsSdRef register_ref = reinterpret_cast<tarnix::platform::DnsSdRef>(0x4000);

    DnsSdPublisher() {
        current = this;
        for (auto& pair : pairs) {
            ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
        }
    }
    ~DnsSdPublisher() {
        current = nullptr;
        for (auto& pair : pairs) {
            ::close(pair[0]);
            ::close(pair[1]);
        }
    }
    DnsSdPublisher(const DnsSdPublisher&) = delete;
    DnsSdPublisher& operator=(const DnsSdPublisher&) = delete;

    // The service appears (true) or goes away (false) on the browse socket.
    void publish(bool add = true) const { ::send(pairs[0][1], add ? "+" : "-", 1, 0); }

    static tarnix::platform::DnsSdFunctions table() {
        namespace net = tarnix::platform;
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
        fn.register_service = [](net::DnsSdRef* ref, std::uint32_t, std::uint32_t, const char*,
                                 const char* type, const char*, const char*, std::uint16_t port,
                                 std::uint16_t, const void*, net::DnsSdRegisterReply,
                                 void*) -> std::int32_t {
            current->registered_type = type != nullptr ? type : "";
            current->registered_port = ntohs(port);
            ++current->registrations;
            *ref = current->register_ref;
            return 0;
        };
        fn.ref_sock_fd = [](net::DnsSdRef ref) {
            if (ref == current->register_ref) {
                return current->pairs[2][0];
            }
            return ref == current->browse_ref ? current->pairs[0][0] : current->pairs[1][0];
        };
        fn.process_result = [](net::DnsSdRef ref) -> std::int32_t {
            if (ref == current->register_ref) {
                return 0;
            }
            const int i = ref == current->browse_ref ? 0 : 1;
            char byte = 0;
            if (::recv(current->pairs[i][0], &byte, 1, MSG_DONTWAIT) != 1) {
                return -65537;
            }
            if (i == 1) {
                const std::string full = current->name + "." + current->type + "local.";
                current->resolve_reply(ref, 0, 0, 0, full.c_str(), current->host.c_str(),
                                       htons(current->port), 0, nullptr, current->resolve_context);
            } else {
                current->browse_reply(ref, byte == '+' ? net::kDnsSdFlagAdd : 0, 1, 0,
                                      current->name.c_str(), current->type.c_str(), "local.",
                                      current->browse_context);
            }
            return 0;
        };
        fn.ref_deallocate = [](net::DnsSdRef) { ++current->deallocated; };
        return fn;
    }
};

}  // namespace tarnix::test
