// The companion-app server: publishes a DNS-SD service type, accepts TCP clients, browses for
// types.
#pragma once

#include "core/text/wstring.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnix::platform {
class DnsSd;
class EventLoop;
struct DnsSdRefOpaque;
}  // namespace tarnix::platform

// One known service of the local network.
class CQB_LocalNetworkService {
public:
    virtual ~CQB_LocalNetworkService() = default;

    CQB_WString name;
    CQB_WString user_text;
    CQB_WString address;
    std::int32_t port = 0;
};

using CQB_LocalNetworkServiceVector = std::vector<std::unique_ptr<CQB_LocalNetworkService>>;

// What SelectService hands out; the name stays empty.
struct CQB_NetworkPrinterInfo {
    CQB_WString name;
    CQB_WString address;
    std::int32_t port = 0;
};

namespace CQB_LocalNetworkServiceList {
// The first service whose name equals `name` exactly; null when none.
CQB_LocalNetworkService* FindByName(const CQB_LocalNetworkServiceVector& services,
                                    const wchar_t* name);
}  // namespace CQB_LocalNetworkServiceList

// The server interface with its notifications; the owner writes user data and callbacks directly.
class CQB_LocalNetworkServer {
public:
    // Start flags.
    static constexpr unsigned kBrowse = 1;
    static constexpr unsigned kPublish = 2;
    // The messages the event loop delivers for the DNS-SD sockets and the TCP sockets.
    static constexpr unsigned kDnsSdMessage = 0x600;
    static constexpr unsigned kBrowseMessage = 0x601;
    static constexpr unsigned kSocketMessage = 0x602;
    // State after a client connected.
    static constexpr std::int32_t kStateConnected = 2;

    CQB_LocalNetworkServer() = default;
    CQB_LocalNetworkServer(const CQB_LocalNetworkServer&) = delete;
    CQB_LocalNetworkServer& operator=(const CQB_LocalNetworkServer&) = delete;
    virtual ~CQB_LocalNetworkServer() = default;

    virtual bool SetServiceType(const CQB_WString& type) { return false; }
    // `loop` stands in for the window that receives the socket messages; it must outlive the
    // server or its next Start.
    virtual bool Start(tarnix::platform::EventLoop* loop, unsigned flags) = 0;
    virtual bool Stop() = 0;
    virtual bool IsPublished() const { return false; }
    virtual bool SelectService(CQB_LocalNetworkService* service, CQB_NetworkPrinterInfo& info) = 0;
    virtual bool OpenService() = 0;
    virtual bool CloseService(CQB_LocalNetworkService* service) = 0;
    bool SendText(const char* text);
    virtual bool Send(const void* bytes, std::size_t count) = 0;
    // (message, socket, event, error) as the loop reports them.
    virtual void OnSocketMessage(unsigned message, int socket, unsigned event, int error) {}
    virtual void ProcessBrowseResults() {}
    virtual void NotifyConnected();
    virtual void NotifyReset1();
    virtual void NotifyReset2();
    virtual void NotifyReset3();
    virtual void NotifyData(const void* bytes, std::int32_t count);
    virtual void NotifyD(std::int32_t a, std::int32_t b, std::int32_t c);
    virtual void NotifyE(std::int32_t value);
    virtual void NotifyF(void* pointer);
    virtual void NotifyG();
    virtual bool AddService(const CQB_WString& name, const CQB_WString& address, std::int32_t port);
    virtual bool RemoveService(const CQB_WString& name, const CQB_WString& address);
    // Closes one accepted connection; false when it is not open.
    virtual bool CloseConnection(int connection) { return false; }

    void* user_data = nullptr;
    void (*connected_callback)(void* user) = nullptr;
    void (*reset_callback_1)(void* user) = nullptr;
    void (*reset_callback_2)(void* user) = nullptr;
    void (*data_callback)(const void* data, std::int32_t count, void* user) = nullptr;
    void (*callback_d)(void* user, std::int32_t a, std::int32_t b, std::int32_t c) = nullptr;
    void (*callback_e)(std::int32_t value, void* user) = nullptr;
    void (*reset_callback_3)(void* user) = nullptr;
    void (*callback_f)(void* pointer, void* user) = nullptr;
    void (*callback_g)(void* user) = nullptr;
    // The same events naming their connection, for receivers that keep state per connection.
    void (*connection_accepted_callback)(int connection, void* user) = nullptr;
    void (*connection_data_callback)(int connection, const void* data, std::int32_t count,
                                     void* user) = nullptr;
    void (*connection_closed_callback)(int connection, void* user) = nullptr;
    // Asked before and after each client socket event and accept, and at the time it last
    // named, so the owner can close connections past their deadlines (it may close any
    // connection, through CloseConnection) even when no other traffic comes. Returns the
    // milliseconds until its next deadline, or a negative number when it has none.
    std::int64_t (*sweep_callback)(void* user) = nullptr;
    std::int32_t state = 0;
    CQB_LocalNetworkServiceVector services;
    bool connected = false;
    CQB_LocalNetworkService* current_service = nullptr;

private:
    void reset(void (*callback)(void*));
};

