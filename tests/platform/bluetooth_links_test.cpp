// Tests of the Bluetooth platform links: address texts, transfers on a link (socket pairs and
// pseudo-terminals), the rfcomm port descriptions and BlueZ refusing cleanly without Bluetooth.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <glib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/bluetooth/bluetooth_links.h"
#include "platform/bluetooth/detail/bluez_objects.h"
#include "platform/serial/serial_ports.h"
#include "tests/support/pty.h"

namespace {

namespace tp = tarnix::platform;

TEST(BluetoothAddressTest, TextAndNumberRoundTrip) {
    struct Case {
        const char* text;
        bool ok;
        tp::BluetoothAddress address;
    };
    const Case cases[] = {
        {"00:11:22:AA:BB:CC", true, 0x001122AABBCCull},
        {"ff:ee:dd:cc:bb:aa", true, 0xFFEEDDCCBBAAull},
        {"00:00:00:00:00:00", true, 0},
        {"00:11:22:AA:BB", false, 0},
        {"00:11:22:AA:BB:CC:DD", false, 0},
        {"00-11-22-AA-BB-CC", false, 0},
        {"0G:11:22:AA:BB:CC", false, 0},
        {"00:11:22:AA:BB:CC\n", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        tp::BluetoothAddress address = 42;
        EXPECT_EQ(tp::parse_bluetooth_address(c.text, address), c.ok) << c.text;
        EXPECT_EQ(address, c.ok ? c.address : 42u) << c.text;
    }
    EXPECT_EQ(tp::bluetooth_address_text(0x001122AABBCCull), "00:11:22:AA:BB:CC");
    // Bits above the 48 of an address are not shown.
    EXPECT_EQ(tp::bluetooth_address_text(0xFF0000000000000Full), "00:00:00:00:00:0F");
}

TEST(BluetoothStreamTest, SendReceiveAndCloseOnASocket) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    int link = pair[0];
    int error = 0;
    EXPECT_EQ(tp::send_once(link, "PU0,0;", 6, error), 6);
    char got[16] = {};
    EXPECT_EQ(::read(pair[1], got, sizeof got), 6);
    EXPECT_EQ(std::string(got, 6), "PU0,0;");

    // Nothing there: the wait ends with 0.
    EXPECT_EQ(tp::receive_once(link, got, sizeof got, 20, error), 0);
    ASSERT_EQ(::write(pair[1], "OK", 2), 2);
    EXPECT_EQ(tp::receive_once(link, got, sizeof got, 1000, error), 2);
    EXPECT_EQ(std::string(got, 2), "OK");

    // The sending side is shut down first: the peer reads the end of the stream.
    tp::shutdown_and_close(link);
    EXPECT_EQ(link, -1);
    EXPECT_EQ(::read(pair[1], got, sizeof got), 0);
    tp::shutdown_and_close(link);

    // A send to a closed peer fails without a SIGPIPE.
    int other[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, other), 0);
    ::close(other[1]);
    EXPECT_EQ(tp::send_once(other[0], "x", 1, error), -1);
    EXPECT_EQ(error, EPIPE);
    ::close(other[0]);
    ::close(pair[1]);
}

TEST(BluetoothStreamTest, ATerminalLinkIsReadAndWrittenAsAFile) {
    const struct termios raw = tarnix::test::raw_termios();
    tarnix::test::Pty pty(&raw);
    ASSERT_TRUE(pty.ok);
    int error = 0;
    EXPECT_EQ(tp::send_once(pty.slave_fd, "abc", 3, error), 3);
    EXPECT_EQ(pty.read_master(3), "abc");
    ASSERT_EQ(::write(pty.master, "xy", 2), 2);
    char got[8] = {};
    EXPECT_EQ(tp::receive_once(pty.slave_fd, got, sizeof got, 1000, error), 2);
    EXPECT_EQ(std::string(got, 2), "xy");
    tp::shutdown_and_close(pty.slave_fd);
    EXPECT_EQ(pty.slave_fd, -1);
    // A closed descriptor is an error, not a hang.
    EXPECT_EQ(tp::receive_once(-1, got, sizeof got, 10, error), -1);
    EXPECT_EQ(error, EBADF);
}

class NamedLinks : public tp::BluetoothLinks {
public:
    bool inquire(std::vector<tp::BluetoothRemote>&, int& error) override {
        error = ENODEV;
        return false;
    }
    bool find_rfcomm_channel(tp::BluetoothAddress, std::uint16_t, std::uint8_t&,
                             int& error) override {
        error = ENODEV;
        return false;
    }
    int connect_rfcomm(tp::BluetoothAddress, std::uint8_t, int& error) override {
        error = ENODEV;
        return -1;
    }
    bool known_name(tp::BluetoothAddress address, std::string& name) override {
        if (address != 0x001122AABBCCull) {
            return false;
        }
        name = "My Cutter";
        return true;
    }
};

