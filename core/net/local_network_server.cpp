// The local network server: DNS-SD registration and browse, the listening socket and its clients.
#include "core/net/local_network_server.h"

#include "platform/net/dns_sd.h"
#include "platform/net/event_loop.h"
#include "platform/net/sockets.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

using tarnix::platform::DnsSd;
using tarnix::platform::EventLoop;
namespace net = tarnix::platform;

CQB_LocalNetworkService* CQB_LocalNetworkServiceList::FindByName(
    const CQB_LocalNetworkServiceVector& services, const wchar_t* name) {
    for (const auto& service : services) {
        if (service->name.Equals(name, true)) {
            return service.get();
        }
    }
    return nullptr;
}

bool CQB_LocalNetworkServer::SendText(const char* text) {
    if (text == nullptr) {
        return false;
    }
    return Send(text, std::strlen(text));
}

void CQB_LocalNetworkServer::NotifyConnected() {
    connected = true;
    state = kStateConnected;
    if (connected_callback != nullptr) {
        connected_callback(user_data);
    }
}

void CQB_LocalNetworkServer::reset(void (*callback)(void*)) {
    state = 0;
    connected = false;
    if (callback != nullptr) {
        callback(user_data);
    }
}

void CQB_LocalNetworkServer::NotifyReset1() {
    reset(reset_callback_1);
}
void CQB_LocalNetworkServer::NotifyReset2() {
    reset(reset_callback_2);
}
void CQB_LocalNetworkServer::NotifyReset3() {
    reset(reset_callback_3);
}

void CQB_LocalNetworkServer::NotifyData(const void* bytes, std::int32_t count) {
    if (data_callback != nullptr) {
        data_callback(bytes, count, user_data);
    }
}

void CQB_LocalNetworkServer::NotifyD(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (callback_d != nullptr) {
        callback_d(user_data, a, b, c);
    }
}

void CQB_LocalNetworkServer::NotifyE(std::int32_t value) {
    if (callback_e != nullptr) {
        callback_e(value, user_data);
    }
}

void CQB_LocalNetworkServer::NotifyF(void* pointer) {
    if (callback_f != nullptr) {
        callback_f(pointer, user_data);
    }
}

void CQB_LocalNetworkServer::NotifyG() {
    if (callback_g != nullptr) {
        callback_g(user_data);
    }
}

bool CQB_LocalNetworkServer::AddService(const CQB_WString& name, const CQB_WString& address,
                                        std::int32_t port) {
    auto service = std::make_unique<CQB_LocalNetworkService>();
    service->name = name;
    service->address = address;
    service->port = port;
    services.push_back(std::move(service));
    return true;
}

bool CQB_LocalNetworkServer::RemoveService(const CQB_WString& name, const CQB_WString& address) {
    for (auto it = services.begin(); it != services.end(); ++it) {
        if ((*it)->name.Equals(name.c_str(), true) &&
            (*it)->address.Equals(address.c_str(), true)) {
            if (current_service == it->get()) {
                current_service = nullptr;
            }
            services.erase(it);
            return true;
        }
    }
    return false;
}

CQB_LocalNetworkServerBonjour::CQB_LocalNetworkServerBonjour(const DnsSd* dns_sd)
    : dns_sd_(dns_sd != nullptr ? *dns_sd : net::system_dns_sd()),
      receive_buffer_(std::make_unique<unsigned char[]>(kReceiveBytes)) {}

CQB_LocalNetworkServerBonjour::~CQB_LocalNetworkServerBonjour() {
    Stop();
    net::close_socket(service_socket_);
}

bool CQB_LocalNetworkServerBonjour::SetServiceType(const CQB_WString& type) {
    std::string utf8 = type.ToUtf8StdString();
    if (utf8.size() > kMaxServiceTypeBytes) {
        return false;
    }
    service_type_ = std::move(utf8);
    return true;
}

void CQB_LocalNetworkServerBonjour::SetListenAddress(const std::string& dotted,
                                                     std::uint16_t port) {
    listen_address_ = dotted;
    listen_port_ = port;
}

void CQB_LocalNetworkServerBonjour::watch_dns_sd(net::DnsSdRefOpaque* ref, bool& ok) {
    const int fd = dns_sd_.socket_of(ref);
    ok = fd >= 0 && loop_->watch(fd, net::kSocketRead | net::kSocketClose,
                                 [this](int socket, unsigned event, int error) {
                                     OnSocketMessage(kDnsSdMessage, socket, event, error);
                                 });
}