// The implementation on non-blocking sockets watched by the event loop and the DNS-SD library.
class CQB_LocalNetworkServerBonjour : public CQB_LocalNetworkServer {
public:
    static constexpr std::uint16_t kPort = 55123;
    static constexpr std::size_t kReceiveBytes = 2048;
    // Clients beyond this many open connections are closed as soon as they are accepted.
    static constexpr std::size_t kMaxClients = 8;
    // The longest service type DNS-SD accepts (a full domain name).
    static constexpr std::size_t kMaxServiceTypeBytes = 1008;
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kSendTimeoutMs = 30000;

    // `dns_sd` null: the system's library.
    explicit CQB_LocalNetworkServerBonjour(const tarnix::platform::DnsSd* dns_sd = nullptr);
    ~CQB_LocalNetworkServerBonjour() override;

    // Stores the UTF-8 form; false (nothing stored) for a type longer than DNS-SD accepts.
    bool SetServiceType(const CQB_WString& type) override;
    bool Start(tarnix::platform::EventLoop* loop, unsigned flags) override;
    bool Stop() override;
    bool IsPublished() const override { return registration_ != nullptr; }
    bool SelectService(CQB_LocalNetworkService* service, CQB_NetworkPrinterInfo& info) override;
    // Connects to the selected service (SelectService) with a time-out; the connection is kept
    // until CloseService.
    bool OpenService() override;
    bool CloseService(CQB_LocalNetworkService* service) override;
    // Every byte over the open service connection, or false.
    bool Send(const void* bytes, std::size_t count) override;
    bool CloseConnection(int connection) override;
    void OnSocketMessage(unsigned message, int socket, unsigned event, int error) override;
    void ProcessBrowseResults() override;

    // Where the server listens: any address and kPort unless set (before Start); port 0 takes
    // any free port, which is then published.
    void SetListenAddress(const std::string& dotted, std::uint16_t port);
    std::uint16_t ListeningPort() const { return listening_port_; }
    const std::string& ServiceType() const { return service_type_; }
    int ListeningSocket() const { return listening_socket_; }
    int ClientSocket() const { return client_socket_; }
    std::size_t OpenClientCount() const { return clients_.size(); }
    bool IsStopped() const { return stopped_; }

    // Browse replies: a service that appeared is resolved to its IPv4 address and port and added;
    // one that went away is removed.
    void OnBrowseReply(std::uint32_t flags, std::uint32_t interface_index, const char* name,
                       const char* type, const char* domain);
    std::size_t PendingResolveCount() const { return resolves_.size(); }

    // Bounds on what browse replies can make the list hold.
    static constexpr std::size_t kMaxServices = 256;
    static constexpr std::size_t kMaxPendingResolves = 32;

private:
    struct PendingResolve {
        CQB_LocalNetworkServerBonjour* owner = nullptr;
        tarnix::platform::DnsSdRefOpaque* ref = nullptr;
        CQB_WString name;
        bool done = false;
    };
    static void on_resolve_reply(tarnix::platform::DnsSdRefOpaque* ref, std::uint32_t flags,
                                 std::uint32_t interface_index, std::int32_t error,
                                 const char* full_name, const char* host_target,
                                 std::uint16_t port_network_order, std::uint16_t text_length,
                                 const unsigned char* text_record, void* context);
    void on_resolved(PendingResolve& pending, const char* host, std::uint16_t port);
    void end_resolve(int socket);
    void watch_dns_sd(tarnix::platform::DnsSdRefOpaque* ref, bool& ok);
    void on_client_event(int socket, unsigned event);
    void accept_client();
    void close_client(int socket);
    // Runs the owner's sweep and sets the loop to wake at its next deadline.
    void sweep();

    const tarnix::platform::DnsSd& dns_sd_;
    tarnix::platform::EventLoop* loop_ = nullptr;
    int listening_socket_ = -1;
    int client_socket_ = -1;
    std::vector<int> clients_;
    tarnix::platform::DnsSdRefOpaque* registration_ = nullptr;
    tarnix::platform::DnsSdRefOpaque* browse_ = nullptr;
    std::string service_type_;
    bool stopped_ = true;
    std::string listen_address_;
    std::uint16_t listen_port_ = kPort;
    std::uint16_t listening_port_ = 0;
    std::unique_ptr<unsigned char[]> receive_buffer_;
    std::size_t received_ = 0;
    int service_socket_ = -1;
    std::vector<std::unique_ptr<PendingResolve>> resolves_;
};

// Hands each service, in order, to `add_port` as a local-network device port (type 5) whose
// index is the service's position and whose path is its name. The device-port list of the cut
// machinery implements `add_port` (keeping an existing port of the same type and index).
inline constexpr std::int32_t kLocalNetworkPortType = 5;
using LocalNetworkPortSink =
    std::function<void(std::int32_t type, std::int32_t index, const CQB_WString& path)>;
bool AddLocalNetworkServicesToDeviceList(const CQB_LocalNetworkServer& server,
                                         const LocalNetworkPortSink& add_port);
