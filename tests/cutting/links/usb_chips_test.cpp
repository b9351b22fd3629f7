// Tests of the USB chip links (FTDI, CP210x, CDC, CH375) and the direct USB transports (WinUSB,
// Summa, Mimaki, IOKit) against fake serial port lists over pseudo-terminals, a fake chip
// library and a fake USB device table.
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/system/debug_log.h"
#include "cutting/links/com_ports.h"
#include "cutting/links/cutter_connection.h"
#include "cutting/links/ftdi.h"
#include "cutting/links/generic_usb_chips.h"
#include "cutting/links/generic_usb_devices.h"
#include "cutting/links/usb_device_ch375.h"
#include "cutting/links/usb_serial_bridges.h"
#include "platform/serial/serial_ports.h"
#include "platform/usb/ftdi_chips.h"
#include "platform/usb/usb_devices.h"
#include "tests/cutting/links/link_fakes.h"
#include "tests/support/pty.h"
#include "tests/support/temp_folder.h"

namespace {

namespace tp = tarnix::platform;
using tarnix::test::FakePorts;
using tarnix::test::Pty;
using tarnix::test::TestLog;

// ---- the fake chip library

struct ChipJournal {
    std::vector<std::string> calls;
    std::string written;
};

class FakeChip : public tp::FtdiChip {
public:
    explicit FakeChip(ChipJournal& journal) : journal_(journal) {}
    ~FakeChip() override { journal_.calls.push_back("close"); }
    int reset() override { return note("reset"); }
    int set_baud_rate(std::uint32_t baud) override { return note("baud " + std::to_string(baud)); }
    int set_data_characteristics(std::uint8_t bits, std::uint8_t stop,
                                 std::uint8_t parity) override {
        return note("data " + std::to_string(bits) + " " + std::to_string(stop) + " " +
                    std::to_string(parity));
    }
    int set_flow_control(std::uint16_t mode, std::uint8_t xon, std::uint8_t xoff) override {
        char text[40];
        std::snprintf(text, sizeof text, "flow 0x%03x %02x %02x", mode, xon, xoff);
        return note(text);
    }
    int set_timeouts(std::uint32_t read_ms, std::uint32_t write_ms) override {
        return note("timeouts " + std::to_string(read_ms) + " " + std::to_string(write_ms));
    }
    int write(const void* bytes, std::size_t length, std::size_t& done) override {
        journal_.written.append(static_cast<const char*>(bytes), length);
        done = length;
        return note("write " + std::to_string(length));
    }
    int read(void*, std::size_t, std::size_t& done) override {
        done = 0;
        return note("read");
    }
    int status(std::uint32_t& received, std::uint32_t& to_send, std::uint32_t& events) override {
        received = 3;
        to_send = 0;
        events = 0;
        return note("status");
    }
    int queue_status(std::uint32_t& received) override {
        received = 3;
        return note("queue");
    }
    int set_usb_parameters(std::uint32_t, std::uint32_t) override { return note("usb"); }
    int set_chars(std::uint8_t, bool, std::uint8_t, bool) override { return note("chars"); }
    int set_latency(std::uint8_t ms) override { return note("latency " + std::to_string(ms)); }
    int set_bit_mode(std::uint8_t, std::uint8_t) override { return note("bitmode"); }

private:
    int note(const std::string& call) {
        journal_.calls.push_back(call);
        return 0;
    }
    ChipJournal& journal_;
};

class FakeChips : public tp::FtdiChipSource {
public:
    bool list_chips(std::uint16_t vendor, std::uint16_t product, std::vector<tp::FtdiChipInfo>& out,
                    int&) const override {
        for (const tp::FtdiChipInfo& chip : chips) {
            if (chip.vendor_id == vendor && chip.product_id == product) {
                out.push_back(chip);
            }
        }
        return true;
    }
    std::unique_ptr<tp::FtdiChip> open(std::uint16_t vendor, std::uint16_t product, int index,
                                       int& error) const override {
        journal.calls.push_back("open " + std::to_string(vendor) + ":" + std::to_string(product) +
                                " #" + std::to_string(index));
        if (refuse) {
            error = -3;
            return nullptr;
        }
        return std::make_unique<FakeChip>(journal);
    }
    std::vector<tp::FtdiChipInfo> chips;
    bool refuse = false;
    mutable ChipJournal journal;
};

tp::FtdiChipInfo chip(std::uint16_t vendor, std::uint16_t product, const char* description) {
    tp::FtdiChipInfo info;
    info.vendor_id = vendor;
    info.product_id = product;
    info.description = description;
    return info;
}

// ---- the fake USB device table

struct ChipUsbJournal {
    std::vector<std::string> events;
    // Bytes per endpoint, and the length of every write.
    std::map<int, std::string> written;
    std::vector<std::size_t> write_lengths;
    // One entry per read; "!" fails the read.
    std::deque<std::string> replies;
};

class ChipUsbHandle : public tp::UsbDeviceHandle {
public:
    ChipUsbHandle(ChipUsbJournal& journal, bool refuse_claim)
        : journal_(journal), refuse_claim_(refuse_claim) {}
    ~ChipUsbHandle() override { journal_.events.push_back("close"); }
    bool claim_interface(int number, int& error) override {
        journal_.events.push_back("claim " + std::to_string(number));
        if (refuse_claim_) {
            error = -6;
            return false;
        }
        return true;
    }
    void release_interface(int number) override {
        journal_.events.push_back("release " + std::to_string(number));
    }
    bool set_alt_setting(int number, int alternate, int&) override {
        journal_.events.push_back("alt " + std::to_string(number) + " " +
                                  std::to_string(alternate));
        return true;
    }
    bool bulk_transfer(std::uint8_t endpoint, void* data, std::size_t length, std::size_t& done,
                       unsigned timeout_ms, int& error) override {
        done = 0;
        char tag[48];
        if ((endpoint & 0x80) != 0) {
            std::snprintf(tag, sizeof tag, "read %02x %u", endpoint, timeout_ms);
            journal_.events.push_back(tag);
            if (journal_.replies.empty()) {
                error = tp::kUsbErrorTimeout;
                return false;
            }
            const std::string reply = journal_.replies.front();
            journal_.replies.pop_front();
            if (reply == "!") {
                error = -1;
                return false;
            }
            done = std::min(length, reply.size());
            reply.copy(static_cast<char*>(data), done);
            return true;
        }
        std::snprintf(tag, sizeof tag, "write %02x %u", endpoint, timeout_ms);
        journal_.events.push_back(tag);
        journal_.written[endpoint].append(static_cast<const char*>(data), length);
        journal_.write_lengths.push_back(length);
        done = length;
        return true;
    }

private:
    ChipUsbJournal& journal_;
    bool refuse_claim_;
};

class ChipUsbDevices : public tp::UsbDeviceSource {
public:
    bool list_devices(std::vector<tp::UsbDeviceInfo>& out, int& error) const override {
        if (fail) {
            error = -1;
            return false;
        }
        out = devices;
        return true;
    }
    std::unique_ptr<tp::UsbDeviceHandle> open(const tp::UsbDeviceInfo& device,
                                              int& error) const override {
        journal.events.push_back("open " + device.port_path);
        for (const tp::UsbDeviceInfo& present : devices) {
            if (present.port_path == device.port_path) {
                return std::make_unique<ChipUsbHandle>(journal, refuse_claim);
            }
        }
        error = tp::kUsbErrorNoDevice;
        return nullptr;
    }
    std::vector<tp::UsbDeviceInfo> devices;
    bool fail = false;
    bool refuse_claim = false;
    mutable ChipUsbJournal journal;
};

tp::UsbDeviceInfo usb_device(std::uint16_t vendor, std::uint16_t product, const char* path,
                             std::vector<std::uint8_t> endpoints) {
    tp::UsbDeviceInfo info;
    info.vendor_id = vendor;
    info.product_id = product;
    info.port_path = path;
    tp::UsbInterfaceInfo iface;
    iface.number = 0;
    iface.interface_class = 0xFF;
    for (const std::uint8_t endpoint : endpoints) {
        std::uint8_t& first = (endpoint & 0x80) != 0 ? iface.bulk_in : iface.bulk_out;
        if (first == 0) {
            first = endpoint;
        }
    }
    iface.bulk_endpoints = std::move(endpoints);
    info.interfaces.push_back(iface);
    return info;
}

class UsbChipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tp::set_serial_port_source(&ports_);
        tp::set_ftdi_chip_source(&chips_);
        tp::set_usb_device_source(&usb_);
    }
    void TearDown() override {
        tp::set_serial_port_source(nullptr);
        tp::set_ftdi_chip_source(nullptr);
        tp::set_usb_device_source(nullptr);
    }
    FakePorts ports_;
    FakeChips chips_;
    ChipUsbDevices usb_;
};