bool CQB_LocalNetworkServerBonjour::Start(EventLoop* loop, unsigned flags) {
    Stop();
    loop_ = loop;
    if (loop_ == nullptr) {
        return false;
    }
    // A start that fails part-way leaves nothing listening, watched or published.
    const auto fail = [this] {
        Stop();
        return false;
    };
    const bool publish = (flags & kPublish) != 0;
    const bool browse = (flags & kBrowse) != 0;
    if (publish) {
        // Listen before publishing, so that the published port is the one really open.
        int error = 0;
        listening_socket_ = net::open_tcp_listener(listen_address_, listen_port_, 1, error);
        if (listening_socket_ < 0) {
            return fail();
        }
        listening_port_ = net::local_port(listening_socket_);
        if (!loop_->watch(listening_socket_, net::kSocketAccept | net::kSocketClose,
                          [this](int socket, unsigned event, int error) {
                              OnSocketMessage(kSocketMessage, socket, event, error);
                          })) {
            return fail();
        }
        if (dns_sd_.register_service(registration_, service_type_, listening_port_) !=
            net::kDnsSdNoError) {
            registration_ = nullptr;
            return fail();
        }
    }
    stopped_ = false;
    const auto browse_reply = [](net::DnsSdRef, std::uint32_t flags, std::uint32_t interface_index,
                                 std::int32_t error, const char* name, const char* type,
                                 const char* domain, void* context) {
        if (error == net::kDnsSdNoError && context != nullptr) {
            static_cast<CQB_LocalNetworkServerBonjour*>(context)->OnBrowseReply(
                flags, interface_index, name, type, domain);
        }
    };
    if (browse && dns_sd_.browse(browse_, service_type_, browse_reply, this) != net::kDnsSdNoError) {
        browse_ = nullptr;
        return fail();
    }
    bool ok = true;
    if (publish) {
        watch_dns_sd(registration_, ok);
        if (!ok) {
            return fail();
        }
    }
    if (browse) {
        watch_dns_sd(browse_, ok);
        if (!ok) {
            return fail();
        }
    }
    return true;
}

bool CQB_LocalNetworkServerBonjour::Stop() {
    stopped_ = true;
    if (loop_ != nullptr) {
        loop_->cancel_wake(this);
    }
    if (loop_ != nullptr && listening_socket_ >= 0) {
        loop_->unwatch(listening_socket_);
    }
    net::close_socket(listening_socket_);
    listening_port_ = 0;
    for (int socket : clients_) {
        if (loop_ != nullptr) {
            loop_->unwatch(socket);
        }
        net::close_socket(socket);
    }
    clients_.clear();
    client_socket_ = -1;
    for (auto& pending : resolves_) {
        const int fd = dns_sd_.socket_of(pending->ref);
        if (loop_ != nullptr && fd >= 0) {
            loop_->unwatch(fd);
        }
        dns_sd_.deallocate(pending->ref);
    }
    resolves_.clear();
    for (net::DnsSdRefOpaque** ref : {&registration_, &browse_}) {
        if (*ref == nullptr) {
            continue;
        }
        const int fd = dns_sd_.socket_of(*ref);
        if (loop_ != nullptr && fd >= 0) {
            loop_->unwatch(fd);
        }
        dns_sd_.deallocate(*ref);
        *ref = nullptr;
    }
    // Nothing is watched any more; a later Stop (the destructor's) must not reach a loop that
    // may be gone by then.
    loop_ = nullptr;
    return true;
}

bool CQB_LocalNetworkServerBonjour::SelectService(CQB_LocalNetworkService* service,
                                                  CQB_NetworkPrinterInfo& info) {
    current_service = service;
    if (service == nullptr) {
        return false;
    }
    info.address = service->address;
    info.port = service->port;
    return true;
}

void CQB_LocalNetworkServerBonjour::ProcessBrowseResults() {
    if (browse_ != nullptr) {
        dns_sd_.process_result(browse_);
    }
}

