// Loading the DNS-SD library with dlopen, and the calls made through its table.
#include "platform/net/dns_sd.h"

#include <arpa/inet.h>
#include <dlfcn.h>

namespace tarnix::platform {

namespace {

void ignore_register_reply(DnsSdRef, std::uint32_t, std::int32_t, const char*, const char*,
                           const char*, void*) {}

void ignore_browse_reply(DnsSdRef, std::uint32_t, std::uint32_t, std::int32_t, const char*,
                         const char*, const char*, void*) {}

template <typename Fn>
void look_up(void* handle, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(::dlsym(handle, name));
}

}  // namespace

std::int32_t DnsSd::register_service(DnsSdRef& ref, const std::string& type,
                                     std::uint16_t port) const {
    ref = nullptr;
    if (fn_.register_service == nullptr) {
        return kDnsSdErrUnknown;
    }
    return fn_.register_service(&ref, 0, 0, nullptr, type.c_str(), nullptr, nullptr, htons(port), 0,
                                nullptr, ignore_register_reply, nullptr);
}

std::int32_t DnsSd::browse(DnsSdRef& ref, const std::string& type) const {
    ref = nullptr;
    if (fn_.browse == nullptr) {
        return kDnsSdErrUnknown;
    }
    return fn_.browse(&ref, 0, 0, type.c_str(), nullptr, ignore_browse_reply, nullptr);
}

std::int32_t DnsSd::browse(DnsSdRef& ref, const std::string& type, DnsSdBrowseReply reply,
                           void* context) const {
    ref = nullptr;
    if (fn_.browse == nullptr) {
        return kDnsSdErrUnknown;
    }
    return fn_.browse(&ref, 0, 0, type.c_str(), nullptr,
                      reply != nullptr ? reply : ignore_browse_reply, context);
}

std::int32_t DnsSd::resolve(DnsSdRef& ref, std::uint32_t interface_index, const char* name,
                            const char* type, const char* domain, DnsSdResolveReply reply,
                            void* context) const {
    ref = nullptr;
    if (fn_.resolve == nullptr || reply == nullptr || name == nullptr || type == nullptr) {
        return kDnsSdErrUnknown;
    }
    return fn_.resolve(&ref, 0, interface_index, name, type, domain, reply, context);
}

int DnsSd::socket_of(DnsSdRef ref) const {
    if (fn_.ref_sock_fd == nullptr || ref == nullptr) {
        return -1;
    }
    return fn_.ref_sock_fd(ref);
}

std::int32_t DnsSd::process_result(DnsSdRef ref) const {
    if (fn_.process_result == nullptr || ref == nullptr) {
        return kDnsSdErrUnknown;
    }
    return fn_.process_result(ref);
}

void DnsSd::deallocate(DnsSdRef ref) const {
    if (fn_.ref_deallocate != nullptr && ref != nullptr) {
        fn_.ref_deallocate(ref);
    }
}

DnsSdFunctions load_dns_sd_functions(const char* library) {
    DnsSdFunctions fn;
    void* handle = library != nullptr ? ::dlopen(library, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (handle == nullptr) {
        return fn;
    }
    look_up(handle, "DNSServiceRegister", fn.register_service);
    look_up(handle, "DNSServiceBrowse", fn.browse);
    look_up(handle, "DNSServiceResolve", fn.resolve);
    look_up(handle, "DNSServiceRefSockFD", fn.ref_sock_fd);
    look_up(handle, "DNSServiceProcessResult", fn.process_result);
    look_up(handle, "DNSServiceRefDeallocate", fn.ref_deallocate);
    return fn;
}

const DnsSd& system_dns_sd() {
    static const DnsSd library(load_dns_sd_functions("libdns_sd.so.1"));
    return library;
}

}  // namespace tarnix::platform