// ---- ids in device texts

TEST(UsbIdTextTest, TheIdsAreFoundJoinedByAmpersandOrPlus) {
    struct Case {
        const wchar_t* text;
        bool allow_plus;
        bool expected;
    };
    const Case cases[] = {
        {L"usb\\vid_0403&pid_6001\\a5xk3rjt", true, true},
        {L"ftdibus\\vid_0403+pid_6001+a5xk3rjt\\0000", true, true},
        {L"ftdibus\\vid_0403+pid_6001+a5xk3rjt\\0000", false, false},
        {L"usb\\vid_0403&pid_6010\\x", true, false},
        {L"usb\\vid_403&pid_6001\\x", true, false},
        {L"", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::cutting::text_has_usb_ids(c.text, 0x0403, 0x6001, c.allow_plus),
                  c.expected)
            << c.text;
    }
    EXPECT_FALSE(tarnix::cutting::text_has_usb_ids(nullptr, 0x0403, 0x6001, true));
}

// ---- FTDI as a serial port

TEST_F(UsbChipsTest, TheFtdiPortIsFoundByItsIdsJoinedEitherWay) {
    const char* ids[] = {"usb\\vid_0403&pid_6001\\A5XK3RJT",
                         "FTDIBUS\\VID_0403+PID_6001+A5XK\\0000"};
    for (const char* id : ids) {
        ports_.ports = {
            {"/dev/ttyS0", "/dev/ttyS0", "pnp\\00:05", "serial"},
            {"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI-if00", id, "USB Serial Port"},
        };
        CQB_FtdiDeviceIO ftdi;
        ASSERT_TRUE(ftdi.Find(0x0403, 0x6001, L"")) << id;
        EXPECT_EQ(ftdi.port.index, 1);
        EXPECT_EQ(ftdi.port.name.ToUtf8StdString(), id);
        EXPECT_FALSE(ftdi.Find(0x0403, 0x6015, L""));
        EXPECT_EQ(ftdi.port.index, 0);
        EXPECT_TRUE(ftdi.port.name.IsEmpty());
    }
}

