// The DNS-SD library, loaded at run time: its call table and the calls the network server makes.
#pragma once

#include <cstdint>
#include <string>

namespace tarnix::platform {

struct DnsSdRefOpaque;
using DnsSdRef = DnsSdRefOpaque*;

// The library's answer to every call when it could not be loaded.
inline constexpr std::int32_t kDnsSdErrUnknown = -65537;
inline constexpr std::int32_t kDnsSdNoError = 0;

using DnsSdRegisterReply = void (*)(DnsSdRef ref, std::uint32_t flags, std::int32_t error,
                                    const char* name, const char* type, const char* domain,
                                    void* context);
using DnsSdBrowseReply = void (*)(DnsSdRef ref, std::uint32_t flags, std::uint32_t interface_index,
                                  std::int32_t error, const char* name, const char* type,
                                  const char* domain, void* context);

using DnsSdResolveReply = void (*)(DnsSdRef ref, std::uint32_t flags,
                                   std::uint32_t interface_index, std::int32_t error,
                                   const char* full_name, const char* host_target,
                                   std::uint16_t port_network_order, std::uint16_t text_length,
                                   const unsigned char* text_record, void* context);

// The browse reply's flag for a service that appeared (absent: it went away).
inline constexpr std::uint32_t kDnsSdFlagAdd = 0x2;

// The library's own entry points, with its signatures; a missing entry is null.
struct DnsSdFunctions {
    std::int32_t (*register_service)(DnsSdRef* ref, std::uint32_t flags,
                                     std::uint32_t interface_index, const char* name,
                                     const char* type, const char* domain, const char* host,
                                     std::uint16_t port_network_order, std::uint16_t text_length,
                                     const void* text_record, DnsSdRegisterReply reply,
                                     void* context) = nullptr;
    std::int32_t (*browse)(DnsSdRef* ref, std::uint32_t flags, std::uint32_t interface_index,
                           const char* type, const char* domain, DnsSdBrowseReply reply,
                           void* context) = nullptr;
    std::int32_t (*resolve)(DnsSdRef* ref, std::uint32_t flags, std::uint32_t interface_index,
                            const char* name, const char* type, const char* domain,
                            DnsSdResolveReply reply, void* context) = nullptr;
    int (*ref_sock_fd)(DnsSdRef ref) = nullptr;
    std::int32_t (*process_result)(DnsSdRef ref) = nullptr;
    void (*ref_deallocate)(DnsSdRef ref) = nullptr;
};

// The calls of the server over one call table. Every call of a missing entry fails with
// kDnsSdErrUnknown (the socket query with -1).
class DnsSd {
public:
    explicit DnsSd(const DnsSdFunctions& functions) : fn_(functions) {}

    // Any interface, the computer's own instance name, default domain and host, no text record;
    // replies are ignored. `port` is in host order.
    std::int32_t register_service(DnsSdRef& ref, const std::string& type, std::uint16_t port) const;
    // Any interface, the default domain; replies are ignored.
    std::int32_t browse(DnsSdRef& ref, const std::string& type) const;
    // The same with the replies handed to `reply`.
    std::int32_t browse(DnsSdRef& ref, const std::string& type, DnsSdBrowseReply reply,
                        void* context) const;
    // Resolves one browsed service to its host and port; the reply comes through process_result.
    std::int32_t resolve(DnsSdRef& ref, std::uint32_t interface_index, const char* name,
                         const char* type, const char* domain, DnsSdResolveReply reply,
                         void* context) const;
    int socket_of(DnsSdRef ref) const;
    std::int32_t process_result(DnsSdRef ref) const;
    void deallocate(DnsSdRef ref) const;

private:
    DnsSdFunctions fn_;
};

// Loads `library` with dlopen and looks up its entry points; a missing library or entry leaves
// the entries null. The handle stays loaded for the life of the process.
DnsSdFunctions load_dns_sd_functions(const char* library);

// The system's library (avahi's compatibility library "libdns_sd.so.1"), loaded on first use.
const DnsSd& system_dns_sd();

}  // namespace tarnix::platform
