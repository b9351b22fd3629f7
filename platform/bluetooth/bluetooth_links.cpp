// The BlueZ links: HCI inquiry, SDP search and RFCOMM sockets; stream transfers on a link.
#include "platform/bluetooth/bluetooth_links.h"
#include "platform/bluetooth/detail/bluez_objects.h"
#include "platform/sys/hex_digit.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/hci.h>
#include <bluetooth/hci_lib.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tarnix::platform {

namespace {

// Inquiry length in units of 1.28 s, and how long one remote name may take.
constexpr int kInquiryUnits = 8;
constexpr int kRemoteNameTimeoutMs = 5000;
// Names are read one after the other: past this budget the rest stay without a name.
constexpr auto kRemoteNamesBudget = std::chrono::seconds(30);

bdaddr_t to_bdaddr(BluetoothAddress address) {
    bdaddr_t out{};
    for (int i = 0; i < 6; ++i) {
        out.b[i] = static_cast<std::uint8_t>(address >> (8 * i));
    }
    return out;
}

BluetoothAddress from_bdaddr(const bdaddr_t& address) {
    BluetoothAddress out = 0;
    for (int i = 0; i < 6; ++i) {
        out |= BluetoothAddress{address.b[i]} << (8 * i);
    }
    return out;
}

struct SdpListFree {
    void operator()(sdp_list_t* list) const { sdp_list_free(list, nullptr); }
};
using SdpList = std::unique_ptr<sdp_list_t, SdpListFree>;

// The RFCOMM channel a record's protocol descriptor lists; 0 when none.
int record_channel(sdp_record_t* record) {
    sdp_list_t* protos = nullptr;
    if (sdp_get_access_protos(record, &protos) != 0) {
        return 0;
    }
    const int channel = sdp_get_proto_port(protos, RFCOMM_UUID);
    for (sdp_list_t* p = protos; p != nullptr; p = p->next) {
        sdp_list_free(static_cast<sdp_list_t*>(p->data), nullptr);
    }
    sdp_list_free(protos, nullptr);
    return channel;
}

class BluezLinks : public BluetoothLinks {
public:
    bool inquire(std::vector<BluetoothRemote>& found, int& error) override {
        found.clear();
        error = 0;
        const int dev_id = hci_get_route(nullptr);
        if (dev_id < 0) {
            error = errno != 0 ? errno : ENODEV;
            return false;
        }
        const int dd = hci_open_dev(dev_id);
        if (dd < 0) {
            error = errno;
            return false;
        }
        inquiry_info* info = nullptr;
        const int count = hci_inquiry(dev_id, kInquiryUnits, static_cast<int>(kMaxInquiryDevices),
                                      nullptr, &info, IREQ_CACHE_FLUSH);
        if (count < 0) {
            error = errno;
            hci_close_dev(dd);
            return false;
        }
        const int kept = count > static_cast<int>(kMaxInquiryDevices)
                             ? static_cast<int>(kMaxInquiryDevices)
                             : count;
        const auto names_until = std::chrono::steady_clock::now() + kRemoteNamesBudget;
        for (int i = 0; i < kept; ++i) {
            BluetoothRemote remote;
            remote.address = from_bdaddr(info[i].bdaddr);
            remote.class_of_device = static_cast<std::uint32_t>(info[i].dev_class[0]) |
                                     static_cast<std::uint32_t>(info[i].dev_class[1]) << 8 |
                                     static_cast<std::uint32_t>(info[i].dev_class[2]) << 16;
            char name[kMaxRemoteNameBytes + 1] = {};
            if (std::chrono::steady_clock::now() < names_until &&
                hci_read_remote_name(dd, &info[i].bdaddr, static_cast<int>(kMaxRemoteNameBytes),
                                     name, kRemoteNameTimeoutMs) == 0) {
                name[kMaxRemoteNameBytes] = '\0';
                remote.name = name;
            }
            found.push_back(std::move(remote));
        }
        bt_free(info);
        hci_close_dev(dd);
        return true;
    }