TEST_F(UsbChipsTest, TheFtdiPortIsFoundByItsDescription) {
    ports_.ports = {
        {"/dev/ttyS0", "/dev/ttyS0", "pnp\\00:05", "serial"},
        {"/dev/ttyUSB3", "/dev/ttyUSB3", "usb\\vid_1234&pid_0001\\1-2", "USB Serial Port"},
    };
    CQB_FtdiDeviceIO ftdi;
    ASSERT_TRUE(ftdi.FindByDescription(L"usb serial port"));
    EXPECT_EQ(ftdi.port.index, 2);
    EXPECT_STREQ(ftdi.port.name.c_str(), L"USB Serial Port");
    EXPECT_FALSE(ftdi.FindByDescription(L"cp210x"));
    EXPECT_FALSE(ftdi.FindByDescription(nullptr));
}

TEST_F(UsbChipsTest, ListingTakesPortsOfTheIdsOrDescribedAsUsbSerial) {
    ports_.ports = {
        {"/dev/ttyUSB0", "/dev/a", "usb\\vid_0403&pid_6001\\X", "FT232R USB UART"},
        {"/dev/ttyUSB1", "/dev/b", "usb\\vid_067b&pid_2303\\2-1", "USB-Serial Controller"},
        {"/dev/ttyS0", "/dev/c", "pnp\\00:05", "serial"},
    };
    CQB_FtdiDeviceIO ftdi;
    CQB_DevicePortList list;
    ASSERT_TRUE(ftdi.ListPorts(0x0403, 0x6001, list));
    ASSERT_EQ(list.ports.size(), 2u);
    EXPECT_EQ(list.ports[0]->index, 1);
    EXPECT_STREQ(list.ports[0]->name.c_str(), L"FT232R USB UART");
    EXPECT_EQ(list.ports[1]->index, 2);
    EXPECT_STREQ(list.ports[1]->name.c_str(), L"USB-Serial Controller");
    // A second listing adds nothing already there.
    ASSERT_TRUE(ftdi.ListPorts(0x0403, 0x6001, list));
    EXPECT_EQ(list.ports.size(), 2u);
}

TEST_F(UsbChipsTest, TheFtdiPortCarriesBytesAndStoresItsFlowControl) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    ports_.ports = {
        {pty.slave, "/dev/serial/by-id/usb-FTDI", "usb\\vid_0403&pid_6001\\X", "USB Serial Port"}};
    CQB_FtdiDeviceIO ftdi;
    ASSERT_TRUE(ftdi.Find(0x0403, 0x6001, L""));
    ASSERT_TRUE(ftdi.Open(CQB_DeviceCommSettings()));
    EXPECT_TRUE(ftdi.IsOpen());
    std::uint32_t written = 0;
    ASSERT_TRUE(ftdi.Write("IN;", 3, written));
    EXPECT_EQ(written, 3u);
    ASSERT_TRUE(ftdi.WritePaced("PU;", 3, written));
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(pty.read_master(6), "IN;PU;");
    EXPECT_TRUE(ftdi.SetFlowControl(0x400, 0x11, 0x13));
    std::uint32_t received = 0, to_send = 9, events = 9;
    EXPECT_TRUE(ftdi.GetStatus(received, to_send, events));
    EXPECT_EQ(received, 1u);
    EXPECT_EQ(to_send, 0u);
    EXPECT_EQ(events, 0u);
    EXPECT_TRUE(ftdi.Close());
    EXPECT_FALSE(ftdi.IsOpen());
}

TEST_F(UsbChipsTest, AnFtdiPortThatCannotBeOpenedIsLogged) {
    TestLog log;
    CQB_FtdiDeviceIO ftdi;
    ftdi.SetLog(&log.log);
    CQB_DevicePort port;
    port.index = 4;
    ftdi.SetPort(&port);
    EXPECT_FALSE(ftdi.Open(CQB_DeviceCommSettings()));
    EXPECT_NE(log.text().find("Dev CreateFile error: "), std::string::npos) << log.text();
}

// ---- FTDI through the chip library