TEST(BluetoothPortDescriptionTest, TheKnownNameElseTheAddressElseTheTty) {
    NamedLinks links;
    tp::set_bluetooth_links(&links);
    struct Case {
        const char* address;
        const char* expected;
    };
    const Case cases[] = {
        {"00:11:22:aa:bb:cc", "My Cutter"},
        {"00:11:22:AA:BB:CD", "00:11:22:AA:BB:CD"},
        {"", "rfcomm0"},
        {"garbage", "rfcomm0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tp::rfcomm_port_description(c.address, "rfcomm0"), c.expected) << c.address;
    }
    tp::set_bluetooth_links(nullptr);
    EXPECT_EQ(&tp::bluetooth_links(), &tp::bluez_links());
}

// A reply of the daemon's object list, written in the GVariant text form.
GVariant* parse_reply(const std::string& text, const char* type = "(a{oa{sa{sv}}})") {
    GError* failure = nullptr;
    GVariant* value =
        g_variant_parse(G_VARIANT_TYPE(type), text.c_str(), nullptr, nullptr, &failure);
    EXPECT_NE(value, nullptr) << (failure != nullptr ? failure->message : "");
    g_clear_error(&failure);
    return value != nullptr ? g_variant_ref_sink(value) : nullptr;
}

TEST(BluezObjectsTest, TheDeviceOfTheAddressGivesItsAliasElseItsName) {
    const std::string long_name(300, 'n');
    GVariant* reply = parse_reply(
        "({'/org/bluez/hci0': {'org.bluez.Adapter1': {'Address': <'00:11:22:AA:BB:CC'>, "
        "'Alias': <'the adapter'>}}, "
        "'/org/bluez/hci0/dev_0A': {'org.bluez.Device1': {'Address': <int32 7>, "
        "'Alias': <'wrong type'>}}, "
        "'/org/bluez/hci0/dev_00_11_22_AA_BB_CC': {'org.freedesktop.DBus.Properties': {}, "
        "'org.bluez.Device1': {'Address': <'00:11:22:AA:BB:CC'>, 'Alias': <'My Cutter'>, "
        "'Name': <'CUT-1'>}}, "
        "'/org/bluez/hci0/dev_0A_0B_0C_0D_0E_0F': {'org.bluez.Device1': "
        "{'Address': <'0A:0B:0C:0D:0E:0F'>, 'Name': <'Plotter'>}}, "
        "'/org/bluez/hci0/dev_01_01_01_01_01_01': {'org.bluez.Device1': "
        "{'Address': <'01:01:01:01:01:01'>, 'Alias': <int32 1>}}, "
        "'/org/bluez/hci0/dev_02_02_02_02_02_02': {'org.bluez.Device1': "
        "{'Address': <'02:02:02:02:02:02'>, 'Alias': <'" +
        long_name + "'>}}},)");
    ASSERT_NE(reply, nullptr);
    struct Case {
        const char* address;
        bool found;
        std::string name;
    };
    const Case cases[] = {
        {"00:11:22:aa:bb:cc", true, "My Cutter"},
        {"0A:0B:0C:0D:0E:0F", true, "Plotter"},
        {"01:01:01:01:01:01", false, ""},
        {"02:02:02:02:02:02", true, std::string(tp::kMaxRemoteNameBytes, 'n')},
        {"03:03:03:03:03:03", false, ""},
        {"not an address", false, ""},
    };
    for (const Case& c : cases) {
        std::string name = "kept";
        EXPECT_EQ(tp::detail::bluez_name_in_objects(reply, c.address, name), c.found) << c.address;
        EXPECT_EQ(name, c.found ? c.name : "kept") << c.address;
    }
    g_variant_unref(reply);

    GVariant* other = parse_reply("(['00:11:22:AA:BB:CC'],)", "(as)");
    ASSERT_NE(other, nullptr);
    std::string name;
    EXPECT_FALSE(tp::detail::bluez_name_in_objects(other, "00:11:22:AA:BB:CC", name));
    EXPECT_FALSE(tp::detail::bluez_name_in_objects(nullptr, "00:11:22:AA:BB:CC", name));
    g_variant_unref(other);
}

TEST(BluezLinksTest, WithoutBluetoothEveryCallFailsCleanly) {
    const int probe = ::socket(AF_BLUETOOTH, SOCK_STREAM, 3);
    if (probe >= 0) {
        ::close(probe);
        GTEST_SKIP() << "this machine has Bluetooth sockets";
    }
    tp::BluetoothLinks& links = tp::bluez_links();
    int error = 0;
    EXPECT_EQ(links.connect_rfcomm(0x001122AABBCCull, 1, error), -1);
    EXPECT_NE(error, 0);
    std::vector<tp::BluetoothRemote> found{{1, "stale"}};
    EXPECT_FALSE(links.inquire(found, error));
    EXPECT_TRUE(found.empty());
    EXPECT_NE(error, 0);
    std::uint8_t channel = 0;
    EXPECT_FALSE(
        links.find_rfcomm_channel(0x001122AABBCCull, tp::kRfcommProtocolUuid, channel, error));
    EXPECT_NE(error, 0);
}

}  // namespace

// glib's TRUE and FALSE macros would rewrite the constants of the window headers later files of
// a unity batch include.
#undef TRUE
#undef FALSE