    bool find_rfcomm_channel(BluetoothAddress address, std::uint16_t uuid16, std::uint8_t& channel,
                             int& error) override {
        error = 0;
        bdaddr_t any{};
        const bdaddr_t target = to_bdaddr(address);
        sdp_session_t* session = sdp_connect(&any, &target, SDP_RETRY_IF_BUSY);
        if (session == nullptr) {
            error = errno != 0 ? errno : EHOSTUNREACH;
            return false;
        }
        uuid_t uuid;
        sdp_uuid16_create(&uuid, uuid16);
        SdpList search(sdp_list_append(nullptr, &uuid));
        std::uint32_t range = 0x0000FFFF;
        SdpList attributes(sdp_list_append(nullptr, &range));
        sdp_list_t* records = nullptr;
        bool found = false;
        if (!search || !attributes ||
            sdp_service_search_attr_req(session, search.get(), SDP_ATTR_REQ_RANGE, attributes.get(),
                                        &records) != 0) {
            error = errno != 0 ? errno : EIO;
        } else {
            for (sdp_list_t* r = records; r != nullptr; r = r->next) {
                auto* record = static_cast<sdp_record_t*>(r->data);
                const int number = found ? 0 : record_channel(record);
                if (number >= 1 && number <= 30) {
                    channel = static_cast<std::uint8_t>(number);
                    found = true;
                }
                sdp_record_free(record);
            }
            sdp_list_free(records, nullptr);
            if (!found) {
                error = ENOENT;
            }
        }
        sdp_close(session);
        return found;
    }

    int connect_rfcomm(BluetoothAddress address, std::uint8_t channel, int& error) override {
        error = 0;
        const int fd = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
        if (fd < 0) {
            error = errno;
            return -1;
        }
        sockaddr_rc target{};
        target.rc_family = AF_BLUETOOTH;
        target.rc_bdaddr = to_bdaddr(address);
        target.rc_channel = channel;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
            error = errno;
            ::close(fd);
            return -1;
        }
        return fd;
    }

    bool known_name(BluetoothAddress address, std::string& name) override {
        return detail::bluez_device_name(bluetooth_address_text(address), name);
    }
};

std::atomic<BluetoothLinks*> g_links{nullptr};

}  // namespace

std::string bluetooth_address_text(BluetoothAddress address) {
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X",
                  static_cast<unsigned>((address >> 40) & 0xFF),
                  static_cast<unsigned>((address >> 32) & 0xFF),
                  static_cast<unsigned>((address >> 24) & 0xFF),
                  static_cast<unsigned>((address >> 16) & 0xFF),
                  static_cast<unsigned>((address >> 8) & 0xFF),
                  static_cast<unsigned>(address & 0xFF));
    return text;
}

bool parse_bluetooth_address(const std::string& text, BluetoothAddress& address) {
    if (text.size() != 17) {
        return false;
    }
    BluetoothAddress value = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::size_t at = i * 3;
        const int high = tarnix::platform::hex_digit_value(text[at]);
        const int low = tarnix::platform::hex_digit_value(text[at + 1]);
        if (high < 0 || low < 0 || (i < 5 && text[at + 2] != ':')) {
            return false;
        }
        value = (value << 8) | static_cast<BluetoothAddress>(high * 16 + low);
    }
    address = value;
    return true;
}

BluetoothLinks& bluez_links() {
    static BluezLinks links;
    return links;
}

void set_bluetooth_links(BluetoothLinks* links) {
    g_links.store(links);
}

BluetoothLinks& bluetooth_links() {
    BluetoothLinks* links = g_links.load();
    return links != nullptr ? *links : bluez_links();
}

long send_once(int fd, const void* data, std::size_t size, int& error) {
    error = 0;
    if (fd < 0) {
        error = EBADF;
        return -1;
    }
    for (;;) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK) {
            n = ::write(fd, data, size);
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = errno;
            return -1;
        }
        return static_cast<long>(n);
    }
}

long receive_once(int fd, void* buffer, std::size_t size, int timeout_ms, int& error) {
    error = 0;
    // poll passes over a negative descriptor without a word.
    if (fd < 0) {
        error = EBADF;
        return -1;
    }
    struct pollfd pfd {
        fd, POLLIN, 0
    };
    int r;
    do {
        r = ::poll(&pfd, 1, timeout_ms);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        error = errno;
        return -1;
    }
    if (r == 0) {
        return 0;
    }
    if ((pfd.revents & POLLNVAL) != 0) {
        error = EBADF;
        return -1;
    }
    for (;;) {
        ssize_t n = ::recv(fd, buffer, size, MSG_DONTWAIT);
        if (n < 0 && errno == ENOTSOCK) {
            n = ::read(fd, buffer, size);
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return 0;
        }
        if (n < 0) {
            error = errno;
            return -1;
        }
        return static_cast<long>(n);
    }
}

void shutdown_and_close(int& fd) {
    if (fd < 0) {
        return;
    }
    // A tty link has nothing to shut down.
    (void)::shutdown(fd, SHUT_WR);
    ::close(fd);
    fd = -1;
}

}  // namespace tarnix::platform