TEST_F(UsbChipsTest, TheLibraryTakesOnlyTheFirstChipOfTheIds) {
    chips_.chips = {chip(0x0403, 0x6010, "Dual"), chip(0x0403, 0x6001, "FT232R USB UART"),
                    chip(0x0403, 0x6001, "Zorvel Cutter")};
    CQB_FtdiDll dll;
    EXPECT_TRUE(dll.Load());
    EXPECT_FALSE(dll.Find(0x0403, 0x6001, L"Zorvel Cutter"));
    EXPECT_EQ(dll.FoundIndex(), -1);
    ASSERT_TRUE(dll.Find(0x0403, 0x6001, L"ft232r usb uart"));
    EXPECT_EQ(dll.FoundIndex(), 0);
    ASSERT_TRUE(dll.Find(0x0403, 0x6001, L""));
    EXPECT_EQ(dll.FoundIndex(), 0);
    EXPECT_FALSE(dll.Find(0x0403, 0x6015, L""));
    EXPECT_FALSE(dll.Find(-1, 0x6001, L""));
}

TEST_F(UsbChipsTest, TheLibraryDeviceForwardsEveryCall) {
    chips_.chips = {chip(0x0403, 0x6001, "x")};
    CQB_FtdiDll dll;
    std::uint32_t count = 0;
    EXPECT_FALSE(dll.Open(CQB_DeviceCommSettings()));
    EXPECT_FALSE(dll.Write("a", 1, count));
    EXPECT_FALSE(dll.SetLatencyTimer(2));
    ASSERT_TRUE(dll.Find(0x0403, 0x6001, nullptr));
    ASSERT_TRUE(dll.Open(CQB_DeviceCommSettings()));
    EXPECT_TRUE(dll.IsOpen());
    dll.byteDelayMicroseconds = 1;
    EXPECT_TRUE(dll.WritePaced("ab", 2, count));
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(dll.Write("cde", 3, count));
    EXPECT_EQ(count, 3u);
    std::uint32_t received = 0, to_send = 0, events = 0;
    EXPECT_TRUE(dll.GetStatus(received, to_send, events));
    EXPECT_EQ(received, 3u);
    EXPECT_TRUE(dll.GetQueueStatus(received));
    EXPECT_TRUE(dll.SetLatencyTimer(2));
    EXPECT_TRUE(dll.SetBitMode(0xFF, 0));
    EXPECT_TRUE(dll.SetChars(0, false, 0, false));
    EXPECT_TRUE(dll.SetUSBParameters(4096, 4096));
    EXPECT_TRUE(dll.Reset());
    EXPECT_TRUE(dll.Close());
    EXPECT_EQ(chips_.journal.written, "abcde");
    EXPECT_EQ(chips_.journal.calls,
              (std::vector<std::string>{"open 1027:24577 #0", "write 1", "write 1", "write 3",
                                        "status", "queue", "latency 2", "bitmode", "chars", "usb",
                                        "reset", "close"}));
}

TEST_F(UsbChipsTest, TheFtdiKindFallsBackToTheLibraryAndConfiguresIt) {
    ports_.ports = {{"/dev/ttyS0", "/dev/ttyS0", "pnp\\00:05", "Communications Port"}};
    chips_.chips = {chip(0x0403, 0x6001, "Cutter")};
    CQB_VemoDevice_GenericFtdi ftdi(nullptr);
    ASSERT_TRUE(ftdi.Find(0x0403, 0x6001, L""));
    ASSERT_NE(ftdi.Active(), nullptr);
    EXPECT_EQ(ftdi.Active(), ftdi.LibraryDevice());
    EXPECT_EQ(ftdi.SerialDevice(), nullptr);

    CQB_DeviceCommSettings settings;
    settings.flowControl = 0x07;
    settings.baudRate = 9600;
    settings.xonChar = 0x21;
    settings.xoffChar = 0x23;
    ASSERT_TRUE(ftdi.Open(settings));
    EXPECT_EQ(chips_.journal.calls,
              (std::vector<std::string>{"open 1027:24577 #0", "baud 9600", "data 8 0 0",
                                        "flow 0x200 21 23", "flow 0x100 21 23", "flow 0x400 21 23",
                                        "timeouts 200 200"}));
    std::uint32_t written = 0;
    EXPECT_TRUE(ftdi.Write("PD;", 3, written));
    EXPECT_EQ(chips_.journal.written, "PD;");

    // Close is forwarded; the device stays for the next open.
    EXPECT_TRUE(ftdi.Close());
    EXPECT_EQ(chips_.journal.calls.back(), "close");
    EXPECT_EQ(ftdi.Active(), ftdi.LibraryDevice());
    EXPECT_TRUE(ftdi.Open(settings));
}