void CQB_LocalNetworkServerBonjour::OnSocketMessage(unsigned message, int socket, unsigned event,
                                                    int error) {
    if (message == kDnsSdMessage) {
        // Only the reference whose socket is ready: processing an idle one would block.
        for (net::DnsSdRefOpaque* ref : {registration_, browse_}) {
            if (ref != nullptr && dns_sd_.socket_of(ref) == socket &&
                dns_sd_.process_result(ref) != net::kDnsSdNoError && loop_ != nullptr) {
                // A dead daemon connection stays readable; stop watching it.
                loop_->unwatch(socket);
            }
        }
        end_resolve(socket);
        return;
    }
    if (message != kSocketMessage) {
        return;
    }
    sweep();
    if (socket == listening_socket_) {
        if (error == 0 && event == net::kSocketAccept) {
            accept_client();
        }
    } else if (std::find(clients_.begin(), clients_.end(), socket) != clients_.end()) {
        if (error != 0) {
            close_client(socket);
        } else {
            on_client_event(socket, event);
        }
    }
    // The event may have started a deadline (an accept, part of a frame).
    sweep();
}

void CQB_LocalNetworkServerBonjour::sweep() {
    if (sweep_callback == nullptr || loop_ == nullptr || stopped_) {
        return;
    }
    const std::int64_t due_ms = sweep_callback(user_data);
    if (due_ms < 0 || stopped_) {
        loop_->cancel_wake(this);
        return;
    }
    loop_->wake_at(this, loop_->now() + std::chrono::milliseconds(due_ms), [this] { sweep(); });
}

void CQB_LocalNetworkServerBonjour::on_client_event(int socket, unsigned event) {
    if (event == net::kSocketRead) {
        const long n = net::receive_bytes(socket, receive_buffer_.get(), kReceiveBytes);
        if (n > 0) {
            received_ = static_cast<std::size_t>(n);
            NotifyData(receive_buffer_.get(), static_cast<std::int32_t>(received_));
            // The receiver may close this connection from its callback.
            if (connection_data_callback != nullptr &&
                std::find(clients_.begin(), clients_.end(), socket) != clients_.end()) {
                connection_data_callback(socket, receive_buffer_.get(),
                                         static_cast<std::int32_t>(received_), user_data);
            }
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            // The peer has gone.
            close_client(socket);
        }
    } else if (event == net::kSocketClose) {
        close_client(socket);
    }
}

void CQB_LocalNetworkServerBonjour::accept_client() {
    int socket = net::accept_nonblocking(listening_socket_);
    if (socket < 0) {
        return;
    }
    if (clients_.size() >= kMaxClients) {
        net::close_socket(socket);
        return;
    }
    // A later client becomes the current one; earlier ones stay open and keep delivering.
    clients_.push_back(socket);
    client_socket_ = socket;
    loop_->watch(socket, net::kSocketRead | net::kSocketWrite | net::kSocketClose,
                 [this](int s, unsigned event, int error) {
                     OnSocketMessage(kSocketMessage, s, event, error);
                 });
    NotifyConnected();
    if (connection_accepted_callback != nullptr) {
        connection_accepted_callback(socket, user_data);
    }
}

void CQB_LocalNetworkServerBonjour::close_client(int socket) {
    auto it = std::find(clients_.begin(), clients_.end(), socket);
    if (it == clients_.end()) {
        return;
    }
    clients_.erase(it);
    if (loop_ != nullptr) {
        loop_->unwatch(socket);
    }
    if (client_socket_ == socket) {
        client_socket_ = -1;
    }
    const int closed = socket;
    net::close_socket(socket);
    if (connection_closed_callback != nullptr) {
        connection_closed_callback(closed, user_data);
    }
}

bool CQB_LocalNetworkServerBonjour::CloseConnection(int connection) {
    if (std::find(clients_.begin(), clients_.end(), connection) == clients_.end()) {
        return false;
    }
    close_client(connection);
    return true;
}

bool CQB_LocalNetworkServerBonjour::OpenService() {
    net::close_socket(service_socket_);
    if (current_service == nullptr || current_service->port <= 0 ||
        current_service->port > 65535) {
        return false;
    }
    int error = 0;
    service_socket_ = net::connect_tcp(current_service->address.ToUtf8StdString(),
                                       static_cast<std::uint16_t>(current_service->port),
                                       kConnectTimeoutMs, error);
    if (service_socket_ < 0) {
        return false;
    }
    net::set_io_timeouts(service_socket_, kSendTimeoutMs, kSendTimeoutMs);
    return true;
}

bool CQB_LocalNetworkServerBonjour::CloseService(CQB_LocalNetworkService*) {
    const bool was_open = service_socket_ >= 0;
    net::close_socket(service_socket_);
    return was_open;
}