TEST_F(UsbChipsTest, TheFtdiKindPrefersTheSerialPort) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    chips_.chips = {chip(0x0403, 0x6001, "Cutter")};
    // Found by its description when the ids are not in its instance id.
    ports_.ports = {{pty.slave, "/dev/x", "usb\\vid_1111&pid_2222\\1-1", "USB Serial Port"}};
    CQB_VemoDevice_GenericFtdi ftdi(nullptr);
    ASSERT_TRUE(ftdi.Find(0x0403, 0x6001, L""));
    EXPECT_EQ(ftdi.Active(), ftdi.SerialDevice());
    ASSERT_TRUE(ftdi.Open(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    ASSERT_TRUE(ftdi.Write("SP1;", 4, written));
    EXPECT_EQ(pty.read_master(4), "SP1;");
    // The chip library was never asked.
    EXPECT_TRUE(chips_.journal.calls.empty());
}

TEST_F(UsbChipsTest, TheFtdiKindWithNothingFoundFailsToOpenAndClose) {
    TestLog log;
    CQB_VemoDevice_GenericFtdi ftdi(nullptr);
    ftdi.SetLog(&log.log);
    EXPECT_FALSE(ftdi.Find(0x0403, 0x6001, L""));
    EXPECT_EQ(ftdi.Active(), nullptr);
    EXPECT_FALSE(ftdi.Close());
    EXPECT_FALSE(ftdi.Open(CQB_DeviceCommSettings()));
    std::uint32_t count = 5;
    EXPECT_FALSE(ftdi.Write("x", 1, count));
    EXPECT_EQ(count, 0u);
    EXPECT_NE(log.text().find("Open failed"), std::string::npos);

    // A chip that refuses to open.
    chips_.chips = {chip(0x0403, 0x6001, "Cutter")};
    chips_.refuse = true;
    ASSERT_TRUE(ftdi.Find(0x0403, 0x6001, L""));
    EXPECT_FALSE(ftdi.Open(CQB_DeviceCommSettings()));
}

// ---- CP210x and CDC

TEST_F(UsbChipsTest, TheCp210BridgeIsFoundByItsDescriptionWhateverTheIds) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    ports_.ports = {
        {"/dev/ttyUSB0", "/dev/a", "usb\\vid_0403&pid_6001\\X", "USB Serial Port"},
        {pty.slave, "/dev/b", "usb\\vid_10c4&pid_ea60\\0001",
         "Silicon Labs CP210x USB to UART Bridge"},
    };
    CQB_VemoDevice_GenericSiliconLabsCP210 bridge(nullptr);
    ASSERT_TRUE(bridge.Find(0x1234, 0x5678, L"anything"));
    EXPECT_TRUE(bridge.IsActive());
    EXPECT_EQ(bridge.Bridge().port.index, 2);
    EXPECT_STREQ(bridge.Bridge().port.name.c_str(), L"silicon labs cp210x usb to uart bridge");
    ASSERT_TRUE(bridge.Open(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    ASSERT_TRUE(bridge.Write("PA0,0;", 6, written));
    EXPECT_EQ(pty.read_master(6), "PA0,0;");
    CQB_DeviceCommSettings quick;
    quick.readTotalTimeoutConstant = 20;
    EXPECT_TRUE(bridge.ApplyTimeouts(quick));
    EXPECT_TRUE(bridge.Flush());
    EXPECT_TRUE(bridge.Close());
    EXPECT_FALSE(bridge.IsActive());
    EXPECT_FALSE(bridge.Write("x", 1, written));

    ports_.ports.pop_back();
    EXPECT_FALSE(bridge.Find(0x10C4, 0xEA60, L""));
    EXPECT_FALSE(bridge.IsActive());
}

TEST_F(UsbChipsTest, TheCdcKindCopiesThePortNumberAndCarriesBytes) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    ports_.ports = {
        {"/dev/ttyS0", "/dev/a", "pnp\\00:05", "serial"},
        {"/dev/ttyACM9", "/dev/b", "usb\\vid_04d8+pid_000a\\9", "Cutter"},
        {pty.slave, "/dev/c", "usb\\vid_04d8&pid_000a\\12345", "Cutter"},
    };
    CQB_VemoDevice_GenericCDC cdc(nullptr);
    ASSERT_TRUE(cdc.Find(0x04D8, 0x000A, L""));
    // Only the ampersand form counts: the third port.
    EXPECT_EQ(cdc.port.index, 3);
    ASSERT_NE(cdc.Inner(), nullptr);
    EXPECT_EQ(cdc.Inner()->FoundNumber(), 3);
    ASSERT_TRUE(cdc.Open(CQB_DeviceCommSettings()));
    EXPECT_EQ(cdc.Inner()->port.index, 3);
    std::uint32_t written = 0;
    ASSERT_TRUE(cdc.Write("IN;", 3, written));
    EXPECT_EQ(pty.read_master(3), "IN;");
    EXPECT_TRUE(cdc.ApplyTimeouts(CQB_DeviceCommSettings()));

    // Close forwards and deletes the inner device; true also without one.
    EXPECT_TRUE(cdc.Close());
    EXPECT_EQ(cdc.Inner(), nullptr);
    EXPECT_TRUE(cdc.Close());
    EXPECT_FALSE(cdc.Write("x", 1, written));
    EXPECT_FALSE(cdc.ApplyTimeouts(CQB_DeviceCommSettings()));

    EXPECT_FALSE(cdc.Find(0x04D8, 0x000B, L""));
    EXPECT_EQ(cdc.Inner(), nullptr);
}

// ---- CH375

class Ch375Test : public UsbChipsTest {
protected:
    void SetUp() override {
        UsbChipsTest::SetUp();
        usb_.devices = {usb_device(0x046D, 0xC31C, "1-1", {0x81}),
                        usb_device(0x4348, 0x5537, "1-2", {0x02, 0x82}),
                        usb_device(0x1A86, 0x5512, "1-3", {0x02, 0x82})};
    }
    void open(CQB_UsbDeviceCh375& chip) {
        chip.SetSleep([this](std::uint32_t ms) { sleeps_.push_back(ms); });
        ASSERT_TRUE(chip.Find(0x4348, 0x5537, L""));
        ASSERT_TRUE(chip.Open(CQB_DeviceCommSettings()));
        usb_.journal.events.clear();
    }
    std::vector<std::uint32_t> sleeps_;
};

TEST_F(Ch375Test, OnlyDeviceZeroIsLookedAt) {
    CQB_UsbDeviceCh375 chip;
    EXPECT_FALSE(chip.Find(0x1A86, 0x5512, L""));
    EXPECT_FALSE(chip.Open(CQB_DeviceCommSettings()));
    EXPECT_TRUE(chip.Find(0x4348, 0x5537, L""));
    usb_.devices.clear();
    EXPECT_FALSE(chip.Find(0x4348, 0x5537, L""));
    usb_.fail = true;
    EXPECT_FALSE(chip.Find(0x4348, 0x5537, L""));
}

TEST_F(Ch375Test, TheFirstWaitsBeforeTheAcknowledgementLaterWritesDoNot) {
    CQB_UsbDeviceCh375 chip;
    open(chip);
    usb_.journal.replies = {"", std::string(1, '\x00'), "\x11OK", "\x11"};
    std::uint32_t written = 0;
    ASSERT_TRUE(chip.Write("IN;", 3, written));
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(sleeps_, (std::vector<std::uint32_t>{200}));
    EXPECT_EQ(usb_.journal.events, (std::vector<std::string>{"write 02 1000", "read 82 1000",
                                                             "read 82 1000", "read 82 1000"}));
    ASSERT_TRUE(chip.Write("PU;", 3, written));
    EXPECT_EQ(sleeps_.size(), 1u);
    EXPECT_EQ(usb_.journal.written[0x02], "IN;PU;");
    EXPECT_EQ(chip.AcknowledgedWrites(), 2u);
}

TEST_F(Ch375Test, AReplyNeverStartingXonFailsAfterFiveReads) {
    CQB_UsbDeviceCh375 chip;
    open(chip);
    usb_.journal.replies = {"\x13", "!", "", "\x13", "\x13", "\x11"};
    std::uint32_t written = 9;
    EXPECT_FALSE(chip.Write("IN;", 3, written));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(usb_.journal.replies.size(), 1u);
    EXPECT_EQ(chip.AcknowledgedWrites(), 0u);
}

TEST_F(Ch375Test, LongWritesGoInAcknowledgedPacketsOf64Bytes) {
    CQB_UsbDeviceCh375 chip;
    open(chip);
    const std::string data(100, 'x');
    usb_.journal.replies = {"\x11", "\x11"};
    std::uint32_t written = 0;
    ASSERT_TRUE(chip.Write(data.data(), 100, written));
    EXPECT_EQ(written, 100u);
    EXPECT_EQ(usb_.journal.write_lengths, (std::vector<std::size_t>{64, 36}));
    EXPECT_EQ(usb_.journal.written[0x02], data);

    // The count is what was acknowledged when a later packet is not.
    usb_.journal.replies = {"\x11"};
    EXPECT_FALSE(chip.Write(data.data(), 100, written));
    EXPECT_EQ(written, 64u);
}

TEST_F(Ch375Test, AFailedReadAnswersFalse) {
    CQB_UsbDeviceCh375 chip;
    char buffer[8];
    std::uint32_t read = 7;
    EXPECT_FALSE(chip.Read(buffer, 8, read));
    open(chip);
    usb_.journal.replies = {"!", "ab"};
    EXPECT_FALSE(chip.Read(buffer, 8, read));
    EXPECT_EQ(read, 0u);
    ASSERT_TRUE(chip.Read(buffer, 8, read));
    EXPECT_EQ(read, 2u);
    EXPECT_TRUE(chip.Close());
    EXPECT_FALSE(chip.IsOpen());
    std::uint32_t written = 0;
    EXPECT_FALSE(chip.Write("x", 1, written));
}

TEST_F(Ch375Test, TheKindDeletesItsDeviceOnClose) {
    CQB_VemoDevice_GenericCh375 kind(nullptr);
    EXPECT_TRUE(kind.Close());
    EXPECT_FALSE(kind.Find(0x1A86, 0x5512, L""));
    EXPECT_FALSE(kind.HasDevice());
    ASSERT_TRUE(kind.Find(0x4348, 0x5537, L""));
    ASSERT_TRUE(kind.HasDevice());
    kind.Inner()->SetSleep([](std::uint32_t) {});
    ASSERT_TRUE(kind.Open(CQB_DeviceCommSettings()));
    usb_.journal.replies = {"\x11"};
    std::uint32_t written = 0;
    ASSERT_TRUE(kind.Write("IN;", 3, written));
    std::uint32_t count = 9;
    EXPECT_FALSE(kind.GetInputCount(count));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(kind.Close());
    EXPECT_FALSE(kind.HasDevice());
    EXPECT_NE(std::find(usb_.journal.events.begin(), usb_.journal.events.end(), "release 0"),
              usb_.journal.events.end());
    EXPECT_EQ(usb_.journal.events.back(), "close");
    EXPECT_FALSE(kind.Write("x", 1, written));
}

// ---- WinUSB

class WinUsbTest : public UsbChipsTest {};

TEST_F(WinUsbTest, FindLogsAndNamesTheDeviceByItsInstanceId) {
    usb_.devices = {usb_device(0x046D, 0xC31C, "1-1", {0x81}),
                    usb_device(0x0483, 0x5750, "1-4", {0x01, 0x81})};
    usb_.devices[1].serial = "ZR77";
    TestLog log;
    CQB_VemoDevice_GenericUsb usb(nullptr);
    usb.SetLog(&log.log);
    EXPECT_TRUE(usb.LoadWinUsb());
    ASSERT_TRUE(usb.Find(0x0483, 0x5750, L""));
    EXPECT_STREQ(usb.port.name.c_str(), L"usb\\vid_0483&pid_5750\\ZR77");
    EXPECT_FALSE(usb.Find(0x0483, 0x5448, L""));
    EXPECT_TRUE(usb.port.name.IsEmpty());
    usb_.fail = true;
    EXPECT_FALSE(usb.Find(0x0483, 0x5750, L""));
    const std::string text = log.text();
    EXPECT_NE(text.find("Find GenUSB: 483, 5750"), std::string::npos) << text;
    EXPECT_NE(text.find("Find GenUSB: 483, 5448"), std::string::npos) << text;
    EXPECT_NE(text.find("SetupDIGetClassDevs Failed"), std::string::npos) << text;
}

TEST_F(WinUsbTest, WritesGoToTheLastOutPipeUnlessOneIsNamed) {
    usb_.devices = {usb_device(0x0483, 0x5750, "1-4", {0x01, 0x81, 0x03, 0x82})};
    struct Case {
        std::uint32_t out_pipe;
        std::uint32_t in_pipe;
        int expected_out;
        int expected_in;
    };
    const Case cases[] = {{0, 0, 0x03, 0x82}, {0x01, 0, 0x01, 0x82}, {0x07, 0x81, 0x03, 0x81}};
    for (const Case& c : cases) {
        usb_.journal = ChipUsbJournal();
        usb_.journal.replies = {"ok"};
        CQB_VemoDevice_GenericUsb usb(nullptr);
        ASSERT_TRUE(usb.Find(0x0483, 0x5750, L""));
        CQB_DeviceCommSettings settings;
        settings.usbOutPipe = c.out_pipe;
        settings.usbInPipe = c.in_pipe;
        ASSERT_TRUE(usb.Open(settings));
        EXPECT_EQ(usb.OutPipe(), c.expected_out) << c.out_pipe;
        EXPECT_EQ(usb.InPipe(), c.expected_in) << c.in_pipe;
        std::uint32_t written = 0;
        ASSERT_TRUE(usb.Write("IN;", 3, written));
        EXPECT_EQ(written, 3u);
        EXPECT_EQ(usb_.journal.written[c.expected_out], "IN;");
        char buffer[4];
        std::uint32_t read = 0;
        ASSERT_TRUE(usb.Read(buffer, 4, read));
        EXPECT_EQ(read, 2u);
        EXPECT_TRUE(usb.Close());
        EXPECT_EQ(usb_.journal.events.front(), "open 1-4");
        EXPECT_EQ(usb_.journal.events[1], "claim 0");
        EXPECT_EQ(usb_.journal.events[2], "alt 0 0");
        EXPECT_EQ(usb_.journal.events.back(), "close");
    }
}

TEST_F(WinUsbTest, OpenFailuresAreLogged) {
    TestLog log;
    CQB_VemoDevice_GenericUsb usb(nullptr);
    usb.SetLog(&log.log);
    CQB_DevicePort port;
    port.name.Set(L"usb\\vid_0483&pid_5750\\gone");
    usb.SetPort(&port);
    EXPECT_FALSE(usb.Open(CQB_DeviceCommSettings()));
    usb_.devices = {usb_device(0x0483, 0x5750, "1-4", {0x01, 0x81})};
    usb_.refuse_claim = true;
    ASSERT_TRUE(usb.Find(0x0483, 0x5750, L""));
    EXPECT_FALSE(usb.Open(CQB_DeviceCommSettings()));
    EXPECT_FALSE(usb.IsOpen());
    std::uint32_t written = 0;
    EXPECT_FALSE(usb.Write("x", 1, written));
    const std::string text = log.text();
    EXPECT_NE(text.find("Opening: usb\\vid_0483&pid_5750\\gone"), std::string::npos) << text;
    EXPECT_NE(text.find("Opening failed; -4"), std::string::npos) << text;
    EXPECT_NE(text.find("winusb init failed: -6"), std::string::npos) << text;

    // A device without interface 0 opens without pipes, and its writes fail.
    usb_.refuse_claim = false;
    usb_.devices[0].interfaces[0].number = 1;
    ASSERT_TRUE(usb.Open(CQB_DeviceCommSettings()));
    EXPECT_NE(log.text().find("query interface result error"), std::string::npos);
    EXPECT_FALSE(usb.Write("x", 1, written));
}

// ---- Summa, Mimaki, IOKit

TEST_F(UsbChipsTest, TheVendorInterfacesFindNothingHere) {
    CQB_VemoDevice_GenericSummaUsb summa(nullptr);
    EXPECT_FALSE(summa.Find(0x1234, 0x5678, L""));
    EXPECT_FALSE(summa.Open(CQB_DeviceCommSettings()));
    std::uint32_t count = 0;
    char buffer[2];
    EXPECT_FALSE(summa.Write("x", 1, count));
    EXPECT_FALSE(summa.Read(buffer, 2, count));
    EXPECT_TRUE(summa.Close());

    TestLog log;
    CQB_VemoDevice_GenericMimakiUsb mimaki(nullptr);
    mimaki.SetLog(&log.log);
    EXPECT_FALSE(mimaki.Find(0x1234, 0x5678, L""));
    CQB_DevicePort port;
    port.name.Set(L"/dev/null");
    mimaki.SetPort(&port);
    EXPECT_FALSE(mimaki.Open(CQB_DeviceCommSettings()));
    EXPECT_FALSE(mimaki.Write("x", 1, count));
    EXPECT_TRUE(mimaki.Close());
    EXPECT_NE(log.text().find("Opening: /dev/null"), std::string::npos);
}

TEST_F(UsbChipsTest, TheIOKitQueryAddsNothing) {
    TestLog log;
    CQB_VemoDevice_GenericIOKit iokit(nullptr);
    iokit.SetLog(&log.log);
    CQB_DevicePortList list;
    EXPECT_FALSE(iokit.QueryDevices(list, 0x0483, 0x5750));
    EXPECT_TRUE(list.ports.empty());
    EXPECT_NE(log.text().find("FindIOKitDevice 0483; 5750"), std::string::npos) << log.text();
    list.ports.push_back(std::make_unique<CQB_DevicePort>());
    EXPECT_TRUE(iokit.QueryDevices(list, 1, 2));
    EXPECT_EQ(list.ports.size(), 1u);

    EXPECT_FALSE(iokit.Find(1, 2, L""));
    EXPECT_TRUE(iokit.Open(CQB_DeviceCommSettings()));
    std::uint32_t count = 0;
    EXPECT_FALSE(iokit.Write("x", 1, count));
    EXPECT_TRUE(iokit.Close());
}

// ---- the connection's slots

TEST_F(UsbChipsTest, TheConnectionFillsTheChipAndDeviceSlots) {
    ports_.ports = {{"/dev/ttyUSB0", "/dev/a", "usb\\vid_10c4&pid_ea60\\1",
                     "Silicon Labs CP210x USB to UART Bridge"}};
    usb_.devices = {usb_device(0x4348, 0x5537, "1-2", {0x02, 0x82}),
                    usb_device(0x0483, 0x5750, "1-4", {0x01, 0x81})};
    chips_.chips = {chip(0x0403, 0x6001, "Cutter")};
    class Connection : public CQB_VemoUsb_Base {
    public:
        bool FindDevice(CQB_VemoCutter*) override { return false; }
    };
    Connection connection;
    namespace slot = CQB_VemoUsbSlot;
    EXPECT_TRUE(connection.TryCP210(nullptr, 0, 0, L""));
    EXPECT_NE(
        dynamic_cast<CQB_VemoDevice_GenericSiliconLabsCP210*>(connection.GetSlot(slot::kCP210)),
        nullptr);
    EXPECT_TRUE(connection.ApplyTimeouts(CQB_DeviceCommSettings()));
    EXPECT_TRUE(connection.TryCh375(nullptr, 0x4348, 0x5537, L""));
    EXPECT_TRUE(connection.TryFtdi(nullptr, 0x0403, 0x6001, L""));
    EXPECT_TRUE(connection.TryWinUsb(nullptr, 0x0483, 0x5750, L""));
    EXPECT_FALSE(connection.TrySumma(nullptr, 1, 2, L""));
    EXPECT_FALSE(connection.TryMimaki(nullptr, 1, 2, L""));
    EXPECT_FALSE(connection.TryIOKit(nullptr, 1, 2, L""));
    CQB_DevicePortList list;
    EXPECT_FALSE(connection.QueryIOKit(nullptr, list, 1, 2, 0));
    EXPECT_EQ(connection.GetSlot(slot::kSumma), nullptr);
    EXPECT_EQ(connection.GetSlot(slot::kIOKit), nullptr);
    EXPECT_NE(connection.GetSlot(slot::kCh375), nullptr);
    EXPECT_NE(connection.GetSlot(slot::kFtdi), nullptr);
    EXPECT_NE(connection.GetSlot(slot::kWinUsb), nullptr);
}

}  // namespace