bool CQB_LocalNetworkServerBonjour::Send(const void* bytes, std::size_t count) {
    if (service_socket_ < 0 || (bytes == nullptr && count != 0)) {
        return false;
    }
    const auto* at = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        const long n = net::send_bytes(service_socket_, at, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        at += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

void CQB_LocalNetworkServerBonjour::OnBrowseReply(std::uint32_t flags,
                                                  std::uint32_t interface_index, const char* name,
                                                  const char* type, const char* domain) {
    if (name == nullptr || type == nullptr) {
        return;
    }
    CQB_WString wide_name;
    if (!wide_name.SetUtf8(name)) {
        return;
    }
    if ((flags & net::kDnsSdFlagAdd) == 0) {
        if (CQB_LocalNetworkService* gone =
                CQB_LocalNetworkServiceList::FindByName(services, wide_name.c_str())) {
            const CQB_WString address = gone->address;
            RemoveService(wide_name, address);
        }
        return;
    }
    if (resolves_.size() >= kMaxPendingResolves || services.size() >= kMaxServices ||
        loop_ == nullptr) {
        return;
    }
    auto pending = std::make_unique<PendingResolve>();
    pending->owner = this;
    pending->name = wide_name;
    if (dns_sd_.resolve(pending->ref, interface_index, name, type, domain, on_resolve_reply,
                        pending.get()) != net::kDnsSdNoError) {
        return;
    }
    const int fd = dns_sd_.socket_of(pending->ref);
    if (fd < 0 || !loop_->watch(fd, net::kSocketRead | net::kSocketClose,
                                [this](int socket, unsigned event, int error) {
                                    OnSocketMessage(kDnsSdMessage, socket, event, error);
                                })) {
        dns_sd_.deallocate(pending->ref);
        return;
    }
    resolves_.push_back(std::move(pending));
}

void CQB_LocalNetworkServerBonjour::on_resolve_reply(net::DnsSdRef, std::uint32_t,
                                                     std::uint32_t, std::int32_t error,
                                                     const char*, const char* host_target,
                                                     std::uint16_t port_network_order,
                                                     std::uint16_t, const unsigned char*,
                                                     void* context) {
    auto* pending = static_cast<PendingResolve*>(context);
    if (pending == nullptr || pending->done) {
        return;
    }
    pending->done = true;
    if (error == net::kDnsSdNoError && host_target != nullptr) {
        pending->owner->on_resolved(*pending, host_target, ntohs(port_network_order));
    }
}

void CQB_LocalNetworkServerBonjour::on_resolved(PendingResolve& pending, const char* host,
                                                std::uint16_t port) {
    std::string dotted;
    std::uint32_t address = 0;
    if (net::parse_ipv4(host, address)) {
        dotted = host;
    } else {
        // The host name of the local network (".local"), through the system's resolver.
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
            return;
        }
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) {
            dotted = text;
        }
        ::freeaddrinfo(found);
    }
    if (dotted.empty() || port == 0) {
        return;
    }
    CQB_WString wide_address = CQB_WString::FromUtf8(dotted.c_str());
    // A service announced again replaces its entry.
    if (CQB_LocalNetworkService* known =
            CQB_LocalNetworkServiceList::FindByName(services, pending.name.c_str())) {
        const CQB_WString old = known->address;
        RemoveService(pending.name, old);
    }
    if (services.size() < kMaxServices) {
        AddService(pending.name, wide_address, port);
    }
}

void CQB_LocalNetworkServerBonjour::end_resolve(int socket) {
    for (auto it = resolves_.begin(); it != resolves_.end(); ++it) {
        if (dns_sd_.socket_of((*it)->ref) != socket) {
            continue;
        }
        const bool failed = dns_sd_.process_result((*it)->ref) != net::kDnsSdNoError;
        if (failed || (*it)->done) {
            if (loop_ != nullptr) {
                loop_->unwatch(socket);
            }
            dns_sd_.deallocate((*it)->ref);
            resolves_.erase(it);
        }
        return;
    }
}

bool AddLocalNetworkServicesToDeviceList(const CQB_LocalNetworkServer& server,
                                         const LocalNetworkPortSink& add_port) {
    if (!add_port) {
        return true;
    }
    std::int32_t index = 0;
    for (const auto& service : server.services) {
        add_port(kLocalNetworkPortType, index++, service->name);
    }
    return true;
}
